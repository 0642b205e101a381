/*
 * Tests the import side. readTourFile parses tour lines, importTourIntoList and importCsvIntoList
 * append objects to a list file, and importCsvIntoUserCatalog fills a user catalog. Each import
 * returns a Status that tests false on success and true, carrying a description, on failure. The
 * ImportTest fixture writes input files into dir and reads results back through column(),
 * listObjects() and readListObjects(). The same tests check that a failing file or write adds
 * nothing. CoordinateRoundTrip exports a list with exportList and imports the file into a fresh
 * list, so export and import are checked against each other.
 */
#include "core/Catalogs.h"
#include "platform/Database.h"
#include "support/FileLimits.h"
#include "support/FixtureDatabase.h"
#include "transfer/CsvFiles.h"
#include "transfer/Exports.h"
#include "transfer/Imports.h"
#include "transfer/TourFile.h"
#include "transfer/TransferFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <functional>
#include <limits>
#include <map>
#include <optional>

namespace stelvane::test {
namespace {

using namespace transfer;

// The tour line the exporter writes for m31().
const QString kM31Line =
    QStringLiteral("00:42:42.0#+41:16:00#M31#       Andromeda Galaxy - Sb####34####4#######");

// Parses one line and expects one object. A parse failure is recorded and a default object is
// returned, so the caller's field checks fail instead of dereferencing a failed result.
ImportedObject tourObject(const QString& line)
{
    auto objects = readTourFile(line);
    EXPECT_TRUE(objects.ok());
    if (!objects.ok() || objects->size() != 1)
        return {};
    return objects->front();
}

// Seconds fold into minutes of time: 42:42.0 is 42.7. Designation "M31" fills both Name and
// ObjectNum, tenths "34" become "3.4", and code 4 becomes "Galaxy". Empty category and
// constellation fields are stored as one space, and the text field becomes Info whole.
TEST(TourImport, OurOwnLineComesBack)
{
    const ImportedObject o = tourObject(kM31Line);
    EXPECT_EQ(o.RAHour, 0);
    EXPECT_DOUBLE_EQ(o.RAMinute, 42.7);
    EXPECT_EQ(o.DecSign, "+");
    EXPECT_EQ(o.DecDeg, 41);
    EXPECT_EQ(o.DecMinute, 16);
    EXPECT_EQ(o.Name, "M31");
    EXPECT_EQ(o.ObjectNum, "M31");
    EXPECT_EQ(o.Magnitude, "3.4");
    EXPECT_EQ(o.Type, "Galaxy");
    EXPECT_EQ(o.Category, " ");
    EXPECT_EQ(o.Constellation, " ");
    EXPECT_EQ(o.Info, "Andromeda Galaxy - Sb");
}

// RA seconds fold into minutes rounded to a tenth, and Dec seconds into whole arcminutes, ties to
// even. For example, 34:15 is 34.25, giving 34.2, while 34:45 gives 34.8. 10' 30" gives 10, 11'
// 30" gives 12, 58' 30" gives 58, and 59' 30" gives 60, which carries to 11°. A Dec with no sign
// reads as '+'.
TEST(TourImport, CoordinatesSplitAtColonsAndRoundHalfEven)
{
    const struct
    {
        const char* ra;
        const char* dec;
        double raHour, raMinute;
        const char* sign;
        double decDeg, decMinute;
    } cases[] = {
        {"05:34:31.9", "+22:00:59", 5, 34.5, "+", 22, 1},
        {"05:34:15.0", "+10:10:30", 5, 34.2, "+", 10, 10},
        {"05:34:45.0", "+10:11:30", 5, 34.8, "+", 10, 12},
        {"5:34:31.9", "+5:30:00", 5, 34.5, "+", 5, 30},
        {"00:00:00.0", "-00:30:00", 0, 0, "-", 0, 30},
        // Seconds that round the minutes up to 60 carry; the hour wraps at 24.
        {"23:59:59.9", "05:30:00", 0, 0, "+", 5, 30},
        {"05:59:57.0", "-89:59:59", 6, 0, "-", 90, 0},
        {"05:59:56.9", "+10:59:30", 5, 59.9, "+", 11, 0},
        {"05:58:57.0", "+10:58:30", 5, 59, "+", 10, 58},
        // What the file gives past its range stays as it is.
        {"24:00:00.0", "+10:75:00", 24, 0, "+", 10, 75},
        {"05:75:00.0", "+10:75:40", 5, 75, "+", 10, 76},
    };
    for (const auto& c : cases) {
        // A minimal line: designation X, text d, magnitude 0, type code 4.
        const QString line = QStringLiteral("%1#%2#X#d####0####4#######")
                                 .arg(QLatin1String(c.ra), QLatin1String(c.dec));
        const ImportedObject o = tourObject(line);
        EXPECT_EQ(o.RAHour, c.raHour) << c.ra;
        EXPECT_DOUBLE_EQ(o.RAMinute, c.raMinute) << c.ra;
        EXPECT_EQ(o.DecSign, QLatin1String(c.sign)) << c.dec;
        EXPECT_EQ(o.DecDeg, c.decDeg) << c.dec;
        EXPECT_EQ(o.DecMinute, c.decMinute) << c.dec;
    }
}

// Tenths become decimal text with no leading zero: "5" gives ".5" and "-10" gives "-1". An empty
// magnitude gives "0". Codes 10 and "04" give a blank type, so a code must match exactly. The
// field after the type code becomes the category.
TEST(TourImport, MagnitudesTypesAndTexts)
{
    const struct
    {
        const char* magnitude;
        const char* code;
        const char* expectedMagnitude;
        const char* expectedType;
    } cases[] = {{"85", "7", "8.5", "Planetary Nebula"},
                 {"5", "0", ".5", "Asterism"},
                 {"-10", "9", "-1", "Triple Star"},
                 {"", "10", "0", " "},
                 {"34", "04", "3.4", " "}};
    for (const auto& c : cases) {
        const ImportedObject o =
            tourObject(QStringLiteral("01:00:00.0#+01:00:00#X#d####%1####%2##NGC#####")
                           .arg(QLatin1String(c.magnitude), QLatin1String(c.code)));
        EXPECT_EQ(o.Magnitude, QLatin1String(c.expectedMagnitude)) << c.magnitude;
        EXPECT_EQ(o.Type, QLatin1String(c.expectedType)) << c.code;
        EXPECT_EQ(o.Category, "NGC");
    }
    // The designation is cut to ten characters for ObjectNum but kept whole as Name, and an empty
    // text gives Info " ".
    const ImportedObject longOne =
        tourObject(QStringLiteral("01:00:00.0#+01:00:00#ABCDEFGHIJKLMN######0####4#######"));
    EXPECT_EQ(longOne.ObjectNum, "ABCDEFGHIJ");
    EXPECT_EQ(longOne.Name, "ABCDEFGHIJKLMN");
    EXPECT_EQ(longOne.Info, " ");
    // A magnitude is decimal: no hexadecimal overflow to infinity.
    const ImportedObject hex =
        tourObject(QStringLiteral("01:00:00.0#+01:00:00#X#d####&H%1####5#######")
                       .arg(QString(300, QLatin1Char('F'))));
    EXPECT_EQ(hex.Magnitude, "0");
}

// Each of these fails the whole file: seconds are missing, fields are missing, the hour is not
// digits, or the sign is 'N'.
TEST(TourImport, BadLinesFailTheFile)
{
    for (const char* bad :
         {"05:34#+22:00:00#X#d####0####4#######", "05:34:31.9#+22:00:00#X#d####0####4",
          "aa:34:31.9#+22:00:00#X#d####0####4#######", "05:34:31.9#N22:00:00#X#d####0####4#######"})
        EXPECT_FALSE(readTourFile(QLatin1String(bad)).ok()) << bad;
    // Digits beyond the range of a number are no coordinate or magnitude.
    const QString huge(400, QLatin1Char('9'));
    // A coordinate part or magnitude of 400 digits is refused rather than read as an infinite or
    // huge value.
    for (const QString& bad :
         {huge + QStringLiteral(":00:00.0#+22:00:00#X#d####0####4#######"),
          QStringLiteral("05:00:00.0#+22:") + huge + QStringLiteral(":00#X#d####0####4#######"),
          QStringLiteral("05:00:00.0#+22:00:00#X#d####") + huge + QStringLiteral("####4#######")})
        EXPECT_FALSE(readTourFile(bad).ok()) << bad.left(30).toStdString();
    // Empty lines and lines of spaces are skipped, so only the two real lines count.
    auto withBlankLines = readTourFile(kM31Line + QStringLiteral("\r\n\r\n") + kM31Line +
                                       QStringLiteral("\r\n   \r\n"));
    ASSERT_TRUE(withBlankLines.ok());
    EXPECT_EQ(withBlankLines->size(), 2u);
}

class ImportTest : public TransferTest
{};

// Appended objects continue from the largest DisplayOrder, 7, not from the last row or the row
// count. Goto is left null.
TEST_F(ImportTest, TourFileAppendsAfterTheLargestPlace)
{
    addToList({m31(), ngc224()}, {7, 3});
    const QString tour = writeFile(
        QStringLiteral("t.hct"),
        (kM31Line + QStringLiteral("\r\n") + kM31Line + QStringLiteral("\r\n\r\n")).toLatin1());
    ASSERT_FALSE(importTourIntoList(listPath, tour));
    EXPECT_EQ(column(QStringLiteral("DisplayOrder")), QStringList({"7", "3", "8", "9"}));
    EXPECT_EQ(column(QStringLiteral("Goto")).last(), "<null>");

    const QString bad =
        writeFile(QStringLiteral("bad.hct"),
                  (kM31Line + QStringLiteral("\r\nnot a tour line\r\n")).toLatin1());
    // One bad line fails the file after a good line, and nothing is appended: the row count stays
    // at 4.
    const Status failed = importTourIntoList(listPath, bad);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->description.startsWith(QStringLiteral("Incorrect File Format\rCheck")));
    EXPECT_EQ(column(QStringLiteral("DisplayOrder")).size(), 4);
}

// An empty list starts display order at 1. With the header flag set, the first record is skipped.
// A record is twelve fields, so the second object continues over the line break after its sixth
// field, and trailing blank lines add nothing.
TEST_F(ImportTest, CsvIntoAnEmptyListStartsAtOneAndConverts)
{
    const QString csv = writeFile(
        QStringLiteral("in.csv"),
        "\"Category\",\"Object Number\",\"Name\",\"Type\",\"Magnitude\",\"Constellation\","
        "\"RA Hour\",\"RA Minute\",\"Dec Sign\",\"Dec Degree\",\"Dec Arcminute\",\"Info\"\r\n"
        "\"NGC\",\"0031\",\"\",\"Galaxy\",\"05.60\",\"And\",12h,x,\"S\",\"41\",16,\"Sb\"\r\n"
        "\"User\",\"M31\",#NULL#,\"Caf\xE9\",abc,\"\"\r\n1.5, 2,\"-\",-0,.5,  \"two\"\"q\"  \r\n"
        "\r\n  \r\n");
    ASSERT_FALSE(importCsvIntoList(listPath, csv, true));
    EXPECT_EQ(column(QStringLiteral("DisplayOrder")), QStringList({"1", "2"}));
    // ObjectNum is trimmed of leading zeros and right-justified in ten characters.
    EXPECT_EQ(column(QStringLiteral("ObjectNum")),
              QStringList({QStringLiteral("        31"), QStringLiteral("       M31")}));
    // Both an empty quoted name and #NULL# are stored as one space.
    EXPECT_EQ(column(QStringLiteral("Name")), QStringList({" ", " "}));
    // "Caf\xE9" is not valid UTF-8, so it is decoded as Windows-1252.
    EXPECT_EQ(column(QStringLiteral("Type")), QStringList({"Galaxy", "Café"}));
    // A numeric magnitude is normalised ("05.60" becomes "5.6"), and text that is not a number is
    // kept as it is.
    EXPECT_EQ(column(QStringLiteral("Magnitude")), QStringList({"5.6", "abc"}));
    EXPECT_EQ(column(QStringLiteral("Constellation")), QStringList({"And", " "}));
    // A coordinate takes its leading number ("12h" gives 12, "x" gives 0).
    EXPECT_EQ(column(QStringLiteral("RAHour")), QStringList({"12", "1.5"}));
    EXPECT_EQ(column(QStringLiteral("RAMinute")), QStringList({"0", "2"}));
    // Only '-' is kept as a sign, so "S" is stored as '+'.
    EXPECT_EQ(column(QStringLiteral("DecSign")), QStringList({"+", "-"}));
    EXPECT_EQ(column(QStringLiteral("DecMinute")), QStringList({"16", "0.5"}));
    // Spaces around a quoted field are dropped, and a doubled quote inside it becomes one '"'.
    EXPECT_EQ(column(QStringLiteral("Info")), QStringList({"Sb", "two\"q"}));
}

TEST_F(ImportTest, SpreadsheetRowsWithAnEmptyLastColumnKeepEveryField)
{
    // As a spreadsheet saves twelve rows whose Info column is empty: no
    // header, bare values, each row ending in a comma before CR LF.
    QByteArray file;
    // Unquoted fields, a quoted name holding a comma, and a trailing comma that leaves the twelfth
    // field empty.
    for (int row = 1; row <= 12; ++row)
        file += QStringLiteral("NGC,%1,\"Obj, %1\",Galaxy,%2,And,%3,42.5,%4,41,16.1,\r\n")
                    .arg(row)
                    .arg(row + 0.5)
                    .arg(row % 24)
                    .arg(row % 2 ? QStringLiteral("-") : QStringLiteral("+"))
                    .toLatin1();
    ASSERT_FALSE(importCsvIntoList(listPath, writeFile(QStringLiteral("sheet.csv"), file), false));

    const auto objects = listObjects();
    ASSERT_EQ(objects.size(), 12u);
    for (int row = 1; row <= 12; ++row) {
        SCOPED_TRACE(row);
        const ListObject& o = objects[static_cast<size_t>(row - 1)];
        EXPECT_EQ(textOf(o.Category), "NGC");
        EXPECT_EQ(textOf(o.ObjectNum), QString::number(row).rightJustified(10));
        EXPECT_EQ(textOf(o.Name), QStringLiteral("Obj, %1").arg(row));
        EXPECT_EQ(textOf(o.Type), "Galaxy");
        EXPECT_EQ(textOf(o.Magnitude), QString::number(row + 0.5));
        EXPECT_EQ(textOf(o.Constellation), "And");
        EXPECT_EQ(numberOf(o.RAHour), row % 24);
        EXPECT_EQ(numberOf(o.RAMinute), 42.5);
        EXPECT_EQ(textOf(o.DecSign), row % 2 ? "-" : "+");
        EXPECT_EQ(numberOf(o.DecDeg), 41);
        EXPECT_EQ(numberOf(o.DecMinute), 16.1);
        // The empty last field is stored as Info " ", so every row keeps all twelve fields.
        EXPECT_EQ(textOf(o.Info), " ");
    }
}

// An import either stores every object of the file or none: each failure leaves the list with only
// M31.
TEST_F(ImportTest, AFailingObjectLeavesTheListAsItWas)
{
    addToList({m31()});
    const QByteArray good = "\"NGC\",\"1\",\"a\",\"b\",\"1\",\"c\",1,2,\"+\",3,4,\"i\"\r\n";
    // An object number of eleven characters cannot fit the ten-character field. A last record with
    // only three fields is refused. Without the header flag, the title record is read as data and
    // refused.
    const struct
    {
        const char* why;
        QByteArray file;
        bool header;
    } cases[] = {
        {"eleven-letter number on the 3rd",
         good + good +
             "\"NGC\",\"ABCDEFGHIJK\",\"a\",\"b\",\"1\",\"c\",1,"
             "2,\"+\",3,4,\"i\"\r\n",
         false},
        {"incomplete last object", good + good + "\"NGC\",\"1\",\"a\"\r\n", false},
        {"title record read as an object",
         "\"Category\",\"Object Number\",\"Name\",\"Type\","
         "\"Magnitude\",\"Constellation\",\"RA Hour\",\"RA "
         "Minute\",\"Dec Sign\",\"Dec Degree\",\"Dec "
         "Arcminute\",\"Info\"\r\n" +
             good,
         false},
    };
    for (const auto& c : cases) {
        const QString csv = writeFile(QStringLiteral("bad.csv"), c.file);
        const Status failed = importCsvIntoList(listPath, csv, c.header);
        // The Status tests true on failure.
        ASSERT_TRUE(failed) << c.why;
        EXPECT_TRUE(failed->description.startsWith(QStringLiteral("Incorrect File Format")))
            << c.why;
        EXPECT_EQ(column(QStringLiteral("Name")), QStringList({"Andromeda Galaxy"})) << c.why;
    }
    // An empty file, or one holding only its title record, adds nothing.
    EXPECT_FALSE(importCsvIntoList(listPath, writeFile(QStringLiteral("e.csv"), ""), true));
    // The empty file with the header flag set succeeds and adds nothing.
    EXPECT_EQ(column(QStringLiteral("Name")).size(), 1);
}

// A write the file refuses ends the import as a file it cannot read does,
// with "Incorrect File Format", not the database's text; nothing is stored.
TEST_F(ImportTest, AWriteTheFileRefusesEndsAsAFailedImport)
{
    // Three hundred rows make the import large enough to need writes that a full disk would
    // refuse.
    addToList({m31()});
    const QString catalog = stelvane::userCatalogPath(dir.path());
    writeUserCatalog(catalog);
    QByteArray lines;
    for (int i = 1; i <= 300; ++i)
        lines += "\"NGC\",\"" + QByteArray::number(i) +
                 "\",\"a long enough name\",\"b\",\"1\",\"c\",1,2,\"+\",3,4,\"i\"\r\n";
    const QString csv = writeFile(QStringLiteral("many.csv"), lines);
    const QString tour = writeFile(QStringLiteral("m31.txt"), kM31Line.toLatin1() + "\r\n");
    // Counts the rows in the user catalog, which no failing case may change.
    const auto userCatalogNames = [&] {
        auto db = Database::open(catalog, Database::Mode::UserFile);
        QSqlQuery q(db.value()->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM UserObjects")) && q.next());
        return q.value(0).toInt();
    };
    const struct
    {
        const char* why;
        QString readOnly;
        bool filling;
        std::function<Status()> import;
    } cases[] = {
        {"CSV into a list marked read-only", listPath, false,
         [&] { return importCsvIntoList(listPath, csv, false); }},
        {"tour file into a list marked read-only", listPath, false,
         [&] { return importTourIntoList(listPath, tour); }},
        {"CSV into a user catalog marked read-only", catalog, false,
         [&] { return importCsvIntoUserCatalog(catalog, csv, false); }},
        {"CSV into a list on a disk that fills",
         {},
         true,
         [&] { return importCsvIntoList(listPath, csv, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Mode 0444 makes the target list or catalog read-only for the import.
        if (!c.readOnly.isEmpty())
            setMode(c.readOnly, 0444);
        Status failed;
        {
            // The size limit exists only for the filling case and ends with this scope, before the
            // checks below.
            std::optional<FileSizeLimit> full;
            // Limited to the list's current size, so any growth of the file fails.
            if (c.filling)
                full.emplace(QFileInfo(listPath).size());
            failed = c.import();
        }
        // The write permission is restored so that the checks below and later cases can open the
        // file.
        if (!c.readOnly.isEmpty())
            setMode(c.readOnly, 0644);
        ASSERT_TRUE(failed);
        // A refused write reports the same text as an unreadable file, not the database's own
        // error.
        EXPECT_EQ(failed->description, incorrectFileFormat().description);
        EXPECT_EQ(column(QStringLiteral("Name")), QStringList({"Andromeda Galaxy"}));
        EXPECT_EQ(userCatalogNames(), 0);
    }
}

// Each case writes a fresh Range.svl and a file with one good row followed by a row where only the
// tested column is changed.
TEST_F(ImportTest, CoordinatesOutOfRange)
{
    // A decimal number is stored whatever its size, as long as the field can
    // hold it; anything else gives the number of its leading part.
    const QString hexOverflow = QStringLiteral("&H") + QString(300, QLatin1Char('F'));
    const QString hugeDigits = QString(400, QLatin1Char('9')) + QLatin1Char('x');
    const struct
    {
        int column; // 6 RA Hour, 7 RA Minute, 9 Dec Degree, 10 Dec Arcminute
        QString value;
        std::optional<double> stored; // nullopt: the file is refused
    } cases[] = {
        {6, hexOverflow, 0.0},
        {10, QStringLiteral("&O777"), 0.0},
        {6, QStringLiteral(" 12h"), 12.0},
        {7, QStringLiteral("- 4 .5 min"), -4.5},
        {6, QStringLiteral("1e300"), 1e300},
        {9, QStringLiteral("1e-400"), 0.0},
        {6, QStringLiteral("2e458"), std::nullopt},
        {7, QStringLiteral("-2E+458"), std::nullopt},
        {10, QStringLiteral("\"2e458\""), std::nullopt},
        {9, hugeDigits, std::nullopt},
    };
    // Refused cases must leave even the good first row unstored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.left(20).toStdString());
        const QString list = dir.filePath(QStringLiteral("Range.svl"));
        QFile::remove(list);
        writeListTemplate(list);
        QStringList values = {"\"NGC\"", "1", "\"a\"", "\"b\"", "1", "\"c\"",
                              "1",       "2", "\"+\"", "3",     "4", "\"i\""};
        const QString good = values.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        // The row's leading part decides the value. "&H..." and "&O777" give 0, " 12h" gives 12,
        // and "- 4 .5 min" gives -4.5. 1e-400 underflows to 0. 2e458, quoted or not, and 400 nines
        // exceed a double and refuse the file.
        values[c.column] = c.value;
        const QString csv = writeFile(QStringLiteral("range.csv"),
                                      (good + values.join(QLatin1Char(',')) + "\r\n").toLatin1());
        const Status failed = importCsvIntoList(list, csv, false);
        auto stored = readListObjects(list);
        ASSERT_TRUE(stored.ok());
        if (!c.stored) {
            ASSERT_TRUE(failed);
            EXPECT_EQ(failed->description, incorrectFileFormat().description);
            EXPECT_TRUE(stored->empty()) << "nothing of the file is added";
            continue;
        }
        ASSERT_FALSE(failed);
        ASSERT_EQ(stored->size(), 2u);
        const ListObject& o = stored->back();
        const std::map<int, QVariant> byColumn = {
            {6, o.RAHour}, {7, o.RAMinute}, {9, o.DecDeg}, {10, o.DecMinute}};
        // The column index chooses which coordinate field of the stored object to compare.
        EXPECT_EQ(numberOf(byColumn.at(c.column)), *c.stored);
    }
}

// Awkward values go through a CSV export and an import with the header flag into an empty list.
TEST_F(ImportTest, CsvRoundTripOfAwkwardValues)
{
    std::vector<ListObject> objects;
    const auto add = [&](auto change) {
        ListObject o = ngc224();
        change(o);
        objects.push_back(o);
    };
    add([](ListObject&) {});
    add([](ListObject& o) { o.Name = QStringLiteral("The \"Big\" One, north"); });
    // Text that reads "#NULL#" is quoted on export, so it comes back as text, not as a null.
    add([](ListObject& o) { o.Info = QStringLiteral("#NULL#"); });
    add([](ListObject& o) {
        o.Name = QVariant();
        o.Magnitude = QVariant();
        o.RAMinute = QVariant();
    });
    add([](ListObject& o) { o.Magnitude = QStringLiteral(" "); });
    add([](ListObject& o) {
        o.ObjectNum = QStringLiteral("1234567890");
        o.Magnitude = QStringLiteral("5.2,7.1");
    });
    add([](ListObject& o) {
        o.Magnitude = QStringLiteral("-1.46");
        o.DecSign = QStringLiteral("-");
    });
    addToList(objects);
    auto exported = exportList(ExportKind::Csv, listPath);
    ASSERT_TRUE(exported.ok());

    const QString target = dir.filePath(QStringLiteral("Empty.svl"));
    writeListTemplate(target);
    ASSERT_FALSE(importCsvIntoList(target, exported->files[0], true));
    auto back = readListObjects(target);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back->size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        ListObject expected = objects[i];
        // A null name comes back as one space, and '"' comes back as '\'' because the export
        // replaces it.
        if (expected.Name.isNull())
            expected.Name = QStringLiteral(" ");
        expected.Name = textOf(expected.Name).replace(QLatin1Char('"'), QLatin1Char('\''));
        // A null magnitude comes back as one space, the same as a blank one.
        if (expected.Magnitude.isNull())
            expected.Magnitude = QStringLiteral(" ");
        const ListObject& got = back.value()[i];
        EXPECT_EQ(textOf(got.ObjectNum), textOf(expected.ObjectNum)) << i;
        EXPECT_EQ(textOf(got.Name), textOf(expected.Name)) << i;
        EXPECT_EQ(textOf(got.Magnitude), textOf(expected.Magnitude)) << i;
        EXPECT_EQ(textOf(got.Info), textOf(expected.Info)) << i;
        EXPECT_EQ(textOf(got.DecSign), textOf(expected.DecSign)) << i;
        EXPECT_EQ(numberOf(got.RAMinute), numberOf(expected.RAMinute)) << i;
        EXPECT_EQ(numberOf(got.DecDeg), numberOf(expected.DecDeg)) << i;
    }
}

// The coordinates of entries as a list can hold them (whole values from the
// catalogs, fractions and extremes from imported files), exported and read
// back into an empty list.
struct Coordinates
{
    // The label shown in failure traces.
    const char* name;
    double raHour, raMinute;
    const char* decSign;
    double decDeg, decMinute;
};

// A read-back entry holds the place. The tour file stores minutes of time
// in tenths, so there they are compared as near-equal doubles.
void expectPlace(const ListObject& back, const Coordinates& c, bool exactMinutes)
{
    // The hour, sign, degrees and arcminutes must match exactly. Only the minutes of time may
    // differ in the last bits after the tour export.
    EXPECT_EQ(numberOf(back.RAHour), c.raHour);
    if (exactMinutes)
        EXPECT_EQ(numberOf(back.RAMinute), c.raMinute);
    else
        EXPECT_DOUBLE_EQ(numberOf(back.RAMinute), c.raMinute);
    EXPECT_EQ(textOf(back.DecSign), QLatin1String(c.decSign));
    EXPECT_EQ(numberOf(back.DecDeg), c.decDeg);
    EXPECT_EQ(numberOf(back.DecMinute), c.decMinute);
}

class CoordinateRoundTrip : public ImportTest
{
protected:
    // Builds objects from ngc224() with the given coordinates, adds them to the list, exports them
    // with the given kind, and imports the first file into a fresh Back.svl. CSV is imported with
    // its title line skipped, and any other kind as a tour file. An empty vector is returned if
    // the export or the read fails.
    std::vector<ListObject> roundTrip(ExportKind kind, const std::vector<Coordinates>& rows)
    {
        std::vector<ListObject> objects;
        for (const Coordinates& c : rows) {
            ListObject o = ngc224();
            o.RAHour = c.raHour;
            o.RAMinute = c.raMinute;
            o.DecSign = QString::fromLatin1(c.decSign);
            o.DecDeg = c.decDeg;
            o.DecMinute = c.decMinute;
            objects.push_back(o);
        }
        addToList(objects);
        auto exported = exportList(kind, listPath);
        EXPECT_TRUE(exported.ok());
        // The target is created before the early return so it exists either way.
        const QString target = dir.filePath(QStringLiteral("Back.svl"));
        writeListTemplate(target);
        if (!exported.ok())
            return {};
        const QString file = exported->files.at(0);
        const Status failed = kind == ExportKind::Csv ? importCsvIntoList(target, file, true)
                                                      : importTourIntoList(target, file);
        EXPECT_FALSE(failed) << (failed ? failed->description.toStdString() : std::string());
        auto back = readListObjects(target);
        EXPECT_TRUE(back.ok());
        return back.ok() ? back.value() : std::vector<ListObject>();
    }
};

// Every value, including the largest double, its negative, and the smallest subnormal, must read
// back bit for bit. So the CSV number text keeps every digit needed.
TEST_F(CoordinateRoundTrip, CsvGivesBackWhatTheListHeld)
{
    // The largest finite double, written and read back without overflowing.
    constexpr double largest = std::numeric_limits<double>::max();
    const std::vector<Coordinates> rows = {
        {"catalog entry", 0, 42.7, "+", 41, 16},
        {"fractional hours and degrees", 19.5, 10, "+", 41.5, 0},
        {"many digits", 9.115, 7.59166666666667, "-", 0.25, 30.5},
        {"largest double", largest, largest, "+", largest, largest},
        {"largest negative double", -largest, -largest, "-", -largest, -largest},
        {"tiny", 1e-300, 4.9406564584124654e-324, "+", 1e-300, 1e-300},
        {"large", 1.5e308, 1e300, "+", 1.7976931348623155e308, 1e-5},
    };
    const auto back = roundTrip(ExportKind::Csv, rows);
    ASSERT_EQ(back.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        expectPlace(back[i], rows[i], true);
    }
}

// Fractions of an hour or degree move into the minutes. For example, 19.5 h + 10 min gives 19 h 40
// min, and 9.115 h gives 9 h 6.9 min. Also 12.75 h + 30 min gives 13 h 15 min, and 23.9 h + 59 min
// is 24 h 53 min, which wraps to 0 h 53 min. 41.5° gives 41° 30', and 89.5° + 29' gives 89° 59'.
TEST_F(CoordinateRoundTrip, TourGivesBackThePlaceTheListHeld)
{
    // The tour file holds whole hours and degrees with minutes and seconds;
    // it reads back as whole units, tenths of a minute of time and whole
    // arcminutes.
    const struct
    {
        Coordinates held;
        Coordinates readBack;
    } rows[] = {
        {{"catalog entry", 0, 42.7, "+", 41, 16}, {"", 0, 42.7, "+", 41, 16}},
        {{"whole minutes and seconds", 5, 34.5, "-", 10, 20}, {"", 5, 34.5, "-", 10, 20}},
        {{"half an hour, half a degree", 19.5, 10, "+", 41.5, 0}, {"", 19, 40, "+", 41, 30}},
        {{"fraction alone", 9.115, 0, "-", 0.25, 0}, {"", 9, 6.9, "-", 0, 15}},
        {{"fraction and minutes past the hour", 12.75, 30, "+", 7.5, 45}, {"", 13, 15, "+", 8, 15}},
        {{"into the next day", 23.9, 59, "+", 89.5, 29}, {"", 0, 53, "+", 89, 59}},
    };
    std::vector<Coordinates> held;
    for (const auto& row : rows)
        held.push_back(row.held);
    const auto back = roundTrip(ExportKind::Tour, held);
    // Six objects go in and six must come back, in the same order.
    ASSERT_EQ(back.size(), std::size(rows));
    for (size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(rows[i].held.name);
        expectPlace(back[i], rows[i].readBack, false);
    }
}

// A CSV exported from a list is imported into the user catalog, skipping its title line. Rows are
// read back in insertion order.
TEST_F(ImportTest, CsvIntoTheUserCatalog)
{
    const QString catalog = stelvane::userCatalogPath(dir.path());
    writeUserCatalog(catalog);
    addToList({m31(), ngc224()});
    auto exported = exportList(ExportKind::Csv, listPath);
    ASSERT_TRUE(exported.ok());
    ASSERT_FALSE(importCsvIntoUserCatalog(catalog, exported->files[0], true));
    auto db = Database::open(catalog, Database::Mode::UserFile);
    ASSERT_TRUE(db.ok());
    QSqlQuery q(db.value()->connection());
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT Category, ObjectNum FROM UserObjects ORDER BY rowid")));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    // The catalog stores ObjectNum right-justified in ten characters, the same as a list.
    EXPECT_EQ(rows, QStringList({"Messier|        31", "NGC|       224"}));
    // A list file is no user catalog.
    EXPECT_TRUE(importCsvIntoUserCatalog(listPath, exported->files[0], true));
}

} // namespace
} // namespace stelvane::test
