// The keys every window and dialog shares, tried in each of them where it
// lives (a list window inside the main window, a dialog over its owner):
// Enter on a button presses that button and no other, Enter elsewhere the
// window's default button, Esc its cancel button. Run offscreen by CTest and
// once more under a real X server with a window manager, where the keys come
// through the window system as a user types them.
#include "app/HandControlCommand.h"
#include "app/InfoWindows.h"
#include "app/PrintCommands.h"
#include "app/SelectDir.h"
#include "app/SetupDialog.h"
#include "app/StelvaneMain.h"
#include "core/UserFiles.h"
#include "editor/EditList.h"
#include "editor/UserDateDialog.h"
#include "filter/EditUserList.h"
#include "filter/FilterDialog.h"
#include "filter/SearchUser.h"
#include "handcontrol/HandControl.h"
#include "listwindow/ClearGoto.h"
#include "listwindow/ObservingListWindow.h"
#include "printing/AlignStars.h"
#include "printing/PrintDialogs.h"
#include "support/FixtureDatabase.h"
#include "support/MainWindowOnList.h"
#include "support/RecordingMessenger.h"
#include "support/UserCatalogFixture.h"
#include "support/WindowManager.h"
#include "transfer/ExportDialogs.h"
#include "transfer/ImportDialogs.h"
#include "widgets/TabRows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Button names in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace stelvane;

namespace {

// The main window on a list of two entries and a user catalog.
class WindowKeysTest : public test::MainWindowOnList
{
public:
    void SetUp() override
    {
        showMainWindow({{1, {}, {}, QStringLiteral("Andromeda Galaxy")},
                        {2, {}, {}, QStringLiteral("Pinwheel")}});
    }

    void TearDown() override
    {
        // A window the test opened over another closes first.
        while (!owned.empty())
            owned.pop_back();
    }

    // Opens a window, shown, that the test owns.
    template <typename Window, typename... Args> Window* shown(Args&&... args)
    {
        auto window = std::make_unique<Window>(std::forward<Args>(args)...);
        window->show();
        // A window that deletes itself when closed is its owner's.
        if (window->testAttribute(Qt::WA_DeleteOnClose))
            return window.release();
        owned.push_back(std::move(window));
        return static_cast<Window*>(owned.back().get());
    }

    EditUserList* userCatalogEditor()
    {
        auto catalog = openUserCatalog(userCatalogPath(state.Setup.DataFolder));
        if (!catalog)
            return nullptr;
        return shown<EditUserList>(catalog.value(), state, messages, main.get());
    }

