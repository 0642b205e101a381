// The list editor at the keyboard and the mouse as a user meets it. The
// tests named EditorKeyboardWindowTest also run under Xvfb with openbox
// (editor_keys_under_window_manager), where the keys go through the X
// server; offscreen they go straight to the control with the focus.
#include "EditorFixture.h"
#include "editor/UserDateDialog.h"
#include "platform/Records.h"
#include "support/FilterDialogPlacement.h"
#include "support/TabHeaders.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"
#include "widgets/ReadOnlyGrid.h"
#include "widgets/TabRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace stelvane;
using namespace stelvane::test;

namespace {

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* xdotool;
};
const Key kTab{Qt::Key_Tab, Qt::NoModifier, "Tab"};
const Key kBacktab{Qt::Key_Backtab, Qt::ShiftModifier, "shift+Tab"};
const Key kAltE{Qt::Key_E, Qt::AltModifier, "alt+e"};
const Key kAltH{Qt::Key_H, Qt::AltModifier, "alt+h"};
const Key kAltA{Qt::Key_A, Qt::AltModifier, "alt+a"};
const Key kEscape{Qt::Key_Escape, Qt::NoModifier, "Escape"};
const Key kCtrlTab{Qt::Key_Tab, Qt::ControlModifier, "ctrl+Tab"};
const Key kCtrlShiftTab{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "ctrl+shift+Tab"};

class EditorKeyboardWindowTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        std::vector<FixtureObject> messier;
        for (int n = 1; n <= 20; ++n)
            messier.push_back(object(
                "Messier", qPrintable(QString::number(n).rightJustified(10)),
                n == 1 ? "Crab Nebula" : qPrintable(QStringLiteral("M%1").arg(n)), n, "+", 20));
        addCatalogRows("MessierObjects", messier);
        addCatalogRows("NGCObjects", {object("NGC", "       224", "Andromeda", 0.7, "+", 41)});
    }

    void openActive()
    {
        open();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        if (underWindowManager()) {
            ASSERT_TRUE(waitForKeys(*editor));
        }
        settle(underWindowManager() ? 300 : 0);
    }

    // A key as the user presses it.
    static void press(const Key& key) { pressKey(key.xdotool, key.key, key.modifiers); }

    static void type(const QString& text)
    {
        if (underWindowManager()) {
            typeText(text);
            return;
        }
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    static QString focusName()
    {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QStringLiteral("(none)");
    }

    // The names of the controls Tab (or Shift+Tab) reaches from the one that
    // has the focus, until it comes back to it.
    static QStringList walk(const Key& key)
    {
        const QString start = focusName();
        QStringList reached{start};
        for (int i = 0; i < 40; ++i) {
            press(key);
            reached << focusName();
            if (reached.last() == start)
                break;
        }
        return reached;
    }
};

TEST_F(EditorKeyboardWindowTest, TabAndShiftTabWalkEveryControlOfTheShownPageAndLeaveTheGrids)
{
    openActive();
    editor->tabs()->setCurrentIndex(indexOf(Catalog::NGC));
    editor->listGrid()->setFocus();
    const QStringList forward = walk(kTab);
    const QStringList expected{"grdDataGrid", "cmdMoveUp",    "cmdMoveDown",  "cmdAutoSort",
                               "cmdClose",    "cmdDelete",    "txtSearchNGC", "optNGCNum",
                               "cmdFindNGC",  "cmdNGCNext",   "cmdNGCPrev",   "cmdAddNGC",
                               "DBNGC",       "cmdFilterAlt", "cmdUserDate",  "txtRecordCounter",
                               "grdDataGrid"};
    EXPECT_EQ(forward.join(' ').toStdString(), expected.join(' ').toStdString());
    QStringList backward = walk(kBacktab);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward.join(' ').toStdString(), expected.join(' ').toStdString());
}

