/*
 * Tests the main window StelvaneMain from outside: each test builds a window over a fresh
 * temporary program folder, a shared ProgramState and a RecordingMessenger that keeps every
 * message the window gives. The tests check menu captions and shortcuts, which commands wait for
 * an open list, the first-run Setup, the recent-list and Window menus, closing and leaving the
 * program, and the red-screen palette. Hooks such as showSetup, pickNewListFile and
 * pickExistingListFile are replaced with lambdas, so no real file or setup dialog blocks a test
 * and each call can be counted or answered.
 */
#include "app/StelvaneMain.h"
#include "listwindow/ObservingListWindow.h"
#include "platform/RecordSet.h"
#include "support/FileLimits.h"
#include "support/FixtureDatabase.h"
#include "support/ModalClicker.h"
#include "support/QtPrinters.h"
#include "support/RecordingMessenger.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    // A failing ASSERT here ends the test before its body, so no test runs with paths that point
    // nowhere.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Each call builds a new window over the same folder, state and messenger, so a second window
    // sees the settings file an earlier one or the test left there.
    std::unique_ptr<StelvaneMain> makeWindow()
    {
        return std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), messages);
    }

    // The program folder; it is removed with the fixture, so each test starts with an empty
    // folder, which load treats as a first run.
    QTemporaryDir dir;
    // Tests set fields here, such as MRUList, before makeWindow and read them back after commands.
    ProgramState state;
    test::RecordingMessenger messages;
};

// A child window that notes when it is closed.
class RecordingChild : public QWidget
{
public:
    // The log is not owned and must outlive the child; each close adds the child's name to it.
    RecordingChild(QStringList* log, QString name) : m_log(log), m_name(std::move(name)) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        *m_log << m_name;
        // Accepting lets the close go through, so the close test can count both children.
        e->accept();
    }

private:
    QStringList* m_log;
    QString m_name;
};

} // namespace

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcuts)
{
    auto window = makeWindow();
    // Action object name, expected caption and shortcut; an empty shortcut means none, as an empty
    // key sequence prints as an empty string.
    const struct
    {
        const char* name;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"mnuNew", "&New List", "Ctrl+N"},
        {"mnuOpen", "&Open Existing List", "Ctrl+O"},
        {"mnuImport", "&Import", ""},
        {"mnuImporthcTour", "from &NexTour/hcTour File to Current List", ""},
        {"mnuImportCurrent", "from &CSV File to Current List", ""},
        {"mnuImportUser", "from CSV File to &User Supplied List", ""},
        {"mnuExport", "&Export to", ""},
        {"mnuExportPSTVL", "&PocketSTVL", ""},
        {"mnuExportPlanetarium", "P&lanetarium for Palm", ""},
        {"mnuExporthcTour", "&NexRemote/hcAnywhere", ""},
        {"mnuExportCSV", "&CSV (Spreadsheet) File", ""},
        {"mnuPrint", "&Print", "Ctrl+P"},
        {"mnuExit", "E&xit", ""},
        {"mnuHHC", "&Vodad Ovaz Adudovu", "Ctrl+H"},
        {"mnuEditUserList", "&Edit User Supplied Objects", ""},
        {"mnuAlignStars", "&Alignment Star Chart", ""},
        {"mnuRedScreen", "&Red Screen", "Ctrl+R"},
        {"mnuSetup", "&Setup", ""},
        {"mnuCascade", "&Cascade", ""},
        {"mnuTile", "&Tile", ""},
        {"mnuHelpTopics", "&Help Topics", "F1"},
        {"mnuTechSupport", "&Technical Support", ""},
        {"mnuLicense", "Software &License", ""},
        {"mnuAbout", "&About Stelvane...", ""},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        QAction* a = window->action(QString::fromLatin1(item.name));
        // Stops at the first missing action so that text() is never called on null; the trace
        // names which action it was.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(item.caption));
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(item.shortcut));
    }
    // The four top menus are found by object name among the window's children.
    for (const char* menu : {"mnuFile", "mnuTools", "mnuWindow", "mnuHelp"})
        EXPECT_NE(window->findChild<QMenu*>(QString::fromLatin1(menu)), nullptr) << menu;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Stelvane"));
}

