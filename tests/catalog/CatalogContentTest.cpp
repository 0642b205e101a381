// Checks the supplied databases as the build made them from data/catalog/:
// what users look up first must be there, in the forms the filter, the
// exports and the alignment charts rely on.
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace stelvane {
namespace {

// Checks the built catalog database and the supplied template and user-list files against fixed
// expectations, using GoogleTest with Qt SQL. The CatalogContent fixture opens the catalog
// database once per suite into a shared static handle, and every test reads it through three
// helpers: run executes SQL, count reads one number, and object fetches a row by its catalog
// number. The tests check row counts, well-known objects, the text formats of number, position,
// magnitude, type, category and constellation columns, agreement with a bright-star extract,
// alignment-star flags and whether SQLite can sort using an index. The last test needs no fixture
// and opens each supplied file itself.
const QStringList kCatalogTables = schema::catalogTables();

// The types the filter selects by exact text.
const QStringList kFilterTypes = {
    QStringLiteral("Galaxy"),           QStringLiteral("Globular Cluster"),
    QStringLiteral("Open Cluster"),     QStringLiteral("Cluster Nebulosity"),
    QStringLiteral("Planetary Nebula"), QStringLiteral("Nebula")};
// Every other kind, each starting with a stem the exports know or mapping to
// their "other" code on purpose.
const QStringList kOtherTypes = {QStringLiteral("Dark Nebula"),
                                 QStringLiteral("Supernova Remnant"),
                                 QStringLiteral("Asterism"),
                                 QStringLiteral("Double Star"),
                                 QStringLiteral("Star"),
                                 QStringLiteral("Star Cloud"),
                                 QStringLiteral("Stellar Association"),
                                 QStringLiteral("Galaxy Cluster"),
                                 QStringLiteral("Quasar"),
                                 QStringLiteral("Region"),
                                 QStringLiteral("Radio Source"),
                                 QStringLiteral("Supernova"),
                                 QStringLiteral("Unknown")};

// Fixture whose database handle is opened in SetUpTestSuite and released in TearDownTestSuite, so
// all its tests share one connection and must not change its data.
class CatalogContent : public ::testing::Test
{
protected:
    // Runs once before the first CatalogContent test; the path is the build's program directory
    // plus the database file name.
    static void SetUpTestSuite()
    {
        auto opened = Database::open(
            QDir(QStringLiteral(STELVANE_PROGRAM_DIR)).filePath(QStringLiteral("Stelvane.mdb")),
            Database::Mode::Catalog);
        // ASSERT_TRUE returns from this function on failure, so s_db is never assigned and the
        // error description is printed instead.
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
        // The later tests reach the database only through this handle.
        s_db = opened.value();
    }
    // Drops the shared handle after the suite's last test.
    static void TearDownTestSuite() { s_db.reset(); }

    // Executes on the shared connection; a failure is recorded as a non-fatal error that names the
    // SQL, and the query is still returned, so the caller's next() yields false.
    static QSqlQuery run(const QString& sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return q;
    }
    // Reads column 0 of the first row; for example, "SELECT count(*) FROM MessierObjects" gives
    // 110.
    static qint64 count(const QString& sql)
    {
        QSqlQuery q = run(sql);
        // A failed query has no row and gives -1, so checks expecting 0 fail instead of passing
        // silently.
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    // The one row of a catalog table with that number, as field -> value.
    static std::optional<QSqlRecord> object(const QString& table, const QString& number)
    {
        QSqlQuery q(s_db->connection());
        // The table name cannot be a bound parameter, so it is placed into the SQL text in double
        // quotes; only the number is bound.
        q.prepare(QStringLiteral("SELECT * FROM \"%1\" WHERE ObjectNum = ?").arg(table));
        // ObjectNum is stored right-justified to ten characters, so "31" is bound as eight spaces
        // followed by "31"; if several rows match, only the first is returned.
        q.addBindValue(number.rightJustified(10));
        // An exec error and a missing row both give nullopt, which the callers' ASSERT_TRUE
        // reports.
        if (!q.exec() || !q.next())
            return std::nullopt;
        return q.record();
    }

    // The inline static member needs no definition outside the class; it is shared by every test
    // in the fixture.
    static inline DatabasePtr s_db;
};

// Inclusive bounds on a table's row count; the two are equal for catalogs whose size is fixed.
struct TableCount
{
    const char* table;
    qint64 atLeast;
    qint64 atMost;
};

// Checks exact sizes for Messier and Caldwell and plausible ranges for the larger or growing
// tables.
TEST_F(CatalogContent, TablesHoldTheCatalogsInFull)
{
    const TableCount counts[] = {
        {"MessierObjects", 110, 110},       {"CaldwellObjects", 109, 109},
        {"NGCObjects", 7000, 8000},         {"ICObjects", 5000, 5500},
        {"DeepSpaceObjects", 3000, 20000},  {"StarObjects", 95000, 120000},
        {"DoubleStarObjects", 2000, 30000}, {"MapStars", 1000, 10000},
    };
    for (const TableCount& c : counts) {
        // SCOPED_TRACE adds the table name to any failure inside this loop iteration.
        SCOPED_TRACE(c.table);
        const qint64 n = count(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(c.table));
        EXPECT_GE(n, c.atLeast);
        EXPECT_LE(n, c.atMost);
    }
    // Messier and Caldwell have each number once.
    EXPECT_EQ(count("SELECT count(DISTINCT ObjectNum) FROM MessierObjects"), 110);
    EXPECT_EQ(count("SELECT count(DISTINCT ObjectNum) FROM CaldwellObjects"), 109);
}

// Spot-checks well-known deep-sky objects: RA is a whole hour plus decimal minutes, and Dec is a
// sign plus whole degrees and decimal minutes.
TEST_F(CatalogContent, AndromedaGalaxyIsWhereObserversLookForIt)
{
    const auto m31 = object(QStringLiteral("MessierObjects"), QStringLiteral("31"));
    ASSERT_TRUE(m31);
    EXPECT_EQ(m31->value("Category").toString(), "Messier");
    EXPECT_EQ(m31->value("Type").toString(), "Galaxy");
    EXPECT_EQ(m31->value("Constellation").toString(), "Andromeda");
    EXPECT_TRUE(m31->value("Name").toString().contains("Andromeda Galaxy"))
        << m31->value("Name").toString().toStdString();
    EXPECT_EQ(m31->value("RAHour").toInt(), 0);
    EXPECT_NEAR(m31->value("RAMinute").toDouble(), 42.7, 0.1);
    EXPECT_EQ(m31->value("DecSign").toString(), "+");
    EXPECT_EQ(m31->value("DecDeg").toInt(), 41);
    EXPECT_NEAR(m31->value("DecMinute").toDouble(), 16, 0.5);
    // Magnitude is read as text and then converted, because the column holds text rather than a
    // number.
    EXPECT_NEAR(m31->value("Magnitude").toString().toDouble(), 3.4, 0.2);

    const auto m42 = object(QStringLiteral("MessierObjects"), QStringLiteral("42"));
    ASSERT_TRUE(m42);
    // Either type is accepted for M42, so long as it is one of these two exact strings.
    EXPECT_TRUE(m42->value("Type").toString() == "Nebula" ||
                m42->value("Type").toString() == "Cluster Nebulosity")
        << m42->value("Type").toString().toStdString();
    EXPECT_EQ(m42->value("Constellation").toString(), "Orion");
    // The sign is a separate column, so a declination between 0 and -1 degrees still keeps its
    // minus sign.
    EXPECT_EQ(m42->value("DecSign").toString(), "-");

    const auto ngc7000 = object(QStringLiteral("NGCObjects"), QStringLiteral("7000"));
    ASSERT_TRUE(ngc7000);
    EXPECT_EQ(ngc7000->value("Category").toString(), "NGC");
    EXPECT_EQ(ngc7000->value("Constellation").toString(), "Cygnus");
    EXPECT_TRUE(ngc7000->value("Name").toString().contains("North America"));

    const auto c109 = object(QStringLiteral("CaldwellObjects"), QStringLiteral("109"));
    ASSERT_TRUE(c109);
    EXPECT_EQ(c109->value("Category").toString(), "Caldwell");
}

// Looks up stars by SAO number in StarObjects and checks that MapStars places Polaris where
// StarObjects does.
TEST_F(CatalogContent, SiriusAndPolarisByTheirSaoNumbers)
{
    const auto sirius = object(QStringLiteral("StarObjects"), QStringLiteral("151881"));
    ASSERT_TRUE(sirius);
    EXPECT_EQ(sirius->value("Category").toString(), "SAO");
    EXPECT_TRUE(sirius->value("Name").toString().startsWith("Sirius"));
    EXPECT_TRUE(sirius->value("Name").toString().contains("alpha CMa"));
    EXPECT_TRUE(sirius->value("Info").toString().contains("HD 48915"));
    EXPECT_EQ(sirius->value("Constellation").toString(), "Canis Major");
    // The tolerance of 0.05 allows for rounding in the stored text.
    EXPECT_NEAR(sirius->value("Magnitude").toString().toDouble(), -1.46, 0.05);
    EXPECT_EQ(sirius->value("RAHour").toInt(), 6);
    EXPECT_NEAR(sirius->value("RAMinute").toDouble(), 45.15, 0.02);
    EXPECT_EQ(sirius->value("DecSign").toString(), "-");
    EXPECT_EQ(sirius->value("DecDeg").toInt(), 16);
    EXPECT_NEAR(sirius->value("DecMinute").toDouble(), 43.0, 0.1);

    const auto polaris = object(QStringLiteral("StarObjects"), QStringLiteral("308"));
    ASSERT_TRUE(polaris);
    EXPECT_TRUE(polaris->value("Name").toString().startsWith("Polaris"));
    EXPECT_EQ(polaris->value("Constellation").toString(), "Ursa Minor");

    // Polaris is one of the hand control's alignment stars, at the SAO position.
    QSqlQuery q = run("SELECT RAHour, RAMinute, DecSign, DecDeg, DecMinute, Alignment "
                      "FROM MapStars WHERE AlignmentName = 'Polaris'");
    // There must be at least one MapStars row named Polaris.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), polaris->value("RAHour").toInt());
    EXPECT_NEAR(q.value(1).toDouble(), polaris->value("RAMinute").toDouble(), 0.02);
    EXPECT_EQ(q.value(2).toString(), "+");
    // The degrees are compared exactly with 89, while the minutes are compared with the
    // StarObjects row within 0.1.
    EXPECT_EQ(q.value(3).toInt(), 89);
    EXPECT_NEAR(q.value(4).toDouble(), polaris->value("DecMinute").toDouble(), 0.1);
    // Alignment is 1 for stars offered for alignment.
    EXPECT_EQ(q.value(5).toInt(), 1);
    // A second row would mean the alignment name is duplicated.
    EXPECT_FALSE(q.next()) << "Polaris is one star";
}

// An SAO number given as text, the name the row's Name must start with, and the expected
// magnitude.
struct KnownStar
{
    const char* name;
    const char* sao;
    double magnitude;
};

TEST_F(CatalogContent, BrightStarsHaveTheSaoNumberNameAndMagnitudeObserversKnow)
{
    const KnownStar known[] = {
        {"Polaris", "308", 2.0},
        {"Vega", "67174", 0.03},
        {"Sirius", "151881", -1.46},
        {"Betelgeuse", "113271", 0.5},
        {"Albireo", "87301", 3.1},
        {"Mizar", "28737", 2.2},
        {"Castor", "60198", 1.6},
        {"Acrux", "251904", 0.8},
        {"Rigil Kentaurus", "252838", 0.0},
    };
    // The ASSERT inside the loop ends the whole test at the first star that is missing.
    for (const KnownStar& k : known) {
        SCOPED_TRACE(k.name);
        const auto star = object(QStringLiteral("StarObjects"), QString::fromLatin1(k.sao));
        ASSERT_TRUE(star);
        EXPECT_TRUE(star->value("Name").toString().startsWith(QLatin1String(k.name)))
            << star->value("Name").toString().toStdString();
        // The tolerance of 0.2 lets the expected magnitudes be rounded values.
        EXPECT_NEAR(star->value("Magnitude").toString().toDouble(), k.magnitude, 0.2);
    }
    // Mizar is the primary, not its companion's line of the cross-identification.
    const auto mizar = object(QStringLiteral("StarObjects"), QStringLiteral("28737"));
    ASSERT_TRUE(mizar);
    // Compared as the exact text, so any extra identifier in Info would fail the check.
    EXPECT_EQ(mizar->value("Info").toString(), "HD 116656, HR 5054");
}

// The Bright Star Catalogue extract beside the sources: HR, HD, SAO, J2000
// RA (hours) and Dec (degrees), V, GCVS type.
struct BrightStar
{
    // The HR number from column 0 of the file.
    int hr;
    // The SAO number from column 2; it is 0 when that cell is empty or not a number.
    int sao;
    // Right ascension in decimal hours, from column 3.
    double ra;
    // Declination in signed decimal degrees, from column 4.
    double dec;
};

// Reads the tab-separated extract from the source directory; an unopened file gives an empty
// vector, which the caller's size assertion then rejects.
std::vector<BrightStar> brightStars()
{
    std::vector<BrightStar> out;
    QFile file(QDir(QStringLiteral(STELVANE_CATALOG_SOURCE_DIR))
                   .filePath(QStringLiteral("BrightStars.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // Discards the header line.
    file.readLine();
    while (!file.atEnd()) {
        // Trimming removes the line ending before the split; rows with fewer than six cells are
        // skipped.
        const QList<QByteArray> cells = file.readLine().trimmed().split('\t');
        if (cells.size() >= 6)
            out.push_back(
                {cells[0].toInt(), cells[2].toInt(), cells[3].toDouble(), cells[4].toDouble()});
    }
    return out;
}

// Angular distance by the spherical law of cosines; RA is in hours and Dec in degrees, and the
// result is in arcminutes.
double separationArcmin(double ra1, double dec1, double ra2, double dec2)
{
    // k converts degrees to radians, using acos(-1) as π.
    const double k = std::acos(-1.0) / 180.0;
    const double c = std::sin(dec1 * k) * std::sin(dec2 * k) +
                     std::cos(dec1 * k) * std::cos(dec2 * k) * std::cos((ra1 - ra2) * 15.0 * k);
    // Rounding can push c just beyond ±1, where acos would return NaN; clamping keeps identical
    // positions at 0.
    return std::acos(std::clamp(c, -1.0, 1.0)) / k * 60.0;
}

// Every extract star that has an SAO number must have a StarObjects row with that number, carrying
// the same HR number and lying within one arcminute of the extract's position.
TEST_F(CatalogContent, EveryBrightStarCatalogueStarIsOneRowAtItsPlace)
{
    const std::vector<BrightStar> bright = brightStars();
    // More than 9000 entries shows that the file was found and read.
    ASSERT_GT(bright.size(), 9000u);
    // SAO number -> the HR number and place of its row.
    struct Row
    {
        int hr;
        double ra, dec;
    };
    // Keyed by the SAO number as an integer; a repeated number would overwrite, so duplicates are
    // counted separately at the end.
    QHash<int, Row> rows;
    QSqlQuery q = run("SELECT ObjectNum, Info, RAHour, RAMinute, DecSign, DecDeg, DecMinute "
                      "FROM StarObjects");
    while (q.next()) {
        const QString info = q.value(1).toString();
        // The HR number is the text after "HR "; rows without it get HR 0.
        const qsizetype at = info.indexOf(QLatin1String("HR "));
        // The sign is applied after degrees and minutes are added, so -0° 30' becomes (0 + 30/60)
        // × -1 = -0.5.
        const double dec = (q.value(5).toDouble() + q.value(6).toDouble() / 60.0) *
                           (q.value(4).toString() == QLatin1String("-") ? -1 : 1);
        // ObjectNum is trimmed of its padding before conversion, so "    151881" becomes 151881.
        rows.insert(q.value(0).toString().trimmed().toInt(),
                    {at < 0 ? 0 : info.mid(at + 3).toInt(),
                     q.value(2).toDouble() + q.value(3).toDouble() / 60.0, dec});
    }
    for (const BrightStar& b : bright) {
        // Stars without an SAO number have no row to compare.
        if (!b.sao)
            continue;
        SCOPED_TRACE("HR " + std::to_string(b.hr));
        ASSERT_TRUE(rows.contains(b.sao)) << "no row for SAO " << b.sao;
        // The key is known to exist here, so operator[] inserts nothing.
        const Row& row = rows[b.sao];
        // The catalogue numbers a few close pairs as one star, giving the SAO
        // number to one component or both: the row is then the other
        // component's, within a minute of arc.
        if (row.hr != b.hr) {
            // Looks for the extract entry whose HR number the row carries.
            const auto other = std::find_if(bright.begin(), bright.end(),
                                            [&](const BrightStar& o) { return o.hr == row.hr; });
            ASSERT_NE(other, bright.end()) << "SAO " << b.sao << " is on HR " << row.hr;
            // It is the other component's position that must be within one arcminute of this
            // star's position.
            EXPECT_LT(separationArcmin(other->ra, other->dec, b.ra, b.dec), 1.0);
            continue;
        }
        // The usual case: the row's position against the extract's position.
        EXPECT_LT(separationArcmin(row.ra, row.dec, b.ra, b.dec), 1.0);
    }
    // Each number is on one row only.
    EXPECT_EQ(count("SELECT count(*) - count(DISTINCT ObjectNum) FROM StarObjects"), 0);
    // Groups rows by the text from "HR " to the end of Info; any group with more than one row
    // means an HR number is repeated.
    EXPECT_EQ(count("SELECT count(*) FROM (SELECT substr(Info, instr(Info, 'HR ')) AS hr FROM "
                    "StarObjects WHERE instr(Info, 'HR ') > 0 GROUP BY hr HAVING count(*) > 1)"),
              0);
    // Groups rows by Info up to its first comma; the appended comma turns "HD 48915" into "HD
    // 48915," so Info without a comma groups the same way.
    EXPECT_EQ(count("SELECT count(*) FROM (SELECT substr(Info || ',', 1, instr(Info || ',', ',')) "
                    "AS hd FROM StarObjects WHERE Info LIKE 'HD %' GROUP BY hd "
                    "HAVING count(*) > 1)"),
              0);
}

// Checks that deep-sky magnitudes are visual values and that Messier and Caldwell rows match their
// NGC or IC rows.
TEST_F(CatalogContent, DeepSkyMagnitudesAreVisualAndAlikeInEveryTable)
{
    // A missing row yields the text "missing".
    const auto magnitude = [](const QString& table, const QString& number) {
        const auto row = object(table, number);
        return row ? row->value("Magnitude").toString() : QStringLiteral("missing");
    };
    EXPECT_LT(magnitude("MessierObjects", "49").toDouble(), 9.0);
    EXPECT_LT(magnitude("NGCObjects", "6822").toDouble(), 10.0);
    // M15 must be fainter than 6.
    EXPECT_GT(magnitude("MessierObjects", "15").toDouble(), 6.0);

    // An object with its NGC or IC number in its Messier or Caldwell name
    // reads alike in both tables.
    const QRegularExpression designation(QStringLiteral("\\b(NGC|IC) (\\d+)\\b"));
    // Counts the comparisons made, so that a regular expression matching nothing cannot pass the
    // test unnoticed.
    int compared = 0;
    for (const char* table : {"MessierObjects", "CaldwellObjects"}) {
        QSqlQuery q = run(
            QStringLiteral("SELECT ObjectNum, Name, Magnitude FROM %1").arg(QLatin1String(table)));
        while (q.next()) {
            // Only the first NGC or IC designation in a name is used.
            const QRegularExpressionMatch m = designation.match(q.value(1).toString());
            if (!m.hasMatch())
                continue;
            const QString other = m.captured(1) == QLatin1String("NGC")
                                      ? QStringLiteral("NGCObjects")
                                      : QStringLiteral("ICObjects");
            SCOPED_TRACE(std::string(table) + " " + q.value(0).toString().trimmed().toStdString());
            // Compared as text, so "5.8" and "5.80" count as different.
            EXPECT_EQ(magnitude(other, m.captured(2)), q.value(2).toString());
            ++compared;
        }
    }
    // More than 150 comparisons shows that most objects were cross-checked.
    EXPECT_GT(compared, 150);
}

// Checks that Messier and Caldwell objects pass the default filter's type and magnitude
// conditions, each on exactly one row.
TEST_F(CatalogContent, MessierAndCaldwellObjectsPassTheDefaultFilter)
{
    const auto type = [](const QString& table, const QString& number) {
        const auto row = object(table, number);
        return row ? row->value("Type").toString() : QStringLiteral("missing");
    };
    EXPECT_EQ(type("NGCObjects", "6523"), "Nebula");
    EXPECT_EQ(type("NGCObjects", "1404"), "Galaxy");

    const QString fiveTypes = QStringLiteral(
        "Type IN ('Galaxy', 'Globular Cluster', 'Open Cluster', 'Planetary Nebula', 'Nebula')");
    // Messier 40 is exempted from the five-type condition; trim is needed because of the padding.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MessierObjects WHERE NOT %1 AND "
                                   "trim(ObjectNum) <> '40'")
                        .arg(fiveTypes)),
              0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM CaldwellObjects WHERE NOT %1").arg(fiveTypes)),
        0);
    // The default filter: every type on, magnitudes from 0 to 12, no
    // altitude condition.
    const QString passes =
        fiveTypes + QStringLiteral(" AND Magnitude IS NOT NULL AND CAST(Magnitude AS REAL) "
                                   "BETWEEN 0 AND 12 AND ObjectNum = ?");
    // Objects whose number must give exactly one row under the filter's conditions.
    const struct
    {
        const char* table;
        std::initializer_list<const char*> numbers;
    } once[] = {{"MessierObjects", {"1", "16", "17", "20", "24", "45"}},
                {"CaldwellObjects", {"4", "19", "33", "34", "68", "99", "103"}}};
    for (const auto& t : once) {
        for (const char* number : t.numbers) {
            SCOPED_TRACE(std::string(t.table) + " " + number);
            QSqlQuery q(s_db->connection());
            q.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                          .arg(QLatin1String(t.table), passes));
            // Padded to ten characters, as stored.
            q.addBindValue(QString::fromLatin1(number).rightJustified(10));
            ASSERT_TRUE(q.exec() && q.next());
            // A count of 0 means the object fails the filter, and a count above 1 means its number
            // is repeated.
            EXPECT_EQ(q.value(0).toInt(), 1);
        }
    }
}

// Checks common names on Caldwell and Messier objects.
TEST_F(CatalogContent, ShowpiecesCarryTheNamesObserversUse)
{
    // A missing row yields an empty name.
    const auto name = [](const QString& table, const QString& number) {
        const auto row = object(table, number);
        return row ? row->value("Name").toString() : QString();
    };
    EXPECT_TRUE(name("CaldwellObjects", "92").contains("Eta Carinae"))
        << name("CaldwellObjects", "92").toStdString();
    EXPECT_TRUE(name("CaldwellObjects", "80").contains("Omega Centauri"))
        << name("CaldwellObjects", "80").toStdString();
    EXPECT_FALSE(name("MessierObjects", "4").contains("Crab"));
    EXPECT_FALSE(name("MessierObjects", "100").contains("Blowdryer"));
    // A group's name names no member.
    EXPECT_EQ(count("SELECT count(*) FROM NGCObjects WHERE Name LIKE '%Leo Triplet%' OR "
                    "Name LIKE '%Markarian''s Chain%'"),
              0);
}

TEST_F(CatalogContent, AlignmentStarsAreBrightNamedAndSpreadOverTheSky)
{
    // Stars flagged for alignment in MapStars.
    const qint64 aligned = count("SELECT count(*) FROM MapStars WHERE Alignment = 1");
    EXPECT_GE(aligned, 30);
    EXPECT_LE(aligned, 100);
    // The printed charts read the view: every alignment star must be in it.
    EXPECT_EQ(count("SELECT count(*) FROM \"MapStars to 4_5\" WHERE Alignment = 1"), aligned);
    // The view holds no star fainter than 4.5.
    EXPECT_EQ(count("SELECT count(*) FROM \"MapStars to 4_5\" WHERE Magnitude > 4.5"), 0);
    // The view must still hold more than 500 stars.
    EXPECT_GT(count("SELECT count(*) FROM \"MapStars to 4_5\""), 500);
    // An alignment star needs a name of 1 to 12 characters; a NULL name makes NOT BETWEEN yield
    // NULL, so IS NULL is tested separately.
    EXPECT_EQ(count("SELECT count(*) FROM MapStars WHERE Alignment = 1 AND "
                    "(AlignmentName IS NULL OR length(AlignmentName) NOT BETWEEN 1 AND 12 "
                    "OR Magnitude > 4.5)"),
              0);
    // The number of distinct names equals the number of alignment stars, so no name is used twice.
    EXPECT_EQ(count("SELECT count(DISTINCT AlignmentName) FROM MapStars WHERE Alignment = 1"),
              aligned);
    // Only alignment stars may have the automatic flag or an alignment name.
    EXPECT_EQ(count("SELECT count(*) FROM MapStars WHERE Alignment = 0 AND "
                    "(autoalignment = 1 OR AlignmentName IS NOT NULL)"),
              0);
    // Automatic alignment uses the brightest of them.
    const qint64 automatic = count("SELECT count(*) FROM MapStars WHERE autoalignment = 1");
    EXPECT_GE(automatic, 10);
    // The automatic stars must be a strict subset of the alignment stars.
    EXPECT_LT(automatic, aligned);
    // Pairs each automatic star with every other alignment star; for example, an automatic star of
    // magnitude 1.0 and another alignment star of 0.5 would be counted, so 0 means the automatic
    // stars are the brightest.
    EXPECT_EQ(count("SELECT count(*) FROM MapStars a, MapStars b WHERE a.autoalignment = 1 "
                    "AND b.Alignment = 1 AND b.autoalignment = 0 AND b.Magnitude < a.Magnitude"),
              0);
    // Spread: both hemispheres and every quarter of the RA circle.
    for (const char* where :
         {"DecSign = '+' AND DecDeg >= 20", "DecSign = '-' AND DecDeg >= 20", "RAHour < 6",
          "RAHour BETWEEN 6 AND 11", "RAHour BETWEEN 12 AND 17", "RAHour >= 18"}) {
        // The whole-number RA bands 0–5, 6–11, 12–17 and 18–23 cover every hour.
        SCOPED_TRACE(where);
        // Each region needs at least five alignment stars.
        EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM MapStars WHERE Alignment = 1 AND %1")
                            .arg(QLatin1String(where))),
                  5);
    }
}

