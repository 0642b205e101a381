/*
 * Tests the export writers and the file path that runs them. Tour (.hct) lines, Palm memo files,
 * CSV and PocketSTVL text, and the Windows-1252 encoder are called first as pure functions on
 * fixture objects from m31(), ngc224() and numberedObjects(). Each of these returns a result with
 * ok(), value() and error(). The ExportTest fixture then builds a list file at listPath inside
 * dir, runs exportList for each ExportKind, and checks the bytes, names, permissions and directory
 * contents left on disk. Out-of-range coordinates must either be written as finite numbers or
 * refuse the whole list with AppError::Overflow.
 */
#include "support/FileLimits.h"
#include "transfer/CsvFiles.h"
#include "transfer/Exports.h"
#include "transfer/PalmFile.h"
#include "transfer/TextEncoding.h"
#include "transfer/TourFile.h"
#include "transfer/TransferFixture.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <limits>

namespace stelvane::test {
namespace {

using namespace transfer;

// The expected line has 18 '#' separators: right ascension, declination, designation, the padded
// name with " - " and the info, magnitude 3.4 as the tenths "34", and type code 4 for a galaxy.
TEST(TourFile, LineOfMessier31)
{
    EXPECT_EQ(
        tourLine(m31()).value(),
        QStringLiteral("00:42:42.0#+41:16:00#M31#       Andromeda Galaxy - Sb####34####4#######"));
}

TEST(TourFile, CoordinatesCarryAndKeepTwoDigits)
{
    // Seconds are rounded to a tenth and may carry. For example, 12.9995 min is 12 min 59.97 s,
    // which rounds to 60.0 s, so 05:13:00.0 is written. Likewise 23 h 59.9999 min carries to 24 h
    // and wraps to 00, and 34.532 min gives 31.92 s, written as 31.9.
    EXPECT_EQ(tourRightAscension(0, 0), QStringLiteral("00:00:00.0"));
    EXPECT_EQ(tourRightAscension(5, 12.9995), QStringLiteral("05:13:00.0"));
    EXPECT_EQ(tourRightAscension(23, 59.9999), QStringLiteral("00:00:00.0"));
    EXPECT_EQ(tourRightAscension(5, 34.532), QStringLiteral("05:34:31.9"));
    // Declination seconds are whole. 20.995' is 20' 59.7", which rounds up to 21:00, and 9°
    // 59.999' carries into 10°. A blank sign is written as '+'.
    EXPECT_EQ(tourDeclination(QStringLiteral("-"), 0, 30.5), QStringLiteral("-00:30:30"));
    EXPECT_EQ(tourDeclination(QStringLiteral("+"), 10, 20.995), QStringLiteral("+10:21:00"));
    EXPECT_EQ(tourDeclination(QStringLiteral("+"), 9, 59.999), QStringLiteral("+10:00:00"));
    EXPECT_EQ(tourDeclination(QStringLiteral(" "), 5, 30), QStringLiteral("+05:30:00"));
}

TEST(TourFile, EveryCoordinateIsWrittenInRange)
{
    // Hours and minutes are first summed into one time and then wrapped into a day. For example,
    // -1 h + 33 min = -27 min, giving 23:33. Also 49 h 15.5 min leaves 1 h 15 min 30 s, and 1e20 h
    // leaves 16 h.
    const struct
    {
        double hours, minutes;
        const char* written;
    } ras[] = {{-1, 33, "23:33:00.0"},       {-0.5, 10, "23:40:00.0"}, {-24, 0, "00:00:00.0"},
               {-25, 59.9999, "00:00:00.0"}, {24, 0, "00:00:00.0"},    {49, 15.5, "01:15:30.0"},
               {5, 75, "06:15:00.0"},        {5, -20, "04:40:00.0"},   {0, -0.001, "23:59:59.9"},
               {1e20, 0, "16:00:00.0"}};
    for (const auto& c : ras)
        EXPECT_EQ(tourRightAscension(c.hours, c.minutes), QLatin1String(c.written))
            << c.hours << " h " << c.minutes << " min";

    // These cases fit one rule: a '-' sign negates the size of the degrees plus the minutes, while
    // '+' or blank adds the minutes to the signed degrees. For example, "+" with -1° and 40' is
    // -0.333°, written -00:20:00. A zero angle, even one rounded to zero, is written with '+'.
    const struct
    {
        const char* sign;
        double degrees, minutes;
        const char* written;
    } decs[] = {{"-", -1, 40, "-01:40:00"},  {"+", -1, 40, "-00:20:00"},
                {"+", -1, 0, "-01:00:00"},   {"-", 0, -30, "+00:30:00"},
                {"+", 0, -30, "-00:30:00"},  {"-", -0.5, 0, "-00:30:00"},
                {"+", -0.5, 0, "-00:30:00"}, {"", -10, 0, "-10:00:00"},
                {"-", 0, 0, "+00:00:00"},    {"-", 0, 0.001, "+00:00:00"},
                {"+", 5, 75, "+06:15:00"},   {"+", -89, -59.9999, "-90:00:00"}};
    for (const auto& c : decs)
        EXPECT_EQ(tourDeclination(QString::fromLatin1(c.sign), c.degrees, c.minutes),
                  QLatin1String(c.written))
            << '"' << c.sign << "\" " << c.degrees << " deg " << c.minutes << "'";
}

// What a list holds, written to a tour and read back, is the same place on
// the sky: the hour within the day, the declination with its sign.
TEST(TourFile, EveryPositionReadsBack)
{
    const struct
    {
        double raHour, raMinute;
        const char* decSign;
        double decDeg, decMinute;
        double raBack;  // minutes of time within the day
        double decBack; // signed arcminutes
    } cases[] = {
        {-1, 33, "+", 10, 0, 23 * 60 + 33, 600},
        {-13, 0.5, "-", 5, 12, 11 * 60 + 0.5, -312},
        {24, 0, "+", 0, 0, 0, 0},
        {30, 59.99, "+", 0, 0, 6 * 60 + 60, 0},
        {23, 59.99, "+", 0, 0, 0, 0},
        {5, 0, "-", -1, 40, 300, -100},
        {5, 0, "-", -10, 0, 300, -600},
        {5, 0, "+", -1, 40, 300, -20},
        {5, 0, "-", 0, 30, 300, -30},
        {5, 0, "-", -0.5, 0, 300, -30},
        {5, 0, "+", 0, -30, 300, -30},
        {5, 0, "-", 0, -30, 300, 30},
        {5, 0, "-", 0, 0, 300, 0},
        {5, -20, " ", 89, 59.99, 280, 5400},
    };
    // Each case overwrites the coordinates of M31, writes one tour line and parses it back, so
    // writer and reader must agree.
    for (const auto& c : cases) {
        ListObject o = m31();
        o.RAHour = c.raHour;
        o.RAMinute = c.raMinute;
        o.DecSign = QString::fromLatin1(c.decSign);
        o.DecDeg = c.decDeg;
        o.DecMinute = c.decMinute;
        const QString line = tourLine(o).value();
        SCOPED_TRACE(line.toStdString());
        const auto back = readTourFile(line);
        ASSERT_TRUE(back.ok());
        ASSERT_EQ(back->size(), 1u);
        const ImportedObject& read = back->front();
        // The reader must return an hour within the day however far out the written hours were.
        EXPECT_GE(read.RAHour, 0);
        EXPECT_LT(read.RAHour, 24);
        // The tolerance is half a tenth of a minute of time, the precision the reader keeps. Case
        // {30, 59.99} is 6 h 59.99 min, which reads back as 7 h 00.0, that is 420 minutes.
        EXPECT_NEAR(read.RAHour * 60 + read.RAMinute, c.raBack, 0.05);
        EXPECT_GE(read.DecDeg, 0);
        // The sign lives only in DecSign; degrees read back are never negative.
        const double dec =
            (read.DecDeg * 60 + read.DecMinute) * (read.DecSign == QLatin1String("-") ? -1 : 1);
        // A half-arcminute tolerance matches the whole arcminutes the reader returns. 89° 59.99'
        // is written +89:59:59 and reads back as 90° 0', that is 5400.
        EXPECT_NEAR(dec, c.decBack, 0.5);
    }
}

TEST(TourFile, MagnitudeInWholeTenthsRoundedDown)
{
    const struct
    {
        const char* text;
        const char* tenths;
    } cases[] = {{"4.5", "45"},    {"5.2,7.1", "52"},
                 {"-1.46", "-15"}, {" ", "0"},
                 {"4.6", "46"},    {"8.7", "87"},
                 {"abc", "0"},     {" 10.2 ", "102"},
                 {"-0.01", "-1"},  {"1E+20", "1000000000000000000000"},
                 {"&H10", "0"},    {"&O17", "0"}};
    // 4.6 and 8.7 must give 46 and 87, not one tenth less, and 1E+20 is written in full digits
    // rather than as an exponent.
    for (const auto& c : cases)
        EXPECT_EQ(tourMagnitude(QString::fromLatin1(c.text)).value(), c.tenths) << c.text;
}

// The cases show "Messier" joined to the trimmed number with no space. Other catalog names are
// trimmed and cut to five letters ("Sharpless" becomes "Sharp", "double star" becomes "doubl"),
// while "Double Star" in exactly that case gives "Double".
TEST(TourFile, DesignationsAndTypeCodes)
{
    EXPECT_EQ(tourDesignation(QStringLiteral("Messier"), QStringLiteral("        31")), "M31");
    EXPECT_EQ(tourDesignation(QStringLiteral("NGC"), QStringLiteral("       224")), "NGC 224");
    EXPECT_EQ(tourDesignation(QStringLiteral(" Sharpless"), QStringLiteral("2-101")),
              "Sharp 2-101");
    EXPECT_EQ(tourDesignation(QStringLiteral("SAO"), QStringLiteral(" 12345")), "SAO 12345");
    EXPECT_EQ(tourDesignation(QStringLiteral("Double Star"), QStringLiteral("  STF 1")),
              "Double STF 1");
    EXPECT_EQ(tourDesignation(QStringLiteral("double star"), QStringLiteral("1")), "doubl 1");
    // Type codes ignore case and surrounding spaces. A category naming double stars gives 2
    // whatever the type, and an empty type gives 10.
    EXPECT_EQ(tourTypeCode(QStringLiteral("Galaxy"), QStringLiteral("NGC")), "4");
    EXPECT_EQ(tourTypeCode(QStringLiteral(" open cluster"), QStringLiteral("NGC")), "6");
    EXPECT_EQ(tourTypeCode(QStringLiteral("Galaxy"), QStringLiteral("doUBLE stars")), "2");
    EXPECT_EQ(tourTypeCode(QString(), QStringLiteral("NGC")), "10");
}

// The null type gives code 10 and the null magnitude gives 0. Each '#', CR and LF in the name
// becomes one space, so "A#B\r\nC" becomes "A B  C" and the separator count stays at 18.
TEST(TourFile, NullsAndSeparatorsInTextsKeepTheLineWhole)
{
    ListObject o = m31();
    o.Type = QVariant();
    o.Magnitude = QVariant();
    o.Name = QStringLiteral("A#B\r\nC");
    o.Info = QVariant();
    const QString line = tourLine(o).value();
    EXPECT_EQ(line.count(QLatin1Char('#')), 18);
    EXPECT_EQ(line, QStringLiteral("00:42:42.0#+41:16:00#M31#       A B  C - ####0####10#######"));
}

// The sign text is never copied into the line. Only a sign that trims to exactly "-" makes the
// angle negative, so "-#" is read as '+' and "\n-" as '-'.
TEST(TourFile, ASignThatCouldBreakTheLineIsNotWritten)
{
    const struct
    {
        const char* sign;
        const char* declination;
        const char* readBack;
    } cases[] = {{"#", "+41:16:00", "+"},
                 {"-#", "+41:16:00", "+"},
                 {"+\r\n", "+41:16:00", "+"},
                 {"\n-", "-41:16:00", "-"},
                 {"\r", "+41:16:00", "+"}};
    for (const auto& c : cases) {
        // Hex keeps the control characters readable in a failure message.
        SCOPED_TRACE(QByteArray(c.sign).toHex().constData());
        ListObject o = m31();
        o.DecSign = QString::fromLatin1(c.sign);
        const QString line = tourLine(o).value();
        EXPECT_EQ(line.section(QLatin1Char('#'), 1, 1), QLatin1String(c.declination));
        EXPECT_EQ(line.count(QLatin1Char('#')), 18);
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')));
        const auto back = readTourFile(line);
        ASSERT_TRUE(back.ok());
        ASSERT_EQ(back->size(), 1u);
        EXPECT_EQ(back->front().DecSign, QLatin1String(c.readBack));
        EXPECT_EQ(back->front().DecDeg, 41);
    }
}

// At most 200 lines are written, each ending in CR LF, and leftOut counts the 50 objects dropped
// from the end.
TEST(TourFile, AtMostTwoHundredObjectsAndTheRestSaid)
{
    const TourText tour = tourFileText(numberedObjects(250)).value();
    EXPECT_EQ(tour.text.count(QStringLiteral("\r\n")), 200);
    EXPECT_EQ(tour.leftOut, 50);
    EXPECT_TRUE(tour.text.startsWith(QStringLiteral("00:42:42.0#+41:16:00#NGC 1#")));
    // The message names the .hct file that replaces the .svl extension and the folder with its
    // trailing slash. With leftOut at zero it says nothing about objects left out.
    const QString said = tourPlacement(QStringLiteral("/data/lists/Autumn.svl"), tour.leftOut);
    EXPECT_TRUE(said.startsWith(
        QStringLiteral("The file 'Autumn.hct' has been placed in the folder '/data/lists/'.")));
    EXPECT_TRUE(said.contains(QStringLiteral("the last 50 objects of the list were left out")));
    EXPECT_FALSE(tourPlacement(QStringLiteral("/a/b.svl"), 0).contains(QStringLiteral("left out")));
}

// A memo file is one quoted record: the file name as a title line, one line per object, and then
// the record's closing fields. RA 0 h 42.7 min is written as 0.71 hours, and Dec +41° 16' as
// +41.27 degrees.
TEST(PalmFile, MemoBytesOfNgc224)
{
    const auto files = palmFiles({ngc224()}, QStringLiteral("/lists/Autumn")).value();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, QStringLiteral("/lists/Autumn.txt"));
    EXPECT_EQ(files[0].text,
              QStringLiteral("\"Autumn.txt\r\nNGC  224, Andromeda Galaxy;Galaxy, Sb;0.71;+41.27;1;"
                             "6;3.4;0\r\n\",\"0\",\"Unfiled\"\r\n"));
}

// The name is cut to 30 characters, with ';' turned into ',' and '"' into '\''. The info is cut to
// 15 characters. A null type falls back to the category, and the magnitude is trimmed with ';'
// turned into ','.
TEST(PalmFile, FieldsAreCutAndCleaned)
{
    ListObject o = m31();
    o.ObjectNum = QStringLiteral("         1");
    o.Name = QStringLiteral("Name; with \"quotes\" and much more text after");
    o.Type = QVariant();
    o.Info = QStringLiteral("Twenty characters!!!");
    o.Magnitude = QStringLiteral(" 5;6 ");
    o.RAHour = 7;
    o.RAMinute = 0;
    o.DecSign = QStringLiteral("-");
    o.DecDeg = 0;
    o.DecMinute = 30;
    EXPECT_EQ(
        palmObjectLine(o).value(),
        QStringLiteral("M   1, Name, with 'quotes' and much m;Messier, Twenty characte;7;-0.5;"
                       "1;6;5,6;0"));
    EXPECT_EQ(palmTypeCode(QStringLiteral("Star"), QStringLiteral("DoubleStars")), "3");
    EXPECT_EQ(palmDesignation(QStringLiteral("Caldwell"), QStringLiteral("        14")), "C  14");
    EXPECT_EQ(palmDesignation(QStringLiteral("NGC"), QStringLiteral("      7000")), "NGC 7000");
}

// CR, LF and ';' in any text field would end a field or a line, so CR and LF become spaces and ';'
// becomes ','.
TEST(PalmFile, NoTextBreaksTheObjectLine)
{
    const struct
    {
        const char* what;
        std::function<void(ListObject&)> change;
        const char* expected;
    } cases[] = {
        {"name", [](ListObject& o) { o.Name = QStringLiteral("Big\r\nOne;x"); },
         "M  31, Big  One,x;Galaxy, Sb;0.71;+41.27;1;6;3.4;0"},
        {"info", [](ListObject& o) { o.Info = QStringLiteral("a\nb\rc"); },
         "M  31, Andromeda Galaxy;Galaxy, a b c;0.71;+41.27;1;6;3.4;0"},
        {"type", [](ListObject& o) { o.Type = QStringLiteral("Gal\r\naxy"); },
         "M  31, Andromeda Galaxy;Gal  axy, Sb;0.71;+41.27;1;6;3.4;0"},
        {"category",
         [](ListObject& o) {
             // An empty, non-null type also falls back to the cleaned category, which is why "My
             // cat," shows up in the type field.
             o.Category = QStringLiteral("My\ncat;");
             o.Type = QString();
         },
         "My ca 31, Andromeda Galaxy;My cat,, Sb;0.71;+41.27;1;6;3.4;0"},
        // The sign is written as the program reads it, never as text.
        {"sign with a semicolon", [](ListObject& o) { o.DecSign = QStringLiteral("-;"); },
         "M  31, Andromeda Galaxy;Galaxy, Sb;0.71;+41.27;1;6;3.4;0"},
        {"sign with a line break", [](ListObject& o) { o.DecSign = QStringLiteral("-\r\n+"); },
         "M  31, Andromeda Galaxy;Galaxy, Sb;0.71;+41.27;1;6;3.4;0"},
        {"sign between line breaks", [](ListObject& o) { o.DecSign = QStringLiteral("\r\n-\n"); },
         "M  31, Andromeda Galaxy;Galaxy, Sb;0.71;-41.27;1;6;3.4;0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListObject o = m31();
        c.change(o);
        EXPECT_EQ(palmObjectLine(o).value(), QLatin1String(c.expected));
        const auto files = palmFiles({o, ngc224()}, QStringLiteral("/l/A")).value();
        // Four line breaks are expected: the title, two objects, and the record's end.
        EXPECT_EQ(files.front().text.count(QLatin1Char('\n')), 4) << "title, two objects, record";
        EXPECT_EQ(files.front().text.count(QLatin1Char('\r')), 4);
    }
}

// The right ascension is an hour of the day and the declination has one
// sign, that of the whole angle, by the tour export's rules.
TEST(PalmFile, EveryCoordinateIsWrittenInRangeWithOneSign)
{
    // Right ascension is written in decimal hours with at most two decimals and no trailing zeros.
    // It is wrapped after rounding, so 23 h 59.99 min = 23.99983 rounds to 24.00 and is written as
    // 0, and -0.25 h gives 23.75.
    const struct
    {
        double hours, minutes;
        const char* written;
    } ras[] = {{5, 42.6, "5.71"},    {7, 0, "7"},      {0, -27, "23.55"},   {-1, 33, "23.55"},
               {23.9, 59.99, "0.9"}, {23, 59.99, "0"}, {24, 0, "0"},        {49, 15.5, "1.26"},
               {-24, 0, "0"},        {0, -0.001, "0"}, {-0.25, 0, "23.75"}, {1e20, 0, "16"}};
    for (const auto& c : ras) {
        ListObject o = m31();
        o.RAHour = c.hours;
        o.RAMinute = c.minutes;
        EXPECT_EQ(palmObjectLine(o).value().section(QLatin1Char(';'), 2, 2),
                  QLatin1String(c.written))
            << c.hours << " h " << c.minutes << " min";
    }

    // The sign follows the same rule as the tour export. For example, "-" with 1° 20' or -1° 20'
    // gives -1.33, "N" counts as '+', and -0.1' rounds to zero and is written "+0".
    const struct
    {
        const char* sign;
        double degrees, minutes;
        const char* written;
    } decs[] = {{"-", -1, 20, "-1.33"}, {"-", 1, 20, "-1.33"},   {" - ", -1, 20, "-1.33"},
                {"+", -1, 20, "-0.67"}, {"+", -1, 0, "-1"},      {"-", 0, 30, "-0.5"},
                {"-", 0, -30, "+0.5"},  {"+", 0, -30, "-0.5"},   {"", -10, 0, "-10"},
                {"-", 0, 0, "+0"},      {"-", 0, 0.1, "+0"},     {"+", 41, 16, "+41.27"},
                {"", 41, 16, "+41.27"}, {"N", 41, 16, "+41.27"}, {"-", -0.5, 0, "-0.5"}};
    for (const auto& c : decs) {
        ListObject o = m31();
        o.DecSign = QString::fromLatin1(c.sign);
        o.DecDeg = c.degrees;
        o.DecMinute = c.minutes;
        EXPECT_EQ(palmObjectLine(o).value().section(QLatin1Char(';'), 3, 3),
                  QLatin1String(c.written))
            << '"' << c.sign << "\" " << c.degrees << " deg " << c.minutes << "'";
    }
}

// Forty objects fit in one file. More objects are split into files numbered from 1, and a single
// file keeps the plain name.
TEST(PalmFile, FortyObjectsAFile)
{
    const struct
    {
        int objects;
        std::vector<int> perFile;
    } cases[] = {{40, {40}}, {41, {40, 1}}, {80, {40, 40}}, {81, {40, 40, 1}}};
    for (const auto& c : cases) {
        const auto files =
            palmFiles(numberedObjects(c.objects), QStringLiteral("/l/Autumn")).value();
        ASSERT_EQ(files.size(), c.perFile.size()) << c.objects;
        for (size_t i = 0; i < files.size(); ++i) {
            const QString name = c.perFile.size() == 1 ? QStringLiteral("Autumn.txt")
                                                       : QStringLiteral("Autumn %1.txt").arg(i + 1);
            EXPECT_EQ(files[i].path, QStringLiteral("/l/") + name);
            // The title line, then one line per object.
            EXPECT_TRUE(files[i].text.startsWith(QLatin1Char('"') + name + QStringLiteral("\r\n")));
            // The CR LF count is the objects plus two: the title line and the record's closing
            // line.
            EXPECT_EQ(files[i].text.count(QStringLiteral("\r\n")), c.perFile[i] + 2);
        }
    }
    // An empty list yields no files at all, not a file with only a title.
    EXPECT_TRUE(palmFiles({}, QStringLiteral("/l/A"))->empty());
}

// Text fields are quoted and numbers are bare, the object number is trimmed, and each line ends in
// CR LF.
TEST(CsvFiles, TitleLineAndRowByteForByte)
{
    EXPECT_EQ(listCsvText({ngc224()}).value(),
              QStringLiteral("\"Category\",\"Object Number\",\"Name\",\"Type\",\"Magnitude\","
                             "\"Constellation\",\"RA Hour\",\"RA Minute\",\"Dec Sign\",\"Dec "
                             "Degree\",\"Dec Arcminute\",\"Info\"\r\n"
                             "\"NGC\",\"224\",\"Andromeda Galaxy\",\"Galaxy\",\"3.4\",\"And\",0,"
                             "42.7,\"+\",41,16,\"Sb\"\r\n"));
}

// A null is written as the unquoted marker #NULL#. A single-space magnitude keeps its space, an
// info of spaces alone becomes "", and '"' inside text becomes '\''.
TEST(CsvFiles, NullsBlanksAndQuotes)
{
    ListObject o = ngc224();
    o.Name = QVariant();
    o.Magnitude = QStringLiteral(" ");
    o.Info = QStringLiteral("   ");
    o.Type = QStringLiteral("The \"Big\" One");
    o.RAMinute = QVariant();
    const QString row = listCsvText({o})->section(QStringLiteral("\r\n"), 1, 1);
    EXPECT_EQ(row, QStringLiteral("\"NGC\",\"224\",#NULL#,\"The 'Big' One\",\" \",\"And\",0,#NULL#,"
                                  "\"+\",41,16,\"\""));
}

// Five lines are expected: the PSTVL line with the object count and twelve "0" fields, the title
// line with two extra columns, and three rows, each ending in two "0" fields.
TEST(CsvFiles, PocketStvlLines)
{
    const QStringList lines =
        pocketStvlText(numberedObjects(3))->split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("\"PSTVL\",\"3\"") + QStringLiteral(",\"0\"").repeated(12));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\"Info\",\"Ob\",\"Go\"")));
    EXPECT_EQ(lines[4], QStringLiteral("\"NGC\",\"3\",\"Obj 3\",\"Galaxy\",\"3.4\",\"And\",0,42.7,"
                                       "\"+\",41,16,\"Sb\",\"0\",\"0\""));
}

