/*
 * Checks the comma-separated settings files: the sixteen-field setup record loaded by
 * loadSetupSettings and written by saveSetupSettings, the filter record, the recent-lists file,
 * and the comma::Writer that formats every record. Each test writes bytes into a fresh temporary
 * directory through writeBytes, runs a load or save, and then compares the values, or the file's
 * bytes read back through readBytes. The tests pin three rules. A load stops at the first bad
 * field and leaves the later fields at their defaults. Only a record that is cut short is
 * rewritten. A value that could not be read back is never written.
 */
#include "core/Settings.h"

#include "core/CommaRecord.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace stelvane;

namespace {

// Returns the whole file. A failed open is reported as a non-fatal expectation naming the path,
// and the caller's comparison then fails on the empty result.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Returns void because ASSERT_TRUE can only be used in a void function. A failed open ends only
// this helper, so the calling test goes on with whatever file is already there.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives each test its own temporary directory, which is removed when the test ends, so fixed file
// names never clash between tests.
class SettingsFiles : public ::testing::Test
{
protected:
    // Maps a bare file name to a path inside this test's temporary directory.
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    // Passed as the default data folder. A load with no settings file must return it unchanged,
    // trailing slash included.
    const QString defaultData = QStringLiteral("/opt/stelvane/Data/");
};

// A complete setup record in exactly the form the writer produces: quoted texts, #TRUE#/#FALSE#
// booleans, bare numbers and a CR LF ending. Several tests build variants of it by text
// replacement. Its last field is ObjectColor.
const QByteArray kSixteen =
    "\"GT\",\"3\",\"/home/ann/lists/\",0,#TRUE#,9.5,\"W\",71,5,\"S\",33,27,15,85,#FALSE#,65280\r\n";

} // namespace

// Loading and then saving must give back the same bytes, so the writer's number form (9.5, 0) and
// its quoting must match this record exactly.
TEST_F(SettingsFiles, AFullSettingsFileRoundTripsByteForByte)
{
    writeBytes(file("Stelvane.ini"), kSixteen);
    const auto loaded = loadSetupSettings(file("Stelvane.ini"), defaultData);
    ASSERT_FALSE(loaded.error);
    EXPECT_EQ(loaded.values.CommPort, QStringLiteral("3"));
    EXPECT_FLOAT_EQ(loaded.values.MyTimeZone, 9.5f);
    EXPECT_FALSE(loaded.values.UseAltLimit);
    EXPECT_EQ(loaded.values.ObjectColor, 65280);

    // saveSetupSettings returns an error status, so ASSERT_FALSE means the save succeeded.
    ASSERT_FALSE(saveSetupSettings(file("copy.ini"), loaded.values));
    EXPECT_EQ(readBytes(file("copy.ini")), kSixteen);
}

TEST_F(SettingsFiles, AFileCutShortIsRepairedWithTheDefaultColour)
{
    // Dropping the last field leaves fifteen. The load fills ObjectColor with its default, 200,
    // and rewrites the file, so the expected bytes are the original record with 65280 replaced by
    // 200.
    QByteArray fifteen = kSixteen;
    fifteen.replace(",65280", "");
    writeBytes(file("Stelvane.ini"), fifteen);
    const auto loaded = loadSetupSettings(file("Stelvane.ini"), defaultData);
    ASSERT_FALSE(loaded.error);
    EXPECT_EQ(loaded.values.ObjectColor, 200);
    EXPECT_EQ(loaded.values.LatDeg, 33);
    QByteArray repaired = kSixteen;
    repaired.replace(",65280", ",200");
    EXPECT_EQ(readBytes(file("Stelvane.ini")), repaired);
}

TEST_F(SettingsFiles, AWrongValueLeavesTheUnreadFieldsAtTheirDefaults)
{
    // LongDeg holds a text: everything from there on keeps its default.
    writeBytes(
        file("Stelvane.ini"),
        "\"GT\",\"2\",\"/data\",0,#TRUE#,0,\"E\",\"east\",40,\"N\",26,20,20,90,#TRUE#,200\r\n");
    // Taken before the load, to show that a record failing on a type is not rewritten, unlike a
    // short one.
    const QByteArray before = readBytes(file("Stelvane.ini"));
    const auto loaded = loadSetupSettings(file("Stelvane.ini"), defaultData);
    // The eighth field holds "east" where a number belongs, so the load reports TypeMismatch.
    // CommPort and DataFolder, read before it, keep their file values, and the folder gains its
    // trailing slash.
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->number, AppError::TypeMismatch);
    EXPECT_EQ(loaded.values.CommPort, QStringLiteral("2"));
    EXPECT_EQ(loaded.values.DataFolder, QStringLiteral("/data/"));
    // A default-constructed SetupSettings holds the values that the unread fields must keep.
    const SetupSettings defaults;
    EXPECT_EQ(loaded.values.LongDeg, defaults.LongDeg);
    EXPECT_EQ(loaded.values.NorthSouth, defaults.NorthSouth);
    EXPECT_EQ(loaded.values.UseAltLimit, defaults.UseAltLimit);
    EXPECT_EQ(loaded.values.ObjectColor, defaults.ObjectColor);
    EXPECT_EQ(readBytes(file("Stelvane.ini")), before) << "only a short file is rewritten";
}

