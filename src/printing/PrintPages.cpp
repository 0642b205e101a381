/*
 * Draws the printed pages on a DrawSurface in twips: the list pages with their header and entry
 * blocks, the chart page of a list, and the alignment chart page. Both chart pages share
 * printChartHeading, printedSky, drawAlignmentSky and printLegend, then add their own table below
 * the chart at fixed positions. Drawing relies on the surface's running state (current position,
 * font, pen width, dotted flag, colour), so each helper sets what it needs and several put back
 * what they change.
 */
#include "PrintPages.h"

#include "core/ProgramState.h"
#include "core/Settings.h"
#include "platform/DrawSurface.h"

#include <QLocale>
#include <cmath>

namespace stelvane {

QPointF chartPosition(const sky::Horizontal& h, QPointF centre, double radius)
{
    // Altitude 90 lands on the centre and 0 on the circle: altitude 45 with azimuth 90 gives r =
    // 2500 and the point (8300, 6200) on the printed chart.
    const double az = h.azimuth * sky::kPi / 180.0;
    const double r = (90.0 - h.altitude) / 90.0 * radius;
    return {centre.x() + r * std::sin(az), centre.y() + r * std::cos(az)};
}

void drawAlignmentSky(DrawSurface& s, const AlignmentSky& sky, const SkyDrawing& d)
{
    // Resetting dotted first keeps a dotted state left by earlier drawing off the horizon circle.
    s.setDotted(false);
    s.setDrawWidth(d.horizonWidth);
    s.circle(d.centre, d.radius, 1.0, d.horizon);
    if (d.rings) {
        s.setDrawWidth(1);
        s.setDotted(true);
        // By the radius formula of chartPosition, these rings lie at altitudes 20 and 70.
        s.circle(d.centre, d.radius * 70.0 / 90.0, 1.0, d.ringColor);
        s.circle(d.centre, d.radius * 20.0 / 90.0, 1.0, d.ringColor);
        s.setDotted(false);
    }
    // Saved so the foreground colour goes back after each name drawn in the names colour.
    const QColor textColor = s.foreColor();
    for (const PlacedStar& placed : sky.stars) {
        const QPointF at = chartPosition(placed.horizontal, d.centre, d.radius);
        // A marked star takes markedWidth only when that is positive; otherwise it is sized by its
        // magnitude like any other star.
        const int width =
            placed.marked && d.markedWidth > 0 ? d.markedWidth : d.starWidth(*placed.star);
        s.setDrawWidth(width);
        s.point(at, placed.marked ? d.marked : d.star);
        if (placed.marked && d.showNames) {
            s.moveTo({at.x() + 40, at.y()});
            s.setForeColor(d.names);
            s.print(placed.star->name);
            s.setForeColor(textColor);
        }
    }
    // Leaves a thin pen for whatever the caller draws next.
    s.setDrawWidth(1);
}

namespace {

void printAt(DrawSurface& s, double x, const QString& text, bool endLine = false)
{
    s.currentX = x;
    s.print(text, endLine);
}

void printPageHeader(DrawSurface& s, const QString& title, const QDate& today, int page)
{
    const double width = s.scaleWidth();
    s.setFontName(QStringLiteral("Arial"));
    s.setFontBold(true);
    s.setFontSize(12);
    s.newLine();
    s.setFontSize(18);
    // Centred: with a scale width of 11000 and a title 3000 wide, the title starts at 4000. The
    // page text below is right-aligned the same way, ending at the right edge.
    printAt(s, (width - s.textWidth(title)) / 2, title, true);
    s.setFontSize(12);
    printAt(s, 0, QLocale().toString(today, QLocale::ShortFormat));
    const QString pageText = QStringLiteral("Page: %1").arg(page);
    printAt(s, width - s.textWidth(pageText), pageText, true);
    s.newLine();
    printAt(s, kColumnObject, QStringLiteral("Object"));
    printAt(s, kColumnType, QStringLiteral("Type"));
    printAt(s, kColumnMagnitude, QStringLiteral("Magnitude"));
    printAt(s, kColumnRaDec, QStringLiteral("RA/Dec"));
    printAt(s, kColumnInfo, QStringLiteral("Info/Constellation"), true);
    s.newLine();
    s.setFontBold(false);
}

void printEntry(DrawSurface& s, const PrintEntry& entry, bool comments)
{
    const EntryLines l = entryLines(entry);
    printAt(s, kColumnObject, l.object);
    printAt(s, kColumnType, l.type);
    printAt(s, kColumnMagnitude, l.magnitude);
    printAt(s, kColumnRaDec, l.raText);
    printAt(s, kColumnInfo, l.info, true);
    printAt(s, kColumnObject, l.name);
    printAt(s, kColumnRaDec, l.decText);
    printAt(s, kColumnInfo, l.constellation, true);
    // The compact style leaves one blank line; the comments style adds a notes heading and six
    // blank lines, matching its 5 entries a page against 15.
    if (!comments) {
        s.newLine();
        return;
    }
    printAt(s, 0, QStringLiteral("Observation Notes:"), true);
    for (int i = 0; i < 6; ++i)
        s.newLine();
}

// The title, the chart date and the site, the compass letters: the top of
// both chart pages.
void printChartHeading(DrawSurface& s, const QString& title, const QDateTime& userDate,
                       const SetupSettings& site)
{
    const double width = s.scaleWidth();
    s.setFontName(QStringLiteral("Arial"));
    s.setFontBold(true);
    // Every copy starts in the same size, so all copies look alike.
    s.setFontSize(8);
    s.newLine();
    s.setFontSize(18);
    printAt(s, (width - s.textWidth(title)) / 2, title, true);
    s.setFontSize(12);
    printAt(s, 0, chartDateText(userDate));
    const QString siteLine = siteText(site);
    printAt(s, width - s.textWidth(siteLine), siteLine, true);
    // Whole twips halved with integer division, then 5 to the left: width 11521 gives 5760, so N
    // and S sit at 5755.
    const double middle = static_cast<double>(std::lround(width) / 2) - 5;
    const struct
    {
        const char* letter;
        double x, y;
    } letters[] = {
        {"N", middle, kChartCentreY - kChartRadius - 240},
        {"E", kChartCentreX - kChartRadius - 200, kChartCentreY},
        {"W", kChartCentreX + kChartRadius + 30, kChartCentreY},
        {"S", middle, kChartCentreY + kChartRadius + 10},
    };
    for (const auto& l : letters) {
        s.moveTo({l.x, l.y});
        s.print(QString::fromLatin1(l.letter));
    }
    // Leaves bold off and size 8 for the chart labels and table text that follow.
    s.setFontBold(false);
    s.newLine();
    s.setFontSize(8);
}

SkyDrawing printedSky(double pageWidth, bool rings)
{
    SkyDrawing d;
    d.centre = {kChartCentreX, kChartCentreY};
    d.radius = kChartRadius;
    d.horizonWidth = penWidth(pageWidth, 0.0004);
    d.rings = rings;
    // pageWidth is captured by value, so the function stays valid after this returns; each star's
    // pen width comes from its magnitude class factor.
    d.starWidth = [pageWidth](const MapStar& star) {
        return penWidth(pageWidth, magnitudeClasses()[magnitudeClass(star.magnitude)].factor);
    };
    return d;
}

void printLegend(DrawSurface& s)
{
    const double width = s.scaleWidth();
    s.moveTo({40, 9990});
    s.print(QStringLiteral("Star Magnitudes"));
    s.setDrawWidth(penWidth(width, 0.0005));
    // The legend draws its rule first, then all labels, then the dots, each dot with its class's
    // pen width; the last dot's width stays set afterwards.
    s.line({30, 10200}, {1230, 10200});
    for (const MagnitudeClass& c : magnitudeClasses()) {
        s.moveTo({static_cast<double>(c.legendTextX), 10240});
        s.print(QString::fromLatin1(c.legend));
    }
    for (const MagnitudeClass& c : magnitudeClasses()) {
        s.setDrawWidth(penWidth(width, c.factor));
        s.point({static_cast<double>(c.legendDotX), 10500});
    }
}

} // namespace

void printListCopy(DrawSurface& s, const std::vector<PrintEntry>& entries, const QString& title,
                   const QString& style, const QDate& today)
{
    s.setForeColor(Qt::black);
    const bool comments = style == printstyle::Comments;
    const auto pages = pagesOf(entries.size(), entriesPerPage(style));
    for (size_t p = 0; p < pages.size(); ++p) {
        // newPage is called only between pages, so no blank sheet follows the last one; page
        // numbers count from 1.
        if (p > 0)
            s.newPage();
        printPageHeader(s, title, today, static_cast<int>(p + 1));
        for (size_t index : pages[p])
            printEntry(s, entries[index], comments);
    }
}

std::vector<PlottedObject> printChartCopy(DrawSurface& s, const std::vector<PrintEntry>& entries,
                                          const std::vector<MapStar>& mapStars,
                                          const SkyFrame& frame, const QString& title,
                                          const QDateTime& userDate, const SetupSettings& site,
                                          bool labels)
{
    s.setForeColor(Qt::black);
    const double width = s.scaleWidth();
    printChartHeading(s, title, userDate, site);

    AlignmentSky sky = alignmentSky(mapStars, frame, false);
    // Clearing every mark sizes all stars by magnitude and prints no star names on a list's chart.
    for (PlacedStar& placed : sky.stars)
        placed.marked = false;
    drawAlignmentSky(s, sky, printedSky(width, false));

    std::vector<PlottedObject> plotted;
    for (const PrintEntry& entry : entries) {
        const auto at = sky::coordinates(entry.position);
        // An entry with no usable coordinates is placed at RA 0, Dec 0 and then filtered by
        // altitude like any other.
        const sky::Equatorial eq = at.value_or(sky::Equatorial{0, 0});
        const sky::Horizontal h =
            sky::horizontal(eq.raDeg, eq.decDeg, frame.siderealDeg, frame.latitudeDeg);
        // Objects on or below the horizon are neither drawn nor listed under Objects Plotted.
        if (h.altitude <= 0)
            continue;
        const QPointF p = chartPosition(h, {kChartCentreX, kChartCentreY}, kChartRadius);
        s.setDrawWidth(penWidth(width, 0.0004));
        s.circle(p, width * 0.006, 0.5);
        const QString label = plottedLabel(entry);
        if (labels) {
            s.moveTo({p.x(), p.y() + 25});
            s.print(label);
        }
        // Kept for every object above the horizon, labelled or not, so the table lists the objects
        // even in ChartNoLabels.
        plotted.push_back({label, plottedSortKey(entry), p.x(), p.y()});
    }
    printLegend(s);
    sortPlotted(plotted);

    const double tableLeft = 100;
    const double columnWidth = 1150;
    s.setFontBold(true);
    s.newLine();
    s.setFontSize(10);
    s.moveTo({tableLeft + columnWidth, 11250});
    s.print(QStringLiteral("Objects Plotted"));
    s.setFontBold(false);
    s.newLine();
    s.setFontSize(8);
    // At most 180 names fit: 10 columns of 18. The 19th name (index 18) starts the second column
    // at x = 100 + 1150 = 1250 with y back at 11600; the returned list still holds every plotted
    // object.
    const int shown = std::min<int>(static_cast<int>(plotted.size()), kPlottedMost);
    for (int i = 0; i < shown; ++i) {
        if (i % kPlottedPerColumn == 0)
            s.currentY = 11600;
        s.currentX = tableLeft + columnWidth * (i / kPlottedPerColumn);
        s.print(plotted[static_cast<size_t>(i)].label);
    }
    return plotted;
}

AlignmentPairLists printAlignmentCopy(DrawSurface& s, const std::vector<MapStar>& mapStars,
                                      const SkyFrame& frame, const QDateTime& userDate,
                                      const SetupSettings& site)
{
    s.setForeColor(Qt::black);
    printChartHeading(s, QStringLiteral("NexStar Alignment Star Chart"), userDate, site);
    const AlignmentSky sky = alignmentSky(mapStars, frame, false);
    SkyDrawing drawing = printedSky(s.scaleWidth(), true);
    drawAlignmentSky(s, sky, drawing);
    printLegend(s);

    // On paper both lists are printed, whatever the window shows.
    const AlignmentPairLists lists = listAlignmentPairs(sky.candidates, true);
    const double left = 100;
    const double twoStar = left + 3000;
    s.setFontBold(true);
    s.newLine();
    s.setFontSize(10);
    s.moveTo({left + 1800, 11800});
    s.print(QStringLiteral("Best Alignment Pairs"));
    s.setFontSize(8);
    s.moveTo({left, 12300});
    s.print(QStringLiteral("Auto/GPS Align"), false);
    printAt(s, left + 1850, QStringLiteral("Sep"));
    printAt(s, twoStar, QStringLiteral("Two Star Align"));
    printAt(s, twoStar + 1850, QStringLiteral("Sep"), true);
    s.setFontBold(false);
    s.newLine();
    // Each row sits 220 twips below the one before, starting under the 12300 heading line: row 0
    // at 12520, row 1 at 12740. Its separation goes 1800 twips right of its text.
    const auto printRows = [&s](const std::vector<AlignmentPair>& rows, double x) {
        for (size_t i = 0; i < rows.size(); ++i) {
            s.moveTo({x, 12300 + 220.0 * static_cast<double>(i + 1)});
            s.print(rows[i].text, false);
            printAt(s, x + 1800, separationText(rows[i].separation), true);
        }
    };
    printRows(lists.autoShown, left);
    printRows(lists.twoStarShown, twoStar);
    // The note is printed only when the pair lists ask for it, after a blank line, on two lines.
    if (lists.polarisNote) {
        s.setFontBold(true);
        s.newLine();
        printAt(s, left + 1800, QStringLiteral("NOTE: Do NOT use Polaris in"), true);
        printAt(s, left + 2340, QStringLiteral("EQ mode."), true);
        s.setFontBold(false);
    }
    return lists;
}

} // namespace stelvane