TEST_F(MainWindowTest, ListCommandsWaitForAnOpenList)
{
    auto window = makeWindow();
    // With an empty folder load runs the first-run Setup; a no-op hook keeps it from opening a
    // dialog.
    window->showSetup = [](QWidget*) {};
    window->load();
    for (const char* name : {"mnuPrint", "mnuExport", "mnuImportCurrent", "mnuImporthcTour"})
        EXPECT_FALSE(window->action(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char* name :
         {"mnuNew", "mnuOpen", "mnuImport", "mnuImportUser", "mnuHHC", "mnuSetup"})
        EXPECT_TRUE(window->action(QString::fromLatin1(name))->isEnabled()) << name;
    auto* printButton = window->findChild<QToolButton*>(QStringLiteral("cmdPrint"));
    ASSERT_NE(printButton, nullptr);
    EXPECT_FALSE(printButton->isEnabled());

    // One call enables both the Print tool button and the list menu commands, so the two stay in
    // step.
    window->setListCommandsEnabled(true);
    EXPECT_TRUE(printButton->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("mnuExport"))->isEnabled());
}

TEST_F(MainWindowTest, ToolButtonsRunTheirMenuCommands)
{
    auto window = makeWindow();
    int newLists = 0;
    window->pickNewListFile = [&](QWidget*, const QString& caption, const QString&,
                                  const QString&) {
        EXPECT_EQ(caption, QStringLiteral("Name new file..."));
        ++newLists;
        return QString();
    };
    window->findChild<QToolButton*>(QStringLiteral("cmdNew"))->click();
    window->action(QStringLiteral("mnuNew"))->trigger();
    // Two calls, one from the tool button and one from the menu action, show both reach the same
    // command.
    EXPECT_EQ(newLists, 2);
}

