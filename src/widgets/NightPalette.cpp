#include "widgets/NightPalette.h"

#include "platform/WindowPlace.h"
#include "widgets/ProgramStyle.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QGraphicsEffect>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <algorithm>

namespace stelvane {

namespace {

// The red scheme, by the part of the screen it colours. The program's style
// draws every control from the palette, and the parts the palette has no
// role for (title bars, window borders) from the scheme itself.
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

// What Qt's colour dialog holds in a custom-colour box nobody saved a colour
// in, and what such a box shows at night.
const QColor kEmptyCustomColor(255, 255, 255);
const QColor kDarkCustomColor(8, 0, 0);

// Grey text for what cannot be used.
const QColor kDisabledText(128, 128, 128);

// Qt draws a box's text cursor by inverting what lies under it: black on the
// day's white boxes, but light cyan on the red scheme's dark red ones. This
// effect, on the focused box while the red scheme is on, draws the box as Qt
// painted it and puts the text colour where the cursor inverted it, so the
// cursor keeps Qt's place and blinking.
class TextCursorInk : public QGraphicsEffect
{
public:
    explicit TextCursorInk(QLineEdit* box) : QGraphicsEffect(box), m_box(box) {}

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
        QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // Only the cursor's columns, where inverting the red scheme's colours
        // (red and black) gives full green and blue.
        const QRect cursor = m_box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const qreal ratio = image.devicePixelRatio();
        const int left = std::max(0, int((cursor.left() - offset.x()) * ratio));
        const int right = std::min(image.width(), int((cursor.right() + 1 - offset.x()) * ratio));
        const QRgb ink = m_box->palette().color(QPalette::Text).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = left; x < right; ++x)
                if (qGreen(line[x]) == 255 && qBlue(line[x]) == 255 && qAlpha(line[x]) == 255)
                    line[x] = ink;
        }
        painter->drawImage(offset, image);
    }

private:
    QLineEdit* m_box;
};

// The text box that shows a cursor while the widget has the focus: the box
// itself, or the box inside a spin box or an editable combo box.
QLineEdit* editedBox(QWidget* focus)
{
    auto* box = qobject_cast<QLineEdit*>(focus);
    if (!box && (qobject_cast<QAbstractSpinBox*>(focus) || qobject_cast<QComboBox*>(focus)))
        box = focus->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return box && !box->isReadOnly() ? box : nullptr;
}

} // namespace

NightPalette::NightPalette(QApplication& app, QObject* parent) : QObject(parent), m_app(app)
{
    // One style for the whole run, put in before the windows are shown: a
    // switch then only recolours. Changing the style while windows are open
    // makes the main window's child windows lay out their title bars again
    // and keep painting them from the colours they had before the switch.
    m_style = qobject_cast<ProgramStyle*>(QApplication::style());
    if (!m_style) {
        m_style = new ProgramStyle;
        QApplication::setStyle(m_style);
    }
    // Taken after the style, which brings its own standard colours.
    m_savedPalette = QApplication::palette();
    connect(&app, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { followTextCursor(now); });
}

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
        if (m_style)
            m_style->setNight(true);
        m_app.setPalette(redPalette(m_savedPalette));
        redrawTitleBars();
        followTextCursor(QApplication::focusWidget());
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
    if (m_style)
        m_style->setNight(false);
    m_app.setPalette(m_savedPalette);
    redrawTitleBars();
    followTextCursor(nullptr);
}

void NightPalette::redrawTitleBars()
{
    // A child window of the main window keeps its own copy of the colours it
    // paints its title bar from, and repaints the bar when it is activated:
    // every one is repainted now, active or not.
    if (m_workspace)
        for (QMdiSubWindow* child : m_workspace->subWindowList())
            child->update();
}

void NightPalette::followTextCursor(QWidget* focus)
{
    QLineEdit* box = m_on ? editedBox(focus) : nullptr;
    if (box == m_cursorBox)
        return;
    if (box && box->graphicsEffect())
        box = nullptr; // an effect of its own, which this one would replace
    if (m_cursorBox)
        m_cursorBox->setGraphicsEffect(nullptr);
    m_cursorBox = box;
    if (box)
        box->setGraphicsEffect(new TextCursorInk(box));
}

DarkEmptyCustomColors::DarkEmptyCustomColors()
{
    if (!ProgramStyle::nightNow())
        return;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        if (QColorDialog::customColor(i) == kEmptyCustomColor) {
            QColorDialog::setCustomColor(i, kDarkCustomColor);
            m_darkened.append(i);
        }
}

DarkEmptyCustomColors::~DarkEmptyCustomColors()
{
    for (int i : std::as_const(m_darkened))
        if (QColorDialog::customColor(i) == kDarkCustomColor)
            QColorDialog::setCustomColor(i, kEmptyCustomColor);
}

std::optional<QColor> pickColour(const QColor& initial, QWidget* owner)
{
    std::optional<DarkEmptyCustomColors> dark(std::in_place);
    QColorDialog dialog(initial, owner);
    centreOverOwner(dialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    dark.reset(); // before the dialog stores the custom colours
    if (!chosen || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace stelvane
