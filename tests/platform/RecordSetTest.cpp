/*
 * Checks RecordSet, a set of rows read by a query and written back to one named table, along with
 * RecordSetModel, the grid model over it. The fixture writes a list template into a temporary
 * directory, opens it as a user file, adds four rows and requeries, so each case starts from the
 * same four rows in kQuery's order. A Status is empty on success, so ASSERT_FALSE on a call means
 * it worked and has_value() means it failed. Several cases open a second RecordSet on the same
 * database to show that what the first set holds was really written to the file.
 */
#include "platform/RecordSet.h"

#include "platform/Database.h"
#include "platform/RecordSetModel.h"
#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

class RecordSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file is written inside dir, so a missing directory would make every later step fail.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("list.svl"));
        test::writeListTemplate(path);
        auto opened = Database::open(path, Database::Mode::UserFile);
        ASSERT_TRUE(opened.ok());
        db = opened.value();
        // The third argument names the table that addNew and edit write to; kQuery only decides
        // which rows are shown and in what order.
        records = std::make_unique<RecordSet>(db, kQuery, QStringLiteral("Objects"));
        ASSERT_FALSE(records->requery());
        // DisplayOrder is i % 2 + 1, so Obj 1 through Obj 4 get 2, 1, 2, 1 in turn.
        for (int i = 1; i <= 4; ++i)
            ASSERT_FALSE(
                records->addNew({{QStringLiteral("DisplayOrder"), i % 2 + 1},
                                 {QStringLiteral("Name"), QStringLiteral("Obj %1").arg(i)}}));
        // Requerying after the adds puts the rows in kQuery's ORDER BY, which the first case
        // relies on: Obj 2, Obj 4, Obj 1, Obj 3.
        ASSERT_FALSE(records->requery());
    }

    // Reads Name row by row in the set's current order, so a comparison also checks that order.
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < records->recordCount(); ++r)
            out << records->value(r, QStringLiteral("Name")).toString();
        return out;
    }

    // The four columns become model columns 0 to 3: DisplayOrder, Goto, Observed, Name.
    static inline const QString kQuery = QStringLiteral(
        "SELECT DisplayOrder, Goto, Observed, Name From Objects ORDER BY DisplayOrder");
    QTemporaryDir dir;
    QString path;
    DatabasePtr db;
    std::unique_ptr<RecordSet> records;
};

// The name is captured by value, so the predicate can be used after nameIs has returned; it
// compares the row's Name value with it.
RecordSet::Predicate nameIs(const QString& name)
{
    return [name](const Records& rs, int row) {
        return rs.value(row, QStringLiteral("Name")) == name;
    };
}

} // namespace

TEST_F(RecordSetTest, MovesAndFindsKeepTheirPlace)
{
    // DisplayOrder repeats (2,1,2,1): rows with equal numbers keep table order.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Obj 2"), QStringLiteral("Obj 4"),
                                    QStringLiteral("Obj 1"), QStringLiteral("Obj 3")}));
    // After a requery the first row is current.
    EXPECT_EQ(records->currentRow(), 0);
    // Moving back from row 0 sets bof rather than wrapping around to the end.
    records->movePrevious();
    EXPECT_TRUE(records->bof());
    records->moveLast();
    records->moveNext();
    EXPECT_TRUE(records->eof());

    records->moveFirst();
    // Searching from the first row, Obj 1 is found at row 2, the first of the two rows with
    // DisplayOrder 2.
    EXPECT_TRUE(records->findFirst(nameIs(QStringLiteral("Obj 1"))));
    EXPECT_EQ(records->currentRow(), 2);
    // A find that fails stays where it is and never wraps around.
    EXPECT_FALSE(records->findNext(nameIs(QStringLiteral("Obj 4"))));
    EXPECT_EQ(records->currentRow(), 2);
    // Obj 4 lies behind row 2 at row 1, so only the backward search reaches it.
    EXPECT_TRUE(records->findPrevious(nameIs(QStringLiteral("Obj 4"))));
    EXPECT_EQ(records->currentRow(), 1);
}

