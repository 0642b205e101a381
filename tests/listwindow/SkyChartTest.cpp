/*
 * Tests the sky chart and the maths behind it. The maths covers projecting altitude and azimuth
 * onto a disc of radius 1800 twips round 2000,2000, turning RA and declination into altitude and
 * azimuth, and reading map stars while skipping rows that do not parse. The widget tests cover
 * drawing stars, the object marker and compass labels. List window tests check how a bad or
 * missing catalog is reported, the layouts at two sizes, and the ClearGoto dialog's answers.
 */
#include "sky/SkyChart.h"

#include "ListFixture.h"
#include "listwindow/ClearGoto.h"
#include "platform/Database.h"
#include "sky/SkyMath.h"
#include "support/FixtureDatabase.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace stelvane;
using namespace stelvane::test;

namespace {

// Truncates the twip position to a pixel and returns true if any pixel in the 3 by 3 block round
// it is pure white; valid skips neighbours off the image, and the block absorbs a pixel of
// rounding.
bool whiteNear(const QImage& image, QPointF twips, double twipsPerPixel)
{
    const int x = static_cast<int>(twips.x() / twipsPerPixel);
    const int y = static_cast<int>(twips.y() / twipsPerPixel);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == qRgb(255, 255, 255))
                return true;
    return false;
}

