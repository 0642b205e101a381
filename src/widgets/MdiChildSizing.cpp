#include "widgets/MdiChildSizing.h"

#include "platform/Twips.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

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

namespace {

QList<QMdiSubWindow*> shownChildren(const QMdiArea& area, const QMdiSubWindow* except = nullptr)
{
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* child : area.subWindowList())
        if (child != except && child->isVisible() && !child->isMinimized())
            shown << child;
    return shown;
}

} // namespace

QPoint newChildPosition(const QMdiArea& area, const QMdiSubWindow& newcomer)
{
    // The children's positions are the viewport's: what is scrolled away
    // lies above or left of 0.
    const QList<QMdiSubWindow*> others = shownChildren(area, &newcomer);
    if (others.isEmpty())
        return {0, 0};
    const QStyle* style = newcomer.style();
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &newcomer) +
                         style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &newcomer);
    int lowestTop = others.front()->y();
    for (const QMdiSubWindow* other : others)
        lowestTop = std::max(lowestTop, other->y());
    const int below = lowestTop + titleBar;
    if (below + titleBar <= area.viewport()->height())
        return {0, below};
    // Its title bar would be out of view below the others (the lists
    // tiled): it opens at the visible top, one title bar below each window
    // that starts exactly there, so that it never covers one exactly.
    int top = 0;
    const auto startsAt = [&others](int y) {
        return std::any_of(others.begin(), others.end(), [y](const QMdiSubWindow* other) {
            return other->pos() == QPoint(0, y);
        });
    };
    while (startsAt(top))
        top += titleBar;
    return {0, top};
}

void cascadeFromVisibleCorner(QMdiArea& area)
{
    // QMdiArea cascades from the viewport's corner, but a scrolled area
    // then loses its scroll range, and taking the scroll bars back moves
    // every window by what was scrolled: the stack ended up far down, past
    // the edge. Scrolled back first, the corner stays the visible one.
    area.horizontalScrollBar()->setValue(0);
    area.verticalScrollBar()->setValue(0);

    // The windows go down the cascade in the order they are stacked, the
    // active one last, and each later one is then stacked over the one
    // before: each lies over the lower part of the one before it and no
    // window covers the title bar of one above it, whichever was clicked
    // last. QMdiArea picks its own order and leaves the stacking as it was,
    // so only its places are used: ordered down the cascade (by top, then
    // left), they are dealt out again in stacking order.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::StackingOrder))
        if (child->isVisible() && !child->isMinimized())
            windows << child;
    if (QMdiSubWindow* active = area.activeSubWindow(); windows.removeOne(active))
        windows << active;
    area.cascadeSubWindows();
    if (!area.isVisible())
        return; // the area cascades when it is shown; nothing is stacked yet
    QList<QPoint> places;
    for (const QMdiSubWindow* window : windows)
        places << window->pos();
    std::sort(places.begin(), places.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    for (qsizetype i = 0; i < windows.size(); ++i) {
        windows[i]->move(places[i]);
        windows[i]->raise();
    }
}

void tileOneBelowAnother(QMdiArea& area)
{
    const QList<QMdiSubWindow*> windows = shownChildren(area);
    if (windows.isEmpty())
        return;
    // Tiles start at the top left corner of what the area holds.
    area.horizontalScrollBar()->setValue(0);
    area.verticalScrollBar()->setValue(0);
    for (QMdiSubWindow* window : windows)
        window->showNormal();

    // The whole area, scroll bars or not; a scroll bar is taken off only
    // when the windows need it.
    const QSize full = area.contentsRect().size();
    const int share = full.height() / static_cast<int>(windows.size());
    int total = 0;
    for (const QMdiSubWindow* window : windows)
        total += std::max(share, window->minimumHeight());
    int width = full.width();
    if (total > full.height() && area.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width -= area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);

    int top = 0;
    for (QMdiSubWindow* window : windows) {
        const int height = std::max(share, window->minimumHeight());
        window->setGeometry(0, top, width, height);
        top += height;
    }
}

} // namespace stelvane
