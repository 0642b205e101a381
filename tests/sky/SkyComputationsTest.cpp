#include "sky/SkyComputations.h"

#include "core/ProgramState.h"
#include "support/RecordingMessenger.h"

#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

using test::RecordingMessenger;

// The site of the worked example: 127°40' E, 26°20' N, nine hours east of
// UTC by the manual setting.
class SkyTest : public ::testing::Test
{
protected:
    SkyTest()
    {
        state.Setup.UseWindowsTimeZone = false;
        state.Setup.MyTimeZone = 9;
        state.UserDate = QDateTime(QDate(2026, 1, 15), QTime(22, 0));
    }

    SkyComputations makeSky(SkyComputations::ZoneSource zone = &QTimeZone::systemTimeZone)
    {
        return SkyComputations(
            state, messages, [this] { return now; }, std::move(zone));
    }

    // 5h 35.3m, -5° 23': the worked example's object.
    static SkyPosition target() { return {5, 35.3, QStringLiteral("-"), 5, 23}; }

    ProgramState state;
    RecordingMessenger messages;
    QDateTime now{QDate(2026, 1, 15), QTime(22, 0)};
};

TEST_F(SkyTest, WorkedExampleAtTheCurrentTime)
{
    EXPECT_DOUBLE_EQ(sky::julianDay0(QDate(2026, 1, 15)), 2461055.5);
    SkyComputations sky = makeSky();
    const double lst = sky.SiderealTimeNow();
    EXPECT_GE(lst, 77.660);
    EXPECT_LT(lst, 77.661);
    EXPECT_DOUBLE_EQ(sky.AltitudeNow(target()), 57.7);
    EXPECT_DOUBLE_EQ(sky.AzimuthNow(target()), -11.5);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SkyTest, WorkedExampleAtAChartDateThreeDaysAhead)
{
    state.UserDate = QDateTime(QDate(2026, 1, 18), QTime(22, 0));
    SkyComputations sky = makeSky();
    // Today's Julian date with 85 hours of universal time...
    const double fromToday = sky.SiderealTimeAtUserDate();
    EXPECT_DOUBLE_EQ(fromToday, sky::siderealDegrees(2461055.5, 85.0, 360.0 - (127 + 40 / 60.0)));
    EXPECT_DOUBLE_EQ(sky.AltitudeAtUserDate(target()), 58.1);
    EXPECT_DOUBLE_EQ(sky.AzimuthAtUserDate(target()), -6.1);

    // ...is within a hundred-thousandth of a degree of the same chart
    // computed on the 18th itself, and gives the same position.
    now = QDateTime(QDate(2026, 1, 18), QTime(12, 0));
    const double onTheDay = sky.SiderealTimeAtUserDate();
    EXPECT_NE(fromToday, onTheDay);
    EXPECT_NEAR(fromToday, onTheDay, 0.0001);
    EXPECT_DOUBLE_EQ(sky.AltitudeAtUserDate(target()), 58.1);
    EXPECT_DOUBLE_EQ(sky.AzimuthAtUserDate(target()), -6.1);
    EXPECT_TRUE(messages.messages.empty());
}

// Published values of Greenwich mean sidereal time: J. Meeus, Astronomical
// Algorithms (2nd ed., 1998), examples 12.a and 12.b. The program's series
// drops the T³ term and uses 1.0027379 for the ratio of sidereal to solar
// time; over a day that costs under a millionth of a degree, so a tolerance
// of 1e-5° (0.0024 s of time) holds the formula to its published source.
TEST_F(SkyTest, SiderealTimeMatchesPublishedValues)
{
    struct Case
    {
        const char* name;
        QDateTime utc;
        double gmstDegrees;
    };
    const Case cases[] = {
        {"Meeus 12.a: 1987-04-10 0h UT, 13h10m46.3668s", QDateTime(QDate(1987, 4, 10), QTime(0, 0)),
         197.693195},
        {"Meeus 12.b: 1987-04-10 19h21m UT, 8h34m57.0896s",
         QDateTime(QDate(1987, 4, 10), QTime(19, 21)), 128.7378734},
    };
    // Greenwich, clock and zone on UTC.
    state.Setup.EastWest = QStringLiteral("W");
    state.Setup.LongDeg = 0;
    state.Setup.LongMin = 0;
    state.Setup.MyTimeZone = 0;
    SkyComputations sky = makeSky();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = c.utc;
        // Before 2000 the unreduced angle is negative, and so is the result:
        // compare the direction, a whole turn apart or not.
        const double lst = std::fmod(sky.SiderealTimeNow() + 720.0, 360.0);
        EXPECT_NEAR(lst, c.gmstDegrees, 1e-5) << "expected " << c.gmstDegrees << ", got " << lst;
    }
}

