#include "widgets/MdiChildSizing.h"

#include "platform/Twips.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace stelvane {

MdiChildSizing::MdiChildSizing(QWidget* content, MdiSizeRules rules,
                               std::optional<Qt::WindowFlags> frameFlags)
    : QObject(content), m_content(content), m_rules(rules), m_frameFlags(frameFlags)
{
    content->installEventFilter(this);
}

Qt::WindowFlags MdiChildSizing::fixedFrameFlags()
{
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

QMdiSubWindow* MdiChildSizing::frame() const
{
    return qobject_cast<QMdiSubWindow*>(m_content->parentWidget());
}

int MdiChildSizing::outerWidthTwips() const
{
    const QMdiSubWindow* sub = frame();
    return twips::fromPixels(sub ? sub->width() : m_content->width(), m_content);
}

void MdiChildSizing::attach()
{
    QMdiSubWindow* sub = frame();
    if (!sub)
        return;
    // A maximised child keeps its minimum size when the main window shrinks,
    // so the area's own size changes are watched too.
    if (sub->mdiArea() && m_area != sub->mdiArea()->viewport()) {
        m_area = sub->mdiArea()->viewport();
        m_area->installEventFilter(this);
    }
    if (m_frame == sub)
        return;
    m_frame = sub;
    if (m_frameFlags)
        sub->setWindowFlags(*m_frameFlags);
    sub->setMinimumSize(twips::toPixels(m_rules.minOuterWidth, m_content),
                        twips::toPixels(m_rules.minOuterHeight, m_content));
    sub->resize(sub->minimumSize());
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                    Q_EMIT activated();
                sizeChanged();
            });
}

void MdiChildSizing::sizeChanged()
{
    QMdiSubWindow* sub = frame();
    if (sub && sub->isMaximized() && sub->mdiArea()) {
        const QSize area = sub->mdiArea()->viewport()->size();
        if (m_rules.mustLeaveMaximised(twips::fromPixels(area.width(), m_content),
                                       twips::fromPixels(area.height(), m_content))) {
            // Queued: the frame is still changing its state when it reports
            // it. The new size lays the window out again.
            QMetaObject::invokeMethod(sub, &QMdiSubWindow::showNormal, Qt::QueuedConnection);
            return;
        }
    }
    Q_EMIT layoutNeeded();
}

bool MdiChildSizing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area) {
        if (event->type() == QEvent::Resize)
            sizeChanged();
        return false;
    }
    if (watched != m_content)
        return false;
    switch (event->type()) {
    case QEvent::ParentChange: // the area takes the content in before it shows it
    case QEvent::Show:
        attach();
        if (event->type() == QEvent::Show)
            sizeChanged();
        break;
    case QEvent::Resize:
        sizeChanged();
        break;
    case QEvent::ActivationChange:
        // A window of its own activates like a child window does.
        if (!frame() && m_content->isActiveWindow())
            Q_EMIT activated();
        break;
    default:
        break;
    }
    return false;
}

} // namespace stelvane
