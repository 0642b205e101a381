/*
 * Tests the listedit functions that change a user's list: addEntries, deleteCurrent, moveEntry,
 * autoSort, skySortKey and recordCounterText. Each test copies a fresh template file, inserts
 * entries, and opens it as a RecordSet over editorListQuery. Each function returns a Status that
 * is false on success and that on failure carries a description and a number. refuse installs a
 * trigger that aborts chosen writes, so a test can fail a command partway through and check what
 * the file and the set keep. Checks read the file twice over: storedColumn in stored row order,
 * and namesInListOrder through a fresh set in list order.
 */
#include "editor/ListEditing.h"

#include "platform/Database.h"
#include "platform/RecordSet.h"
#include "support/FileLimits.h"
#include "support/FixtureDatabase.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace stelvane;
using namespace stelvane::listedit;
using stelvane::test::Entry;

namespace {

// A list file copied afresh for each test, read as the editor reads it.
class EditedList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Test.svl"));
        // A new template for every test, so no test sees another's rows.
        test::writeListTemplate(path);
    }

    void open(const std::vector<Entry>& entries = {})
    {
        // Entries go into the file before it is opened, so the set's first requery reads them.
        test::insertEntries(path, entries);
        auto db = Database::open(path, Database::Mode::UserFile);
        ASSERT_TRUE(db.ok());
        list =
            std::make_unique<RecordSet>(db.value(), editorListQuery(), QStringLiteral("Objects"));
        ASSERT_FALSE(list->requery());
    }

    // A trigger that refuses the write; the fault a full disk or a locked
    // file would give halfway through a command.
    void refuse(const QString& when)
    {
        // The trigger goes on the list's own connection, so it is in force for the command's next
        // writes; RAISE(ABORT) fails the statement with the text "refused".
        QSqlQuery q(list->database()->connection());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                               .arg(when)));
    }

    // Names in list order, as the file holds them now.
    QStringList namesInListOrder()
    {
        // A separate set reads the file anew, so rows still cached in the edited set cannot hide
        // what was really written.
        RecordSet fresh(list->database(), editorListQuery(), QStringLiteral("Objects"));
        EXPECT_FALSE(fresh.requery());
        QStringList names;
        for (int row = 0; row < fresh.recordCount(); ++row)
            names << fresh.value(row, QStringLiteral("Name")).toString();
        return names;
    }

    QString current() const { return list->value(QStringLiteral("Name")).toString(); }

    static Entry entry(const char* name, int displayOrder)
    {
        Entry e;
        e.name = QString::fromLatin1(name);
        e.displayOrder = displayOrder;
        return e;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<RecordSet> list;
};

// A catalog row with every field addEntries copies; tests overwrite single fields to reach the
// default cases.
QVariantMap catalogRow(const QString& name)
{
    return {{"Category", "Messier"},
            {"ObjectNum", "        42"},
            {"Name", name},
            {"Type", "Nebula"},
            {"Constellation", "Ori"},
            {"Magnitude", "4"},
            {"Info", "x"},
            {"RAHour", 5},
            {"RAMinute", 35.4},
            {"DecSign", "-"},
            {"DecDeg", 5},
            {"DecMinute", 27}};
}

TEST_F(EditedList, ReadsEntriesByNumberThenByTheOrderTheyWereAdded)
{
    open({entry("c", 5), entry("a", 2), entry("b", 5), entry("z", 1)});
    // Rows order by DisplayOrder; c and b share 5, and c comes first because it was inserted
    // first.
    EXPECT_EQ(namesInListOrder(), (QStringList{"z", "a", "c", "b"}));
}

TEST_F(EditedList, AddNumbersOnFromTheLastEntry)
{
    open({entry("a", 2), entry("b", 7), entry("c", 5)});
    // New numbers continue from the highest number, 7, not from the last stored row's 5: so 8, 9
    // and 10.
    ASSERT_FALSE(addEntries(*list, {catalogRow("x"), catalogRow("y"), catalogRow("w")}));
    // storedColumn lists rows in stored order, so the added rows come last whatever their numbers.
    EXPECT_EQ(test::storedColumn(path, "DisplayOrder"),
              (QStringList{"2", "7", "5", "8", "9", "10"}));
    EXPECT_EQ(namesInListOrder(), (QStringList{"a", "c", "b", "x", "y", "w"}));
    // After an add the current row is the last entry added.
    EXPECT_EQ(current(), "w");
    // The counter is one-based and has a leading space: row 5 of 6 reads " Obj: 6 of 6".
    EXPECT_EQ(recordCounterText(list->currentRow(), list->recordCount()), " Obj: 6 of 6");
}