// Eight headers in two rows of four, all on show at the design size; the
// keys and a click on a header turn the pages and hand the focus to the
// page's search box.
TEST_F(EditorKeyboardWindowTest, EveryTabHeaderShowsAndTheKeysAndClicksTurnThePages)
{
    openActive();
    TabRows& tabs = *editor->tabs();
    expectEveryTabHeaderShown(tabs);
    EXPECT_EQ(tabs.tabRect(3).top(), tabs.tabRect(0).top());
    EXPECT_GT(tabs.tabRect(4).top(), tabs.tabRect(0).top());
    EXPECT_EQ(tabs.tabText(6), "SAO Stars");
    EXPECT_EQ(tabs.tabText(7), "Double Stars");

    ASSERT_EQ(focusName(), "txtSearchMessier");
    press(kCtrlTab);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(focusName(), "txtSearchCaldwell");
    press(kCtrlShiftTab);
    press(kCtrlShiftTab);
    EXPECT_EQ(tabs.currentIndex(), 7);
    EXPECT_EQ(focusName(), "txtSearchDouble");
    EXPECT_EQ(page(Catalog::Doubles).addButton()->text(), "&Add <--");

    editor->listGrid()->setFocus();
    const QPoint saoHeader = tabs.tabRect(6).center();
    if (underWindowManager())
        clickAt(tabs.header(), saoHeader);
    else
        QTest::mouseClick(tabs.header(), Qt::LeftButton, {}, saoHeader);
    EXPECT_EQ(tabs.currentIndex(), 6);
    EXPECT_EQ(focusName(), "txtSearchSAO");
    EXPECT_EQ(editor->selectedGrid(), 2);
}

TEST_F(EditorKeyboardWindowTest, LettersTypedInAGridLeaveItsCurrentRow)
{
    openActive();
    CatalogPage& messier = page(Catalog::Messier);
    messier.secondOption()->setChecked(true); // the grid then stands in the Name column
    messier.searchBox()->setText("M5");
    messier.find(CatalogPage::Find::First);
    ASSERT_EQ(focusName(), "DBMessier");
    type("cr"); // "Crab Nebula" is row 1
    EXPECT_EQ(currentName(Catalog::Messier), "M5");
    editor->listGrid()->setFocus();
    type("m");
    EXPECT_EQ(focusName(), "grdDataGrid");
}

// A row number picks as a cell of its row does: Shift takes the rows from
// the current one, Ctrl adds its row.
TEST_F(EditorKeyboardWindowTest, ShiftAndCtrlOnARowNumberPickLikeOnACell)
{
    openActive();
    QTableView* grid = page(Catalog::Messier).grid();
    QHeaderView* numbers = grid->verticalHeader();
    auto cell = [grid](int row) { return grid->visualRect(grid->model()->index(row, 1)).center(); };
    auto number = [numbers](int row) {
        return QPoint(numbers->width() / 2,
                      numbers->sectionViewportPosition(row) + numbers->sectionSize(row) / 2);
    };
    struct Click
    {
        QWidget* on;
        QPoint at;
        Qt::KeyboardModifiers keys;
        QStringList held; // xdotool's names of the keys
    };
    const Click clicks[] = {
        {grid->viewport(), cell(1), Qt::NoModifier, {}},
        {numbers->viewport(), number(5), Qt::ShiftModifier, {"shift"}},
        {numbers->viewport(), number(8), Qt::ControlModifier, {"ctrl"}},
    };
    for (const Click& c : clicks) {
        if (underWindowManager())
            clickHoldingAt(c.on, c.at, c.held);
        else
            QTest::mouseClick(c.on, Qt::LeftButton, c.keys, c.at);
    }
    EXPECT_EQ(page(Catalog::Messier).selection().rows(), (std::vector<int>{1, 2, 3, 4, 5, 8}));
    press(kAltA);
    QTest::qWait(300); // an access key clicks its button after a moment
    EXPECT_EQ(listNames(), (QStringList{"M2", "M3", "M4", "M5", "M6", "M9"}));
}

TEST_F(EditorKeyboardWindowTest, DeleteAndTheChartDateButtonHaveAccessKeysOfTheirOwn)
{
    openActive();
    int dateAsked = 0;
    editor->chooseChartDate = [&dateAsked](QDateTime&, QWidget*) {
        ++dateAsked;
        return false;
    };
    messages.answers = {false};
    press(kAltE);
    QTest::qWait(300); // an access key clicks its button after a moment
    EXPECT_EQ(messages.texts(), QStringList{"Delete this object?"});
    press(kAltH);
    QTest::qWait(300);
    EXPECT_EQ(dateAsked, 1);

    // No two buttons answer one key.
    QStringList keys;
    for (const QAbstractButton* button : editor->findChildren<QAbstractButton*>()) {
        const QString text = button->text();
        const qsizetype amp = text.indexOf('&');
        if (amp >= 0 && amp + 1 < text.size())
            keys << text.mid(amp + 1, 1).toLower();
    }
    keys.sort();
    EXPECT_EQ(keys.join(' ').toStdString(), "a c d e f h s u");
}

