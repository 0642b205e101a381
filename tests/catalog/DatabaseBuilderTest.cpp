// The database builder on small source tables of its own: a good set builds
// all three files; a missing or damaged table stops it with a message naming
// the file, and whatever was there before stays as it was.
#include "DatabaseBuilder.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stelvane::dbbuild {
namespace {

// Twelve tab-separated columns shared by every deep-sky catalog table; bad-source rows are
// appended under it unless their case sets whole.
const QString kCatalogHeader = QStringLiteral(
    "Category\tObjectNum\tName\tType\tConstellation\tMagnitude\tInfo\tRAHour\tRAMinute\tDecSign\t"
    "DecDeg\tDecMinute\n");
// Ten columns; of the two rows SetUp writes, Sirius fills all of them and Mirach leaves
// AlignmentName empty, which the first test expects to come back as null.
const QString kMapStarsHeader =
    QStringLiteral("Name\tMagnitude\tRAHour\tRAMinute\tDecSign\tDecDeg\t"
                   "DecMinute\tAlignment\tautoalignment\tAlignmentName\n");

// The Bright Star Catalogue extract the star checks compare with: Polaris
// and Mira (a long-period variable).
const QString kBrightStars = QStringLiteral("HR\tHD\tSAO\tRA\tDec\tV\tVariable\n"
                                            "424\t8890\t308\t2.5303\t89.2642\t2.02\t\n"
                                            "681\t14386\t129825\t2.3225\t-2.9775\t3.04\tM\n");

// Each of these seven files gets the same single Andromeda row in SetUp, so every catalog table of
// a good build holds one row.
const QStringList kCatalogTables = {
    QStringLiteral("MessierObjects"),   QStringLiteral("CaldwellObjects"),
    QStringLiteral("NGCObjects"),       QStringLiteral("ICObjects"),
    QStringLiteral("DeepSpaceObjects"), QStringLiteral("StarObjects"),
    QStringLiteral("DoubleStarObjects")};

// Every test gets its own temporary folder: good sources in src, and out and out/Data as the
// places the builder writes to.
class DatabaseBuilderTest : public ::testing::Test
{
protected:
    // A failed ASSERT here ends SetUp and the test. mkpath must come before write, because
    // QFile::open does not create missing folders. The ObjectNum is right-justified in ten
    // characters, which the "number not right-justified" case shows the builder demands.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("src");
        for (const QString& table : kCatalogTables)
            write(table, kCatalogHeader +
                             "Messier\t        31\tAndromeda Galaxy\tGalaxy\tAndromeda\t3.4\t\t0\t"
                             "42.74\t+\t41\t16.1\n");
        write("MapStars", kMapStarsHeader + "Sirius\t-1.44\t6\t45.15\t-\t16\t43\t1\t1\tSirius\n"
                                            "Mirach\t2.07\t1\t9.73\t+\t35\t37.2\t0\t0\t\n");
        write("BrightStars", kBrightStars);
    }

    // The full path the builder reads, and the text every failure message must contain.
    QString source(const QString& table) const
    {
        return QDir(m_dir.path()).filePath("src/" + table + ".tsv");
    }
    QString output(const QString& name) const { return QDir(m_dir.path()).filePath("out/" + name); }
    QString dataDir() const { return QDir(m_dir.path()).filePath("out/Data"); }