    std::vector<std::unique_ptr<QWidget>> owned;
};

struct WindowCase
{
    const char* name;
    // Opens the window and returns it (null when it could not be opened).
    std::function<QWidget*(WindowKeysTest&)> open;
    // A control that is no button, and what is typed into it first (which
    // may move the default button), or none.
    const char* box;
    const char* typed;
    // The button Enter in that control presses (none: nothing is pressed).
    const char* defaultButton;
    // Whether the window names a cancel button, which Esc presses.
    bool escCloses;
};

void PrintTo(const WindowCase& row, std::ostream* out)
{
    *out << row.name;
}

ExportDialog* exportDialog(WindowKeysTest& t, transfer::ExportKind kind)
{
    return t.shown<ExportDialog>(kind, t.main.get());
}

// Every window and dialog of the program with buttons.
const std::vector<WindowCase>& windowCases()
{
    using T = WindowKeysTest;
    static const std::vector<WindowCase> cases = {
        {"MainWindow", [](T& t) -> QWidget* { return t.main.get(); }, "txtGotoRAHour", "", "",
         false},
        {"ListWindow", [](T& t) -> QWidget* { return t.openList(); }, "grdDataGrid", "", "", false},
        {"CompactListWindow", [](T& t) -> QWidget* { return t.openList(9000); }, "grdDataGrid", "",
         "", false},
        {"ListEditor",
         [](T& t) -> QWidget* {
             ObservingListWindow* list = t.openList();
             if (!list)
                 return nullptr;
             return t.shown<EditList>(
                 EditListContext{*list, t.state, t.main->sky(), t.messages,
                                 t.dir.filePath(QStringLiteral("Stelvane.mdb")),
                                 userCatalogPath(t.state.Setup.DataFolder), nullptr,
                                 t.iniPath("Filter.ini")},
                 t.main.get());
         },
         "txtSearchMessier", "1", "cmdFindMessier", false},
        {"ChartDateDialog",
         [](T& t) -> QWidget* { return t.shown<UserDateDialog>(t.state.UserDate, t.main.get()); },
         "PickTimeHour", "", "OKButton", true},
        {"FilterDialog",
         [](T& t) -> QWidget* {
             return t.shown<FilterDialog>(t.state, t.iniPath("Filter.ini"), t.messages,
                                          t.main.get());
         },
         "txtGalMax", "", "OKButton", true},
        {"HandControl",
         [](T& t) -> QWidget* {
             t.main->action(QStringLiteral("mnuHHC"))->trigger();
             return openHandControl(*t.main);
         },
         "txtSearchMessier", "1", "cmdFindMessier", false},
        {"UserCatalogEditor", [](T& t) -> QWidget* { return t.userCatalogEditor(); },
         "txtFields(0)", "", "", false},
        {"UserCatalogSearch",
         [](T& t) -> QWidget* {
             EditUserList* editor = t.userCatalogEditor();
             if (!editor)
                 return nullptr;
             return t.shown<SearchUser>(editor->editor(), t.state, t.messages, editor);
         },
         "txtSearchString", "", "cmdFind", true},
        {"Setup",
         [](T& t) -> QWidget* {
             return t.shown<SetupDialog>(t.state.Setup, t.iniPath("Stelvane.ini"), t.messages,
                                         t.main.get());
         },
         "txtLatDeg", "", "OKButton", true},
        {"SelectDataFolder",
         [](T& t) -> QWidget* {
             return t.shown<SelectDir>(t.dir.path(), t.messages, t.main.get());
         },
         "", "", "", true},
        {"PrintList",
         [](T& t) -> QWidget* {
             ObservingListWindow* list = t.openList();
             if (!list)
                 return nullptr;
             return t.shown<PrintOptions>(t.main->printCommands()->context(), *list, t.main.get());
         },
         "txtCopies", "", "OKButton", true},
        {"AlignmentWindow",
         [](T& t) -> QWidget* {
             t.main->action(QStringLiteral("mnuAlignStars"))->trigger();
             return t.main->printCommands()->alignStars();
         },
         "chkAutoAlignment", "", "cmdClose", true},
        {"PrintAlignmentChart",
         [](T& t) -> QWidget* {
             return t.shown<AlignPrintOptions>(t.main->printCommands()->context(), t.main.get());
         },
         "txtCopies", "", "OKButton", true},
        {"ClearMarks", [](T& t) -> QWidget* { return t.shown<ClearGoto>(t.state, t.main.get()); },
         "", "", "", true},
        {"CsvImport", [](T& t) -> QWidget* { return t.shown<CsvImportDialog>(true, t.main.get()); },
         "chkImportHasHeader", "", "cmdOK", true},
        {"TourExport", [](T& t) -> QWidget* { return exportDialog(t, transfer::ExportKind::Tour); },
         "", "", "", true},
        {"PalmExport", [](T& t) -> QWidget* { return exportDialog(t, transfer::ExportKind::Palm); },
         "", "", "", true},
        {"PocketExport",
         [](T& t) -> QWidget* { return exportDialog(t, transfer::ExportKind::PocketStvl); }, "", "",
         "", true},
        {"CsvExport", [](T& t) -> QWidget* { return exportDialog(t, transfer::ExportKind::Csv); },
         "", "", "", true},
        {"TourExportReport",
         [](T& t) -> QWidget* {
             auto* report = t.shown<ExportWaitForm>(transfer::ExportKind::Tour, t.main.get());
             report->showPlacement(QStringLiteral("The tour was written."));
             return report;
         },
         "", "", "", false},
        {"ExportComplete",
         [](T& t) -> QWidget* { return t.shown<ExportCompleteBox>(false, t.main.get()); }, "", "",
         "", true},
        {"About", [](T& t) -> QWidget* { return t.shown<AboutDialog>(t.main.get()); }, "", "", "",
         true},
        {"TechnicalSupport",
         [](T& t) -> QWidget* { return t.shown<TechSupportDialog>(t.main.get()); }, "", "", "",
         true},
    };
    return cases;
}

// The buttons of the window itself (not of a window it owns, nor of a
// child window inside it) that the keyboard can reach now.
QList<QPushButton*> reachableButtons(QWidget* window)
{
    const auto inChildWindow = [window](QWidget* button) {
        for (QWidget* w = button->parentWidget(); w && w != window; w = w->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(w))
                return true;
        return button->window() != window->window();
    };
    QList<QPushButton*> reachable;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (!inChildWindow(button) && button->isVisible() && button->isEnabled() &&
            (button->focusPolicy() & Qt::TabFocus))
            reachable << button;
    return reachable;
}

// One key as a user types it: through the X server under a window manager,
// else to the control with the focus.
void press(const char* xdotoolName, Qt::Key key)
{
    if (test::underWindowManager()) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                    {QStringLiteral("key"), QString::fromLatin1(xdotoolName)}),
                  0);
    } else {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
    }
}

