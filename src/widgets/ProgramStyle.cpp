#include "widgets/ProgramStyle.h"

#include "widgets/ReadOnlyGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QStyleFactory>
#include <QStyleOption>

namespace stelvane {

namespace {

// The red scheme's window parts that the palette has no role for.
const QColor kActiveCaption(64, 0, 0);
const QColor kInactiveCaption(0, 0, 0);
const QColor kCaptionText(255, 0, 0);
const QColor kInactiveCaptionText(128, 0, 0);
const QColor kActiveBorder(128, 0, 0);
const QColor kInactiveBorder(64, 0, 0);
const QColor kWindowFrame(0, 0, 0);

QColor mix(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

void drawFocusFrame(const QRect& rect, const QStyleOption* option, QPainter* painter,
                    const QWidget* widget)
{
    // The text colour of what the frame stands on: a grid's cells, or the
    // window's controls.
    const bool cells = qobject_cast<const QAbstractItemView*>(widget) != nullptr;
    const QPalette::ColorRole role = cells ? QPalette::Text : QPalette::WindowText;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(option->palette.color(QPalette::Active, role), 1, Qt::DotLine));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// The window's icon in the caption's two colours: its light parts in the
// text colour, its dark parts in the caption colour.
QImage tintedIcon(const QIcon& icon, const QSize& size, qreal ratio, const QColor& face,
                  const QColor& ink)
{
    QImage image = icon.pixmap(size, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = mix(face, ink, qGray(line[x]) / 255.0);
            line[x] = qRgba(c.red(), c.green(), c.blue(), qAlpha(line[x]));
        }
    }
    return image;
}

// The sign of a title bar button, drawn in whole pixels so that it keeps
// exactly the caption's colours.
void drawButtonSign(QStyle::SubControl control, const QRect& box, QPainter* painter)
{
    const QRect r = box.adjusted(4, 4, -5, -5);
    switch (control) {
    case QStyle::SC_TitleBarCloseButton:
        painter->drawLine(r.topLeft(), r.bottomRight());
        painter->drawLine(r.topLeft() + QPoint(1, 0), r.bottomRight() - QPoint(0, 1));
        painter->drawLine(r.bottomLeft(), r.topRight());
        painter->drawLine(r.bottomLeft() + QPoint(1, 0), r.topRight() + QPoint(0, 1));
        break;
    case QStyle::SC_TitleBarMaxButton:
        painter->drawRect(r);
        painter->drawLine(r.topLeft() + QPoint(0, 1), r.topRight() + QPoint(0, 1));
        break;
    case QStyle::SC_TitleBarNormalButton: {
        const int step = qMax(2, r.width() / 3);
        const QRect back = r.adjusted(step, 0, 0, -step);
        const QRect front = r.adjusted(0, step, -step, 0);
        painter->drawLine(back.topLeft(), back.topRight());
        painter->drawLine(back.topRight(), back.bottomRight());
        painter->drawRect(front);
        break;
    }
    case QStyle::SC_TitleBarMinButton:
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(0, 1));
        break;
    case QStyle::SC_TitleBarShadeButton:
    case QStyle::SC_TitleBarUnshadeButton: {
        const bool up = control == QStyle::SC_TitleBarShadeButton;
        const int top = r.center().y() - r.width() / 4;
        const int bottom = top + r.width() / 2;
        QPolygon arrow;
        if (up)
            arrow << QPoint(r.left(), bottom) << QPoint(r.right(), bottom)
                  << QPoint(r.center().x(), top);
        else
            arrow << QPoint(r.left(), top) << QPoint(r.right(), top)
                  << QPoint(r.center().x(), bottom);
        painter->setBrush(painter->pen().color());
        painter->drawPolygon(arrow);
        painter->setBrush(Qt::NoBrush);
        break;
    }
    case QStyle::SC_TitleBarContextHelpButton:
        painter->drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        break;
    default:
        break;
    }
}

// One of the style's own icons, drawn as it is by day and in the palette's
// reds at night. The icon is asked for its picture at every painting, so a
// switch shows at the next repaint, which the palette's change brings.
class NightIconEngine : public QIconEngine
{
public:
    NightIconEngine(QIcon icon, const ProgramStyle* style) : m_icon(std::move(icon)), m_style(style)
    {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        QPixmap shown = m_icon.pixmap(size, scale, mode, state);
        if (!m_style || !m_style->isNight() || shown.isNull())
            return shown;
        QPixmap red =
            QPixmap::fromImage(ProgramStyle::inReds(shown.toImage(), QApplication::palette()));
        red.setDevicePixelRatio(shown.devicePixelRatio());
        return red;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap shown = scaledPixmap(rect.size(), mode, state, scale);
        QSize drawn = shown.deviceIndependentSize().toSize();
        QRect place(QPoint(), drawn);
        place.moveCenter(rect.center());
        painter->drawPixmap(place, shown);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode, state);
    }

