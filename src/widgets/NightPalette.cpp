#include "widgets/NightPalette.h"

#include "widgets/ReadOnlyGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QMdiArea>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace stelvane {

namespace {

// The red scheme, by the part of the screen it colours. Fusion draws every
// control from the palette; some desktop styles take colours of their own,
// so the palette brings Fusion with it while it is on.
const QString kRedStyle = QStringLiteral("Fusion");
const QColor kButtonFace(127, 0, 0);
const QColor kWorkspace(0, 0, 0);

struct RoleColor
{
    QPalette::ColorRole role;
    QColor color;
};

const RoleColor kRed[] = {
    {QPalette::Window, QColor(128, 0, 0)},          // window and menu background, button face
    {QPalette::WindowText, QColor(0, 0, 0)},        // window and menu text
    {QPalette::Base, QColor(128, 0, 0)},            // text boxes and grids
    {QPalette::AlternateBase, QColor(96, 0, 0)},    // every other grid row
    {QPalette::Text, QColor(0, 0, 0)},              // text in boxes and grids
    {QPalette::Button, QColor(128, 0, 0)},          // button face
    {QPalette::ButtonText, QColor(0, 0, 0)},        // button text
    {QPalette::Highlight, QColor(128, 0, 0)},       // selection
    {QPalette::HighlightedText, QColor(255, 0, 0)}, // selected text
    {QPalette::Light, QColor(255, 0, 0)},           // button highlight
    {QPalette::Midlight, QColor(223, 223, 223)},    // 3D light
    {QPalette::Mid, QColor(64, 0, 0)},              // between face and shadow
    {QPalette::Dark, QColor(0, 0, 0)},              // button shadow, MDI workspace
    {QPalette::Shadow, QColor(0, 0, 0)},            // 3D dark shadow
    {QPalette::ToolTipBase, QColor(255, 255, 225)}, // tool tip background
    {QPalette::ToolTipText, QColor(0, 0, 0)},       // tool tip text
    {QPalette::BrightText, QColor(255, 0, 0)},
    {QPalette::Link, QColor(255, 0, 0)},
    {QPalette::LinkVisited, QColor(192, 0, 0)},
    {QPalette::PlaceholderText, QColor(64, 0, 0)},
};

// Grey text for what cannot be used.
const QColor kDisabledText(128, 128, 128);

// Fusion draws the keyboard focus (the frame of a button, a grid's current
// cell, a check box, a text box) in shades of the highlight colour, which
// the red scheme makes the window colour: the focus could not be seen. This
// style draws those frames dotted in the text colour instead, and leaves
// every colour of the scheme as it is.
class RedStyle : public QProxyStyle
{
public:
    RedStyle() : QProxyStyle(QStyleFactory::create(kRedStyle)) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect) {
            // The program's grids mark their focused row themselves.
            if (!qobject_cast<const ReadOnlyGrid*>(widget))
                drawFocusFrame(option->rect, option, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameLineEdit && (option->state & State_HasFocus))
            drawFocusFrame(option->rect.adjusted(1, 1, -1, -1), option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && (option->state & State_HasFocus))
            drawFocusFrame(option->rect.adjusted(4, 4, -4, -4), option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if ((control == CC_ComboBox || control == CC_SpinBox) && (option->state & State_HasFocus))
            drawFocusFrame(option->rect.adjusted(1, 1, -1, -1), option, painter, widget);
    }

private:
    static void drawFocusFrame(const QRect& rect, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget)
    {
        // The text colour of what the frame stands on: a grid's cells, or
        // the window's controls.
        const bool cells = qobject_cast<const QAbstractItemView*>(widget) != nullptr;
        const QPalette::ColorRole role = cells ? QPalette::Text : QPalette::WindowText;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(option->palette.color(QPalette::Active, role), 1, Qt::DotLine));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

NightPalette::NightPalette(QApplication& app, QObject* parent)
    : QObject(parent), m_app(app), m_savedPalette(QApplication::palette()),
      m_savedStyle(QApplication::style() ? QApplication::style()->name() : QString())
{}

QPalette NightPalette::redPalette(const QPalette& base)
{
    QPalette red = base;
    for (const RoleColor& entry : kRed)
        red.setColor(QPalette::All, entry.role, entry.color);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        red.setColor(QPalette::Disabled, role, kDisabledText);
    return red;
}

void NightPalette::addToolButton(QAbstractButton* button)
{
    if (button)
        m_buttons.append({button, button->palette(), button->toolTip()});
}

void NightPalette::addWorkspace(QMdiArea* workspace)
{
    m_workspace = workspace;
    if (workspace)
        m_workspaceBrush = workspace->background();
}

bool NightPalette::toggle()
{
    if (m_on) {
        m_on = false;
        putBack();
        if (m_workspace)
            m_workspace->setBackground(m_workspaceBrush);
        for (const Button& entry : std::as_const(m_buttons)) {
            if (!entry.button)
                continue;
            entry.button->setPalette(entry.palette);
            entry.button->setToolTip(entry.toolTip);
        }
    } else {
        m_on = true;
        // Captured now, so that tool tips changed since the start come back.
        for (Button& entry : m_buttons) {
            if (!entry.button)
                continue;
            entry.palette = entry.button->palette();
            entry.toolTip = entry.button->toolTip();
        }
        m_app.setStyle(new RedStyle);
        m_app.setPalette(redPalette(m_savedPalette));
        if (m_workspace) {
            m_workspaceBrush = m_workspace->background();
            m_workspace->setBackground(kWorkspace);
        }
        for (const Button& entry : std::as_const(m_buttons)) {
            if (!entry.button)
                continue;
            QPalette face = entry.button->palette();
            face.setColor(QPalette::Button, kButtonFace);
            face.setColor(QPalette::Window, kButtonFace);
            entry.button->setPalette(face);
            entry.button->setToolTip(QString());
        }
    }
    emit toggled(m_on);
    return m_on;
}

void NightPalette::restore()
{
    if (!m_on)
        return;
    m_on = false;
    putBack();
}

void NightPalette::putBack()
{
    // A new style brings its own standard palette, so the saved palette goes
    // on after it.
    m_app.setStyle(m_savedStyle.isEmpty() ? kRedStyle : m_savedStyle);
    m_app.setPalette(m_savedPalette);
}

} // namespace stelvane