TEST(SkySite, OnlyCapitalWIsWestAndOnlyCapitalNIsNorth)
{
    struct Case
    {
        const char* eastWest;
        const char* northSouth;
        double lonWest;
        double lat;
    };
    const double b = 127 + 40 / 60.0;
    const double l = 26 + 20 / 60.0;
    const Case cases[] = {
        {"E", "N", 360 - b, l},         {"W", "S", b, -l},
        {"w", "n", 360 - b, -l},        {"", "", 360 - b, -l},
        {"West", "North", 360 - b, -l},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("EastWest '") + c.eastWest + "', NorthSouth '" + c.northSouth +
                     "'");
        SetupSettings site;
        site.EastWest = QString::fromLatin1(c.eastWest);
        site.NorthSouth = QString::fromLatin1(c.northSouth);
        EXPECT_DOUBLE_EQ(sky::longitudeWest(site), c.lonWest);
        EXPECT_DOUBLE_EQ(sky::latitude(site), c.lat);
    }
}

// With "-", the altitude functions take the degrees without their sign and
// the separation keeps it: -5° 30' with the "-" sign is -5.5 for the one and
// +4.5 for the other.
TEST_F(SkyTest, MinusSignWithNegativeDegrees)
{
    SkyComputations sky = makeSky();
    const SkyPosition doubled{5, 0, QStringLiteral("-"), -5, 30};
    const SkyPosition plain{5, 0, QStringLiteral("-"), 5, 30};
    EXPECT_DOUBLE_EQ(sky.AltitudeNow(doubled), sky.AltitudeNow(plain));
    EXPECT_DOUBLE_EQ(sky.AzimuthAtUserDate(doubled), sky.AzimuthAtUserDate(plain));

    const SkyPosition equator{5, 0, QStringLiteral("+"), 0, 0};
    EXPECT_NEAR(sky.AngularSeparation(doubled, equator), 4.5, 1e-9);
    EXPECT_NEAR(sky.AngularSeparation(plain, equator), 5.5, 1e-9);
    // A null sign is no failure: it is simply not "-".
    EXPECT_NEAR(sky.AngularSeparation({5, 0, QVariant(), 5, 30}, equator), 5.5, 1e-9);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SkyTest, TextCoordinatesReadAsNumbers)
{
    SkyComputations sky = makeSky();
    const SkyPosition asText{QStringLiteral("5"), QStringLiteral(" 35.3 "), QStringLiteral("-"),
                             QStringLiteral("5"), QStringLiteral("23")};
    EXPECT_DOUBLE_EQ(sky.AltitudeNow(asText), 57.7);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SkyTest, ObjectAtTheZenithIsAtNinetyDegreesWithoutAMessage)
{
    SkyComputations sky = makeSky();
    const double lst = sky.SiderealTimeNow();
    const SkyPosition zenith{0, lst / 15.0 * 60.0, QStringLiteral("+"), 26, 20};
    EXPECT_DOUBLE_EQ(sky.AltitudeNow(zenith), 90.0);
    const double azimuth = sky.AzimuthNow(zenith);
    EXPECT_FALSE(std::isnan(azimuth));
    EXPECT_TRUE(messages.messages.empty());

    // Exactly overhead in the plain arithmetic too, and the nadir.
    EXPECT_DOUBLE_EQ(sky::altitudeDegrees(10, 40, 10, 40), 90.0);
    EXPECT_DOUBLE_EQ(sky::altitudeDegrees(10, -40, 190, 40), -90.0);
}

TEST_F(SkyTest, UnreadableCoordinatesNowShowInvalidCoordinates)
{
    const SkyPosition cases[] = {
        {QStringLiteral(""), 35.3, QStringLiteral("-"), 5, 23},
        {5, QStringLiteral("abc"), QStringLiteral("-"), 5, 23},
        {5, 35.3, QStringLiteral("-"), QVariant(QMetaType::fromType<double>()), 23},
        {5, 35.3, QStringLiteral("-"), 5, QStringLiteral(" ")},
    };
    SkyComputations sky = makeSky();
    int i = 0;
    for (const SkyPosition& p : cases) {
        SCOPED_TRACE(i++);
        messages.messages.clear();
        EXPECT_EQ(sky.AltitudeNow(p), 0.0);
        EXPECT_EQ(sky.AzimuthNow(p), 0.0);
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("Invalid Coordinates"));
    }
}