    QString iconName() override { return m_icon.name(); }
    bool isNull() override { return m_icon.isNull(); }
    QString key() const override { return QStringLiteral("stelvane.night"); }
    QIconEngine* clone() const override { return new NightIconEngine(m_icon, m_style); }

private:
    QIcon m_icon;
    QPointer<const ProgramStyle> m_style;
};

// The corner of the menu bar that shows a maximised child window's icon:
// a widget of Qt's own that paints a copy of the icon made once.
bool isMaximisedChildIcon(const QWidget* widget)
{
    return qstrcmp(widget->metaObject()->className(), "QMdi::ControlLabel") == 0;
}

} // namespace

bool ProgramStyle::nightNow()
{
    const auto* style = qobject_cast<const ProgramStyle*>(QApplication::style());
    return style && style->isNight();
}

QImage ProgramStyle::inReds(const QImage& image, const QPalette& palette)
{
    const QColor dark = palette.color(QPalette::Shadow);
    const QColor light = palette.color(QPalette::Light);
    QImage red = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < red.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(red.scanLine(y));
        for (int x = 0; x < red.width(); ++x) {
            const QColor c = mix(dark, light, qGray(line[x]) / 255.0);
            line[x] = qRgba(c.red(), c.green(), c.blue(), qAlpha(line[x]));
        }
    }
    return red;
}

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QColor ProgramStyle::captionColor(bool active)
{
    return active ? kActiveCaption : kInactiveCaption;
}

QColor ProgramStyle::captionTextColor(bool active)
{
    return active ? kCaptionText : kInactiveCaptionText;
}

QColor ProgramStyle::borderColor(bool active)
{
    return active ? kActiveBorder : kInactiveBorder;
}

void ProgramStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if ((widget->isWindow() && qobject_cast<QDialog*>(widget)) || isMaximisedChildIcon(widget))
        widget->installEventFilter(this);
}

