/*
 * Drives StelvaneMain's list commands (New, Open, Open Recent, close and Exit) with the outside
 * steps replaced by hooks. Both file pickers return nextPick. createListWindow records each
 * request and returns an empty QWidget, which the main window places in an MDI sub-window. The
 * tests then read the shared ProgramState, the recorded requests and boxes, and the recent-lists
 * file STVLMRU.dat in the temporary program folder. They cover the nine-list limit, slot reuse,
 * the overwrite and already-open refusals, the five-entry recent list in closing order, and a
 * failed write of that file that still lets a list close.
 */
#include "app/StelvaneMain.h"
#include "core/OpenLists.h"
#include "support/FileLimits.h"
#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"
#include "support/RecordingMessenger.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

class ListCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::writeListTemplate(dir.filePath(QStringLiteral("StelvaneTemplate.tmp")));
        QDir(dir.path()).mkpath(QStringLiteral("lists"));
        // The main window shares state and messages with the fixture, so tests read its effects
        // straight from them.
        window = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), messages);
        // Setup becomes a no-op, so no dialog opens during these tests.
        window->showSetup = [](QWidget*) {};
        window->load();
        // Both pickers ignore the owner and the three strings and return whatever nextPick holds,
        // so set nextPick before each command.
        window->pickNewListFile = [this](QWidget*, const QString&, const QString&, const QString&) {
            return nextPick;
        };
        window->pickExistingListFile = window->pickNewListFile;
        // Requests are kept in order, and each content widget is stored under the request's path
        // for windowOf.
        window->createListWindow = [this](const ListWindowRequest& r) {
            requests.push_back(r);
            auto* content = new QWidget;
            contents[r.path] = content;
            return content;
        };
        // 10000 is the full-window height here; LowScreensGetTheCompactWindow lowers it to 9999.
        window->screenHeightTwips = [] { return 10000; };
        window->show();
    }

    QString list(int i) const { return dir.filePath(QStringLiteral("lists/list%1.svl").arg(i)); }

    void openNew(int i)
    {
        // Creates list i through the New command, with the picker answering its path.
        nextPick = list(i);
        window->newList();
    }

    QMdiSubWindow* windowOf(const QString& path)
    {
        // The content is looked up under the canonical path, so it is found only when the request
        // carried that spelling; a deleted content reads as null through its QPointer.
        QWidget* content = contents.value(openlists::canonicalPath(path));
        return content ? qobject_cast<QMdiSubWindow*>(content->parentWidget()) : nullptr;
    }

    QByteArray mruFile() const
    {
        QFile f(dir.filePath(QStringLiteral("STVLMRU.dat")));
        // Empty when the file cannot be opened, as when it was never written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ProgramState state;
    test::RecordingMessenger messages;
    std::unique_ptr<StelvaneMain> window;
    QString nextPick;
    std::vector<ListWindowRequest> requests;
    // QPointer values go null once a list's content is deleted, so closed lists drop out of
    // windowOf.
    QHash<QString, QPointer<QWidget>> contents;
};

} // namespace

TEST_F(ListCommandsTest, NineListsAtMostFromEveryCommand)
{
    // Nine New commands fill every slot without raising a single box.
    for (int i = 1; i <= 9; ++i)
        openNew(i);
    ASSERT_EQ(state.OpenListCount, 9);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(window->action(QStringLiteral("mnuPrint"))->isEnabled());

    // list10 exists on disk and in the recent lists, so each of the three commands below would
    // open it but for the limit.
    test::writeListTemplate(list(10));
    state.MRUList = {{QStringLiteral("list10.svl"), list(10)}};
    nextPick = list(10);
    window->newList();
    window->openExistingList();
    window->openRecentList(0);
    // Each command gives the same refusal, and no tenth window request is made.
    ASSERT_EQ(messages.messages.size(), 3u);
    for (const auto& m : messages.messages) {
        EXPECT_EQ(m.text, QStringLiteral("Sorry, you can only open 9 files!"));
        EXPECT_EQ(m.title, QStringLiteral("Stelvane"));
    }
    EXPECT_EQ(requests.size(), 9u);
}