struct Showpiece
{
    const char* name;
    const char* wds;
    // Magnitudes of the two stars, and their separation in arcseconds.
    double primary, secondary, separation; // magnitudes, arcseconds
    // Arcseconds by which the stored separation may differ from the expected one.
    double separationTolerance;
};

TEST_F(CatalogContent, ShowpieceDoublesHaveTheirMagnitudesAndSeparations)
{
    // Published values (WDS, Hipparcos); the tolerances are the data's steps
    // and the pairs' motion since the Hipparcos epoch.
    const Showpiece showpieces[] = {
        {"Albireo", "19307+2758", 3.1, 5.1, 34.4, 0.6},
        {"Mizar", "13239+5456", 2.2, 3.9, 14.4, 0.5},
        {"epsilon Lyrae", "18443+3940", 4.6, 4.7, 208.5, 2.0},
        {"gamma Andromedae", "02039+4220", 2.2, 5.0, 9.6, 0.5},
        {"61 Cygni", "21069+3845", 5.2, 6.0, 30.5, 2.5},
        // alpha Centauri A and B, not A and Proxima two degrees away.
        {"alpha Centauri", "14396-6050", 0.0, 1.3, 15.5, 9.0},
        {"eta Cassiopeiae", "00491+5749", 3.5, 7.4, 13.0, 1.0},
        // Companions lost in the primary's glare in the star data.
        {"Polaris", "02318+8916", 2.0, 8.7, 18.2, 1.0},
        {"Rigel", "05145-0812", 0.2, 6.7, 9.5, 0.5},
        {"Antares", "16294-2626", 1.1, 5.5, 2.7, 0.5},
    };
    // Checks each pair by its WDS number, picking out the measured pair by its separation.
    for (const Showpiece& s : showpieces) {
        SCOPED_TRACE(s.name);
        QSqlQuery q(s_db->connection());
        q.prepare("SELECT Category, Name, Type, Magnitude, Info FROM DoubleStarObjects "
                  "WHERE ObjectNum = ?");
        // Bound unpadded; a WDS number such as "19307+2758" is already ten characters long.
        q.addBindValue(QString::fromLatin1(s.wds));
        ASSERT_TRUE(q.exec());
        bool found = false;
        // One WDS number can have several rows; the first row within tolerance is checked and the
        // rest are skipped.
        while (q.next() && !found) {
            // Info holds the separation as text.
            const double separation = q.value(4).toString().toDouble();
            if (std::abs(separation - s.separation) > s.separationTolerance)
                continue;
            found = true;
            EXPECT_EQ(q.value(0).toString(), "Double Star");
            EXPECT_EQ(q.value(2).toString(), "Double Star");
            // Magnitude holds the pair as "primary,secondary", such as "3.1,5.1".
            const QStringList mags = q.value(3).toString().split(QLatin1Char(','));
            ASSERT_EQ(mags.size(), 2) << q.value(3).toString().toStdString();
            EXPECT_NEAR(mags[0].toDouble(), s.primary, 0.15);
            EXPECT_NEAR(mags[1].toDouble(), s.secondary, 0.15);
            EXPECT_FALSE(q.value(1).toString().isEmpty());
        }
        // Fails when no row for this number lies within tolerance of the expected separation.
        EXPECT_TRUE(found) << "no pair at " << s.separation << "\"";
    }
}

