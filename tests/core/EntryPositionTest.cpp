// A list entry's position as every reader reads it. A hand-edited list may
// hold its sign with blanks around it: the GoTo, the altitudes and charts,
// the planetarium and the exports must all put such an entry on the same
// side of the equator.
#include "core/EntryPosition.h"

#include "core/ProgramState.h"
#include "sky/SkyComputations.h"
#include "support/RecordingMessenger.h"
#include "telescope/Planetarium.h"
#include "telescope/ScopeCommands.h"
#include "telescope/ScopeControl.h"
#include "transfer/CsvFiles.h"
#include "transfer/PalmFile.h"
#include "transfer/TourFile.h"

#include <gtest/gtest.h>

namespace stelvane {
namespace {

transfer::ListObject entryAt(const QVariant& sign)
{
    return {QStringLiteral("Messier"),
            QStringLiteral("        42"),
            QStringLiteral("Orion Nebula"),
            QStringLiteral("Nebula"),
            QStringLiteral("Ori"),
            QStringLiteral("4"),
            QString(),
            5.0,
            35.3,
            sign,
            5.0,
            23.0};
}

TEST(EntryPosition, ASignIsReadTheSameByGoToChartsAltitudesAndExports)
{
    const struct
    {
        const char* what;
        QVariant sign;
        bool south;
    } cases[] = {
        {"minus", QStringLiteral("-"), true},
        {"minus between blanks", QStringLiteral(" - "), true},
        {"minus after a tab, before a line end", QStringLiteral("\t-\r\n"), true},
        {"plus", QStringLiteral("+"), false},
        {"plus between blanks", QStringLiteral(" + "), false},
        {"empty", QString(), false},
        {"blank", QStringLiteral(" "), false},
        {"no value", QVariant(), false},
        {"two minus signs", QStringLiteral("--"), false},
        {"minus and a letter", QStringLiteral("- S"), false},
        {"minus and a letter, no blank", QStringLiteral("-x"), false},
        {"minus and a number", QStringLiteral("- 5"), false},
    };
    // The worked example of the sky computations: 5h 35.3m, -5 23', seen
    // from 127 40' E, 26 20' N, 15 January 2026 22:00 at UTC+9.
    ProgramState state;
    state.Setup.UseWindowsTimeZone = false;
    state.Setup.MyTimeZone = 9;
    test::RecordingMessenger messages;
    SkyComputations sky(state, messages,
                        [] { return QDateTime(QDate(2026, 1, 15), QTime(22, 0)); });
    const double northAltitude = sky.AltitudeNow({5, 35.3, QStringLiteral("+"), 5, 23});
    ASSERT_NE(northAltitude, 57.7);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = c.sign.toString();
        EXPECT_EQ(position::isSouthSign(c.sign), c.south);
        EXPECT_EQ(position::isSouthSign(text), c.south);

        // GoTo: the target the list window takes from its panel, and the
        // bytes typed texts give (5h 34.5m, 22 0').
        const SkyPosition panel{5, 35.3, c.sign, 5, 23};
        EXPECT_EQ(scopeTarget(panel).DecSign, c.south ? "-" : "+");
        const auto command =
            goToCommand(QStringLiteral("GT"),
                        ScopeTarget::fromTexts(QStringLiteral("5"), QStringLiteral("34.5"), text,
                                               QStringLiteral("22"), QStringLiteral("0")));
        ASSERT_TRUE(command.ok());
        EXPECT_EQ(command->body, c.south ? "R3B77,F05B" : "R3B77,0FA4");

        // Altitudes and charts.
        const auto at = sky::coordinates(panel);
        ASSERT_TRUE(at.has_value());
        EXPECT_DOUBLE_EQ(at->decDeg, (c.south ? -1 : 1) * (5 + 23 / 60.0));
        EXPECT_DOUBLE_EQ(sky.AltitudeNow(panel), c.south ? 57.7 : northAltitude);

        // The planetarium.
        EXPECT_TRUE(CDCMoveCommand(5, 34.5, text, 22, 0, 10)
                        .contains(c.south ? QStringLiteral("DEC:-22") : QStringLiteral("DEC:+22")));

        // The exports.
        const transfer::ListObject entry = entryAt(c.sign);
        EXPECT_EQ(transfer::palmObjectLine(entry).value().section(QLatin1Char(';'), 3, 3),
                  c.south ? "-5.38" : "+5.38");
        EXPECT_EQ(transfer::tourLine(entry).value().section(QLatin1Char('#'), 1, 1),
                  c.south ? "-05:23:00" : "+05:23:00");

        // Exported to CSV and imported back: on the same side.
        const auto csv = transfer::listCsvText({entry});
        ASSERT_TRUE(csv.ok());
        const auto back = transfer::readCsvObjects(csv.value(), true);
        ASSERT_TRUE(back.ok());
        ASSERT_EQ(back->size(), 1u);
        EXPECT_EQ(back->front().DecSign, c.south ? "-" : "+");
    }
    EXPECT_TRUE(messages.messages.empty());
}

// One sign, that of the whole angle: a south sign takes the degrees without
// their own sign; any other lets degrees and minutes count with theirs.
TEST(EntryPosition, TheDeclinationHasTheSignOfTheWholeAngle)
{
    const struct
    {
        const char* sign;
        double degrees, minutes;
        bool south;
        double sizeDegrees, sizeMinutes;
    } cases[] = {{"-", -1, 20, true, 1, 20},  {" - ", -1, 20, true, 1, 20},
                 {"+", -1, 20, true, 1, -20}, {"+", -1, 0, true, 1, 0},
                 {"-", 0, -30, false, 0, 30}, {"+", 0, -30, true, 0, 30},
                 {"", -10, 0, true, 10, 0},   {"-", 0, 0, true, 0, 0},
                 {"+", 5, 75, false, 5, 75},  {"+", 41, 16, false, 41, 16}};
    for (const auto& c : cases) {
        const position::SignedDeclination angle =
            position::signedDeclination(QString::fromLatin1(c.sign), c.degrees, c.minutes);
        SCOPED_TRACE(testing::Message()
                     << '"' << c.sign << "\" " << c.degrees << " deg " << c.minutes << "'");
        EXPECT_EQ(angle.south, c.south);
        EXPECT_EQ(angle.degrees, c.sizeDegrees);
        EXPECT_EQ(angle.minutes, c.sizeMinutes);
        EXPECT_GE(angle.degrees + angle.minutes / 60, 0);
    }
}

// Each writer rounds the declination its own way; the sign it writes is the
// sign of the value it writes, never one sign before a negative number, and
// what rounds to no angle at all is north.
TEST(EntryPosition, EveryWriterWritesOneSignForTheAngleItWrites)
{
    const struct
    {
        const char* sign;
        double degrees, minutes;
        const char* palm;
        const char* tour;
        const char* planetarium;
    } cases[] = {
        {"-", 0, 30, "-0.5", "-00:30:00", "DEC:-0°30'00\""},
        {"+", -1, 20, "-0.67", "-00:40:00", "DEC:-0°40'00\""},
        {"+", 41, 16, "+41.27", "+41:16:00", "DEC:+41°16'00\""},
        // Minutes past 59 (an import keeps what the file gave).
        {"+", 10, 75, "+11.25", "+11:15:00", "DEC:+11°15'00\""},
        // Rounding the minutes alone carries the angle across zero.
        {"+", 1.007, -60.36, "-0.003", "+00:00:04", "DEC:+0°0'00\""},
        {"-", 0.004, -0.3, "-0.004", "+00:00:04", "DEC:+0°0'00\""},
        // Fractional degrees with minutes of the other sign.
        {"+", 0.5, -40, "-0.17", "-00:10:00", "DEC:-0°10'00\""},
        {"+", -0.5, 40, "+0.17", "+00:10:00", "DEC:+0°10'00\""},
        // Nothing left once rounded.
        {"-", 0, 0.1, "+0", "-00:00:06", "DEC:+0°0'00\""},
        {"-", 0, 0, "+0", "+00:00:00", "DEC:+0°0'00\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << '"' << c.sign << "\" " << c.degrees << " deg " << c.minutes << "'");
        transfer::ListObject entry = entryAt(QString::fromLatin1(c.sign));
        entry.DecDeg = c.degrees;
        entry.DecMinute = c.minutes;
        EXPECT_EQ(transfer::palmObjectLine(entry).value().section(QLatin1Char(';'), 3, 3),
                  QLatin1String(c.palm));
        EXPECT_EQ(transfer::tourLine(entry).value().section(QLatin1Char('#'), 1, 1),
                  QLatin1String(c.tour));
        EXPECT_EQ(CDCMoveCommand(5, 35.3, QString::fromLatin1(c.sign), c.degrees, c.minutes, 5)
                      .section(QLatin1Char(' '), 2, 2),
                  QString::fromUtf8(c.planetarium));
    }
}

TEST(EntryPosition, AnyHourCountIsAnHourOfTheDay)
{
    const struct
    {
        double hours, ofDay;
    } cases[] = {{0, 0},   {23.5, 23.5}, {24, 0},         {49, 1},    {-1, 23},
                 {-24, 0}, {-0.5, 23.5}, {-48.25, 23.75}, {1e20, 16}, {-1e-20, 0}};
    for (const auto& c : cases) {
        const double hour = position::hourOfDay(c.hours);
        EXPECT_EQ(hour, c.ofDay) << c.hours;
        EXPECT_GE(hour, 0) << c.hours;
        EXPECT_LT(hour, 24) << c.hours;
    }

    // Every writer writes the hour of the day, once minutes that round to
    // a full hour, or fall below 0, are carried into the hours.
    const struct
    {
        double hours, minutes;
        const char* palm;
        const char* tour;
        const char* planetarium;
    } writers[] = {
        {5, 42.6, "5.71", "05:42:36.0", "RA:5h43m00.00s"},
        {23, 59.6, "23.99", "23:59:36.0", "RA:0h0m00.00s"},
        {23.9, 59.99, "0.9", "00:53:59.4", "RA:.9h0m00.00s"},
        {0, -27, "23.55", "23:33:00.0", "RA:23h33m00.00s"},
        {-1, 33, "23.55", "23:33:00.0", "RA:23h33m00.00s"},
        {49, 15.5, "1.26", "01:15:30.0", "RA:1h16m00.00s"},
        {5, 75, "6.25", "06:15:00.0", "RA:6h15m00.00s"},
    };
    for (const auto& c : writers) {
        SCOPED_TRACE(testing::Message() << c.hours << " h " << c.minutes << " min");
        transfer::ListObject entry = entryAt(QStringLiteral("+"));
        entry.RAHour = c.hours;
        entry.RAMinute = c.minutes;
        EXPECT_EQ(transfer::palmObjectLine(entry).value().section(QLatin1Char(';'), 2, 2),
                  QLatin1String(c.palm));
        EXPECT_EQ(transfer::tourLine(entry).value().section(QLatin1Char('#'), 0, 0),
                  QLatin1String(c.tour));
        EXPECT_EQ(CDCMoveCommand(c.hours, c.minutes, QStringLiteral("+"), 5, 23, 5)
                      .section(QLatin1Char(' '), 1, 1),
                  QLatin1String(c.planetarium));
    }
}

} // namespace
} // namespace stelvane