TEST_F(MainWindowTest, AFirstRunShowsSetupBeforeTheWindow)
{
    auto window = makeWindow();
    std::vector<bool> windowVisible;
    // The parent's visibility is noted at the moment Setup is called; false shows Setup comes
    // before the window is shown.
    window->showSetup = [&](QWidget* parent) { windowVisible.push_back(parent->isVisible()); };
    window->load();
    EXPECT_EQ(windowVisible, std::vector<bool>{false});

    // Once the settings say the first run is over, Setup stays away.
    QFile ini(dir.filePath(QStringLiteral("Stelvane.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // A settings line in the program folder marks the first run as over; the second window's hook
    // would add a second entry if Setup ran again.
    ini.write("\"GT\",\"1\",\"/tmp/\",0,#TRUE#,0,\"E\",127,40,\"N\",26,20,20,90,#TRUE#,200\r\n");
    ini.close();
    auto second = makeWindow();
    second->showSetup = [&](QWidget*) { windowVisible.push_back(true); };
    second->load();
    EXPECT_EQ(windowVisible.size(), 1u);
}

// Where nothing can be written, a first start still ends in the main window:
// each write it cannot make is reported, Setup closes on OK (its settings
// holding for this run) or Cancel, and a list can be opened and browsed.
TEST_F(MainWindowTest, WhereNothingCanBeWrittenAFirstStartEndsInTheMainWindow)
{
    const QString supplied = dir.filePath(QStringLiteral("supplied"));
    ASSERT_TRUE(QDir().mkpath(supplied));
    test::writeProgramFolderFiles(supplied);
    // A regular file where the program folder would be fails every write
    // into it, also the superuser's.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings folder lies under a regular file, so creating it fails with "Not a directory"
    // for any user.
    const QString settings = dir.filePath(QStringLiteral("blocker/Stelvane"));
    const QString lists = dir.filePath(QStringLiteral("lists"));
    ASSERT_TRUE(QDir().mkpath(lists));
    const QString listPath = lists + QStringLiteral("/autumn.svl");
    test::writeListTemplate(listPath);
    test::insertEntries(listPath, {test::Entry{1, {}, {}, QStringLiteral("M 31")},
                                   test::Entry{2, {}, {}, QStringLiteral("M 33")}});
    // A read-only list can still be opened and browsed, but marking an entry must fail with a
    // message.
    test::setMode(listPath, 0444);

    const QString cannotWrite = QStringLiteral("Path/File access error: cannot write %1 (Not a "
                                               "directory) - 75");
    // The whole start runs once for each Setup button, each with its own state and messenger.
    for (const char* button : {"OKButton", "CancelButton"}) {
        SCOPED_TRACE(button);
        ProgramState runState;
        test::RecordingMessenger said;
        StelvaneMain window(runState, ProgramFolder(settings, supplied), said);
        test::ModalClicker clicker;
        // Answers the dialog named SetupDialog when it goes modal, typing a data folder and a
        // latitude before pressing the button.
        clicker.answer(QStringLiteral("SetupDialog"), [&](QDialog& setup) {
            setup.findChild<QLineEdit*>(QStringLiteral("txtDataDir"))->setText(lists);
            setup.findChild<QLineEdit*>(QStringLiteral("txtLatDeg"))->setText(QStringLiteral("48"));
            setup.findChild<QPushButton*>(QString::fromLatin1(button))->click();
            // A dialog that stays open would hold the start: the test fails
            // on what was said instead of waiting.
            if (setup.isVisible())
                setup.reject();
        });
        window.load();
        EXPECT_EQ(clicker.seen, QStringList{QStringLiteral("SetupDialog")});
        // Messages come in this order: the Data folder cannot be created, then Filter.ini and
        // Stelvane.ini cannot be written.
        EXPECT_EQ(said.texts(),
                  QStringList({QStringLiteral("Path/File access error: cannot create %1/Data/ - 75")
                                   .arg(settings),
                               cannotWrite.arg(QStringLiteral("Filter.ini")),
                               cannotWrite.arg(QStringLiteral("Stelvane.ini"))}));
        const bool ok = qstrcmp(button, "OKButton") == 0;
        // OK keeps latitude 48 for this run though nothing was saved; Cancel leaves the default of
        // a fresh SetupSettings.
        EXPECT_EQ(runState.Setup.LatDeg, ok ? 48 : SetupSettings().LatDeg);
        window.show();
        EXPECT_TRUE(window.isVisible());

        // Cleared so that only the messages from opening and marking the list are compared below.
        said.messages.clear();
        window.pickExistingListFile = [&](QWidget*, const QString&, const QString&,
                                          const QString&) { return listPath; };
        window.openExistingList();
        const auto children = window.mdiArea()->subWindowList();
        ASSERT_EQ(children.size(), 1);
        auto* list = qobject_cast<ObservingListWindow*>(children.first()->widget());
        ASSERT_NE(list, nullptr);
        // From the first entry to the second, "M 33", showing the read-only list loads and moves.
        list->moveNext();
        EXPECT_EQ(list->datPrimary()->value(QStringLiteral("Name")).toString(),
                  QStringLiteral("M 33"));
        list->toggleObserved();
        EXPECT_EQ(said.texts(),
                  QStringList{QStringLiteral("The list file cannot be written - 3000")});
    }
}

TEST_F(MainWindowTest, RecentListsAppearInTheFileMenu)
{
    // Two entries, one with an "&" in its name, to see how the menu shows it.
    state.MRUList = {{QStringLiteral("a&b.svl"), QStringLiteral("/l/a&b.svl")},
                     {QStringLiteral("c.svl"), QStringLiteral("/l/c.svl")}};
    auto window = makeWindow();
    EXPECT_TRUE(window->action(QStringLiteral("mnuSepMRU"))->isVisible());
    // The "&" is doubled so the menu shows it as written instead of taking it as an access key.
    EXPECT_EQ(window->action(QStringLiteral("mnuMRU(0)"))->text(), QStringLiteral("a&&b.svl"));
    EXPECT_TRUE(window->action(QStringLiteral("mnuMRU(1)"))->isVisible());
    // Only as many recent-list items are visible as MRUList holds; the third slot stays hidden.
    EXPECT_FALSE(window->action(QStringLiteral("mnuMRU(2)"))->isVisible());

    int chosen = -1;
    // Triggering an item emits recentListRequested with that item's index.
    QObject::connect(window.get(), &StelvaneMain::recentListRequested, [&](int i) { chosen = i; });
    window->action(QStringLiteral("mnuMRU(1)"))->trigger();
    EXPECT_EQ(chosen, 1);

    state.MRUList.clear();
    // The menu reads the state only when refreshed; with an empty list the separator is hidden
    // too.
    window->refreshRecentLists();
    EXPECT_FALSE(window->action(QStringLiteral("mnuSepMRU"))->isVisible());
}

// The Window menu names each child window after its number, the only access
// key there: a "&" in a list's name is shown as it is, as in the recent lists.
TEST_F(MainWindowTest, WindowMenuShowsEveryChildsTitleAsItIs)
{
    auto window = makeWindow();
    window->show();
    for (const char* title : {"Objects - a&b.svl", "Objects - c.svl"}) {
        // Each child is handed to the subwindow the MDI area creates for it.
        auto* child = new QWidget;
        child->setWindowTitle(QString::fromLatin1(title));
        window->mdiArea()->addSubWindow(child)->show();
    }
    auto* menu = window->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_NE(menu, nullptr);
    // The Window menu builds its child entries when about to show, so the signal is emitted by
    // hand to fill it.
    Q_EMIT menu->aboutToShow();
    QStringList items;
    for (QAction* item : menu->actions())
        if (!item->isSeparator())
            items << item->text();
    // Each child entry takes "&" and its number as its access key, and an "&" in the title is
    // doubled.
    EXPECT_EQ(items, (QStringList{QStringLiteral("&Cascade"), QStringLiteral("&Tile"),
                                  QStringLiteral("&1 Objects - a&&b.svl"),
                                  QStringLiteral("&2 Objects - c.svl")}));
}

TEST_F(MainWindowTest, ClosingTheWindowClosesTheListsFirstButExitDoesNot)
{
    QStringList closed;
    {
        auto window = makeWindow();
        window->show();
        window->mdiArea()->addSubWindow(new RecordingChild(&closed, QStringLiteral("one")))->show();
        window->mdiArea()->addSubWindow(new RecordingChild(&closed, QStringLiteral("two")))->show();
        // Exit ends the program without closing the lists: no child logs a close and both
        // subwindows remain.
        window->exitProgram();
        EXPECT_TRUE(closed.isEmpty());
        EXPECT_EQ(window->mdiArea()->subWindowList().size(), 2);
    }
    closed.clear();
    auto window = makeWindow();
    window->show();
    window->mdiArea()->addSubWindow(new RecordingChild(&closed, QStringLiteral("one")))->show();
    window->mdiArea()->addSubWindow(new RecordingChild(&closed, QStringLiteral("two")))->show();
    // Closing the main window closes each list child first and still succeeds.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed.size(), 2);
}

// Exit, the menu item, and the main window's close box each end the loop
// the program runs in, once; a dialog opened later in the same process
// still waits for its user.
TEST_F(MainWindowTest, LeavingTheProgramEndsItsLoopAndNoLaterOne)
{
    const struct
    {
        const char* name;
        std::function<void(StelvaneMain&)> leave;
    } ways[] = {
        {"Exit", [](StelvaneMain& w) { w.exitProgram(); }},
        {"menu item", [](StelvaneMain& w) { w.action(QStringLiteral("mnuExit"))->trigger(); }},
        {"close box", [](StelvaneMain& w) { w.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        auto window = makeWindow();
        window->show();
        // Stands in for the loop the program runs in; the 7 passed to exit shows the loop ended
        // through programEnds.
        QEventLoop programLoop;
        int ended = 0;
        QObject::connect(window.get(), &StelvaneMain::programEnds, &programLoop, [&] {
            ++ended;
            programLoop.exit(7);
        });
        // Deferred with a zero timer so the way of leaving runs once the loop is running.
        QTimer::singleShot(0, window.get(), [&] { way.leave(*window); });
        EXPECT_EQ(programLoop.exec(), 7);
        // The signal fired once only, whichever way the program was left.
        EXPECT_EQ(ended, 1);

        QDialog later;
        // The helper accepts the later dialog once it has been shown for the set time; acted()
        // then shows exec waited for it instead of returning at once.
        test::WhenModal<QDialog> accept([](QDialog& dialog) { dialog.accept(); });
        accept.shownFor = 50;
        EXPECT_EQ(later.exec(), QDialog::Accepted);
        EXPECT_TRUE(accept.acted());
    }
}

TEST_F(MainWindowTest, RedScreenTogglesTheProgramsOwnPalette)
{
    auto window = makeWindow();
    // The application palette is compared, not the window's, as red screen changes the program's
    // own palette.
    const QPalette before = QApplication::palette();
    window->findChild<QToolButton*>(QStringLiteral("cmdRedScreen"))->click();
    EXPECT_TRUE(state.RedScreenOn);
    EXPECT_TRUE(window->action(QStringLiteral("mnuRedScreen"))->isChecked());
    // Red screen changes at least the window colour, and both the tool button and the menu item
    // show its state.
    EXPECT_NE(QApplication::palette().color(QPalette::Window), before.color(QPalette::Window));
    window->action(QStringLiteral("mnuRedScreen"))->trigger();
    EXPECT_FALSE(state.RedScreenOn);
    // Toggling again with the menu item restores the whole palette as it was before.
    EXPECT_EQ(QApplication::palette(), before);
}
