#include "widgets/ControlPlaces.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QScreen>

namespace stelvane {

void placeControls(QWidget& window, std::span<const ControlPlace> places, const PlaceAdjust& adjust)
{
    for (const ControlPlace& place : places) {
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(place.name));
        if (!control)
            continue;
        const std::optional<QRect> rect =
            adjust ? adjust(place) : std::optional<QRect>(place.twips);
        if (!rect)
            continue;
        int width = twips::toPixels(rect->width(), &window);
        if (qobject_cast<QLabel*>(control))
            width = std::max(width, control->sizeHint().width());
        control->setGeometry(twips::toPixels(rect->x(), &window),
                             twips::toPixels(rect->y(), &window), width,
                             twips::toPixels(rect->height(), &window));
    }
}

namespace {

// The frame the window manager put around a shown window (none offscreen).
QMargins frameOf(const QWidget* window)
{
    if (!window || !window->isVisible())
        return {};
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

void centreOnScreen(QWidget& window, const QWidget* owner)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window.size().grownBy(frameOf(owner ? owner->window() : nullptr));
    // Before the window is shown, a move places the top left of its frame.
    window.move(area.left() + (area.width() - outer.width()) / 2,
                area.top() + (area.height() - outer.height()) / 2);
}

void centreOn(QWidget& window, const QWidget& over)
{
    const QSize outer = window.size().grownBy(frameOf(over.window()));
    const QPoint centre = over.mapToGlobal(QPoint(over.width() / 2, over.height() / 2));
    window.move(centre - QPoint(outer.width() / 2, outer.height() / 2));
}

} // namespace stelvane