TEST_F(RecordSetTest, EditsAddsAndDeletesFollowTheRowid)
{
    // Row 2 is Obj 1.
    records->setCurrentRow(2);
    // The bookmark follows the row's rowid, not its position, so it still finds the row after the
    // order changes.
    const qint64 mark = records->bookmark();
    ASSERT_FALSE(records->edit({{QStringLiteral("Goto"), QStringLiteral("Y")}}));

    // With Name DESC the order becomes Obj 4, Obj 3, Obj 2, Obj 1, which moves Obj 1 from row 2 to
    // row 3.
    ASSERT_FALSE(records->requery(QStringLiteral(
        "SELECT DisplayOrder, Goto, Observed, Name From Objects ORDER BY Name DESC")));
    ASSERT_TRUE(records->gotoBookmark(mark));
    EXPECT_EQ(records->value(QStringLiteral("Name")).toString(), QStringLiteral("Obj 1"));
    EXPECT_EQ(records->value(QStringLiteral("Goto")).toString(), QStringLiteral("Y"));

    // Once its row is gone, the bookmark maps to no row (-1).
    ASSERT_FALSE(records->remove(records->currentRow()));
    EXPECT_EQ(records->rowOfBookmark(mark), -1);
    EXPECT_EQ(records->recordCount(), 3);

    // The added row becomes current, as the next check shows.
    ASSERT_FALSE(records->addNew(
        {{QStringLiteral("DisplayOrder"), 9}, {QStringLiteral("Name"), QStringLiteral("New")}}));
    EXPECT_EQ(records->value(QStringLiteral("Name")).toString(), QStringLiteral("New"));
    const qint64 added = records->bookmark();

    // What the set shows is what the file holds.
    RecordSet fresh(db, kQuery, QStringLiteral("Objects"));
    ASSERT_FALSE(fresh.requery());
    // 4 rows from the fixture, minus the one removed, plus the one added.
    EXPECT_EQ(fresh.recordCount(), 4);
    EXPECT_EQ(fresh.rowOfBookmark(mark), -1);
    // Checked before the row is used as an index on the next line.
    ASSERT_GE(fresh.rowOfBookmark(added), 0);
    EXPECT_EQ(fresh.value(fresh.rowOfBookmark(added), QStringLiteral("DisplayOrder")).toInt(), 9);
}

// Many rows added at once reach the views once: one reset of the grid's
// model and one move, to the last row added, however many there are.
TEST_F(RecordSetTest, RowsAddedTogetherAreAnnouncedOnce)
{
    RecordSetModel model(records.get());
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    std::vector<int> moves;
    // Every move of the current row is recorded, so the test can check that exactly one move
    // happened.
    QObject::connect(records.get(), &Records::currentRowChanged,
                     [&](int row) { moves.push_back(row); });

    std::vector<std::vector<QVariant>> rows;
    // Values follow the column list passed below: Name first, then DisplayOrder. DisplayOrder runs
    // from 10 to 509, above the fixture's 1 and 2.
    for (int i = 0; i < 500; ++i)
        rows.push_back({QStringLiteral("Star %1").arg(i), 10 + i});
    // In the caller's transaction, as the list editor's Add holds one.
    ASSERT_FALSE(inTransaction(db->connection(), [&] {
        return records->addNewRows({QStringLiteral("Name"), QStringLiteral("DisplayOrder")}, rows);
    }));
    EXPECT_EQ(resets, 1);
    // 503 is the index of the last added row: 4 existing rows plus 500 added, minus one.
    EXPECT_EQ(moves, std::vector<int>{503});
    EXPECT_EQ(model.rowCount(), 504);
    EXPECT_EQ(records->value(QStringLiteral("Name")).toString(), QStringLiteral("Star 499"));

    RecordSet fresh(db, kQuery, QStringLiteral("Objects"));
    ASSERT_FALSE(fresh.requery());
    EXPECT_EQ(fresh.recordCount(), 504);
    // The added rows' DisplayOrder values 10 to 509 sort after the fixture's rows, in the order
    // they were added, so row 4 onward in the fresh set must carry the same rowids as the same
    // rows in the first set.
    for (int row = 4; row < fresh.recordCount(); ++row)
        ASSERT_EQ(fresh.bookmark(row), records->bookmark(row)) << row;
}