TEST_F(CatalogContent, DoubleStarMagnitudesAndSeparationsReadAsNumbers)
{
    // The filter reads the primary with val(Magnitude), the secondary after
    // the comma and the separation with val(Info).
    EXPECT_EQ(count("SELECT count(*) FROM DoubleStarObjects WHERE Magnitude NOT GLOB "
                    "'*[0-9].[0-9],*[0-9].[0-9]' OR Info NOT GLOB '[0-9]*.[0-9]' OR "
                    "CAST(Info AS REAL) < 1"),
              0);
    // CAST reads the leading number, so "3.1,5.1" gives 3.1 for the whole field and 5.1 for the
    // text after the comma; the first must not be larger than the second.
    EXPECT_EQ(count("SELECT count(*) FROM DoubleStarObjects WHERE "
                    "CAST(Magnitude AS REAL) > "
                    "CAST(substr(Magnitude, instr(Magnitude, ',') + 1) AS REAL)"),
              0)
        << "the brighter star comes first";
    // A wide pair is one the catalogue measured, not two stars of one system
    // degrees apart.
    EXPECT_EQ(count("SELECT count(*) FROM DoubleStarObjects WHERE ObjectNum = '14396-6050' AND "
                    "CAST(Info AS REAL) > 25"),
              0);
}