TEST_F(EditedList, AddToAnEmptyListStartsAtOne)
{
    open();
    ASSERT_FALSE(addEntries(*list, {catalogRow("x"), catalogRow("x")}));
    // With no entries, numbering starts at 1.
    EXPECT_EQ(test::storedColumn(path, "DisplayOrder"), (QStringList{"1", "2"}));
    // No duplicate check: the same object twice is two entries.
    EXPECT_EQ(test::storedColumn(path, "Name"), (QStringList{"x", "x"}));
    // Goto is left null; storedColumn shows a null as "<null>".
    EXPECT_EQ(test::storedColumn(path, "Goto"), (QStringList{"<null>", "<null>"}));
}

TEST_F(EditedList, AddStoresDefaultsOnlyForFieldsThatShowNothing)
{
    open();
    QVariantMap sparse = catalogRow(" ");
    sparse["Info"] = "";
    sparse["Category"] = QVariant();
    sparse["DecSign"] = "";
    sparse["RAHour"] = QVariant();
    sparse["DecMinute"] = "";
    ASSERT_FALSE(addEntries(*list, {sparse}));
    // An empty or null text field is stored as one blank, DecSign as "+" and a numeric field as 0;
    // fields with content are copied as they are.
    EXPECT_EQ(test::storedColumn(path, "Info"), QStringList{" "});
    EXPECT_EQ(test::storedColumn(path, "Category"), QStringList{" "});
    EXPECT_EQ(test::storedColumn(path, "DecSign"), QStringList{"+"});
    EXPECT_EQ(test::storedColumn(path, "RAHour"), QStringList{"0"});
    EXPECT_EQ(test::storedColumn(path, "DecMinute"), QStringList{"0"});
    EXPECT_EQ(test::storedColumn(path, "Name"), QStringList{" "}); // one blank is copied
    EXPECT_EQ(test::storedColumn(path, "ObjectNum"), QStringList{"        42"});
    EXPECT_EQ(test::storedColumn(path, "RAMinute"), QStringList{"35.4"});
}

TEST_F(EditedList, AFailedAddKeepsTheEntriesBeforeIt)
{
    open({entry("a", 1)});
    // Only the second of the three rows is refused.
    refuse("INSERT ON Objects WHEN NEW.Name = 'bad'");
    const Status failed = addEntries(*list, {catalogRow("x"), catalogRow("bad"), catalogRow("y")});
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->description.contains("refused"));
    // x was written before the refusal and stays; y is never written, so the add does not undo its
    // earlier rows.
    EXPECT_EQ(namesInListOrder(), (QStringList{"a", "x"}));
}

// A list file that takes no more (a full disk) or none at all (marked
// read-only) stops the Add with a plain reason in place of the database's
// text; the set holds what the file holds, on the entry it stood on.
TEST_F(EditedList, AWriteTheListRefusesIsToldInPlainWords)
{
    // Each case says why the file refuses and the plain text the Status must carry.
    const struct
    {
        const char* why;
        bool readOnly;
        const char* said;
    } cases[] = {
        {"a list marked read-only", true, "The list file cannot be written"},
        {"a full disk", false, "The disk is full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case has its own file, so the read-only one does not carry over.
        path = dir.filePath(QString::fromLatin1(c.why) + QStringLiteral(".svl"));
        test::writeListTemplate(path);
        test::insertEntries(path, {entry("a", 1)});
        if (c.readOnly)
            test::setMode(path, 0444);
        open();
        if (!c.readOnly) {
            QSqlQuery q(list->database()->connection());
            // Capping max_page_count at the current page count stops the file from growing, so an
            // add that needs a new page fails as a full disk would.
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
            ASSERT_TRUE(
                q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(q.value(0).toInt())));
        }
        // 500 rows are enough to need a new page.
        const Status failed = addEntries(*list, std::vector<QVariantMap>(500, catalogRow("x")));
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->description, QString::fromLatin1(c.said));
        EXPECT_EQ(failed->number, AppError::DatabaseError);
        // After the failure the set and the file hold the same number of rows, however many were
        // written before it.
        EXPECT_EQ(namesInListOrder().size(), list->recordCount());
        EXPECT_EQ(test::storedColumn(path, "Name").size(), list->recordCount());
        EXPECT_EQ(test::storedColumn(path, "Name").first(), "a");
        EXPECT_EQ(current(), "a");
        // The set is dropped before the next case points path at a new file.
        list.reset();
    }
}