// The buttons pressed from now on, by name; the commands behind the
// buttons are taken off, so that no press opens or closes anything.
class PressedButtons
{
public:
    explicit PressedButtons(QWidget* window)
    {
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::connect(button, &QAbstractButton::clicked,
                             [this, button] { names << button->objectName(); });
        }
    }

    // Waits for a press (a while longer when none is expected).
    QStringList after(bool expected)
    {
        if (expected)
            (void)QTest::qWaitFor([this] { return !names.isEmpty(); }, 3000);
        QTest::qWait(test::underWindowManager() ? 300 : 20);
        const QStringList pressed = names;
        names.clear();
        return pressed;
    }

    QStringList names;
};

class WindowKeys : public WindowKeysTest, public ::testing::WithParamInterface<WindowCase>
{};

TEST_P(WindowKeys, EnterOnAButtonPressesThatButtonAndNoOther)
{
    QWidget* window = GetParam().open(*this);
    ASSERT_NE(window, nullptr);
    PressedButtons pressed(window);
    // A window of tab rows shows the buttons of one page at a time.
    auto* tabs = window->findChild<TabRows*>();
    QSet<QPushButton*> tried;
    for (int page = 0; page < (tabs ? tabs->count() : 1); ++page) {
        if (tabs)
            tabs->setCurrentIndex(page);
        for (QPushButton* button : reachableButtons(window)) {
            if (tried.contains(button))
                continue;
            tried.insert(button);
            SCOPED_TRACE(button->objectName().toStdString());
            ASSERT_TRUE(test::focusOn(button));
            press("Return", Qt::Key_Return);
            EXPECT_EQ(pressed.after(true), QStringList{button->objectName()});
        }
    }
    RecordProperty("buttons", static_cast<int>(tried.size()));
    EXPECT_FALSE(tried.isEmpty());
}

TEST_P(WindowKeys, EnterElsewherePressesTheDefaultButtonIfAny)
{
    const WindowCase& row = GetParam();
    if (!*row.box)
        GTEST_SKIP() << "only buttons take the focus";
    QWidget* window = row.open(*this);
    ASSERT_NE(window, nullptr);
    auto* box = window->findChild<QWidget*>(QString::fromLatin1(row.box));
    ASSERT_NE(box, nullptr);
    PressedButtons pressed(window);
    ASSERT_TRUE(test::focusOn(box));
    if (*row.typed) {
        if (test::underWindowManager())
            test::typeText(QString::fromLatin1(row.typed));
        else
            QTest::keyClicks(box, QString::fromLatin1(row.typed));
    }
    press("Return", Qt::Key_Return);
    const QStringList expected =
        *row.defaultButton ? QStringList{QString::fromLatin1(row.defaultButton)} : QStringList{};
    EXPECT_EQ(pressed.after(!expected.isEmpty()), expected);
}