// Runs in every catalog table.
TEST_F(CatalogContent, NoMagnitudeReadsMinusZeroAndNoObjectSitsAtAPlaceholder)
{
    for (const QString& table : kCatalogTables) {
        SCOPED_TRACE(table.toStdString());
        // Surrounding Magnitude with commas lets the pattern match -0.0 or -0.00 as a whole entry,
        // whether alone or as either star of a pair; -0.05 is not matched.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE ',' || Magnitude || ',' "
                                       "GLOB '*,-0.0,*' OR ',' || Magnitude || ',' GLOB "
                                       "'*,-0.00,*'")
                            .arg(table)),
                  0);
        // A position of exactly 0h 0m, 0° 0' is counted whatever its sign.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE RAHour = 0 AND "
                                       "RAMinute = 0 AND DecDeg = 0 AND DecMinute = 0")
                            .arg(table)),
                  0);
    }
}

TEST_F(CatalogContent, EveryRowHasATenCharacterNumberAndAValidPosition)
{
    for (const QString& table : kCatalogTables) {
        SCOPED_TRACE(table.toStdString());
        // printf('%10s', …) rebuilds the right-justified form; for example, "308" must be stored
        // as seven spaces followed by "308".
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE length(ObjectNum) <> 10 "
                                       "OR ObjectNum <> printf('%10s', trim(ObjectNum))")
                            .arg(table)),
                  0);
        // RA hours must be whole numbers from 0 to 23, minutes must lie in [0, 60), the sign must
        // be + or -, Dec must be 0–90 with only 90° 0' at the pole, Category must be set, and six
        // text columns have length limits.
        EXPECT_EQ(
            count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE RAHour NOT BETWEEN 0 AND 23 OR "
                                 "RAHour <> CAST(RAHour AS INTEGER) OR RAMinute < 0 OR "
                                 "RAMinute >= 60 OR DecSign NOT IN ('+', '-') OR DecDeg < 0 OR "
                                 "DecDeg > 90 OR DecMinute < 0 OR DecMinute >= 60 OR "
                                 "(DecDeg = 90 AND DecMinute <> 0) OR Category IS NULL OR "
                                 "length(Category) > 15 OR length(Name) > 60 OR "
                                 "length(Type) > 30 OR length(Constellation) > 30 OR "
                                 "length(Magnitude) > 20 OR length(Info) > 60")
                      .arg(table)),
            0);
        // Constellation must be set on every row.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE Constellation IS NULL")
                            .arg(table)),
                  0);
    }
}