TEST_F(EditedList, AddRefusesMoreThan32767RowsBeforeWritingAny)
{
    open();
    // 32768 is one over the 32767 limit; the add is refused with Overflow before any row is
    // written.
    const std::vector<QVariantMap> rows(32768, catalogRow("x"));
    const Status failed = addEntries(*list, rows);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->number, AppError::Overflow);
    EXPECT_TRUE(test::storedColumn(path, "Name").isEmpty());
}

TEST_F(EditedList, DeleteMovesToTheNextEntryOrTheNewLast)
{
    open({entry("a", 1), entry("b", 4), entry("c", 9)});
    list->setCurrentRow(1);
    ASSERT_FALSE(deleteCurrent(*list));
    // Deleting a middle entry moves to the one after it.
    EXPECT_EQ(current(), "c");
    ASSERT_FALSE(deleteCurrent(*list)); // the last
    // Deleting the last entry moves to the new last one.
    EXPECT_EQ(current(), "a");
    EXPECT_EQ(test::storedColumn(path, "DisplayOrder"), QStringList{"1"});
    ASSERT_FALSE(deleteCurrent(*list)); // the only one
    EXPECT_EQ(list->recordCount(), 0);
    // An empty list shows no counter text at all.
    EXPECT_EQ(recordCounterText(list->currentRow(), list->recordCount()), "");
    EXPECT_FALSE(deleteCurrent(*list)); // an empty list: nothing, no error
}

TEST_F(EditedList, MoveExchangesNumbersAndFollowsTheEntry)
{
    open({entry("a", 1), entry("b", 3), entry("c", 7), entry("d", 12)});
    list->setCurrentRow(1);
    // Moving swaps the two entries' numbers, 3 and 7, and leaves every other number alone.
    ASSERT_FALSE(moveEntry(*list, Direction::Down));
    EXPECT_EQ(namesInListOrder(), (QStringList{"a", "c", "b", "d"}));
    // In stored order b now holds 7 and c holds 3.
    EXPECT_EQ(test::storedColumn(path, "DisplayOrder"), (QStringList{"1", "7", "3", "12"}));
    EXPECT_EQ(current(), "b");
    // The current row follows the moved entry to its new place.
    EXPECT_EQ(list->currentRow(), 2);

    ASSERT_FALSE(moveEntry(*list, Direction::Up));
    EXPECT_EQ(namesInListOrder(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(current(), "b");
}

TEST_F(EditedList, MoveAtEitherEndChangesNothing)
{
    open({entry("a", 1), entry("b", 2)});
    list->moveFirst();
    // At the top, Up does nothing and reports no error; the same holds for Down at the bottom.
    EXPECT_FALSE(moveEntry(*list, Direction::Up));
    EXPECT_EQ(current(), "a");
    list->moveLast();
    EXPECT_FALSE(moveEntry(*list, Direction::Down));
    EXPECT_EQ(current(), "b");
    EXPECT_EQ(test::storedColumn(path, "DisplayOrder"), (QStringList{"1", "2"}));
}

TEST_F(EditedList, AFailedMoveChangesNeitherEntry)
{
    open({entry("a", 1), entry("b", 3), entry("c", 7)});
    // The second of the two writes fails: the first must not stay.
    refuse("UPDATE ON Objects WHEN NEW.DisplayOrder = 7");
    list->setCurrentRow(1);
    EXPECT_TRUE(moveEntry(*list, Direction::Down));
    // Both numbers are as they were, so the two writes of a move stand or fall together.
    EXPECT_EQ(test::storedColumn(path, "DisplayOrder"), (QStringList{"1", "3", "7"}));
    EXPECT_EQ(current(), "b");
}

TEST_F(EditedList, MoveOrSortOnAnEmptyListReportsNoCurrentRecord)
{
    open();
    // Each of the three commands on an empty set reports "No current record"; autoSort does so
    // before it asks the sky for a place.
    for (const Status& s : {moveEntry(*list, Direction::Up), moveEntry(*list, Direction::Down),
                            autoSort(*list, [](const SkyPosition&) {
                                return sky::Horizontal{0, 0};
                            })}) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->description, "No current record");
    }
}

