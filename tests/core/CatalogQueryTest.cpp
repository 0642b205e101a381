/*
 * Checks the catalog query layer: SQL text assembled from each catalog's start query, the filter
 * and altitude clauses, header-click sorting, name and number search done in C++ rather than SQL,
 * and the user catalog's path and first copy. Query texts are both compared as strings and run
 * through jetsql::translate against a fixture database opened with Database::open in Catalog mode,
 * so each clause is shown to execute as well as to read right. Helpers from the support headers
 * build the fixture file and print Qt types in failure messages.
 */
#include "core/Catalogs.h"
#include "platform/Database.h"
#include "platform/JetSql.h"
#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

// Only MessierObjects gets a row, the Andromeda Galaxy, so only the Messier query is also checked
// for what it returns; for the other catalogs exec must just succeed.
TEST(CatalogQueries, TheStartQueriesOfEveryCatalogRun)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stelvane.mdb"));
    test::writeCatalogDatabase(
        path, QStringLiteral("MessierObjects"),
        {{QStringLiteral("Messier"), QStringLiteral("        31"),
          QStringLiteral("Andromeda Galaxy"), QStringLiteral("Galaxy"), QStringLiteral("Andromeda"),
          QStringLiteral("3.4"), QVariant(), 0, 42.7, QStringLiteral("+"), 41, 16}});
    auto db = Database::open(path, Database::Mode::Catalog);
    ASSERT_TRUE(db.ok());

    const CatalogQueries queries = startCatalogQueries();
    for (const CatalogInfo& info : catalogs()) {
        SCOPED_TRACE(info.table);
        // indexOf gives the catalog's position in the start queries; the cast is for the
        // container's size_t index.
        const QString sql = catalogQueryText(
            info.id, unfilteredWhere(), queries[static_cast<size_t>(indexOf(info.id))].OrderBy);
        QSqlQuery q(db.value()->connection());
        EXPECT_TRUE(q.exec(jetsql::translate(sql))) << q.lastError().text().toStdString();
        if (info.id == Catalog::Messier) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(QStringLiteral("Name")).toString(),
                      QStringLiteral("Andromeda Galaxy"));
        }
    }
    // The exact texts: Messier lists Category last and sorts by ObjectNum, while User lists it
    // first and sorts by Category then ObjectNum; both keep "From", "WHERE True" and the closing
    // semicolon.
    EXPECT_EQ(
        catalogQueryText(Catalog::Messier, unfilteredWhere(), queries[0].OrderBy),
        QStringLiteral("SELECT ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, "
                       "RAMinute, DecSign, DecDeg, DecMinute, Category From MessierObjects "
                       "WHERE True ORDER BY ObjectNum;"));
    EXPECT_EQ(
        catalogQueryText(Catalog::User, unfilteredWhere(), queries[indexOf(Catalog::User)].OrderBy),
        QStringLiteral("SELECT Category, ObjectNum, Name, Type, Constellation, Magnitude, Info, "
                       "RAHour, RAMinute, DecSign, DecDeg, DecMinute From UserObjects WHERE "
                       "True ORDER BY Category, ObjectNum;"));
}

// The last argument of altitudeWhereSuffix is the sidereal time subtracted from RA, the third the
// site latitude, the second the altitude limit.
TEST(CatalogQueries, EachWindowFiltersForItsOwnTime)
{
    CatalogQueryTexts ngc = startCatalogQueries()[indexOf(Catalog::NGC)];
    ngc.FilterWhere = QStringLiteral("WHERE ((Type = 'Galaxy') and (val(Magnitude) between 0 and "
                                     "12))");
    // The editor at its chart date, the hand control at its last tick: the
    // same shared clause, two sidereal times.
    const QString editor = effectiveWhere(ngc, true, altitudeWhereSuffix(true, 20, 45.5, 77.66));
    const QString handControl =
        effectiveWhere(ngc, true, altitudeWhereSuffix(true, 20, 45.5, 123.25));
    EXPECT_NE(editor, handControl);
    // The latitude appears in radians without a leading zero: 45.5 degrees is 0.79412, written "
    // .7941".
    EXPECT_TRUE(editor.startsWith(ngc.FilterWhere + QStringLiteral(" and (Atn((Sin( .7941")));
    EXPECT_TRUE(editor.contains(QStringLiteral("(( 77.66 - ((RAHour")));
    EXPECT_TRUE(handControl.contains(QStringLiteral("(( 123.25 - ((RAHour")));
    EXPECT_TRUE(editor.endsWith(QStringLiteral(" >=  20")));
    // Same inputs, same clause: nothing is kept between calls.
    EXPECT_EQ(effectiveWhere(ngc, true, altitudeWhereSuffix(true, 20, 45.5, 77.66)), editor);

    // Filter off: every window reads the whole catalog; altitude filter
    // off: the filter clause alone; a southern site and a limit of 0.
    EXPECT_EQ(effectiveWhere(ngc, false, altitudeWhereSuffix(true, 20, 45.5, 77.66)),
              QStringLiteral("WHERE True"));
    EXPECT_EQ(effectiveWhere(ngc, true, altitudeWhereSuffix(false, 20, 45.5, 77.66)),
              ngc.FilterWhere);
    // -33.5 degrees is -0.58468 radians and appears as -.5846, cut rather than rounded; the limit
    // keeps its two blanks, " >=  0".
    const QString south = altitudeWhereSuffix(true, 0, -33.5, 10);
    EXPECT_TRUE(south.startsWith(QStringLiteral(" and (Atn((Sin(-.5846")));
    EXPECT_TRUE(south.endsWith(QStringLiteral(" >=  0")));
}