TEST_F(CatalogContent, CategoriesAreTheTextsTheExportsKnow)
{
    const struct
    {
        const char* table;
        const char* category;
    } expected[] = {{"MessierObjects", "Messier"}, {"CaldwellObjects", "Caldwell"},
                    {"NGCObjects", "NGC"},         {"ICObjects", "IC"},
                    {"StarObjects", "SAO"},        {"DoubleStarObjects", "Double Star"}};
    // Each named table must hold exactly one category text.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.table);
        QSqlQuery q = run(QStringLiteral("SELECT DISTINCT Category FROM \"%1\"").arg(e.table));
        // There must be at least one distinct category, so the table is not empty.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(e.category));
        // A second distinct category text fails the check.
        EXPECT_FALSE(q.next());
    }
    // DeepSpaceObjects mixes several catalogs.
    QSqlQuery q = run("SELECT DISTINCT Category FROM DeepSpaceObjects");
    QSet<QString> deep;
    while (q.next())
        deep.insert(q.value(0).toString());
    for (const char* c : {"Collinder", "Melotte", "Trumpler", "Barnard", "Sharpless", "Arp", "UGC",
                          "PK", "Hickson"})
        EXPECT_TRUE(deep.contains(QString::fromLatin1(c))) << c;
    // Categories that belong to other tables must not appear here.
    for (const char* c : {"Messier", "NGC", "IC", "Caldwell", "Double Star"})
        EXPECT_FALSE(deep.contains(QString::fromLatin1(c))) << c;
}

