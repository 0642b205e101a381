/*
 * Checks that a KeysetRecordSet and an in-memory RecordSet, opened on the same query over the same
 * SQLite file, agree on values, bookmarks, cursor flags, finds, moves, edits, adds and deletes,
 * and that a RecordSetModel built on each shows the same cells. The fixture fills a temporary user
 * catalog through a raw QSQLITE connection, closes and removes that connection, then reopens the
 * file through Database and requeries both sets. The two sets share one opened database value, so
 * a row one set writes reaches the other only through the table. A separate test checks that the
 * jetsql altitude condition selects the same stars as a direct spherical-trigonometry computation.
 */
#include "platform/KeysetRecordSet.h"

#include "platform/Database.h"
#include "platform/JetSql.h"
#include "platform/NumberRules.h"
#include "platform/RecordSet.h"
#include "platform/RecordSetModel.h"
#include "platform/Schema.h"
#include "support/QtPrinters.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// A user catalog with repeated sort keys, nulls and a gap in the rowids,
// opened once through each kind of record set on the same query.
class KeysetAgainstMemory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("StelvaneUserList.mdb"));
        {
            // The named connection is opened inside its own braces so every QSqlDatabase handle to
            // it is gone before removeDatabase runs after the scope closes.
            QSqlDatabase raw =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("keyset-fill"));
            raw.setDatabaseName(path);
            ASSERT_TRUE(raw.open());
            QSqlQuery q(raw);
            ASSERT_TRUE(q.exec(schema::catalogTable(QStringLiteral("UserObjects"))));
            const struct
            {
                const char* num;
                const char* name;
                const char* magnitude;
            } rows[] = {
                {"         3", "Orion Nebula", "4"},  {"        12", nullptr, "10.2"},
                {"         7", "Crab, M1", "9.1"},    {"         1", "Ring", "8.8"},
                {"         9", "Crab", "8.4"},        {"        10", "gone", "1"},
                {"         5", "Owl Cluster", "8.4"},
            };
            // The three placeholders take the number, the name and the magnitude in that order.
            // Under the query's ORDER BY Val(Magnitude), ObjectNum DESC the rows come out as Orion
            // 4, Crab 8.4 (9), Owl Cluster 8.4 (5), Ring 8.8, Crab, M1 9.1, then the null name at
            // 10.2. The 8.4 tie is broken by the padded number descending, which puts 9 before 5.
            q.prepare(QStringLiteral("INSERT INTO UserObjects VALUES ('User', ?, ?, 'Neb', "
                                     "'Ori', ?, '', 5, 30, '+', 10, 0)"));
            for (const auto& r : rows) {
                q.addBindValue(QString::fromLatin1(r.num));
                // A null pointer binds a null QVariant, so that row stores SQL NULL as its name
                // and the Name predicate must skip it.
                q.addBindValue(r.name ? QVariant(QString::fromLatin1(r.name)) : QVariant());
                q.addBindValue(QString::fromLatin1(r.magnitude));
                ASSERT_TRUE(q.exec());
            }
            // The deleted row was inserted between others, so removing it leaves a hole among the
            // rowids the sets must step over.
            ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM UserObjects WHERE Name = 'gone'")));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("keyset-fill"));
        auto opened = Database::open(path, Database::Mode::UserFile);
        ASSERT_TRUE(opened.ok());
        memory = std::make_unique<RecordSet>(opened.value(), kQuery, kTable);
        keyset = std::make_unique<KeysetRecordSet>(opened.value(), kQuery, kTable);
        // requery reports failure with a true result, so a false result here means both sets
        // loaded.
        ASSERT_FALSE(memory->requery());
        ASSERT_FALSE(keyset->requery());
    }

    // Every row, field and bookmark, and the cursor, of both sets agree.
    void expectSame(const char* step) const
    {
        SCOPED_TRACE(step);
        // These are asserts because the loops below index both sets by the memory set's counts.
        ASSERT_EQ(keyset->fieldNames(), memory->fieldNames());
        ASSERT_EQ(keyset->recordCount(), memory->recordCount());
        EXPECT_EQ(keyset->currentRow(), memory->currentRow());
        EXPECT_EQ(keyset->bof(), memory->bof());
        EXPECT_EQ(keyset->eof(), memory->eof());
        for (int row = 0; row < memory->recordCount(); ++row) {
            EXPECT_EQ(keyset->bookmark(row), memory->bookmark(row)) << row;
            EXPECT_EQ(keyset->rowOfBookmark(memory->bookmark(row)), row);
            for (int column = 0; column < memory->fieldNames().size(); ++column) {
                const QVariant k = keyset->value(row, column);
                const QVariant m = memory->value(row, column);
                // Nullness is compared separately because a null and an empty QVariant both give
                // an empty string.
                EXPECT_EQ(k.isNull(), m.isNull()) << row << "," << column;
                EXPECT_EQ(k.toString(), m.toString()) << row << "," << column;
            }
        }
    }

    static Records::Predicate nameContains(const QString& part)
    {
        // A null name never matches, so the row with no name is never a find result.
        return [part](const Records& rs, int row) {
            const QVariant name = rs.value(row, QStringLiteral("Name"));
            return !name.isNull() && name.toString().contains(part);
        };
    }

    static inline const QString kTable = QStringLiteral("UserObjects");
    static inline const QString kQuery =
        QStringLiteral("SELECT Category, ObjectNum, Name, Magnitude, RAHour From UserObjects "
                       "WHERE True ORDER BY Val(Magnitude), ObjectNum DESC;");
    QTemporaryDir dir;
    std::unique_ptr<RecordSet> memory;
    std::unique_ptr<KeysetRecordSet> keyset;
};