TEST_P(WindowKeys, EscPressesTheCancelButtonWhereThereIsOne)
{
    const WindowCase& row = GetParam();
    QPointer<QWidget> window = row.open(*this);
    ASSERT_NE(window, nullptr);
    QWidget* start = *row.box ? window->findChild<QWidget*>(QString::fromLatin1(row.box))
                              : reachableButtons(window).value(0);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(test::focusOn(start));
    press("Escape", Qt::Key_Escape);
    const auto closed = [&window] { return !window || !window->isVisible(); };
    if (row.escCloses) {
        EXPECT_TRUE(QTest::qWaitFor(closed, 3000));
    } else {
        QTest::qWait(test::underWindowManager() ? 300 : 20);
        EXPECT_FALSE(closed());
    }
}

// A character typed with AltGr: under the window manager through a layout
// that has AltGr, else as the window system hands it over (the group
// switch); and as Ctrl+Alt, the form AltGr takes on some keyboards.
void typeAltGrAt(QWidget* box)
{
    if (test::underWindowManager()) {
        const auto layout = [](const char* name) {
            return QProcess::execute(QStringLiteral("setxkbmap"),
                                     {QStringLiteral("-layout"), QString::fromLatin1(name)});
        };
        ASSERT_EQ(layout("de"), 0);
        test::pressKeys({QStringLiteral("ISO_Level3_Shift+q")});
        ASSERT_EQ(layout("us"), 0);
    } else {
        QKeyEvent altGr(QEvent::KeyPress, Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@"));
        QApplication::sendEvent(box, &altGr);
    }
    QKeyEvent ctrlAlt(QEvent::KeyPress, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier,
                      QStringLiteral("@"));
    QApplication::sendEvent(box, &ctrlAlt);
}

TEST_F(WindowKeysTest, AltWithALetterThatIsNoAccessKeyTypesNothingWhileAltGrTypes)
{
    // "Print" and "Cancel" have no access key.
    auto* dialog = shown<AlignPrintOptions>(main->printCommands()->context(), main.get());
    auto* copies = dialog->findChild<QLineEdit*>(QStringLiteral("txtCopies"));
    ASSERT_NE(copies, nullptr);
    ASSERT_TRUE(test::focusOn(copies));
    copies->end(false);
    if (test::underWindowManager()) {
        test::pressKeys(
            {QStringLiteral("alt+p"), QStringLiteral("alt+c"), QStringLiteral("alt+p")});
    } else {
        QTest::keyClick(copies, Qt::Key_P, Qt::AltModifier);
        QTest::keyClick(copies, Qt::Key_C, Qt::AltModifier);
        QTest::keyClick(copies, Qt::Key_P, Qt::AltModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(copies->text(), QStringLiteral("1"));
    EXPECT_TRUE(dialog->isVisible());

    typeAltGrAt(copies);
    EXPECT_EQ(copies->text(), QStringLiteral("1@@"));
}

TEST_F(WindowKeysTest, AnOpenMenuPicksItsItemByLetterWithAltHeld)
{
    // Alt stays held from the key that opened the menu (a new Alt press
    // would close it), as when Alt+F opens the File menu and X picks Exit.
    STELVANE_REQUIRE_WINDOW_MANAGER();
    main->show();
    test::settle();
    const auto xdotool = [](const char* action, const char* key) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QString::fromLatin1(action), QString::fromLatin1(key)});
    };
    ASSERT_EQ(xdotool("keydown", "alt"), 0);
    test::settle();
    QMenu menu(main.get());
    int picked = 0;
    menu.addAction(QStringLiteral("&Zap"), &menu, [&picked] { ++picked; });
    menu.popup(main->mapToGlobal(QPoint(40, 40)));
    EXPECT_TRUE(QTest::qWaitFor([&menu] { return menu.isVisible(); }, 3000));
    test::settle();
    EXPECT_EQ(xdotool("key", "z"), 0);
    EXPECT_TRUE(QTest::qWaitFor([&picked] { return picked == 1; }, 2000));
    EXPECT_EQ(xdotool("keyup", "alt"), 0);
    EXPECT_FALSE(menu.isVisible());
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowKeys, ::testing::ValuesIn(windowCases()),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