// Checks type texts, mainly in deep-sky tables, against the lists at the top.
TEST_F(CatalogContent, DeepSkyTypesAreTheFilterTextsOrKnownStems)
{
    // Takes the first five entries of kCatalogTables.
    for (const QString& table : kCatalogTables.mid(0, 5)) {
        SCOPED_TRACE(table.toStdString());
        QSqlQuery q = run(QStringLiteral("SELECT DISTINCT Type FROM \"%1\"").arg(table));
        QSet<QString> seen;
        while (q.next()) {
            const QString type = q.value(0).toString();
            seen.insert(type);
            // Exact text, case included: a 'galaxy' would slip past nothing in
            // SQLite's case-blind compare but would print oddly.
            EXPECT_TRUE(kFilterTypes.contains(type) || kOtherTypes.contains(type))
                << type.toStdString();
        }
        // NGC must use every filter type.
        if (table == QLatin1String("NGCObjects")) {
            for (const QString& type : kFilterTypes)
                EXPECT_TRUE(seen.contains(type)) << type.toStdString();
        }
        // The filter selects Messier objects by five types: a cluster in
        // nebulosity is a nebula there.
        if (table == QLatin1String("MessierObjects")) {
            // Messier must use each filter type except Cluster Nebulosity, and must not use
            // Cluster Nebulosity at all.
            for (const QString& type : kFilterTypes)
                EXPECT_EQ(seen.contains(type), type != QLatin1String("Cluster Nebulosity"))
                    << type.toStdString();
        }
    }
    // Each star row has the type "Star".
    EXPECT_EQ(count("SELECT count(*) FROM StarObjects WHERE Type <> 'Star'"), 0);
    // Each double-star row has the type "Double Star".
    EXPECT_EQ(count("SELECT count(*) FROM DoubleStarObjects WHERE Type <> 'Double Star'"), 0);
}