TEST_F(SkyTest, UnreadableCoordinatesAtUserDateCountAsZeroSilently)
{
    SkyComputations sky = makeSky();
    const SkyPosition noRa{QStringLiteral(""), 35.3, QStringLiteral("-"), 5, 23};
    const SkyPosition raZero{0, 0, QStringLiteral("-"), 5, 23};
    EXPECT_DOUBLE_EQ(sky.AltitudeAtUserDate(noRa), sky.AltitudeAtUserDate(raZero));
    EXPECT_DOUBLE_EQ(sky.AzimuthAtUserDate(noRa), sky.AzimuthAtUserDate(raZero));

    const SkyPosition noDec{5, 35.3, QStringLiteral("-"), QStringLiteral("x"), 23};
    const SkyPosition decZero{5, 35.3, QStringLiteral("+"), 0, 0};
    EXPECT_DOUBLE_EQ(sky.AltitudeAtUserDate(noDec), sky.AltitudeAtUserDate(decZero));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SkyTest, SeparationOfSameAndOppositePositions)
{
    SkyComputations sky = makeSky();
    const SkyPosition m42{5, 35.3, QStringLiteral("-"), 5, 23};
    EXPECT_EQ(sky.AngularSeparation(m42, m42), 0.0);
    const SkyPosition opposite{17, 35.3, QStringLiteral("+"), 5, 23};
    EXPECT_NEAR(sky.AngularSeparation(m42, opposite), 180.0, 1e-6);
    const SkyPosition northPole{0, 0, QStringLiteral("+"), 90, 0};
    const SkyPosition southPole{0, 0, QStringLiteral("-"), 90, 0};
    EXPECT_NEAR(sky.AngularSeparation(northPole, southPole), 180.0, 1e-6);
    EXPECT_TRUE(messages.messages.empty());

    EXPECT_EQ(sky.AngularSeparation(m42, {QStringLiteral(""), 0, QStringLiteral("+"), 0, 0}), 0.0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Type mismatch - 13"));
}

TEST(SkyRounding, HalvesGoToTheEvenTenth)
{
    EXPECT_DOUBLE_EQ(sky::roundTenth(45.25), 45.2);
    EXPECT_DOUBLE_EQ(sky::roundTenth(45.75), 45.8);
    EXPECT_DOUBLE_EQ(sky::roundTenth(-11.45), -11.4);
    EXPECT_DOUBLE_EQ(sky::roundTenth(57.6999), 57.7);
}

// Azimuth from south through west: on the meridian south of the zenith 0,
// west of it between 0 and 180, just east of it slightly negative, and due
// east or west where the arctangent's quotient is undefined.
TEST(SkyAzimuth, QuadrantsAndThePrimeVertical)
{
    struct Case
    {
        const char* name;
        double ra, dec, lst, lat;
        double low, high;
    };
    const Case cases[] = {
        {"meridian, south of zenith", 80, -5, 80, 26, 0.0, 0.0},
        {"west of the meridian", 80, -5, 110, 26, 0.1, 179.9},
        {"just east of south", 80.5, -5, 80, 26, -1.0, -0.1},
        {"north of the zenith on the meridian", 80, 60, 80, 26, 180.0, 180.0},
        {"due west on the equator", 0, 0, 90, 0, 90.0, 90.0},
        {"due east on the equator", 90, 0, 0, 0, -90.0, -90.0},
        {"zenith on the equator", 0, 0, 0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double az = sky::azimuthDegrees(c.ra, c.dec, c.lst, c.lat);
        EXPECT_GE(az, c.low);
        EXPECT_LE(az, c.high);
        const sky::Horizontal both = sky::horizontal(c.ra, c.dec, c.lst, c.lat);
        EXPECT_EQ(both.azimuth, az);
        EXPECT_EQ(both.altitude, sky::altitudeDegrees(c.ra, c.dec, c.lst, c.lat));
    }
}

// The system zone is read at the instant computed: a chart for a summer
// night uses summer time even when computed in winter.
TEST_F(SkyTest, SystemZoneOffsetIsTakenAtTheInstantComputed)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid()) << "the tzdata package provides the zone database";
    state.Setup.UseWindowsTimeZone = true;
    SkyComputations sky = makeSky([berlin] { return berlin; });
    EXPECT_EQ(sky.zoneOffsetHours(QDateTime(QDate(2026, 1, 15), QTime(22, 0))), 1.0F);
    EXPECT_EQ(sky.zoneOffsetHours(QDateTime(QDate(2026, 7, 15), QTime(22, 0))), 2.0F);
    // Either side of the spring change, 29 March 2026 at 02:00.
    EXPECT_EQ(sky.zoneOffsetHours(QDateTime(QDate(2026, 3, 29), QTime(1, 59))), 1.0F);
    EXPECT_EQ(sky.zoneOffsetHours(QDateTime(QDate(2026, 3, 29), QTime(3, 0))), 2.0F);
    EXPECT_EQ(sky.zoneOffsetHours(QDateTime(QDate(2026, 1, 15), QTime(22, 0))), 1.0F);
    // 02:30 on 25 October 2026 happens twice; a clock reading that carries
    // its offset says which.
    const QDateTime summerHalf(QDate(2026, 10, 25), QTime(2, 30), Qt::OffsetFromUTC, 7200);
    const QDateTime winterHalf(QDate(2026, 10, 25), QTime(2, 30), Qt::OffsetFromUTC, 3600);
    EXPECT_EQ(sky.zoneOffsetHours(summerHalf), 2.0F);
    EXPECT_EQ(sky.zoneOffsetHours(winterHalf), 1.0F);

    state.UserDate = QDateTime(QDate(2026, 7, 15), QTime(22, 0));
    const SkyPosition vega{18, 36.9, QStringLiteral("+"), 38, 47};
    const double summer = sky.AltitudeAtUserDate(vega);
    state.Setup.UseWindowsTimeZone = false;
    state.Setup.MyTimeZone = 2;
    EXPECT_DOUBLE_EQ(sky.AltitudeAtUserDate(vega), summer);
    EXPECT_TRUE(messages.messages.empty());
}