// Each case clicks a column while the stored key holds the last sort, and expects the ORDER BY and
// the new key. Clicking the sorted column again flips to DESC and back, another column starts
// ascending, and the Dec sort starts descending under key "DEC". Column positions differ by
// catalog, as in DSO, where columns 0 and 1 both sort by Category then ObjectNum, and NGC, where
// column 1 sorts by Name. Doubles, DSO and User sort magnitudes with val(Magnitude), while
// Messier, Caldwell and SAOStars use the raw column. val(DecSign & '1') turns "+" or "-" into +1
// or -1 before scaling degrees plus minutes.
TEST(CatalogQueries, HeaderClickSortsAndToggles)
{
    const QString none = QStringLiteral("-");
    const struct
    {
        Catalog catalog;
        int column;
        const char* stored;
        const char* orderBy; // "-": the column has no sort
        const char* sortKey;
    } cases[] = {
        {Catalog::Messier, 0, "ObjectNum", "ORDER BY ObjectNum DESC", "ObjectNumDesc"},
        {Catalog::Messier, 0, "ObjectNumDesc", "ORDER BY ObjectNum", "ObjectNum"},
        {Catalog::DSO, 0, "ObjectNum", "ORDER BY Category DESC, ObjectNum DESC", "ObjectNumDesc"},
        {Catalog::DSO, 1, "ObjectNumDesc", "ORDER BY Category, ObjectNum", "ObjectNum"},
        {Catalog::NGC, 1, "Type", "ORDER BY Name", "Name"},
        {Catalog::NGC, 1, "Name", "ORDER BY Name DESC", "NameDesc"},
        {Catalog::User, 2, "NameDesc", "ORDER BY Name", "Name"},
        {Catalog::IC, 2, "Name", "ORDER BY Type, Magnitude", "Type"},
        {Catalog::Doubles, 2, "Type", "ORDER BY Type DESC, Magnitude", "TypeDesc"},
        {Catalog::SAOStars, 3, "Mag", "ORDER BY Constellation, Magnitude", "Const"},
        {Catalog::Doubles, 3, "Const", "ORDER BY Constellation DESC, val(Magnitude)", "ConstDesc"},
        {Catalog::DSO, 4, "ObjectNum", "ORDER BY Constellation, val(Magnitude)", "Const"},
        {Catalog::Caldwell, 4, "ObjectNum", "ORDER BY Magnitude", "Mag"},
        {Catalog::Caldwell, 4, "Mag", "ORDER BY Magnitude DESC", "MagDesc"},
        {Catalog::User, 5, "MagDesc", "ORDER BY val(Magnitude)", "Mag"},
        {Catalog::Doubles, 4, "Mag", "ORDER BY val(Magnitude) DESC", "MagDesc"},
        {Catalog::Messier, 5, "ObjectNum", "ORDER BY Info", "Info"},
        {Catalog::DSO, 6, "Info", "ORDER BY Info DESC", "InfoDesc"},
        // The two RA columns are one sort, the three Dec columns another.
        {Catalog::Messier, 6, "ObjectNum", "ORDER BY RAHour, RAMinute", "RA"},
        {Catalog::Messier, 7, "RA", "ORDER BY RAHour DESC, RAMinute DESC", "RADesc"},
        {Catalog::User, 8, "RADesc", "ORDER BY RAHour, RAMinute", "RA"},
        {Catalog::NGC, 8, "ObjectNum",
         "ORDER BY (val(DecSign & '1') * (DecDeg + DecMinute/60)) DESC", "DEC"},
        {Catalog::NGC, 10, "DEC", "ORDER BY (val(DecSign & '1') * (DecDeg + DecMinute/60)) ",
         "DECDesc"},
        {Catalog::DSO, 11, "DECDesc",
         "ORDER BY (val(DecSign & '1') * (DecDeg + DecMinute/60)) DESC", "DEC"},
        // The hidden Category of Category-last grids, and past the last.
        {Catalog::Messier, 11, "Name", "-", ""},
        {Catalog::DSO, 12, "Name", "-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 column %2 after %3")
                         .arg(QString::fromLatin1(catalogInfo(c.catalog).table))
                         .arg(c.column)
                         .arg(QString::fromLatin1(c.stored))
                         .toStdString());
        const std::optional<CatalogSort> sort =
            headerClickSort(c.catalog, c.column, QString::fromLatin1(c.stored));
        // "-" marks a column that must give no sort at all.
        if (QString::fromLatin1(c.orderBy) == none) {
            EXPECT_FALSE(sort.has_value());
            continue;
        }
        ASSERT_TRUE(sort.has_value());
        EXPECT_EQ(sort->OrderBy, QString::fromLatin1(c.orderBy));
        EXPECT_EQ(sort->SortKey, QString::fromLatin1(c.sortKey));
    }
    // The second Dec clause keeps its trailing blank: 56 characters.
    EXPECT_EQ(headerClickSort(Catalog::NGC, 9, QStringLiteral("DEC"))->OrderBy.size(), 56);
}