TEST_F(CatalogContent, ConstellationsAreFullNamesFromOneList)
{
    // The constellation names found in StarObjects serve as the reference list.
    QSqlQuery q = run("SELECT DISTINCT Constellation FROM StarObjects");
    QSet<QString> names;
    while (q.next())
        names.insert(q.value(0).toString());
    // There must be exactly 88 distinct names.
    EXPECT_EQ(names.size(), 88);
    EXPECT_TRUE(names.contains("Canes Venatici"));
    EXPECT_TRUE(names.contains("Serpens"));
    // Each table may use only names from the reference list.
    for (const QString& table : kCatalogTables) {
        SCOPED_TRACE(table.toStdString());
        QSqlQuery t = run(QStringLiteral("SELECT DISTINCT Constellation FROM \"%1\"").arg(table));
        while (t.next())
            EXPECT_TRUE(names.contains(t.value(0).toString()))
                << t.value(0).toString().toStdString();
    }
}

TEST_F(CatalogContent, CatalogOrdersAndSearchesUseIndexes)
{
    // Orderings the application's lists are checked with.
    const char* orders[] = {"ORDER BY ObjectNum", "ORDER BY Category, ObjectNum", "ORDER BY Name",
                            "ORDER BY RAHour, RAMinute"};
    for (const QString& table : kCatalogTables) {
        for (const char* order : orders) {
            SCOPED_TRACE(table.toStdString() + " " + order);
            // "WHERE 1" keeps each ORDER BY clause in the same place; plan column 3 is SQLite's
            // text for each step.
            QSqlQuery q = run(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM \"%1\" WHERE 1 %2")
                                  .arg(table, QLatin1String(order)));
            QString plan;
            while (q.next())
                plan += q.value(3).toString() + QLatin1Char('\n');
            // SQLite reports "TEMP B-TREE" when it must sort rows itself because no index gives
            // the order.
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
        }
    }
    // A search by number finds its row through the index.
    QSqlQuery q =
        run("EXPLAIN QUERY PLAN SELECT * FROM StarObjects WHERE ObjectNum = '       308'");
    // The plan has at least one row.
    ASSERT_TRUE(q.next());
    // The plan's first step must use an index.
    EXPECT_TRUE(q.value(3).toString().contains("INDEX")) << q.value(3).toString().toStdString();
}