TEST_F(ListCommandsTest, AFreedSlotIsReusedWhileTheTableKeepsTheOpeningOrder)
{
    openNew(1);
    openNew(2);
    openNew(3);
    // Closing list2 frees its slot, 2, which list4 then takes. OpenListInfo drops the closed entry
    // and keeps opening order (list1, list3, list4), so list4 is at index 2 there too.
    windowOf(list(2))->close();
    openNew(4);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].slot, 2);
    ASSERT_EQ(state.OpenListInfo.size(), 3u);
    EXPECT_EQ(state.OpenListInfo[2].title, QStringLiteral("list4.svl"));
    // OpenListFiles holds the canonical path of each open list.
    EXPECT_EQ(state.OpenListFiles[2], openlists::canonicalPath(list(4)));
    // ListFolder takes the folder of the picked file, with a trailing slash.
    EXPECT_EQ(state.ListFolder, dir.filePath(QStringLiteral("lists/")));
}

TEST_F(ListCommandsTest, NewListOverAnOpenListLeavesItAlone)
{
    openNew(1);
    QFile file(list(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    nextPick = list(1);
    window->newList();
    // Two boxes: the overwrite question first, then the refusal because list1 is open. The file's
    // bytes stay the same and no second window is requested.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(messages.messages[0].question);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Confirm"));
    // Lines in these boxes are separated by a bare "\r".
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("This file\r") + list(1) +
                                             QStringLiteral("\ralready exists.  Overwrite?"));
    EXPECT_EQ(messages.messages[1].title, QStringLiteral("Oops"));
    EXPECT_EQ(messages.messages[1].text, QStringLiteral("Unable to overwrite - the file\r") +
                                             list(1) + QStringLiteral("\ris already open"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(requests.size(), 1u);

    // Another spelling of the same file is the same list.
    nextPick = dir.filePath(QStringLiteral("lists/../lists/./list1.svl"));
    messages.messages.clear();
    // The dotted path names list1 again, and Open raises a single box whose text starts
    // differently from New's, with a colon.
    window->openExistingList();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("This file:\r")));
}

TEST_F(ListCommandsTest, DecliningTheOverwriteChangesNothing)
{
    test::writeListTemplate(list(5));
    // The queued answer to the overwrite question is No, so nothing opens and the count stays
    // zero.
    messages.answers = {false};
    nextPick = list(5);
    window->newList();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(state.OpenListCount, 0);
}

TEST_F(ListCommandsTest, AMissingRecentListIsReportedAndKept)
{
    state.MRUList = {{QStringLiteral("gone.svl"), dir.filePath(QStringLiteral("gone.svl"))}};
    // The menu is rebuilt from MRUList before the command runs.
    window->refreshRecentLists();
    window->openRecentList(0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("This file\rgone.svl\rno longer exists or has been moved."));
    // The missing entry stays both in the recent lists and in the menu.
    EXPECT_EQ(state.MRUList.size(), 1u);
    EXPECT_TRUE(window->action(QStringLiteral("mnuMRU(0)"))->isVisible());
}

TEST_F(ListCommandsTest, ClosingAListPutsItFirstInTheRecentLists)
{
    for (int i = 1; i <= 6; ++i)
        openNew(i);
    // Closing lists 1 to 5 fills the five recent entries as list5, list4, list3, list2, list1.
    for (int i = 1; i <= 5; ++i)
        windowOf(list(i))->close();
    EXPECT_EQ(state.MRUList.front().title, QStringLiteral("list5.svl"));
    // Reopened and closed again: back on top, no duplicate.
    window->openRecentList(2);
    windowOf(list(3))->close();
    ASSERT_EQ(state.MRUList.size(), 5u);
    EXPECT_EQ(state.MRUList[0].title, QStringLiteral("list3.svl"));
    EXPECT_EQ(state.MRUList[1].title, QStringLiteral("list5.svl"));
    // A sixth drops the oldest.
    windowOf(list(6))->close();
    ASSERT_EQ(state.MRUList.size(), 5u);
    EXPECT_EQ(state.MRUList[0].title, QStringLiteral("list6.svl"));
    EXPECT_EQ(state.MRUList[4].title, QStringLiteral("list2.svl"));
    // The file has one CRLF-ended line per entry, newest first, each starting with the quoted
    // title and a comma.
    EXPECT_EQ(mruFile().count("\r\n"), 5);
    EXPECT_TRUE(mruFile().startsWith("\"list6.svl\","));
    EXPECT_FALSE(window->action(QStringLiteral("mnuPrint"))->isEnabled()) << "the last list closed";
    EXPECT_EQ(window->action(QStringLiteral("mnuMRU(0)"))->text(), QStringLiteral("list6.svl"));
}

TEST_F(ListCommandsTest, ExitLeavesTheRecentListsAsTheyWere)
{
    openNew(1);
    windowOf(list(1))->close();
    const QByteArray before = mruFile();
    openNew(2);
    // With list2 still open, Exit and destroying the window leave the file as the close of list1
    // wrote it.
    window->exitProgram();
    window.reset();
    EXPECT_EQ(mruFile(), before);
}

// A recent-lists file that cannot be written is reported with the standard
// error box; the window closes all the same, and the tables of open and of
// recent lists follow. One marked read-only stays as it was, also for the
// superuser.
TEST_F(ListCommandsTest, AnUnwritableRecentListFileNeverBlocksClosing)
{
    const QString mruPath = dir.filePath(QStringLiteral("STVLMRU.dat"));
    const struct
    {
        const char* name;
        bool readOnlyFile; // else a folder stands where the file should go
        const char* reason;
    } cases[] = {
        {"folder in its place", false, "Is a directory"},
        {"read-only file", true, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This content is checked to be unchanged after the close.
        const QByteArray old("\"old.svl\",\"/lists/old.svl\"\r\n");
        if (c.readOnlyFile) {
            QFile file(mruPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
            file.close();
            // Read-only for everyone; the mode must still be 0444 after the close.
            test::setMode(mruPath, 0444);
        } else {
            // A folder with the file's name makes the write fail with "Is a directory".
            QDir(dir.path()).mkpath(QStringLiteral("STVLMRU.dat"));
        }
        openNew(1);
        messages.messages.clear();
        // close still returns true, so the failed write does not veto closing.
        EXPECT_TRUE(windowOf(list(1))->close());
        EXPECT_EQ(state.OpenListCount, 0);
        EXPECT_TRUE(state.OpenListInfo.empty());
        // Every slot in OpenListFiles is empty again.
        EXPECT_TRUE(std::all_of(state.OpenListFiles.begin(), state.OpenListFiles.end(),
                                [](const QString& path) { return path.isEmpty(); }));
        ASSERT_FALSE(state.MRUList.empty());
        // MRUList and the menu take the closed list even though the file was not written.
        EXPECT_EQ(state.MRUList.front().title, QStringLiteral("list1.svl"));
        EXPECT_EQ(window->action(QStringLiteral("mnuMRU(0)"))->text(), QStringLiteral("list1.svl"));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
        // The error text gives the action, the file name and the system's reason in brackets, then
        // the number after a dash.
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Path/File access error: cannot write STVLMRU.dat (%1) - 75")
                      .arg(QString::fromLatin1(c.reason)));
        // Each case removes its obstacle, so the next case starts with no file in place.
        if (c.readOnlyFile) {
            EXPECT_EQ(mruFile(), old);
            EXPECT_EQ(test::modeOf(mruPath), 0444) << std::oct << test::modeOf(mruPath);
            QFile::remove(mruPath);
        } else {
            QDir(dir.path()).rmdir(QStringLiteral("STVLMRU.dat"));
        }
    }
}

TEST_F(ListCommandsTest, LowScreensGetTheCompactWindow)
{
    // The height is read as each list opens: 9999 gives list1 a compact window, and 10000 gives
    // list2 a full one.
    window->screenHeightTwips = [] { return 9999; };
    openNew(1);
    window->screenHeightTwips = [] { return 10000; };
    openNew(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].compact);
    EXPECT_FALSE(requests[1].compact);
}
