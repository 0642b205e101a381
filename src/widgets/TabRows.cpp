#include "widgets/TabRows.h"

#include "platform/Twips.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace stelvane {

namespace {

// The catalog windows' pages start this far below the top of the tab
// control; the two rows of headers share it unless the font needs more.
constexpr int kHeaderTwips = 600;
// Pixels kept clear between a caption and its header's sides.
constexpr int kCaptionMargin = 2;
// The current header's highlight stays inside the style's frame.
constexpr int kFaceInset = 2;

} // namespace

class TabRows::Header : public QWidget
{
public:
    explicit Header(TabRows* tabs) : QWidget(tabs), m_tabs(tabs)
    {
        setObjectName(QStringLiteral("tabHeaders"));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        update();
        if (event->reason() == Qt::BacktabFocusReason)
            focusPreviousChild();
        else
            Q_EMIT m_tabs->headerFocused();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->tabRect(i).contains(event->position().toPoint())) {
                m_tabs->setCurrentIndex(i);
                return;
            }
    }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        const int perRow = m_tabs->m_perRow;
        for (int i = 0; i < m_tabs->count(); ++i) {
            QStyleOptionTab tab;
            tab.initFrom(this);
            tab.shape = QTabBar::RoundedNorth;
            tab.text = m_tabs->tabText(i);
            tab.rect = m_tabs->tabRect(i);
            tab.row = i / perRow;
            const int column = i % perRow;
            const int lastColumn = std::min(perRow, m_tabs->count() - tab.row * perRow) - 1;
            tab.position = lastColumn == 0        ? QStyleOptionTab::OnlyOneTab
                           : column == 0          ? QStyleOptionTab::Beginning
                           : column == lastColumn ? QStyleOptionTab::End
                                                  : QStyleOptionTab::Middle;
            tab.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            const bool current = i == m_tabs->currentIndex();
            if (current) {
                tab.state |= QStyle::State_Selected;
                if (hasFocus())
                    tab.state |= QStyle::State_HasFocus;
            }
            if (underMouse() && tab.rect.contains(mapFromGlobal(QCursor::pos())))
                tab.state |= QStyle::State_MouseOver;
            // The style's label keeps a wide margin that would clip a
            // caption such as "User Supplied" in a quarter of the row; the
            // caption is centred in the whole header instead.
            painter.drawControl(QStyle::CE_TabBarTabShape, tab);
            // The style tells the current tab by a shade of the face, which
            // vanishes in the red colours; the highlight roles show it in
            // either palette (a bright caption at night).
            if (current)
                painter.fillRect(tab.rect.adjusted(kFaceInset, kFaceInset, -kFaceInset, 0),
                                 palette().brush(QPalette::Highlight));
            painter.drawItemText(tab.rect.adjusted(kCaptionMargin, 0, -kCaptionMargin, 0),
                                 Qt::AlignCenter, palette(), isEnabled(), tab.text,
                                 current ? QPalette::HighlightedText : QPalette::WindowText);
        }
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverLeave)
            update();
        return QWidget::event(event);
    }

private:
    TabRows* m_tabs;
};

TabRows::TabRows(int tabsPerRow, QWidget* parent)
    : QWidget(parent), m_perRow(std::max(tabsPerRow, 1))
{
    m_header = new Header(this);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("tabPages"));
    layoutParts();
}

int TabRows::addTab(QWidget* page, const QString& caption)
{
    m_captions << caption;
    // The first page added is the one shown.
    const int index = m_pages->addWidget(page);
    layoutParts();
    m_header->update();
    return index;
}

QWidget* TabRows::header() const
{
    return m_header;
}

QWidget* TabRows::widget(int index) const
{
    return m_pages->widget(index);
}

int TabRows::currentIndex() const
{
    return m_pages->currentIndex();
}

void TabRows::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    m_pages->setCurrentIndex(index);
    m_header->update();
    Q_EMIT currentChanged(index);
}

void TabRows::cycle(int step)
{
    if (count() > 0)
        setCurrentIndex(((currentIndex() + step) % count() + count()) % count());
}

int TabRows::cycleStep(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Tab && mods == Qt::ControlModifier)
        return 1;
    if (key == Qt::Key_Backtab && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return -1;
    return 0;
}

int TabRows::rowCount() const
{
    return std::max(1, (count() + m_perRow - 1) / m_perRow);
}

int TabRows::rowHeight() const
{
    // At least the text's height with room for the style's tab frame.
    const int room = fontMetrics().height() + 6;
    return std::max(twips::toPixels(kHeaderTwips, this) / 2, room);
}

QRect TabRows::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const int row = index / m_perRow;
    const int column = index % m_perRow;
    const int width = this->width();
    const int left = width * column / m_perRow;
    const int right = width * (column + 1) / m_perRow;
    return QRect(left, row * rowHeight(), right - left, rowHeight());
}

void TabRows::layoutParts()
{
    const int headerHeight = rowCount() * rowHeight();
    m_header->setGeometry(0, 0, width(), headerHeight);
    m_pages->setGeometry(0, headerHeight, width(), std::max(0, height() - headerHeight));
}

void TabRows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void TabRows::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        layoutParts();
}

void TabRows::paintEvent(QPaintEvent*)
{
    // The pane's frame around the pages, as a tab control draws it.
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.rect = m_pages->geometry();
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    // The style fills the pane with a shade of its own, a pale pink in the
    // red colours; the pages take the window's colour inside the frame.
    const int inset = frame.lineWidth + 1;
    painter.fillRect(frame.rect.adjusted(inset, inset, -inset, -inset),
                     palette().brush(QPalette::Window));
}

} // namespace stelvane
