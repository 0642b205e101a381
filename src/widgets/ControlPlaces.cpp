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

void centreOnScreen(QWidget& window, const QWidget* owner)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QMargins frame;
    if (owner && owner->window()->isVisible()) {
        const QRect outer = owner->window()->frameGeometry();
        const QRect inner = owner->window()->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    const QRect area = screen->availableGeometry();
    const QSize outer = window.size().grownBy(frame);
    // Before the window is shown, a move places the top left of its frame.
    window.move(area.left() + (area.width() - outer.width()) / 2,
                area.top() + (area.height() - outer.height()) / 2);
}

} // namespace stelvane