TEST_F(SettingsFiles, ARecordReadsTheSameAcrossLines)
{
    // The same fields, with line breaks and leading blanks in place of some commas, must load to
    // the same values as the one-line record.
    QByteArray spread = kSixteen;
    spread.replace(",#TRUE#,", "\r\n#TRUE#\r\n");
    spread.replace(",\"S\",", "\n  \"S\",");
    writeBytes(file("Stelvane.ini"), spread);
    writeBytes(file("one.ini"), kSixteen);
    const auto a = loadSetupSettings(file("Stelvane.ini"), defaultData);
    const auto b = loadSetupSettings(file("one.ini"), defaultData);
    ASSERT_FALSE(a.error);
    EXPECT_EQ(a.values, b.values);
}

TEST_F(SettingsFiles, QuotedTextsKeepCommasAndQuotes)
{
    SetupSettings s;
    // A folder name containing a comma and double quotes checks that saving quotes the text and
    // doubles its inner quotes, and that loading undoes both. The slash is already at the end, so
    // the load leaves the text as it was saved.
    s.DataFolder = QStringLiteral("/home/ann/obs, \"winter\"/");
    ASSERT_FALSE(saveSetupSettings(file("Stelvane.ini"), s));
    const auto loaded = loadSetupSettings(file("Stelvane.ini"), defaultData);
    ASSERT_FALSE(loaded.error);
    EXPECT_EQ(loaded.values.DataFolder, s.DataFolder);
    EXPECT_EQ(loaded.values, s);
}

// A folder stored without a trailing slash gains one on load, and a settings file that does not
// exist yields the default folder unchanged.
TEST_F(SettingsFiles, TheDataFolderAlwaysEndsWithASlash)
{
    writeBytes(
        file("Stelvane.ini"),
        "\"GT\",\"1\",\"/srv/obs\",0,#TRUE#,0,\"E\",127,40,\"N\",26,20,20,90,#TRUE#,200\r\n");
    EXPECT_EQ(loadSetupSettings(file("Stelvane.ini"), defaultData).values.DataFolder,
              QStringLiteral("/srv/obs/"));
    EXPECT_EQ(loadSetupSettings(file("none.ini"), defaultData).values.DataFolder, defaultData);
}

TEST_F(SettingsFiles, AMissingFilterFileIsWrittenWithTheDefaults)
{
    // With no filter file present, the defaults are returned and also written, so the expected
    // bytes are the default FilterSettings in the writer's form.
    const auto loaded = loadOrCreateFilterSettings(file("Filter.ini"));
    ASSERT_FALSE(loaded.error);
    EXPECT_EQ(loaded.values, FilterSettings{});
    EXPECT_EQ(readBytes(file("Filter.ini")),
              QByteArray("#TRUE#,20,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,12,"
                         "30,2,-2,10,10,0,-2,12\r\n"));
}

TEST_F(SettingsFiles, FilterValuesThatAreNotNumbersFallBackToDefaults)
{
    // Saved filter files travel between users: anything that is not a
    // finite number of its type must never reach the catalog queries.
    const struct
    {
        const char* galMin;
        int error;
    } cases[] = {{"12; DROP TABLE x", AppError::TypeMismatch},
                 {"nan", AppError::TypeMismatch},
                 {"1e300", AppError::Overflow},
                 {"\"12\"", AppError::TypeMismatch}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.galMin);
        // Each case puts its text in the fifth field, GalMin. MinAlt (25) and GalMax (1) are read
        // before it and keep the file's values. GalMin keeps its default 12, and GCOn, read after
        // it, stays true even though the file's next field is #FALSE#.
        writeBytes(file("x.flt"), QByteArray("#TRUE#,25,#TRUE#,1,") + c.galMin +
                                      ",#FALSE#,0,12,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,12,30,2,-2,"
                                      "10,10,0,-2,12\r\n");
        const auto loaded = readFilterSettings(file("x.flt"));
        ASSERT_TRUE(loaded.error);
        EXPECT_EQ(loaded.error->number, c.error);
        EXPECT_EQ(loaded.values.MinAlt, 25);
        EXPECT_FLOAT_EQ(loaded.values.GalMax, 1);
        EXPECT_FLOAT_EQ(loaded.values.GalMin, 12);
        EXPECT_TRUE(loaded.values.GCOn) << "fields after the bad one keep their defaults";
    }
    // 99999 does not fit MinAlt's integer type, so it is reported as Overflow rather than as a
    // type error.
    writeBytes(file("y.flt"), "#TRUE#,99999,#TRUE#,0,12\r\n");
    EXPECT_EQ(readFilterSettings(file("y.flt")).error->number, AppError::Overflow);
}