// Plain TEST with no fixture: each supplied file is opened here with the same Catalog mode.
TEST(SuppliedFiles, TemplateAndUserCatalogAreEmptyWithTheirColumns)
{
    const QDir dir(QStringLiteral(STELVANE_PROGRAM_DIR));
    const struct
    {
        QString path;
        QString table;
        QStringList fields;
    } files[] = {
        {dir.filePath("StelvaneTemplate.tmp"), "Objects", schema::listEntryFields()},
        {dir.filePath("Data/StelvaneUserList.mdb"), "UserObjects", schema::catalogObjectFields()},
        {dir.filePath("StelvaneUserList.mdb"), "UserObjects", schema::catalogObjectFields()},
    };
    // The program directory and its Data subfolder each hold a user list, and both are checked.
    for (const auto& f : files) {
        SCOPED_TRACE(f.path.toStdString());
        auto db = Database::open(f.path, Database::Mode::Catalog);
        ASSERT_TRUE(db.ok()) << db.error().description.toStdString();
        QSqlQuery q((*db)->connection());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(f.table)));
        // The file must ship with no rows.
        EXPECT_FALSE(q.next());
        QStringList columns;
        // The record of an empty result still carries the column names.
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        // QStringList equality also compares order, so the columns must appear in schema order.
        EXPECT_EQ(columns, f.fields);
    }
}

} // namespace
} // namespace stelvane