struct KeyCase
{
    double azimuth;
    double altitude;
    double key;
};

TEST(SkySortKey, PlacesEntriesBySectorAndAltitude)
{
    // Each key grows with altitude within a sector (45, -30 gives less than 45, 30). Azimuth -20
    // gives the same key as 340. At azimuth 10, altitude 65 keys near 0 while 65.1 keys near 155,
    // so altitudes above 65 fall in a band of their own.
    const KeyCase cases[] = {
        {45.0, -30.0, 29.6667},  {45.0, 30.0, 30.3333},   {100.0, 70.0, 155.2778},
        {200.0, 30.0, 180.6667}, {180.0, 65.0, 180.7222}, {-20.0, 10.0, 330.8889},
        {0.0, 10.0, 0.1111},     {10.0, 65.0, 0.7222},    {10.0, 65.1, 155.0278},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "az " << c.azimuth << " alt " << c.altitude);
        // The tolerance fits keys written to four decimals.
        EXPECT_NEAR(skySortKey(c.altitude, c.azimuth), c.key, 5e-5);
    }
}

TEST_F(EditedList, AutoSortRenumbersBySkyPlaceKeepingTiesInListOrder)
{
    // The fake sky reads altitude from DecDeg and azimuth from RAHour x 10.
    auto placed = [](const char* name, int order, double az, double alt) {
        Entry e = entry(name, order);
        e.raHour = az / 10;
        e.decDeg = alt;
        return e;
    };
    open({placed("east", 1, -20, 10), placed("high", 2, 100, 70), placed("southLow", 5, 45, -30),
          placed("west", 9, 200, 30), placed("north", 9, 180, 65), placed("south", 12, 45, 30),
          placed("twinA", 20, 60, 10), placed("twinB", 21, 60, 10)});
    // Row 4 is north; after the sort the current row is the first entry.
    list->setCurrentRow(4);
    const PlaceOf fakeSky = [](const SkyPosition& p) {
        return sky::Horizontal{p.DecDeg.toDouble(), p.RAHour.toDouble() * 10};
    };
    ASSERT_FALSE(autoSort(*list, fakeSky));
    // The keys rise from southLow to east; twinA and twinB tie and keep their list order.
    EXPECT_EQ(namesInListOrder(), (QStringList{"southLow", "south", "twinA", "twinB", "high",
                                               "west", "north", "east"}));
    EXPECT_EQ(current(), "southLow");
    RecordSet fresh(list->database(), editorListQuery(), QStringLiteral("Objects"));
    ASSERT_FALSE(fresh.requery());
    for (int row = 0; row < fresh.recordCount(); ++row)
        EXPECT_EQ(fresh.value(row, "DisplayOrder").toInt(), row + 1);
}

TEST_F(EditedList, AFailedAutoSortWritesNothing)
{
    open({entry("a", 10), entry("b", 20), entry("c", 30)});
    // The write of number 3 is refused, so the sort fails partway through.
    refuse("UPDATE ON Objects WHEN NEW.DisplayOrder = 3");
    const PlaceOf reversed = [](const SkyPosition& p) {
        return sky::Horizontal{0, 300 - p.DecDeg.toDouble()};
    };
    EXPECT_TRUE(autoSort(*list, reversed));
    // All three original numbers stay, so a sort writes all of its numbers or none.
    EXPECT_EQ(test::storedColumn(path, "DisplayOrder"), (QStringList{"10", "20", "30"}));
}

} // namespace