// Skips catalogs kept in the user database, since this file is the catalog database. The stored
// "x" matches no column's key, so every column's first-click sort is run too; columns with no sort
// are skipped.
TEST(CatalogQueries, EverySortClauseRunsOnTheDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stelvane.mdb"));
    test::writeCatalogDatabase(path, QStringLiteral("MessierObjects"), {});
    auto db = Database::open(path, Database::Mode::Catalog);
    ASSERT_TRUE(db.ok());
    for (const CatalogInfo& info : catalogs()) {
        if (info.userDatabase)
            continue;
        for (int column = 0; column < 12; ++column)
            for (const char* stored :
                 {"ObjectNum", "Name", "Type", "Const", "Mag", "Info", "RA", "DEC", "x"}) {
                const auto sort = headerClickSort(info.id, column, QString::fromLatin1(stored));
                if (!sort)
                    continue;
                QSqlQuery q(db.value()->connection());
                EXPECT_TRUE(q.exec(
                    jetsql::translate(catalogQueryText(info.id, unfilteredWhere(), sort->OrderBy))))
                    << info.table << " " << sort->OrderBy.toStdString();
            }
    }
}

// Each case feeds an ObjectNum and a Name to CatalogSearch::matches, with nullptr meaning a null
// value. Numbers: stored blanks are trimmed but typed text is not, so " 31" and "031" fail and
// "b33" finds "B33". Names: a case-insensitive contains with wildcards, "*" across text and "#"
// for "1" in "Crab, M1", while "[" matches only a real "[". Empty text matches an empty name but
// never a null one. Double-star exact match trims the typed text and needs it at the name's end or
// before a comma; close match keeps the blanks, so " Castor" misses.
TEST(CatalogQueries, SearchCriteriaMatchRowsWithoutSql)
{
    const struct
    {
        Catalog catalog;
        SearchOption option;
        const char* typed;
        const char* objectNum; // nullptr: null
        const char* name;      // nullptr: null
        bool matches;
    } cases[] = {
        // Number: the stored blanks go, the typed text stays as typed.
        {Catalog::Messier, SearchOption::First, "31", "        31", "x", true},
        {Catalog::Messier, SearchOption::First, " 31", "        31", "x", false},
        {Catalog::Messier, SearchOption::First, "031", "        31", "x", false},
        {Catalog::NGC, SearchOption::First, "", "          ", "x", true},
        {Catalog::NGC, SearchOption::First, "1", nullptr, "x", false},
        {Catalog::DSO, SearchOption::First, "b33", "       B33", "x", true},
        // Quotes and SQL are only text.
        {Catalog::User, SearchOption::First, "1' OR '1'='1", "         1", "x", false},
        {Catalog::User, SearchOption::Second, "O'Brien", "1", "Sky O'Brien's", true},
        // Name contains, case-insensitive; typed wildcards stay wildcards.
        {Catalog::Messier, SearchOption::Second, "andro", "31", "Andromeda Galaxy", true},
        {Catalog::Messier, SearchOption::Second, "a*y", "31", "Andromeda Galaxy", true},
        {Catalog::Messier, SearchOption::Second, "M#", "1", "Crab, M1", true},
        {Catalog::Messier, SearchOption::Second, "[", "1", "a [b", true},
        {Catalog::Messier, SearchOption::Second, "[", "1", "ab", false},
        {Catalog::Messier, SearchOption::Second, "", "1", "", true},
        {Catalog::Messier, SearchOption::Second, "", "1", nullptr, false},
        {Catalog::SAOStars, SearchOption::Second, "Orion", "1", "Crab", false},
        // Double stars: exact match ends the name or stands before a comma.
        {Catalog::Doubles, SearchOption::First, "Castor", "1", "Castor", true},
        {Catalog::Doubles, SearchOption::First, "  Castor ", "1", "Alpha Gem, Castor", true},
        {Catalog::Doubles, SearchOption::First, "Castor", "1", "Castor, Alpha Gem", true},
        {Catalog::Doubles, SearchOption::First, "Castor", "1", "Castor Alpha", false},
        {Catalog::Doubles, SearchOption::First, "", "1", "Any", true},
        {Catalog::Doubles, SearchOption::First, "1", "1", nullptr, false},
        // Close match: the text as typed, blanks included.
        {Catalog::Doubles, SearchOption::Second, " Castor", "1", "Castor, Alpha Gem", false},
        {Catalog::Doubles, SearchOption::Second, "stor, A", "1", "Castor, Alpha Gem", true},
    };
    // A null pointer gives a null QVariant, as a null database field would.
    const auto variant = [](const char* text) {
        return text ? QVariant(QString::fromLatin1(text)) : QVariant();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / '%2' / '%3'")
                         .arg(QString::fromLatin1(catalogInfo(c.catalog).table),
                              QString::fromLatin1(c.typed), QString::fromLatin1(c.name))
                         .toStdString());
        const CatalogSearch search(c.catalog, c.option, QString::fromLatin1(c.typed));
        EXPECT_EQ(search.matches(variant(c.objectNum), variant(c.name)), c.matches);
    }
    // User's name is grid column 2 because its Category column comes first; a double star's first
    // search looks in column 1.
    EXPECT_EQ(searchColumn(Catalog::Messier, SearchOption::First), 0);
    EXPECT_EQ(searchColumn(Catalog::User, SearchOption::Second), 2);
    EXPECT_EQ(searchColumn(Catalog::Doubles, SearchOption::First), 1);
    EXPECT_STREQ(searchCaptions(Catalog::Doubles).first, "Exact Match");
}

