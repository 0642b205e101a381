/*
 * Holds the twips geometry of both list window layouts and turns a window size into control
 * places. controlPlaces() is a fixed table of each control's rectangle per layout, and layoutFor()
 * derives the few values that follow the size. placesFor() merges the two: it picks the layout's
 * rectangle, replaces the top of moving rows, the sky chart's left and the whole grid, and drops
 * controls a layout lacks. rules() and mustLeaveMaximised() give each kind its size limits.
 */
#include "listwindow/ListLayout.h"

namespace stelvane::listlayout {

namespace {

// These are the size limits per layout; rules() gives the first to CurrentList and the second to
// every other kind.
constexpr Rules kStandard{10900, 7400, 10670, 7100};
constexpr Rules kCompact{11820, 4935, 11670, 4425};

// A placeholder for values that the layout computes.
constexpr int kRule = 0;

QRect r(int left, int top, int width, int height)
{
    return QRect(left, top, width, height);
}

} // namespace

const Rules& rules(Kind kind)
{
    return kind == Kind::CurrentList ? kStandard : kCompact;
}

const std::vector<LayoutPlace>& controlPlaces()
{
    // The table is built once on first use, and its order is the order placesFor() returns. A
    // nullopt rectangle marks a control the layout lacks: Label1 and cmdClose exist only in the
    // compact layout.
    static const std::vector<LayoutPlace> places{
        {"Sky", Row::Fixed, r(45, 0, 4020, 4000), r(kRule, 0, 4020, 4000)},
        {"grdDataGrid", Row::Fixed, r(4080, 0, kRule, kRule), r(3960, 0, kRule, kRule)},
        {"Shape1", Row::Fixed, r(135, 4125, 3855, 2760), r(0, 0, 3855, 3975)},
        {"Label1", Row::Fixed, std::nullopt, r(120, 0, 3615, 255)},
        {"Label4", Row::Fixed, r(240, 4125, 1335, 255), r(120, 360, 1335, 255)},
        {"Text1", Row::Fixed, r(240, 4305, 1695, 285), r(120, 600, 1695, 285)},
        {"Label5", Row::Fixed, r(2040, 4125, 615, 255), r(1920, 360, 615, 255)},
        {"Text2", Row::Fixed, r(2040, 4305, 1575, 285), r(1920, 600, 1575, 285)},
        {"Label6", Row::Fixed, r(240, 4575, 1695, 255), r(120, 960, 1695, 255)},
        {"Text3", Row::Fixed, r(240, 4755, 1695, 285), r(120, 1200, 1695, 285)},
        {"Label7", Row::Fixed, r(2040, 4575, 1695, 255), r(1920, 960, 1695, 255)},
        {"Text4", Row::Fixed, r(2040, 4755, 1815, 285), r(1920, 1200, 1815, 285)},
        {"Label8", Row::Fixed, r(240, 5025, 1455, 255), r(120, 1560, 1455, 255)},
        {"Text5", Row::Fixed, r(240, 5205, 1695, 285), r(120, 1800, 1695, 285)},
        {"Label9", Row::Fixed, r(2040, 5025, 1215, 255), r(1920, 1560, 1215, 255)},
        {"Text6", Row::Fixed, r(2040, 5205, 1575, 285), r(1920, 1800, 1575, 285)},
        {"Label10", Row::Fixed, r(240, 5475, 1455, 255), r(120, 2160, 1455, 255)},
        {"Text7", Row::Fixed, r(240, 5655, 615, 285), r(120, 2400, 615, 285)},
        {"Text8", Row::Fixed, r(840, 5655, 735, 285), r(720, 2400, 735, 285)},
        {"Label12", Row::Fixed, r(2040, 5475, 1095, 255), r(1920, 2160, 1095, 255)},
        {"Text9", Row::Fixed, r(2040, 5655, 255, 285), r(1920, 2400, 255, 285)},
        {"Text10", Row::Fixed, r(2280, 5655, 615, 285), r(2160, 2400, 615, 285)},
        {"Text11", Row::Fixed, r(2880, 5655, 735, 285), r(2760, 2400, 735, 285)},
        {"Label13", Row::Fixed, r(240, 5925, 2295, 255), r(120, 2760, 2295, 255)},
        {"Text12", Row::Fixed, r(240, 6105, 3615, 285), r(120, 3000, 3615, 285)},
        {"Label11", Row::Fixed, r(1440, 6375, 1215, 255), r(1320, 3360, 1215, 255)},
        {"Text13", Row::Fixed, r(1440, 6555, 1095, 285), r(1320, 3600, 1095, 285)},
        {"cmdPrevious", Row::Navigation, r(4080, kRule, 855, 375), r(3960, kRule, 855, 375)},
        {"cmdNext", Row::Navigation, r(4995, kRule, 855, 375), r(4880, kRule, 855, 375)},
        {"cmdGoto", Row::Navigation, r(5925, kRule, 855, 375), r(5800, kRule, 855, 375)},
        {"cmdObserved", Row::Navigation, r(6840, kRule, 855, 375), r(6720, kRule, 855, 375)},
        {"cmdCDC", Row::Navigation, r(7770, kRule, 855, 375), r(3240, kRule, 615, 375)},
        {"txtRecordCounter", Row::Navigation, r(8700, kRule, 1695, 285), r(7680, kRule, 1695, 285)},
        {"cmdClearGoto", Row::Lower, r(4080, kRule, 1290, 375), r(960, kRule, 1335, 375)},
        {"cmdEdit", Row::Lower, r(5445, kRule, 855, 375), r(2400, kRule, 735, 375)},
        {"cmdClose", Row::Lower, std::nullopt, r(0, kRule, 855, 375)},
    };
    return places;
}

Computed layoutFor(Kind kind, int outerWidth, int innerHeight)
{
    // For example, a standard window 10900 twips wide and 7100 high inside gets a grid of 6660 by
    // 6125. The navigation row's top is 6245 and the lower row's is 6695, so the two rows sit 450
    // apart under the grid.
    if (kind == Kind::CurrentList)
        return {45, QRect(4080, 0, outerWidth - 4240, innerHeight - 975), innerHeight - 855,
                innerHeight - 405};
    // The compact window gives both moving rows one top, so its buttons form a single line told
    // apart only by their lefts. At 11820 by 4425, the sky chart's left is 7680 and the grid is
    // 3615 by 3945.
    return {outerWidth - 4140, QRect(3960, 0, outerWidth - 8205, innerHeight - 480),
            innerHeight - 405, innerHeight - 405};
}

std::vector<ControlPlace> placesFor(Kind kind, int outerWidth, int innerHeight)
{
    const Computed computed = layoutFor(kind, outerWidth, innerHeight);
    std::vector<ControlPlace> out;
    for (const LayoutPlace& place : controlPlaces()) {
        const std::optional<QRect>& rect =
            kind == Kind::CurrentList ? place.standard : place.compact;
        if (!rect)
            continue;
        QRect twips = *rect;
        const QLatin1String name(place.name);
        // Only the top follows the row; left, width and height stay as the table gives them.
        if (place.row == Row::Navigation)
            twips.moveTop(computed.navigationTop);
        else if (place.row == Row::Lower)
            twips.moveTop(computed.lowerTop);
        if (name == QLatin1String("Sky"))
            twips.moveLeft(computed.skyLeft);
        // The grid's table rectangle is replaced wholly by the computed one. A negative width or
        // height drops the grid, while zero keeps it. A standard window 900 twips high inside
        // gives a height of -75 and no grid.
        if (name == QLatin1String("grdDataGrid")) {
            twips = computed.grid;
            if (twips.width() < 0 || twips.height() < 0)
                continue;
        }
        out.push_back({place.name, twips});
    }
    return out;
}

bool mustLeaveMaximised(Kind kind, int areaWidth, int areaHeight)
{
    return rules(kind).mustLeaveMaximised(areaWidth, areaHeight);
}

} // namespace stelvane::listlayout