TEST_F(KeysetAgainstMemory, RowsMovesFindsBookmarksAndEditsAgree)
{
    expectSame("opened");
    EXPECT_EQ(keyset->value(0, QStringLiteral("Name")).toString(), QStringLiteral("Orion Nebula"));

    // Runs the same operation on the memory set and then on the keyset, and requires equal
    // results.
    const auto both = [this](const auto& operation) {
        const auto a = operation(*memory);
        const auto b = operation(*keyset);
        EXPECT_EQ(a, b);
    };
    // Crab matches rows 1 and 4, so the first find lands on 1 and the next on 4. A second next
    // then misses, and findPrevious for Orion reaches row 0 and then misses there.
    both([](Records& r) { return r.findFirst(nameContains(QStringLiteral("Crab"))); });
    expectSame("find first");
    both([](Records& r) { return r.findNext(nameContains(QStringLiteral("Crab"))); });
    expectSame("find next");
    // No wrap: at the last match Next misses and the row stays.
    both([](Records& r) { return r.findNext(nameContains(QStringLiteral("Crab"))); });
    expectSame("find next at the last match");
    both([](Records& r) { return r.findPrevious(nameContains(QStringLiteral("Orion"))); });
    expectSame("find previous");
    both([](Records& r) { return r.findPrevious(nameContains(QStringLiteral("Orion"))); });
    expectSame("find previous at the first match");

    // Stepping past the last row leaves the cursor after the end, so eof must be set in both sets.
    both([](Records& r) {
        r.moveLast();
        r.moveNext();
        return r.eof();
    });
    expectSame("after the last");
    both([](Records& r) {
        r.moveFirst();
        r.movePrevious();
        return r.bof();
    });
    expectSame("before the first");

    // Row 2 is Owl Cluster by the ordering traced at the insert.
    const qint64 owl = memory->bookmark(2);
    both([owl](Records& r) { return r.gotoBookmark(owl); });
    expectSame("bookmark");

    // An edit that moves nothing in the set, an add and a delete.
    both([](Records& r) {
        // Name is not a sort key, so the renamed row keeps position 2 in both sets.
        return r.edit({{QStringLiteral("Name"), QStringLiteral("Owl Nebula")}}).has_value();
    });
    expectSame("edit");
    // The find after an edit sees the new text (searched columns are re-read).
    both([](Records& r) { return r.findFirst(nameContains(QStringLiteral("Owl Nebula"))); });
    expectSame("find after edit");
    qint64 added = -1;
    // Only the memory set adds the row. Its magnitude 2 sorts ahead of Orion's 4 once the sets are
    // requeried.
    ASSERT_FALSE(memory->addNew({{QStringLiteral("Category"), QStringLiteral("User")},
                                 {QStringLiteral("ObjectNum"), QStringLiteral("        20")},
                                 {QStringLiteral("Name"), QStringLiteral("Added")},
                                 {QStringLiteral("Magnitude"), QStringLiteral("2")}}));
    // bookmark() is read straight after addNew, and the result is kept to find the added row
    // later.
    added = memory->bookmark();
    // The second set sees the row the first one wrote once it is requeried
    // (both then read the table), and adds its own the same way.
    ASSERT_FALSE(memory->requery());
    ASSERT_FALSE(keyset->requery());
    expectSame("requeried after an add");
    both([added](Records& r) { return r.gotoBookmark(added); });
    // Both sets delete the added row, and what each returns must agree.
    both([](Records& r) { return r.remove(r.currentRow()).has_value(); });
    expectSame("after one set deleted a row");
    // Only the memory set is requeried, so the keyset must already have dropped the row to still
    // match.
    ASSERT_FALSE(memory->requery());
    expectSame("the deleted row is gone from the table");
    // A bookmark of a deleted row maps to no row, shown as -1.
    EXPECT_EQ(keyset->rowOfBookmark(added), -1);
}