// A row the table refuses stops the adding there: the rows before it are
// in the table and in the set, the last of them current, and the views hear
// of them once.
TEST_F(RecordSetTest, AFailedRowKeepsTheRowsBeforeIt)
{
    RecordSetModel model(records.get());
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // The list's table refuses a name "bad", as a check of the file might.
    ASSERT_TRUE(QSqlQuery(db->connection())
                    .exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Objects WHEN "
                                         "NEW.Name = 'bad' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    const QStringList columns = {QStringLiteral("Name"), QStringLiteral("DisplayOrder")};
    // A and B go in, the trigger aborts the insert of "bad", and C is never tried.
    const Status failed = records->addNewRows(columns, {{QStringLiteral("A"), 5},
                                                        {QStringLiteral("B"), 7},
                                                        {QStringLiteral("bad"), 8},
                                                        {QStringLiteral("C"), 9}});
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(resets, 1);
    // The 4 fixture rows plus A and B.
    EXPECT_EQ(records->recordCount(), 6);
    // B, the last row that went in, is current.
    EXPECT_EQ(records->value(QStringLiteral("Name")).toString(), QStringLiteral("B"));
    RecordSet fresh(db, kQuery, QStringLiteral("Objects"));
    ASSERT_FALSE(fresh.requery());
    EXPECT_EQ(fresh.recordCount(), 6);

    // Nothing added: no reset, no move.
    resets = 0;
    const int current = records->currentRow();
    // The only row given is refused, so nothing is added.
    EXPECT_TRUE(records->addNewRows(columns, {{QStringLiteral("bad"), 1}}).has_value());
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(records->currentRow(), current);
    // A field the table lacks fails before any row.
    EXPECT_TRUE(records->addNewRows({QStringLiteral("NoSuchField")}, {{1}}).has_value());
    EXPECT_EQ(records->recordCount(), 6);
}

TEST_F(RecordSetTest, ManyRowWritesAreAllOrNothing)
{
    // inTransaction returns the lambda's Status; the lambda returns the first failure, and that
    // failure rolls back every edit made in the transaction.
    const Status failed = inTransaction(db->connection(), [&]() -> Status {
        for (int row = 0; row < records->recordCount(); ++row)
            if (Status s = records->edit(row, {{QStringLiteral("Goto"), QStringLiteral(" ")}}))
                return s;
        // A later write fails: the earlier ones must not stay.
        return records->edit(0, {{QStringLiteral("NoSuchField"), 1}});
    });
    ASSERT_TRUE(failed.has_value());

    RecordSet fresh(db, kQuery, QStringLiteral("Objects"));
    ASSERT_FALSE(fresh.requery());
    // The fixture never set Goto, so a null Goto in every row shows that the " " edits did not
    // stay.
    for (int row = 0; row < fresh.recordCount(); ++row)
        EXPECT_TRUE(fresh.value(row, QStringLiteral("Goto")).isNull()) << row;
}

TEST_F(RecordSetTest, AFailedQueryLeavesTheRowsAsTheyWere)
{
    const QString before = records->query();
    // The column Nothing does not exist, so the query fails.
    EXPECT_TRUE(records->requery(QStringLiteral("SELECT Nothing From Objects")).has_value());
    EXPECT_EQ(records->query(), before);
    EXPECT_EQ(records->recordCount(), 4);
}

TEST_F(RecordSetTest, ModelShowsFieldsAndFollowsEdits)
{
    RecordSetModel model(records.get());
    EXPECT_EQ(model.rowCount(), 4);
    // One model column for each of kQuery's four fields.
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Name"));
    // A caption replaces the header text that would otherwise be the field's name.
    model.setCaption(3, QStringLiteral("Common/Alt Name"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Common/Alt Name"));
    // The lookup ignores case: "goto" finds Goto at column 1.
    EXPECT_EQ(model.fieldIndex(QStringLiteral("goto")), 1);

    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    // An edit to one row sends a single dataChanged signal; model column 2 is Observed.
    ASSERT_FALSE(records->edit(1, {{QStringLiteral("Observed"), QStringLiteral("Y")}}));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("Y"));
}

// A column name reaches the INSERT and UPDATE texts as one quoted name,
// whatever it holds: a quote inside it cannot end the name early.
TEST(RecordSetNames, AQuoteInsideAColumnNameStaysInsideTheName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.db"));
    // In SQL a doubled quote inside a quoted name stands for one quote, so the table is Odd"Table
    // and the first column is Say "hi".
    test::runStatements(path, {QStringLiteral("CREATE TABLE \"Odd\"\"Table\" (\"Say \"\"hi\"\"\", "
                                              "Plain)")});
    auto opened = Database::open(path, Database::Mode::UserFile);
    ASSERT_TRUE(opened.ok());
    // The table name is passed as plain text, with its quote, for RecordSet to quote itself.
    RecordSet records(opened.value(), QStringLiteral("SELECT * FROM \"Odd\"\"Table\""),
                      QStringLiteral("Odd\"Table"));
    ASSERT_FALSE(records.requery());
    const QString odd = QStringLiteral("Say \"hi\"");
    // Both the INSERT and the UPDATE name the odd column.
    ASSERT_FALSE(records.addNew({{odd, QStringLiteral("one")}, {QStringLiteral("Plain"), 1}}));
    ASSERT_FALSE(records.edit(0, {{odd, QStringLiteral("two")}}));
    QSqlQuery q(opened.value()->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT \"Say \"\"hi\"\"\", Plain FROM \"Odd\"\"Table\"")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("two"));
    EXPECT_EQ(q.value(1).toInt(), 1);
    // Exactly one row: the edit changed the added row instead of inserting a new one.
    EXPECT_FALSE(q.next());
}