TEST(ChartProjection, PlacesPositionsOnTheListWindowsChart)
{
    struct Case
    {
        const char* what;
        sky::Horizontal position;
        QPointF expected;
        double tolerance;
    };
    // Azimuth runs from south through west: r = (90 - altitude) / 90 * 1800 and the point is (2000
    // + r sin az, 2000 + r cos az). For 57.7 and -11.5, r = 646, giving 2000 - 128.8 and 2000 +
    // 633.0; these are rounded, hence the looser tolerance.
    const Case cases[] = {
        {"zenith at the centre", {90, 0}, {2000, 2000}, 1e-9},
        {"just above the horizon in the west", {0.1, 90}, {3798, 2000}, 1e-9},
        {"south, a little east", {57.7, -11.5}, {1871.2, 2633.0}, 0.05},
        {"north is up", {0, 180}, {2000, 200}, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointF p = chartPoint(c.position, {2000, 2000}, 1800);
        EXPECT_NEAR(p.x(), c.expected.x(), c.tolerance);
        EXPECT_NEAR(p.y(), c.expected.y(), c.tolerance);
    }
}

TEST(ChartProjection, AltitudeAndAzimuthOfStars)
{
    struct Case
    {
        const char* what;
        sky::Equatorial star; // degrees
        SkyFrame site;
        double altitude;
        double azimuth;
    };
    // In the last case the hour angle is 180 degrees, so the star is at lower culmination, 45 -
    // (90 - 60) = 15 degrees up, due north.
    const Case cases[] = {
        {"on the meridian at the equator", {75, 0}, {0, 0, 75}, 90, 0},
        {"six hours west at the equator", {75, 0}, {0, 0, 165}, 0, 90},
        {"six hours east at the equator", {75, 0}, {0, 0, 345}, 0, -90},
        {"celestial equator due south at 45 north", {30, 0}, {45, 0, 30}, 45, 0},
        {"below the pole, due north", {0, 60}, {45, 0, 180}, 15, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sky::Horizontal h =
            sky::horizontal(c.star.raDeg, c.star.decDeg, c.site.siderealDeg, c.site.latitudeDeg);
        EXPECT_NEAR(h.altitude, c.altitude, 1e-9);
        // std::remainder folds the difference into -180 to 180, so 270 matches -90.
        EXPECT_NEAR(std::remainder(h.azimuth - c.azimuth, 360.0), 0.0, 1e-9);
    }
}

TEST(MapStars, RowsWithBrokenCoordinatesAreSkipped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stelvane.mdb"));
    writeCatalogDatabase(path, QStringLiteral("MessierObjects"), {});
    // Columns are RA hours, RA minutes, declination sign, degrees and minutes. 'ten' and the null
    // hour spoil two rows; the last row gives -(89 + 30/60) = -89.5 and the first gives 5h30m.
    writeMapStars(path, {{5, 30, "+", 10, 0},
                         {1, 0, "-", QStringLiteral("ten"), 0},
                         {QVariant(), 0, "+", 1, 0},
                         {23, 59.5, "-", 89, 30}});
    auto db = Database::open(path, Database::Mode::Catalog);
    ASSERT_TRUE(db.ok());
    const MapStarsRead read = readMapStars(*db.value());
    EXPECT_EQ(read.skipped, 2);
    ASSERT_EQ(read.stars.size(), 2u);
    EXPECT_DOUBLE_EQ(read.stars[0].raDeg / 15.0, 5.5);
    EXPECT_DOUBLE_EQ(read.stars[0].decDeg, 10);
    EXPECT_DOUBLE_EQ(read.stars[1].decDeg, -89.5);
}

TEST(SkyChartWidget, DrawsStarsAboveTheHorizonOnly)
{
    SkyChart chart(SkyChartStyle{});
    const double tpp = chart.twipsPerPixel();
    // The star at altitude -5 due east would fall at 2000 - 95/90 * 1800 = 100 and must not be
    // drawn; no star is at the zenith, so the centre stays dark.
    chart.drawSkyMap({{0.1, 90}, {-5, -90}, {0, 0}});
    EXPECT_TRUE(whiteNear(chart.image(), {3798, 2000}, tpp));
    EXPECT_FALSE(whiteNear(chart.image(), {100, 2000}, tpp)); // east, below the horizon
    EXPECT_FALSE(whiteNear(chart.image(), {2000, 2000}, tpp));
}

TEST(SkyChartWidget, MarkerMovesOnlyForObjectsAboveTheHorizon)
{
    SkyChart chart(SkyChartStyle{});
    // Before any object is drawn the marker sits at 3000,3000; an object at altitude 0, or none at
    // all, leaves the position where the zenith put it.
    EXPECT_EQ(chart.markerPosition(), QPointF(3000, 3000));
    chart.drawObjectMarker(sky::Horizontal{90, 0});
    EXPECT_EQ(chart.markerPosition(), QPointF(2000, 2000));
    const double tpp = chart.twipsPerPixel();
    // The marker outline: 60 twips either side, 48 above and below, shown
    // over the chart.
    const QImage shown = chart.rendered();
    EXPECT_TRUE(chart.markerVisible());
    // The outline's right edge at 2060 twips truncates to pixel 137 at 15 twips per pixel, or may
    // fall just left of it, so either pixel counts.
    EXPECT_EQ(shown.pixel(static_cast<int>((2000 + 60) / tpp) - 1, static_cast<int>(2000 / tpp)) !=
                      qRgb(0, 0, 0) ||
                  shown.pixel(static_cast<int>((2000 + 60) / tpp), static_cast<int>(2000 / tpp)) !=
                      qRgb(0, 0, 0),
              true);
    chart.drawObjectMarker(sky::Horizontal{0, 0});
    EXPECT_EQ(chart.markerPosition(), QPointF(2000, 2000));
    chart.drawObjectMarker(std::nullopt);
    EXPECT_EQ(chart.markerPosition(), QPointF(2000, 2000));
    // The old marker is gone.
    EXPECT_FALSE(chart.markerVisible());
    const QImage hidden = chart.rendered();
    for (int x = 0; x < hidden.width(); ++x)
        for (int y = 0; y < hidden.height(); ++y)
            ASSERT_EQ(hidden.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
}

TEST(SkyChartWidget, HidingTheMarkerLeavesTheStarsBeneathIt)
{
    SkyChart chart(SkyChartStyle{});
    // A star just west of the zenith, where the marker's outline runs.
    const sky::Horizontal star{90 - 60.0 / 1800 * 90, 90};
    chart.drawSkyMap({star});
    chart.drawObjectMarker(sky::Horizontal{90, 0});
    chart.drawObjectMarker(std::nullopt);
    EXPECT_TRUE(whiteNear(chart.rendered(), {2060, 2000}, chart.twipsPerPixel()));
}

TEST(SkyChartWidget, CompassLettersAreChosenAndColouredApartFromTheHorizon)
{
    SkyChartStyle style;
    style.compass = QStringLiteral("NEW");
    style.horizon = QColor(10, 20, 30);
    style.labels = QColor(200, 100, 50);
    SkyChart chart(style);
    QStringList letters;
    // Every label must take the labels colour rather than the horizon colour.
    for (QLabel* label : chart.findChildren<QLabel*>()) {
        letters << label->text();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), style.labels);
    }
    letters.sort();
    EXPECT_EQ(letters, (QStringList{"E", "N", "W"}));
}

class ListWindowChart : public ListWindowFixture
{};

TEST_F(ListWindowChart, BrokenMapStarsAreLeftOutAndCountedInOneBoxPerWindow)
{
    // At the north pole with sidereal time 0 a star of declination 60 and
    // RA 0 stands 60 degrees up, due south.
    writeMapStars(catalogPath, {{0, 0, "+", 60, 0},
                                {0, 0, "+", QStringLiteral("x"), 0},
                                {0, QStringLiteral("?"), "+", 10, 0},
                                {0, 0, "-", 30, 0}});
    insertEntries(listPath, {Entry{1, {}, {}, QStringLiteral("A")}});
    open();
    const double tpp = window->sky()->twipsPerPixel();
    // r = 30/90 * 1800 = 600, so the star at 60 degrees up is drawn at y = 2000 + 600 = 2600.
    EXPECT_TRUE(whiteNear(window->sky()->image(), {2000, 2600}, tpp));
    // Two timer ticks must keep the star drawn and raise no second box.
    window->altitudeTick();
    window->altitudeTick();
    EXPECT_TRUE(whiteNear(window->sky()->image(), {2000, 2600}, tpp));
    ASSERT_EQ(messages.messages.size(), 1u) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Invalid Coordinates"));
    EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("2 map stars")))
        << messages.messages[0].text.toStdString();

    // A second window on the same catalog says it once more, for itself.
    open();
    EXPECT_EQ(messages.messages.size(), 2u);
}