    // Truncate makes a rewrite replace the SetUp content entirely. A fatal ASSERT in a helper
    // returns only from the helper, so the calling test goes on.
    void write(const QString& table, const QString& text) const
    {
        QFile f(source(table));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // An empty string means success; anything else is the builder's message, so tests compare with
    // QString().
    QString build() const
    {
        return buildDatabases(QDir(m_dir.path()).filePath("src"),
                              QDir(m_dir.path()).filePath("out"), dataDir());
    }

    // Returns the first column of the first result row, or -1 when the file will not open or the
    // query fails or returns nothing. The inner block destroys db and q before removeDatabase,
    // since Qt removes a connection cleanly only when no QSqlDatabase still refers to it; the
    // fixed name then makes the next call's addDatabase start fresh.
    static qint64 count(const QString& path, const QString& sql)
    {
        const QString name = QStringLiteral("builder-test");
        qint64 n = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(path);
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    n = q.value(0).toLongLong();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return n;
    }

    // Files ending in .part in out; every test expects none after a build, whether it succeeded or
    // failed.
    QStringList leftovers() const
    {
        return QDir(QDir(m_dir.path()).filePath("out")).entryList({"*.part"}, QDir::Files);
    }

    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// NGCObjects holds SetUp's one row; MapStars and "MapStars to 4_5" both hold the same two rows,
// Sirius and Mirach.
TEST_F(DatabaseBuilderTest, BuildsTheThreeFilesFromGoodSources)
{
    ASSERT_EQ(build(), QString());
    EXPECT_EQ(count(output("Stelvane.mdb"), "SELECT count(*) FROM NGCObjects"), 1);
    EXPECT_EQ(count(output("Stelvane.mdb"), "SELECT count(*) FROM MapStars"), 2);
    EXPECT_EQ(count(output("Stelvane.mdb"), "SELECT count(*) FROM \"MapStars to 4_5\""), 2);
    // Numbers are stored as numbers, empty fields as nulls.
    EXPECT_EQ(count(output("Stelvane.mdb"),
                    "SELECT count(*) FROM MessierObjects WHERE typeof(RAMinute) = 'real' AND "
                    "typeof(RAHour) <> 'text' AND RAHour = 0 AND Info IS NULL"),
              1);
    EXPECT_EQ(
        count(output("Stelvane.mdb"), "SELECT count(*) FROM MapStars WHERE AlignmentName IS NULL"),
        1);
    // The template and the user list are built with no rows, and a user list also lands in the
    // data folder.
    EXPECT_EQ(count(output("StelvaneTemplate.tmp"), "SELECT count(*) FROM Objects"), 0);
    EXPECT_EQ(count(output("StelvaneUserList.mdb"), "SELECT count(*) FROM UserObjects"), 0);
    EXPECT_EQ(
        count(QDir(dataDir()).filePath("StelvaneUserList.mdb"), "SELECT count(*) FROM UserObjects"),
        0);
    EXPECT_TRUE(leftovers().isEmpty());
}

// A row added to the data folder's user list survives a second build, so a rebuild does not
// replace a user list already there.
TEST_F(DatabaseBuilderTest, RebuildKeepsTheUsersOwnObjects)
{
    ASSERT_EQ(build(), QString());
    const QString userList = QDir(dataDir()).filePath("StelvaneUserList.mdb");
    {
        // Scoped so db and q are gone before removeDatabase below.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "user-list");
        db.setDatabaseName(userList);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO UserObjects (Category, ObjectNum, RAHour, RAMinute, "
                           "DecSign, DecDeg, DecMinute) VALUES ('Mine', '         1', 1, 2, "
                           "'+', 3, 4)"));
    }
    QSqlDatabase::removeDatabase("user-list");
    ASSERT_EQ(build(), QString());
    EXPECT_EQ(count(userList, "SELECT count(*) FROM UserObjects"), 1);
}

// One way a source can be wrong: what names the case and the generated test, and table is the file
// rewritten or removed.
struct BadSource
{
    const char* what;
    const char* table;
    // The new content of the table's file; null removes the file.
    const char* content;
    // A piece of the message besides the file name.
    const char* says;
    // The content is the whole file, header included.
    bool whole;
};

// Makes gtest print a parameter as its what text instead of raw bytes.
void PrintTo(const BadSource& bad, std::ostream* out)
{
    *out << bad.what;
}

// SetUp of the plain fixture plus one BadSource per instance.
class DatabaseBuilderBadSource : public DatabaseBuilderTest,
                                 public ::testing::WithParamInterface<BadSource>
{};

TEST_P(DatabaseBuilderBadSource, StopsNamingTheFileAndLeavesTheOldDatabase)
{
    // A good build first, so there is an old database that must survive.
    ASSERT_EQ(build(), QString());
    // Empty when the file will not open, which the next assertion turns into a failure.
    const QByteArray before = [&] {
        QFile f(output("Stelvane.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());

    const BadSource& bad = GetParam();
    const QString table = QString::fromLatin1(bad.table);
    if (bad.content)
        write(table, (bad.whole ? QString() : kCatalogHeader) + QString::fromUtf8(bad.content));
    else
        ASSERT_TRUE(QFile::remove(source(table)));

    const QString message = build();
    EXPECT_TRUE(message.contains(source(table))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(bad.says))) << message.toStdString();

    QFile after(output("Stelvane.mdb"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // A byte-for-byte comparison: the failed build must not have written to the old database at
    // all.
    EXPECT_TRUE(after.readAll() == before) << "the old database was touched";
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
}

// Each says text is a piece the message must contain, such as the field count, the rejected field
// with its quoted value, or a line number such as ":1:" for the three-field header of the
// whole-file case. Three cases remove a file, the last of them the BrightStars extract itself.
const BadSource kBadSources[] = {
    {"missing", "StarObjects", nullptr, "StarObjects.tsv", false},
    {"missing last table", "MapStars", nullptr, "MapStars.tsv", false},
    {"short row", "NGCObjects", "NGC\t      7000\tNorth America Nebula\n", ":2: 3 fields", false},
    {"minute of 60", "ICObjects",
     "IC\t       434\tHorsehead\tNebula\tOrion\t\t\t5\t60\t-\t2\t27.5\n", "RAMinute \"60\"", false},
    {"hour of 24", "ICObjects", "IC\t         1\t\t\t\t\t\t24\t1\t+\t2\t3\n", "RAHour \"24\"",
     false},
    {"number not right-justified", "MessierObjects", "Messier\t31\t\t\t\t\t\t0\t42.7\t+\t41\t16\n",
     "ObjectNum \"31\"", false},
    {"sign", "DoubleStarObjects", "Double Star\t19307+2758\t\t\t\t\t\t19\t30.7\t?\t27\t57.6\n",
     "DecSign \"?\"", false},
    {"name too long", "StarObjects",
     "SAO\t         1\tA name of more than sixty characters, which no grid column can "
     "show\t\t\t\t\t0\t1\t+\t2\t3\n",
     "longer than 60", false},
    {"empty category", "CaldwellObjects", "\t         1\t\t\t\t\t\t0\t1\t+\t2\t3\n",
     "Category is empty", false},
    {"header", "DeepSpaceObjects", "Category\tObjectNum\tName\n", ":1: the header", true},
    {"map star magnitude", "MapStars",
     "Name\tMagnitude\tRAHour\tRAMinute\tDecSign\tDecDeg\tDecMinute\tAlignment\tautoalignment\t"
     "AlignmentName\nVega\tbright\t18\t36.9\t+\t38\t47\t1\t1\tVega\n",
     "Magnitude \"bright\"", true},
    {"alignment flag", "MapStars",
     "Name\tMagnitude\tRAHour\tRAMinute\tDecSign\tDecDeg\tDecMinute\tAlignment\tautoalignment\t"
     "AlignmentName\nVega\t0.03\t18\t36.9\t+\t38\t47\tY\t1\tVega\n",
     "Alignment \"Y\"", true},
    {"missing star extract", "BrightStars", nullptr, "BrightStars.tsv", false},
    // What the build checks of the content names the row.
    {"placeholder position", "NGCObjects",
     "NGC\t      6991\t\tOpen Cluster\tCygnus\t\t\t0\t0\t+\t0\t0\n",
     "NGCObjects 6991 is at the placeholder", false},
    {"negative zero magnitude", "DoubleStarObjects",
     "Double Star\t14396-6050\t\tDouble Star\tCentaurus\t-0.0,1.4\t15.4\t14\t39.6\t-\t60\t50\n",
     "14396-6050 has the magnitude text \"-0.0\"", false},
    {"HR star fainter than the catalogue", "StarObjects",
     "SAO\t       308\tPolaris\tStar\tUrsa Minor\t3.10\tHD 8890, HR 424\t2\t31.8\t+\t89\t15.8\n",
     "StarObjects 308 is an HR star too faint", false},
    {"HR star fainter than 8", "StarObjects",
     "SAO\t       308\tPolaris\tStar\tUrsa Minor\t8.10\tHR 4240\t2\t31.8\t+\t89\t15.8\n",
     "StarObjects 308 is an HR star too faint", false},
    {"Messier type outside the filter", "MessierObjects",
     "Messier\t         1\tCrab Nebula\tSupernova Remnant\tTaurus\t8.4\t\t5\t34.5\t+\t22\t0.9\n",
     "MessierObjects 1 has a type the filter does not select", false},
    {"Caldwell without magnitude", "CaldwellObjects",
     "Caldwell\t        99\tCoalsack\tNebula\tCrux\t\t\t12\t50\t-\t62\t30\n",
     "CaldwellObjects 99 has a type the filter does not select, or no magnitude", false},
};

// Turns what into the test name, since gtest names allow only letters, digits and underscores:
// "number not right-justified" becomes "number_not_rightjustified".
INSTANTIATE_TEST_SUITE_P(Sources, DatabaseBuilderBadSource, ::testing::ValuesIn(kBadSources),
                         [](const ::testing::TestParamInfo<BadSource>& param) {
                             QString name = QString::fromLatin1(param.param.what);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             name.remove(QLatin1Char('-'));
                             return name.toStdString();
                         });

// Rows that sit close to failing cases yet must build. HR 4240 is not in the extract: at 0.00 it
// passes, while the same star at 8.10 is rejected. Polaris at 3.10 fails against its extract V of
// 2.02.
TEST_F(DatabaseBuilderTest, ContentChecksSpareWhatIsRight)
{
    // M40 is a double star, outside the filter's types; Mira is far fainter
    // than the catalogue's V at most times; a magnitude of 0.0 is no "-0.0".
    write("MessierObjects",
          kCatalogHeader +
              "Messier\t        40\tWinnecke 4\tStar\tUrsa Major\t9.6\t\t12\t22.2\t+\t58\t5\n");
    write("StarObjects",
          kCatalogHeader +
              "SAO\t    129825\tMira\tStar\tCetus\t6.47\tHD 14386, HR 681\t2\t19.3\t-\t2\t58.7\n"
              "SAO\t        67\t\tStar\tLyra\t0.00\tHR 4240\t18\t36.9\t+\t38\t47.1\n");
    write("DoubleStarObjects", kCatalogHeader +
                                   "Double Star\t14396-6050\t\tDouble "
                                   "Star\tCentaurus\t0.0,1.4\t15.4\t14\t39.6\t-\t60\t50\n");
    EXPECT_EQ(build(), QString());
}

// No good build comes first, so there is no old database; a two-field DoubleStarObjects row must
// leave neither output file nor any .part behind.
TEST_F(DatabaseBuilderTest, FailedFirstBuildLeavesNoDatabaseBehind)
{
    write("DoubleStarObjects", kCatalogHeader + "Double Star\t19307+2758\n");
    const QString message = build();
    EXPECT_TRUE(message.contains(source("DoubleStarObjects"))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(output("Stelvane.mdb")));
    EXPECT_FALSE(QFile::exists(output("StelvaneTemplate.tmp")));
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
} // namespace stelvane::dbbuild
