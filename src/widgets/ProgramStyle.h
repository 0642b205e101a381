#pragma once

#include <QImage>
#include <QPalette>
#include <QProxyStyle>

namespace stelvane {

// The program's one style for the whole run: Fusion, which draws every
// control from the palette, with the program's own marks on top. The night
// palette switches it between day and night drawing; the style itself never
// changes, so a switch changes colours only and no window lays itself out
// again.
//
// In both palettes a dialog shows the keyboard focus from the moment it
// opens, as it takes Enter from that moment. At night the focus frames are
// drawn dotted in the text colour, the default button gets a dark frame, and
// the title bars and frames of the windows inside the main window are drawn
// from the red scheme's caption and border colours. The style's own icons
// (arrows, folders, pages, window buttons, a message box's sign) and the
// icon a maximised child window shows in the menu bar are drawn in the
// palette's reds at night. A message box takes its sign's picture as it is
// made, so a box made at night shows it red.
// Dialog buttons carry captions only, in both palettes. While the menu bar
// holds the keys with no menu open (Alt+letter, then Escape), its current
// title is highlighted as an open menu's title is.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ProgramStyle();

    void setNight(bool on) { m_night = on; }
    bool isNight() const { return m_night; }
    // Whether the program's style draws for the night now.
    static bool nightNow();
    // An image in the palette's reds: its dark parts in the shadow colour,
    // its light parts in the light colour, its transparency kept.
    static QImage inReds(const QImage& image, const QPalette& palette);

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The red scheme's colours of a title bar and a window's border.
    static QColor captionColor(bool active);
    static QColor captionTextColor(bool active);
    static QColor borderColor(bool active);

private:
    void drawNightTitleBar(const QStyleOptionComplex* option, QPainter* painter,
                           const QWidget* widget) const;

    bool m_night = false;
};

} // namespace stelvane