// Either form of the data folder gives exactly one slash before the file name.
TEST(CatalogQueries, UserCatalogPathHasOneSeparator)
{
    EXPECT_EQ(userCatalogPath(QStringLiteral("/home/u/Data/")),
              QStringLiteral("/home/u/Data/StelvaneUserList.mdb"));
    EXPECT_EQ(userCatalogPath(QStringLiteral("/home/u/Data")),
              QStringLiteral("/home/u/Data/StelvaneUserList.mdb"));
}

TEST(CatalogQueries, ANewDataFolderGetsTheEmptyUserCatalog)
{
    QTemporaryDir dir;
    const QString supplied = dir.filePath(QStringLiteral("supplied.mdb"));
    {
        QFile seed(supplied);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write("empty user catalog");
    }
    // The supplied file is owner-read-only, so the check below shows the copy is made writable.
    QFile::setPermissions(supplied, QFile::ReadOwner);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fresh")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("used")));
    const QString used = dir.filePath(QStringLiteral("used/StelvaneUserList.mdb"));
    {
        QFile own(used);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the user's own objects");
    }

    // Without a trailing separator, as a hand-edited settings file may have it.
    EXPECT_FALSE(seedUserCatalog(dir.filePath(QStringLiteral("fresh")), supplied));
    QFile fresh(dir.filePath(QStringLiteral("fresh/StelvaneUserList.mdb")));
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    EXPECT_EQ(fresh.readAll(), QByteArray("empty user catalog"));
    EXPECT_TRUE(fresh.permissions() & QFile::WriteOwner);

    // A folder that already has a user list keeps its content, trailing slash or not.
    EXPECT_FALSE(seedUserCatalog(dir.filePath(QStringLiteral("used/")), supplied));
    QFile kept(used);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the user's own objects"));
}