// 02:30 on 29 March 2026 does not exist in Berlin (the clocks go from 02:00
// to 03:00): a chart for it uses the offset after the gap, with no box.
TEST_F(SkyTest, AChartDateInsideADaylightSavingGapTakesTheOffsetAfterIt)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid()) << "the tzdata package provides the zone database";
    const SkyPosition vega{18, 36.9, QStringLiteral("+"), 38, 47};
    for (const QTime inGap : {QTime(2, 0), QTime(2, 30), QTime(2, 59)}) {
        SCOPED_TRACE(inGap.toString().toStdString());
        state.UserDate = QDateTime(QDate(2026, 3, 29), inGap);
        state.Setup.UseWindowsTimeZone = true;
        SkyComputations sky = makeSky([berlin] { return berlin; });
        EXPECT_EQ(sky.zoneOffsetHours(state.UserDate), 2.0F);
        const double altitude = sky.AltitudeAtUserDate(vega);
        const double azimuth = sky.AzimuthAtUserDate(vega);
        EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
        state.Setup.UseWindowsTimeZone = false;
        state.Setup.MyTimeZone = 2;
        EXPECT_DOUBLE_EQ(sky.AltitudeAtUserDate(vega), altitude);
        EXPECT_DOUBLE_EQ(sky.AzimuthAtUserDate(vega), azimuth);
    }
}

TEST_F(SkyTest, UnreadableSystemZoneIsReportedOnceAndCountsAsUtc)
{
    state.Setup.UseWindowsTimeZone = true;
    SkyComputations sky = makeSky([] { return QTimeZone(); });
    const double first = sky.AltitudeNow(target());
    for (int i = 0; i < 50; ++i)
        sky.AzimuthAtUserDate(target());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(messages.messages[0].text.startsWith(
        QStringLiteral("Unable to determine time zone information")));
    EXPECT_TRUE(messages.messages[0].text.endsWith(
        QStringLiteral("\rPlease manually enter the offset from UTC in Tools, Setup.")));

    state.Setup.UseWindowsTimeZone = false;
    state.Setup.MyTimeZone = 0;
    EXPECT_DOUBLE_EQ(sky.AltitudeNow(target()), first);
}

TEST(SkyClock, FastLocalClockAgreesWithQt)
{
    const QDateTime qt = QDateTime::currentDateTime();
    const QDateTime ours = systemLocalNow();
    EXPECT_EQ(ours.offsetFromUtc(), qt.offsetFromUtc());
    EXPECT_LE(std::abs(qt.msecsTo(ours)), 1000);
    EXPECT_EQ(ours.date(), qt.date());
}

} // namespace
} // namespace stelvane