TEST_F(SettingsFiles, RecentListsKeepAtMostFive)
{
    // Seven title/path pairs, one quoted pair per CR LF line. The loader keeps only the first
    // five, in file order.
    QByteArray seven;
    for (int i = 1; i <= 7; ++i)
        seven += QStringLiteral("\"list%1.svl\",\"/home/ann/list%1.svl\"\r\n").arg(i).toUtf8();
    writeBytes(file("STVLMRU.dat"), seven);
    const auto loaded = loadRecentLists(file("STVLMRU.dat"));
    ASSERT_FALSE(loaded.error);
    ASSERT_EQ(loaded.values.size(), 5u);
    EXPECT_EQ(loaded.values[0].title, QStringLiteral("list1.svl"));
    EXPECT_EQ(loaded.values[4].path, QStringLiteral("/home/ann/list5.svl"));

    // An empty file and a file that does not exist both give an empty list. The test does not
    // check for an error either way.
    writeBytes(file("empty.dat"), "");
    EXPECT_TRUE(loadRecentLists(file("empty.dat")).values.empty());
    EXPECT_TRUE(loadRecentLists(file("none.dat")).values.empty());

    // A title without its path is reported and not offered.
    writeBytes(file("cut.dat"), "\"a.svl\",\"/a.svl\"\r\n\"b.svl\"\r\n");
    const auto cut = loadRecentLists(file("cut.dat"));
    EXPECT_TRUE(cut.error);
    // The complete first pair is still offered.
    EXPECT_EQ(cut.values.size(), 1u);

    // Saving the five entries and loading them again must give them back unchanged.
    ASSERT_FALSE(saveRecentLists(file("out.dat"), loaded.values));
    EXPECT_EQ(loadRecentLists(file("out.dat")).values, loaded.values);
}

TEST(CommaRecord, WritesNumbersInTheFileForm)
{
    // Pins the writer's number form. Singles print without trailing zeros or a point (0.5, -2),
    // and 9.123456789f is cut to seven significant digits, 9.123457. Booleans and null print as
    // #FALSE# and #NULL#. Texts are quoted with inner quotes doubled. line() ends the record with
    // CR LF.
    const QString line = comma::Writer()
                             .single(0.5f)
                             .single(-2.f)
                             .single(9.123456789f)
                             .integer(-32768)
                             .boolean(false)
                             .null()
                             .text(QStringLiteral("a\"b"))
                             .line();
    EXPECT_EQ(line, QStringLiteral("0.5,-2,9.123457,-32768,#FALSE#,#NULL#,\"a\"\"b\"\r\n"));
}

// The writer writes nothing its reader refuses: a number that is not finite
// is refused with Overflow, and the settings file is left as it was.
TEST(CommaRecord, ANumberThatIsNotFiniteIsRefusedNotWritten)
{
    // Each case writes a text, one non-finite value, then an integer, so the refusal comes from a
    // middle field and still spoils the whole record.
    constexpr float infinite = std::numeric_limits<float>::infinity();
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        // std::function lets differently typed lambdas share one case array.
        std::function<void(comma::Writer&)> write;
    } cases[] = {
        {"infinite single", [](comma::Writer& w) { w.single(infinite); }},
        {"negative infinite single", [](comma::Writer& w) { w.single(-infinite); }},
        {"single not a number", [](comma::Writer& w) { w.single(std::nanf("")); }},
        {"double not a number", [](comma::Writer& w) { w.number(notANumber); }},
        {"infinite double", [](comma::Writer& w) { w.number(-HUGE_VAL); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        comma::Writer writer;
        writer.text(QStringLiteral("GT"));
        c.write(writer);
        writer.integer(1);
        // record(), unlike line(), returns a Result, which is how a refused value is reported
        // instead of written.
        const Result<QString> record = writer.record();
        ASSERT_FALSE(record.ok());
        EXPECT_EQ(record.error().number, AppError::Overflow);
    }
    // The largest finite values still write, in exponent form: 3.4e38 as a single and -1e300 as a
    // double.
    EXPECT_EQ(comma::Writer().single(3.4e38F).number(-1e300).record().value(),
              QStringLiteral("3.4e+38,-1e+300\r\n"));
}

TEST_F(SettingsFiles, SettingsThatCannotBeReadBackAreNotSaved)
{
    // The file starts as kSixteen, so identical bytes after the refused save show that nothing was
    // written over it.
    writeBytes(file("Stelvane.ini"), kSixteen);
    SetupSettings setup;
    setup.MyTimeZone = std::numeric_limits<float>::infinity();
    const Status saved = saveSetupSettings(file("Stelvane.ini"), setup);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->number, AppError::Overflow);
    EXPECT_EQ(readBytes(file("Stelvane.ini")), kSixteen);

    // A NaN filter value fails the same way, and no filter file is created where none existed.
    FilterSettings filter;
    filter.GalMin = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(saveFilterSettings(file("Filter.ini"), filter).has_value());
    EXPECT_FALSE(QFile::exists(file("Filter.ini")));
}
