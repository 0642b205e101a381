/*
 * Lays out a window's controls from design tables in twips, turning each rectangle into pixels for
 * that widget. placeControls sets each control on its own, after an optional adjust callback that
 * may move or skip a place. placeControlRows widens the controls whose caption would be cut,
 * pushes the controls right of them in the same row along, then stretches an optional rule to the
 * new right edge. captionWidth gives the width both of them need.
 */
#include "widgets/ControlPlaces.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <vector>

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
        // Only labels are widened, and never narrowed; every other control keeps the table's
        // width.
        if (qobject_cast<QLabel*>(control))
            width = std::max(width, control->sizeHint().width());
        control->setGeometry(twips::toPixels(rect->x(), &window),
                             twips::toPixels(rect->y(), &window), width,
                             twips::toPixels(rect->height(), &window));
    }
}

int captionWidth(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->sizeHint().width();
    const auto* button = qobject_cast<const QPushButton*>(&control);
    if (!button)
        return 0;
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = QRect(QPoint(), button->size());
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // Text width plus the bevel, the button's width less its contents: a 75-pixel button with
    // 63-pixel contents and a 50-pixel text needs 62.
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
           option.rect.width() - contents.width();
}

int placeControlRows(QWidget& container, std::span<const ControlPlace> places,
                     std::optional<RowRule> rule)
{
    struct Placed
    {
        QWidget* control;
        QRect rect;
    };
    const auto isRule = [&rule](const QWidget* control) {
        return rule && control->objectName() == QLatin1String(rule->name);
    };
    std::vector<Placed> placed;
    for (const ControlPlace& p : places)
        if (auto* control = container.findChild<QWidget*>(QLatin1String(p.name)))
            placed.push_back({control, QRect(twips::toPixels(p.twips.x(), &container),
                                             twips::toPixels(p.twips.y(), &container),
                                             twips::toPixels(p.twips.width(), &container),
                                             twips::toPixels(p.twips.height(), &container))});
    for (Placed& p : placed) {
        // How many pixels the caption lacks; zero or less keeps the table's place.
        const int wanting = captionWidth(*p.control) - p.rect.width();
        if (wanting <= 0)
            continue;
        const QRect before = p.rect;
        p.rect.setWidth(before.width() + wanting);
        for (Placed& other : placed) {
            // The row and the "right of it" test use the edges before widening, so a control on
            // the same row shifts by exactly the shortfall.
            const bool sameRow =
                other.rect.top() <= before.bottom() && other.rect.bottom() >= before.top();
            if (&other != &p && sameRow && other.rect.left() > before.right())
                other.rect.translate(wanting, 0);
        }
    }
    // One past the last pixel of the shown controls, the rule left out.
    int right = 0;
    for (const Placed& p : placed)
        if (!p.control->isHidden() && !isRule(p.control))
            right = std::max(right, p.rect.right() + 1);
    for (Placed& p : placed) {
        if (isRule(p.control))
            p.rect.setRight(right + twips::toPixels(rule->pastLastControl, &container) - 1);
        p.control->setGeometry(p.rect);
    }
    return right;
}

} // namespace stelvane