TEST(ExportFiles, ValuesOutOfRangeInEveryWriter)
{
    // Whatever a list file holds, a writer either writes it as a number or
    // refuses the list with Overflow; it never writes "inf" or a wrapped
    // integer.
    const double inf = std::numeric_limits<double>::infinity();
    // A hexadecimal text whose value no double could hold, were it read as hex.
    const QString hexOverflow = QStringLiteral("&H") + QString(300, QLatin1Char('F'));
    // 1e300 written in fixed digits, the form the tour export uses for huge degrees.
    const QString e300 = QString::number(1e300, 'f', 0);
    const struct
    {
        const char* what;
        std::function<void(ListObject&)> change;
        QString tourHas; // empty: the tour export refuses the list
        bool palm;
        bool csv;
    } cases[] = {
        {"magnitude 1E+20", [](ListObject& o) { o.Magnitude = QStringLiteral("1E+20"); },
         QStringLiteral("####1000000000000000000000####"), true, true},
        // Minutes past 59 carry into the hours, and the hour is one of the
        // day (1e300 minutes are a whole number of days).
        {"RA minutes 1e300", [](ListObject& o) { o.RAMinute = 1e300; },
         QStringLiteral("\r\n00:00:00.0#+41:16:00#M31#"), true, true},
        // -1e300 degrees and 16 minutes: one sign, the angle's.
        {"Dec degrees -1e300", [](ListObject& o) { o.DecDeg = -1e300; },
         QStringLiteral("#-") + e300 + QStringLiteral(":44:00#"), true, true},
        {"RA hours at the largest double, minutes to add",
         [](ListObject& o) {
             // The sum of hours and minutes overflows a double: the tour writer still produces a
             // line and the CSV writers succeed, but the Palm writer refuses.
             o.RAHour = std::numeric_limits<double>::max();
             o.RAMinute = 1e308;
         },
         QStringLiteral("#+41:16:00#"), false, true},
        {"magnitude beyond a double", [](ListObject& o) { o.Magnitude = QStringLiteral("2e458"); },
         QString(), true, true},
        // A magnitude is decimal: "&H" begins no number.
        {"hexadecimal magnitude", [hexOverflow](ListObject& o) { o.Magnitude = hexOverflow; },
         QStringLiteral("####0####"), true, true},
        {"infinite RA hours", [inf](ListObject& o) { o.RAHour = inf; }, QString(), false, false},
        {"infinite Dec minutes", [inf](ListObject& o) { o.DecMinute = -inf; }, QString(), false,
         false},
        {"RA minutes not a number",
         [](ListObject& o) { o.RAMinute = std::numeric_limits<double>::quiet_NaN(); }, QString(),
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListObject o = m31();
        c.change(o);
        // M31 goes second, after a normal object, so a writer that fails must refuse the whole
        // list rather than stop partway.
        const std::vector<ListObject> list = {ngc224(), o};
        const auto tour = tourFileText(list);
        if (c.tourHas.isEmpty()) {
            ASSERT_FALSE(tour.ok());
            EXPECT_EQ(tour.error().number, AppError::Overflow);
        } else {
            ASSERT_TRUE(tour.ok());
            EXPECT_TRUE(tour->text.contains(c.tourHas)) << tour->text.toStdString();
            // Both lines keep their 18 separators even when a field holds a huge number.
            EXPECT_EQ(tour->text.count(QLatin1Char('#')), 2 * 18);
        }
        const auto palm = palmFiles(list, QStringLiteral("/l/A"));
        EXPECT_EQ(palm.ok(), c.palm);
        if (palm.ok()) {
            EXPECT_FALSE(palm->front().text.contains(QStringLiteral("inf")));
        }
        // The CSV and PocketSTVL writers must agree on every case.
        for (const auto& csv : {listCsvText(list), pocketStvlText(list)}) {
            EXPECT_EQ(csv.ok(), c.csv);
            if (csv.ok()) {
                EXPECT_FALSE(csv->contains(QStringLiteral("inf")));
            } else {
                EXPECT_EQ(csv.error().number, AppError::Overflow);
            }
        }
    }
}

// ž is "\x9E". Each character Windows-1252 cannot hold becomes one '?', including the emoji's
// surrogate pair. Imported bytes that start with a UTF-8 BOM are decoded as UTF-8 and the BOM is
// dropped. Otherwise bytes that are not valid UTF-8 are decoded as Windows-1252.
TEST(TextEncoding, Windows1252OutUtf8OrWindows1252In)
{
    EXPECT_EQ(toWindows1252(QStringLiteral("é€ž中😀")), QByteArray("\xE9\x80\x9E??"));
    EXPECT_EQ(decodeImported(QByteArray("\xEF\xBB\xBFNGC \xC3\xA9")), QStringLiteral("NGC é"));
    EXPECT_EQ(decodeImported(QByteArray("NGC \xE9\x80")), QStringLiteral("NGC é€"));
}

// TransferTest provides the list file at listPath in dir and the helpers used here for files and
// modes.
class ExportTest : public TransferTest
{};

TEST_F(ExportTest, WritesBesideTheListInListOrderAndWindows1252)
{
    ListObject first = m31();
    first.Name = QStringLiteral("Café");
    ListObject second = ngc224();
    // The display orders {2, 1} put M31 first, so export follows display order, not the order of
    // insertion.
    addToList({second, first}, {2, 1});
    auto result = exportList(ExportKind::Csv, listPath);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result->files.size(), 1u);
    EXPECT_EQ(result->files[0], dir.filePath(QStringLiteral("Autumn.csv")));
    const QByteArray bytes = readBytes(result->files[0]);
    // A file of three CR LF lines splits on '\n' into four pieces, the last one empty.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("\"Messier\",\"31\",\"Caf\xE9\""));
    EXPECT_TRUE(lines[2].startsWith("\"NGC\""));
    EXPECT_TRUE(lines[1].endsWith('\r'));

    // The PocketSTVL file takes the same path.
    ASSERT_TRUE(exportList(ExportKind::PocketStvl, listPath).ok());
    // The PocketSTVL export overwrites the same Autumn.csv.
    EXPECT_TRUE(readBytes(result->files[0]).startsWith("\"PSTVL\",\"2\""));

    auto tour = exportList(ExportKind::Tour, listPath);
    ASSERT_TRUE(tour.ok());
    EXPECT_EQ(tour->files[0], dir.filePath(QStringLiteral("Autumn.hct")));
    EXPECT_TRUE(readBytes(tour->files[0]).startsWith("00:42:42.0#+41:16:00#M31#       Caf\xE9"));
}

