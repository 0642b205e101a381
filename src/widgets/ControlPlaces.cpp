#include "widgets/ControlPlaces.h"

#include "platform/Twips.h"

#include <QLabel>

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

} // namespace stelvane