void ProgramStyle::unpolish(QWidget* widget)
{
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool ProgramStyle::eventFilter(QObject* watched, QEvent* event)
{
    // A maximised child window's icon in the menu bar is painted from a copy
    // Qt made of it in the colours of the moment: at night it is painted here
    // from the icon itself, in the palette's reds.
    if (m_night && event->type() == QEvent::Paint) {
        auto* corner = qobject_cast<QWidget*>(watched);
        if (corner && isMaximisedChildIcon(corner)) {
            const QIcon icon = corner->windowIcon().isNull()
                                   ? QProxyStyle::standardIcon(SP_TitleBarMenuButton)
                                   : corner->windowIcon();
            QPainter painter(corner);
            const QPixmap day = icon.pixmap(corner->size(), corner->devicePixelRatioF());
            painter.drawImage(QRect(QPoint(), day.deviceIndependentSize().toSize()),
                              inReds(day.toImage(), corner->palette()));
            return true;
        }
    }
    // Qt shows where the keyboard focus is only once a key has moved it, and
    // forgets that when the window is shown. A dialog's focused button takes
    // Enter from the moment the dialog opens, whether a key or a click opened
    // it, so it is marked from then on.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && !dialog->testAttribute(Qt::WA_KeyboardFocusChange)) {
            dialog->setAttribute(Qt::WA_KeyboardFocusChange);
            if (QWidget* focus = dialog->focusWidget())
                focus->update();
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    if (!m_night) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion draws the keyboard focus (the frame of a button, a grid's
    // current cell, a check box, a text box) in shades of the highlight
    // colour, which the red scheme makes the window colour: the focus could
    // not be seen. At night those frames are dotted in the text colour.
    if (element == PE_FrameFocusRect) {
        // The program's grids mark their focused row themselves.
        if (!qobject_cast<const ReadOnlyGrid*>(widget))
            drawFocusFrame(option->rect, option, painter, widget);
        return;
    }
    if (element == PE_FrameWindow) {
        // The border of a window inside the main window: the frame colour
        // outside, the border colour of an active or inactive window within.
        const bool active = option->state & State_Active;
        int width = proxy()->pixelMetric(PM_MdiSubWindowFrameWidth, option, widget);
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
            width = frame->lineWidth;
        const QRect r = option->rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QRegion ring = QRegion(r) - QRegion(r.adjusted(width, width, -width, -width));
        painter->setClipRegion(ring, Qt::IntersectClip);
        painter->fillRect(r, borderColor(active));
        painter->setPen(kWindowFrame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_FrameLineEdit && (option->state & State_HasFocus))
        drawFocusFrame(option->rect.adjusted(1, 1, -1, -1), option, painter, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    // Fusion highlights a menu bar title only while its menu is open. After
    // Alt+letter and Escape the bar keeps the focus and takes the keys (Down
    // opens the menu again) with no title marked: its current title is drawn
    // as an open menu's, in both palettes. A title under the pointer alone is
    // current too, but the bar has no focus then and keeps Fusion's look.
    if (element == CE_MenuBarItem && (option->state & State_Selected) &&
        !(option->state & State_Sunken) && qobject_cast<const QMenuBar*>(widget) &&
        widget->hasFocus()) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem held = *item;
            held.state |= State_Sunken;
            QProxyStyle::drawControl(element, &held, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!m_night || element != CE_PushButton)
        return;
    if (option->state & State_HasFocus)
        drawFocusFrame(option->rect.adjusted(4, 4, -4, -4), option, painter, widget);
    // Fusion marks the default button with a tint of the highlight colour,
    // which the red scheme makes the button's own face: a frame in the text
    // colour marks it instead, as Enter presses it.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button && (button->features & QStyleOptionButton::DefaultButton) &&
        (option->state & State_Enabled)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(option->palette.color(QPalette::Active, QPalette::ButtonText));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const
{
    if (m_night && control == CC_TitleBar) {
        drawNightTitleBar(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (m_night && (control == CC_ComboBox || control == CC_SpinBox) &&
        (option->state & State_HasFocus))
        drawFocusFrame(option->rect.adjusted(1, 1, -1, -1), option, painter, widget);
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    // The program's boxes and dialogs have buttons with captions only.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const
{
    QIcon day = QProxyStyle::standardIcon(icon, option, widget);
    if (day.isNull())
        return day;
    return QIcon(new NightIconEngine(std::move(day), this));
}

void ProgramStyle::drawNightTitleBar(const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (!bar)
        return;
    // Only the caption colours, whatever palette the window kept for its
    // title bar: the bar looks the same however the switch found it.
    const bool active = bar->state & State_Active;
    const QColor face = captionColor(active);
    const QColor ink = captionTextColor(active);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(bar->rect, face);

    if (bar->subControls & SC_TitleBarLabel) {
        const QRect label = proxy()->subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget);
        painter->setPen(ink);
        painter->drawText(label, Qt::AlignCenter | Qt::TextSingleLine, bar->text);
    }

    const Qt::WindowFlags flags = bar->titleBarFlags;
    const bool minimized = bar->titleBarState & Qt::WindowMinimized;
    const bool maximized = bar->titleBarState & Qt::WindowMaximized;
    const struct
    {
        SubControl control;
        bool shown;
    } buttons[] = {
        {SC_TitleBarCloseButton, bool(flags & Qt::WindowSystemMenuHint)},
        {SC_TitleBarMaxButton, (flags & Qt::WindowMaximizeButtonHint) && !maximized},
        {SC_TitleBarMinButton, (flags & Qt::WindowMinimizeButtonHint) && !minimized},
        {SC_TitleBarNormalButton, ((flags & Qt::WindowMinimizeButtonHint) && minimized) ||
                                      ((flags & Qt::WindowMaximizeButtonHint) && maximized)},
        {SC_TitleBarShadeButton, (flags & Qt::WindowShadeButtonHint) && !minimized},
        {SC_TitleBarUnshadeButton, (flags & Qt::WindowShadeButtonHint) && minimized},
        {SC_TitleBarContextHelpButton, bool(flags & Qt::WindowContextHelpButtonHint)},
    };
    for (const auto& b : buttons) {
        if (!b.shown || !(bar->subControls & b.control))
            continue;
        const QRect box = proxy()->subControlRect(CC_TitleBar, bar, b.control, widget);
        if (!box.isValid())
            continue;
        const bool down = (bar->activeSubControls & b.control) && (bar->state & State_Sunken);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(ink);
        if (down)
            painter->fillRect(box, ink);
        else
            painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->setPen(down ? face : ink);
        drawButtonSign(b.control, box, painter);
    }

    if ((bar->subControls & SC_TitleBarSysMenu) && (flags & Qt::WindowSystemMenuHint)) {
        const QRect box = proxy()->subControlRect(CC_TitleBar, bar, SC_TitleBarSysMenu, widget);
        if (box.isValid()) {
            // The icon as it is by day, which the caption's colours tint.
            const QIcon icon = bar->icon.isNull()
                                   ? QProxyStyle::standardIcon(SP_TitleBarMenuButton, bar, widget)
                                   : bar->icon;
            const int side = qMin(box.width(), box.height());
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            const QImage image = tintedIcon(icon, QSize(side, side), ratio, face, ink);
            QRect place(0, 0, side, side);
            place.moveCenter(box.center());
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(place, image);
        }
    }
    painter->restore();
}

} // namespace stelvane