// An empty list gives a CSV file with only its title line.
TEST_F(ExportTest, EmptyListGivesTitleOnlyOrNothing)
{
    const QString csv = dir.filePath(QStringLiteral("Autumn.csv"));
    auto plain = exportList(ExportKind::Csv, listPath);
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain->emptyList);
    EXPECT_EQ(readBytes(csv).count("\r\n"), 1);

    // The handheld file cannot say "empty": nothing is written, the old file stays.
    for (ExportKind kind : {ExportKind::PocketStvl, ExportKind::Palm}) {
        // This is not an error: ok() holds and emptyList reports the case, with no file path.
        auto refused = exportList(kind, listPath);
        ASSERT_TRUE(refused.ok());
        EXPECT_TRUE(refused->emptyList);
        EXPECT_TRUE(refused->files.empty());
    }
    // The CSV written first is left exactly as it was.
    EXPECT_EQ(readBytes(csv).count("\r\n"), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Autumn.txt"))));
}

// Every export must fail with Overflow, and afterwards the folder holds only the list file, with
// no partial or temporary file.
TEST_F(ExportTest, AnInfiniteCoordinateFailsEveryExportWithoutWriting)
{
    // Earlier imports could store infinity in a list.
    ListObject broken = ngc224();
    broken.RAHour = std::numeric_limits<double>::infinity();
    addToList({m31(), broken});
    for (ExportKind kind :
         {ExportKind::Tour, ExportKind::Palm, ExportKind::PocketStvl, ExportKind::Csv}) {
        const auto result = exportList(kind, listPath);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().number, AppError::Overflow);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Autumn.svl"}));
}

