// A list file someone sent: the window opens it only when its schema is the
// one the program makes.
#include "ListFixture.h"
#include "platform/RecordSet.h"

#include <QTableView>

using namespace stelvane;
using namespace stelvane::test;

namespace {

class ListFileTest : public ListWindowFixture
{
protected:
    void fill(int count)
    {
        std::vector<Entry> entries;
        for (int i = 1; i <= count; ++i)
            entries.push_back(Entry{i, {}, {}, QStringLiteral("Object %1").arg(i)});
        insertEntries(listPath, entries);
    }
};

// Marking an entry of this list used to run the file's trigger, which
// deleted every other row while the mark was reported as stored.
TEST_F(ListFileTest, AListWithADeletingTriggerIsRefusedAndKeepsItsRows)
{
    fill(300);
    runStatements(listPath, {QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON Objects BEGIN "
                                            "DELETE FROM Objects WHERE rowid <> NEW.rowid; END")});
    open();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("The file %1 is not an observing list. It was left as it is. - 3000")
                  .arg(listPath));
    window->toggleObserved();
    window->gotoCurrent();
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Name")).size(), 300);
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Observed")),
              QStringList(300, QStringLiteral("<null>")));
    EXPECT_TRUE(sent.empty());
}

TEST_F(ListFileTest, AListMadeByTheProgramOpensAsBefore)
{
    fill(300);
    open();
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(window->datPrimary()->recordCount(), 300);
    window->toggleObserved();
    QStringList observed(300, QStringLiteral("<null>"));
    observed[0] = QStringLiteral("Y");
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Observed")), observed);
}

} // namespace