TEST_F(ListWindowChart, MissingCatalogIsReportedOnceAndTheListStillWorks)
{
    // A catalog file that does not exist gives one message at opening, the tick adds none, and the
    // list still shows its entry.
    catalogPath = dir.filePath(QStringLiteral("nowhere.mdb"));
    insertEntries(listPath, {Entry{1, {}, {}, QStringLiteral("A")}});
    open();
    EXPECT_EQ(messages.messages.size(), 1u);
    window->altitudeTick();
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 1"));
}

TEST_F(ListWindowChart, LayoutsFollowTheWindowSize)
{
    open(ObservingListWindow::Kind::CurrentListFixed);
    ASSERT_DOUBLE_EQ(window->sky()->twipsPerPixel(), 15.0);
    // Sizes are in twips divided by 15; the fixed layout puts the chart at x = 512 and the grid at
    // 264,0, 241 by 298.
    window->resize(11820 / 15, 4950 / 15);
    window->layoutControls();
    EXPECT_EQ(window->sky()->x(), 7680 / 15);
    EXPECT_EQ(window->grdDataGrid()->geometry(), QRect(3960 / 15, 0, 3615 / 15, 4470 / 15));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("cmdClose"))->y(), 4545 / 15);

    // Assigning the unique_ptr deletes the fixed window; the CurrentList layout puts Goto and Edit
    // under the grid and has no Close button.
    window = std::make_unique<ObservingListWindow>(ObservingListWindow::Kind::CurrentList, listPath,
                                                   QStringLiteral("t.svl"), catalogPath, state,
                                                   messages, services);
    window->resize(11040 / 15, 7005 / 15);
    window->layoutControls();
    EXPECT_EQ(window->sky()->x(), 3);
    EXPECT_EQ(window->grdDataGrid()->geometry(), QRect(4080 / 15, 0, 6800 / 15, 6030 / 15));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("cmdGoto"))->y(), 6150 / 15);
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("cmdEdit"))->y(), 6600 / 15);
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("cmdClose")), nullptr);
}

TEST(ClearGotoDialog, EachWayOfClosingAnswers)
{
    struct Case
    {
        const char* button;
        const char* choice;
    };
    // A null button means reject, as from Esc or the close box, which must answer None. Each case
    // starts from a fresh state preset to All.
    const Case cases[] = {
        {"cmdThis", "This"}, {"Command1", "All"}, {"cmdCancel", "None"}, {nullptr, "None"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ProgramState state;
        state.ClearGotoChoice = QStringLiteral("All");
        ClearGoto dialog(state);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirm"));
        if (c.button)
            dialog.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        else
            dialog.reject(); // Esc or the close box
        EXPECT_EQ(state.ClearGotoChoice, QString::fromLatin1(c.choice));
    }
}

} // namespace