// A file that is not a list fails before any output file is created.
TEST_F(ExportTest, ANotListFileFailsWithoutWriting)
{
    const QString other = writeFile(QStringLiteral("notes.svl"), "plain text");
    EXPECT_FALSE(exportList(ExportKind::Csv, other).ok());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("notes.csv"))));
}

TEST_F(ExportTest, ReplacesALinkInsteadOfWritingThroughIt)
{
    addToList({m31()});
    const QString outside = writeFile(QStringLiteral("outside.txt"), "keep");
    // Autumn.csv is made a symbolic link to another file before the export.
    ASSERT_TRUE(QFile::link(outside, dir.filePath(QStringLiteral("Autumn.csv"))));
    ASSERT_TRUE(exportList(ExportKind::Csv, listPath).ok());
    EXPECT_EQ(readBytes(outside), QByteArray("keep"));
    // The export puts a regular file in place of the link and leaves the link's target untouched.
    EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("Autumn.csv"))).isSymLink());
}

// Each export and the file it writes first.
const struct
{
    // PocketSTVL and CSV share Autumn.csv. Palm writes Autumn.txt while the list has at most 40
    // objects.
    ExportKind kind;
    const char* file;
} kExportFiles[] = {{ExportKind::Tour, "Autumn.hct"},
                    {ExportKind::Palm, "Autumn.txt"},
                    {ExportKind::PocketStvl, "Autumn.csv"},
                    {ExportKind::Csv, "Autumn.csv"}};