// The chart date dialog as a user meets it with Alt+H: a day clicked, then
// moved with the arrows; the first Enter closes the dialog, and the chart
// date is the day the calendar showed.
TEST_F(EditorKeyboardWindowTest, AfterAClickedDayTheFirstEnterAcceptsTheDayShown)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    state.UserDate = QDateTime(QDate(2026, 3, 5), QTime(22, 0));
    openActive();
    auto* chartDate = editor->findChild<QLabel*>(QStringLiteral("lblUserDate"));
    ASSERT_NE(chartDate, nullptr);
    // From OK the first arrows walk the focus to the calendar (as in any
    // dialog); there they move the day.
    const std::pair<int, QDate> cases[] = {{2, QDate(2026, 3, 20)}, {4, QDate(2026, 3, 22)}};
    for (const auto& [rights, day] : cases) {
        SCOPED_TRACE(rights);
        QString focusAfterClick;
        QDate shown;
        bool closedByEnter = false;
        WhenModal<UserDateDialog> user([&](UserDateDialog& dialog) {
            auto* days = dialog.pickDate()->findChild<QTableView*>();
            EXPECT_TRUE(waitForKeys(dialog));
            if (days) {
                clickAt(days->viewport(), dayCell(*days, 20).center());
                focusAfterClick = focusName();
                pressKeys(QStringList(rights, QStringLiteral("Right")));
                shown = dialog.pickDate()->selectedDate();
                pressKeys({QStringLiteral("Return")});
            }
            closedByEnter = !dialog.isVisible();
            if (!closedByEnter)
                dialog.reject(); // never left open for the tests after
        });
        press(kAltH);
        ASSERT_TRUE(user.acted());
        EXPECT_EQ(focusAfterClick, "OKButton");
        EXPECT_TRUE(closedByEnter);
        EXPECT_EQ(shown, day);
        EXPECT_EQ(chartDate->text().toStdString(),
                  chartDateText(QDateTime(shown, QTime(22, 0))).toStdString());
        EXPECT_EQ(state.UserDate, QDateTime(shown, QTime(22, 0)));
        ASSERT_TRUE(waitForKeys(*editor));
    }
}

TEST_F(EditorKeyboardWindowTest, EscLeavesTheEditorOpen)
{
    openActive();
    for (QWidget* focused : {static_cast<QWidget*>(page(Catalog::Messier).searchBox()),
                             static_cast<QWidget*>(editor->listGrid())}) {
        SCOPED_TRACE(focused->objectName().toStdString());
        focused->setFocus();
        press(kEscape);
        EXPECT_TRUE(editor->isVisible());
    }
}

// The editor's activation (focus and Add key to the shown page) runs when a
// dialog it opened closes, also when the dialog changed nothing.
TEST_F(EditorKeyboardWindowTest, TheActivationRunsAfterACancelledDialog)
{
    openActive();
    editor->tabs()->setCurrentIndex(indexOf(Catalog::NGC));
    editor->chooseChartDate = [](QDateTime&, QWidget*) { return false; };
    struct Case
    {
        const char* dialog;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"chart date", [this] { editor->changeChartDate(); }},
        {"filter",
         [this] {
             WhenModal<QDialog> cancel([](QDialog& dialog) {
                 dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
             });
             editor->toggleFilter();
             EXPECT_TRUE(cancel.acted());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        editor->listGrid()->setFocus();
        page(Catalog::NGC).addButton()->setText("Add <--");
        c.run();
        settle(underWindowManager() ? 300 : 0);
        // The window's focus: the keys go there once it is active again.
        ASSERT_NE(editor->focusWidget(), nullptr);
        EXPECT_EQ(editor->focusWidget()->objectName(), "txtSearchNGC");
        EXPECT_EQ(page(Catalog::NGC).addButton()->text(), "&Add <--");
        EXPECT_FALSE(state.FilterOn);
    }
}

// The filter dialog stands on the editor's bottom edge at every opening,
// however soon or late the window manager frames it.
TEST_F(EditorKeyboardWindowTest, TheFilterDialogStandsOnTheEditorsBottomEdgeAtEveryOpening)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    openActive();
    expectFilterDialogOnTheBottomEdge(*editor, state, 25);
}

} // namespace
