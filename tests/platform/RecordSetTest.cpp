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
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("list.svl"));
        test::writeListTemplate(path);
        auto opened = Database::open(path, Database::Mode::UserFile);
        ASSERT_TRUE(opened.ok());
        db = opened.value();
        records = std::make_unique<RecordSet>(db, kQuery, QStringLiteral("Objects"));
        ASSERT_FALSE(records->requery());
        for (int i = 1; i <= 4; ++i)
            ASSERT_FALSE(
                records->addNew({{QStringLiteral("DisplayOrder"), i % 2 + 1},
                                 {QStringLiteral("Name"), QStringLiteral("Obj %1").arg(i)}}));
        ASSERT_FALSE(records->requery());
    }

    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < records->recordCount(); ++r)
            out << records->value(r, QStringLiteral("Name")).toString();
        return out;
    }

    static inline const QString kQuery = QStringLiteral(
        "SELECT DisplayOrder, Goto, Observed, Name From Objects ORDER BY DisplayOrder");
    QTemporaryDir dir;
    QString path;
    DatabasePtr db;
    std::unique_ptr<RecordSet> records;
};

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
    EXPECT_EQ(records->currentRow(), 0);
    records->movePrevious();
    EXPECT_TRUE(records->bof());
    records->moveLast();
    records->moveNext();
    EXPECT_TRUE(records->eof());

    records->moveFirst();
    EXPECT_TRUE(records->findFirst(nameIs(QStringLiteral("Obj 1"))));
    EXPECT_EQ(records->currentRow(), 2);
    // A find that fails stays where it is and never wraps around.
    EXPECT_FALSE(records->findNext(nameIs(QStringLiteral("Obj 4"))));
    EXPECT_EQ(records->currentRow(), 2);
    EXPECT_TRUE(records->findPrevious(nameIs(QStringLiteral("Obj 4"))));
    EXPECT_EQ(records->currentRow(), 1);
}

TEST_F(RecordSetTest, EditsAddsAndDeletesFollowTheRowid)
{
    records->setCurrentRow(2);
    const qint64 mark = records->bookmark();
    ASSERT_FALSE(records->edit({{QStringLiteral("Goto"), QStringLiteral("Y")}}));

    ASSERT_FALSE(records->requery(QStringLiteral(
        "SELECT DisplayOrder, Goto, Observed, Name From Objects ORDER BY Name DESC")));
    ASSERT_TRUE(records->gotoBookmark(mark));
    EXPECT_EQ(records->value(QStringLiteral("Name")).toString(), QStringLiteral("Obj 1"));
    EXPECT_EQ(records->value(QStringLiteral("Goto")).toString(), QStringLiteral("Y"));

    ASSERT_FALSE(records->remove(records->currentRow()));
    EXPECT_EQ(records->rowOfBookmark(mark), -1);
    EXPECT_EQ(records->recordCount(), 3);

    ASSERT_FALSE(records->addNew(
        {{QStringLiteral("DisplayOrder"), 9}, {QStringLiteral("Name"), QStringLiteral("New")}}));
    EXPECT_EQ(records->value(QStringLiteral("Name")).toString(), QStringLiteral("New"));
    const qint64 added = records->bookmark();

    // What the set shows is what the file holds.
    RecordSet fresh(db, kQuery, QStringLiteral("Objects"));
    ASSERT_FALSE(fresh.requery());
    EXPECT_EQ(fresh.recordCount(), 4);
    EXPECT_EQ(fresh.rowOfBookmark(mark), -1);
    ASSERT_GE(fresh.rowOfBookmark(added), 0);
    EXPECT_EQ(fresh.value(fresh.rowOfBookmark(added), QStringLiteral("DisplayOrder")).toInt(), 9);
}

TEST_F(RecordSetTest, ManyRowWritesAreAllOrNothing)
{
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
    for (int row = 0; row < fresh.recordCount(); ++row)
        EXPECT_TRUE(fresh.value(row, QStringLiteral("Goto")).isNull()) << row;
}

TEST_F(RecordSetTest, AFailedQueryLeavesTheRowsAsTheyWere)
{
    const QString before = records->query();
    EXPECT_TRUE(records->requery(QStringLiteral("SELECT Nothing From Objects")).has_value());
    EXPECT_EQ(records->query(), before);
    EXPECT_EQ(records->recordCount(), 4);
}

TEST_F(RecordSetTest, ModelShowsFieldsAndFollowsEdits)
{
    RecordSetModel model(records.get());
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Name"));
    model.setCaption(3, QStringLiteral("Common/Alt Name"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Common/Alt Name"));
    EXPECT_EQ(model.fieldIndex(QStringLiteral("goto")), 1);

    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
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
    test::runStatements(path, {QStringLiteral("CREATE TABLE \"Odd\"\"Table\" (\"Say \"\"hi\"\"\", "
                                              "Plain)")});
    auto opened = Database::open(path, Database::Mode::UserFile);
    ASSERT_TRUE(opened.ok());
    RecordSet records(opened.value(), QStringLiteral("SELECT * FROM \"Odd\"\"Table\""),
                      QStringLiteral("Odd\"Table"));
    ASSERT_FALSE(records.requery());
    const QString odd = QStringLiteral("Say \"hi\"");
    ASSERT_FALSE(records.addNew({{odd, QStringLiteral("one")}, {QStringLiteral("Plain"), 1}}));
    ASSERT_FALSE(records.edit(0, {{odd, QStringLiteral("two")}}));
    QSqlQuery q(opened.value()->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT \"Say \"\"hi\"\"\", Plain FROM \"Odd\"\"Table\"")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("two"));
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_FALSE(q.next());
}