TEST_F(KeysetAgainstMemory, ModelShowsTheKeysetLikeTheMemorySet)
{
    RecordSetModel fromMemory(memory.get());
    RecordSetModel fromKeyset(keyset.get());
    ASSERT_EQ(fromKeyset.rowCount(), fromMemory.rowCount());
    ASSERT_EQ(fromKeyset.columnCount(), fromMemory.columnCount());
    for (int row = 0; row < fromMemory.rowCount(); ++row)
        for (int column = 0; column < fromMemory.columnCount(); ++column)
            EXPECT_EQ(fromKeyset.index(row, column).data().toString(),
                      fromMemory.index(row, column).data().toString());
    // Column 2 is Name, the third field in the query's SELECT list.
    EXPECT_EQ(fromKeyset.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Name"));

    // A refused query keeps the rows and the query text.
    EXPECT_TRUE(keyset->requery(QStringLiteral("SELECT Nope From UserObjects;")));
    EXPECT_EQ(keyset->recordCount(), memory->recordCount());
    EXPECT_EQ(keyset->query(), kQuery);
}

// The altitude-filtered star catalog gives the rows a plain computation of
// the altitude selects, the star at the zenith included.
TEST(KeysetAltitude, FilteredCatalogMatchesAPlainComputation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stelvane.mdb"));
    const double latitudeDegrees = 45;
    // 90 degrees of sidereal time is 6h, so a star at RA 6h sits on the meridian.
    const double lst = 90; // 6h on the meridian
    struct Star
    {
        double raHour, raMinute;
        const char* sign;
        double decDeg, decMinute;
    };
    // At RA 6h0m, h is 0, and with declination equal to the latitude x becomes sin²+cos² = 1, an
    // altitude of 90 degrees.
    std::vector<Star> stars = {{6, 0, "+", 45, 0}}; // the zenith
    for (int i = 0; i < 400; ++i)
        stars.push_back({double(i % 24), double((i * 7) % 60), i % 3 ? "+" : "-",
                         double((i * 13) % 90), double((i * 11) % 60)});
    {
        QSqlDatabase raw =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alt-fill"));
        raw.setDatabaseName(path);
        ASSERT_TRUE(raw.open());
        QSqlQuery q(raw);
        ASSERT_TRUE(q.exec(schema::catalogTable(QStringLiteral("StarObjects"))));
        // All inserts run inside one transaction, committed before the connection is closed.
        raw.transaction();
        q.prepare(QStringLiteral("INSERT INTO StarObjects VALUES ('SAO', ?, '', 'Star', 'Ori', "
                                 "'5', '', ?, ?, ?, ?, ?)"));
        for (size_t i = 0; i < stars.size(); ++i) {
            // Numbers are right-justified to width 10, so their string order matches numeric order
            // and the sorted expected list lines up with ORDER BY ObjectNum.
            q.addBindValue(QString::number(i + 1).rightJustified(10));
            q.addBindValue(stars[i].raHour);
            q.addBindValue(stars[i].raMinute);
            q.addBindValue(QString::fromLatin1(stars[i].sign));
            q.addBindValue(stars[i].decDeg);
            q.addBindValue(stars[i].decMinute);
            ASSERT_TRUE(q.exec());
        }
        raw.commit();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alt-fill"));
    auto db = Database::open(path, Database::Mode::Catalog);
    ASSERT_TRUE(db.ok());

    // 0.017453 is the degrees-to-radians factor; 57.2958 below is its inverse.
    const double lat = latitudeDegrees * 0.017453;
    const QString query =
        QStringLiteral("SELECT ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, "
                       "RAMinute, DecSign, DecDeg, DecMinute, Category From StarObjects "
                       "WHERE True and ") +
        jetsql::altitudeCondition(numbers::strForm(lat), numbers::strForm(lst)) +
        QStringLiteral(" >=  20 ORDER BY ObjectNum;");
    KeysetRecordSet keyset(db.value(), query, QStringLiteral("StarObjects"));
    ASSERT_FALSE(keyset.requery());

    QStringList expected;
    for (size_t i = 0; i < stars.size(); ++i) {
        const Star& s = stars[i];
        const double sign = s.sign[0] == '-' ? -1 : 1;
        const double d = (s.decDeg + s.decMinute / 60) * sign * 0.017453;
        const double h = (lst - (s.raHour + s.raMinute / 60) * 15) * 0.017453;
        const double x = std::sin(lat) * std::sin(d) + std::cos(lat) * std::cos(d) * std::cos(h);
        // The clamp keeps rounding from pushing x just past ±1, which would make asin return NaN.
        if (std::asin(std::clamp(x, -1.0, 1.0)) * 57.2958 >= 20)
            expected << QString::number(i + 1).rightJustified(10);
    }
    expected.sort();
    QStringList found;
    for (int row = 0; row < keyset.recordCount(); ++row)
        found << keyset.value(row, QStringLiteral("ObjectNum")).toString();
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(found.contains(QStringLiteral("         1"))) << "the zenith star";
    // Requiring more than 20 matches and fewer than all 401 stars shows the condition neither
    // drops every row nor keeps every row.
    EXPECT_GT(found.size(), 20);
    EXPECT_LT(found.size(), int(stars.size()));
}

} // namespace