// Replacing an existing file keeps its mode bits. A newly created file gets only the bits the
// umask allows: 0600 under umask 077.
TEST_F(ExportTest, AnOldFileKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    addToList({m31()});
    for (const auto& e : kExportFiles) {
        SCOPED_TRACE(e.file);
        const QString path = dir.filePath(QLatin1String(e.file));
        // The file is rewritten as "old" for each mode, so each export replaces a file with a
        // known mode.
        for (const int mode : {0600, 0640, 0664}) {
            writeFile(QLatin1String(e.file), "old");
            setMode(path, mode);
            ASSERT_TRUE(exportList(e.kind, listPath).ok());
            EXPECT_NE(readBytes(path), QByteArray("old"));
            EXPECT_EQ(modeOf(path), mode) << std::oct << modeOf(path);
        }
        QFile::remove(path);
        // Umask sets the process umask for this scope.
        const Umask privateFiles(077);
        ASSERT_TRUE(exportList(e.kind, listPath).ok());
        EXPECT_EQ(modeOf(path), 0600) << std::oct << modeOf(path);
    }
}

// A 0444 file is refused with PathAccess before anything is written. The message names only the
// file's base name and the system's error text.
TEST_F(ExportTest, AReadOnlyFileIsRefusedAndKept)
{
    addToList({m31()});
    for (const auto& e : kExportFiles) {
        SCOPED_TRACE(e.file);
        const QString path = writeFile(QLatin1String(e.file), "old");
        setMode(path, 0444);
        const auto refused = exportList(e.kind, listPath);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().number, AppError::PathAccess);
        EXPECT_EQ(refused.error().description,
                  QStringLiteral("Path/File access error: cannot write %1 (Permission denied)")
                      .arg(QLatin1String(e.file)));
        EXPECT_EQ(readBytes(path), QByteArray("old"));
        QFile::remove(path);
    }
}

TEST_F(ExportTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporary)
{
    // Forty objects: one Palm file.
    addToList(numberedObjects(40));
    for (const auto& e : kExportFiles) {
        SCOPED_TRACE(e.file);
        const QString path = writeFile(QLatin1String(e.file), "old");
        const QStringList before = filesIn(dir.path());
        // Filled inside the scope below so that the size limit is lifted before the files are read
        // back.
        Result<ExportResult> failed = ExportResult{};
        {
            // The disk is full after 1 KB.
            const FileSizeLimit full(1024);
            // Forty objects exceed 1 KB in every format, so each writer hits the limit partway
            // through.
            failed = exportList(e.kind, listPath);
        }
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().description,
                  QStringLiteral("Path/File access error: cannot write %1 (File too large)")
                      .arg(QLatin1String(e.file)));
        // The old content survives and the folder listing is unchanged, so no temporary file is
        // left behind.
        EXPECT_EQ(readBytes(path), QByteArray("old"));
        EXPECT_EQ(filesIn(dir.path()), before);
        QFile::remove(path);
    }
}

} // namespace
} // namespace stelvane::test
