// The window pieces the list window, the list editor, the hand control and
// the alignment window share, each on a small list file.
#include "platform/BusyCursor.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"
#include "platform/RecordSetModel.h"
#include "platform/SelectOnFocus.h"
#include "support/FixtureDatabase.h"
#include "widgets/ActiveAfterClose.h"
#include "widgets/ControlPlaces.h"
#include "widgets/DefaultButton.h"
#include "widgets/GridBinding.h"
#include "widgets/GridColumns.h"
#include "widgets/KeyPreview.h"
#include "widgets/MdiChildSizing.h"
#include "widgets/NightPalette.h"
#include "widgets/ObjectPanel.h"
#include "widgets/TabRows.h"
#include "widgets/TypingLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace stelvane;

namespace {

class BoundGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("list.svl"));
        test::writeListTemplate(path);
        std::vector<test::Entry> entries;
        for (int i = 1; i <= 4; ++i)
            entries.push_back(test::Entry{i, {}, {}, QStringLiteral("Entry %1").arg(i)});
        entries[1].name = QStringLiteral("A name long enough to wrap over two lines of a cell");
        test::insertEntries(path, entries);
        auto db = Database::open(path, Database::Mode::UserFile);
        ASSERT_TRUE(db.ok());
        records = new RecordSet(db.value(),
                                QStringLiteral("SELECT DisplayOrder, Name, Magnitude, Info, "
                                               "RAHour FROM Objects ORDER BY DisplayOrder"),
                                QStringLiteral("Objects"), &window);
        ASSERT_FALSE(records->requery());
        model = new RecordSetModel(records, &window);
        grid = new QTableView(&window);
        window.resize(300, 200);
        grid->setGeometry(0, 0, 300, 200);
    }

    QTemporaryDir dir;
    QWidget window;
    RecordSet* records = nullptr;
    RecordSetModel* model = nullptr;
    QTableView* grid = nullptr;
};

TEST_F(BoundGridTest, ColumnTableLaysOutByFieldName)
{
    grid->setModel(model);
    const GridColumn columns[] = {
        {QStringLiteral("DisplayOrder"), QStringLiteral("#"), 300, Qt::AlignRight},
        {QStringLiteral("Name"), std::nullopt, 1500, std::nullopt},
        {QStringLiteral("Magnitude"), QString(), 600, Qt::AlignCenter},
        {QStringLiteral("Info"), std::nullopt, 900, std::nullopt, true},
        {QStringLiteral("NoSuchField"), QStringLiteral("x"), 100, std::nullopt},
    };
    applyGridColumns(*grid, *model, columns);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(grid->columnWidth(0), 20);
    EXPECT_EQ(grid->columnWidth(1), 100);
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_FALSE(grid->isColumnHidden(4));
    EXPECT_EQ(model->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter | Qt::AlignVCenter);
    // A second layout starts afresh: the hidden column shows again.
    const GridColumn again[] = {{QStringLiteral("Info"), std::nullopt, 900, std::nullopt}};
    applyGridColumns(*grid, *model, again);
    EXPECT_FALSE(grid->isColumnHidden(3));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DisplayOrder"));
}

TEST_F(BoundGridTest, RowsStartOneLineHighAndAResizeSetsEveryRowTo220Twips)
{
    grid->setModel(model);
    keepRowsOneLineHigh(*grid);
    EXPECT_FALSE(grid->wordWrap());
    const int line = grid->fontMetrics().height();
    for (int row = 0; row < 4; ++row) {
        EXPECT_GE(grid->rowHeight(row), line) << row;
        EXPECT_LT(grid->rowHeight(row), 2 * line) << row;
    }
    grid->setRowHeight(1, 77);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid->rowHeight(row), std::lround(220 / 15.0)) << row;
    // A second resize, when every row already has the fixed height.
    grid->setRowHeight(2, 40);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid->rowHeight(row), std::lround(220 / 15.0)) << row;
}

TEST_F(BoundGridTest, BindingReportsEveryCellChangeOnceWithThePreviousRow)
{
    GridBinding binding(grid, model, &window);
    std::vector<CellChange> changes;
    QObject::connect(&binding, &GridBinding::currentCellChanged,
                     [&](const CellChange& c) { changes.push_back(c); });
    window.show();

    records->setCurrentRow(2); // the record set moves: the grid follows
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(changes[0].row, 2);
    EXPECT_TRUE(changes[0].rowChanged());

    grid->setCurrentIndex(model->index(3, 1)); // the grid moves: the record set follows
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(records->currentRow(), 3);
    EXPECT_EQ(changes[1].previousRow, 2);
    EXPECT_EQ(changes[1].previousBookmark, records->bookmark(2));
    EXPECT_EQ(changes[1].column, 1);

    QTest::keyClick(grid, Qt::Key_Right); // a column change within the row counts
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FALSE(changes[2].rowChanged());
    EXPECT_EQ(changes[2].column, 2);
    EXPECT_EQ(changes[2].previousColumn, 1);

    records->moveFirst(); // keeps the column
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(grid->currentIndex(), model->index(0, 2));
}

TEST_F(BoundGridTest, PressIsReportedBeforeTheCellChangeItCauses)
{
    GridBinding binding(grid, model, &window);
    QStringList order;
    QObject::connect(&binding, &GridBinding::mousePressed, [&](Qt::KeyboardModifiers m) {
        order << (m == Qt::ShiftModifier ? QStringLiteral("press+shift") : QStringLiteral("press"));
    });
    QObject::connect(&binding, &GridBinding::currentCellChanged,
                     [&](const CellChange& c) { order << QStringLiteral("row %1").arg(c.row); });
    window.show();
    // On a cell, and on a row number, whose presses reach the header's
    // viewport rather than the header.
    QHeaderView* numbers = grid->verticalHeader();
    const struct
    {
        const char* on;
        QWidget* widget;
        QPoint at;
        int row;
    } presses[] = {
        {"cell", grid->viewport(), grid->visualRect(model->index(1, 1)).center(), 1},
        {"row number", numbers->viewport(),
         QPoint(numbers->width() / 2,
                numbers->sectionViewportPosition(3) + numbers->sectionSize(3) / 2),
         3},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.on);
        order.clear();
        QTest::mousePress(p.widget, Qt::LeftButton, Qt::ShiftModifier, p.at);
        QTest::mouseRelease(p.widget, Qt::LeftButton, Qt::ShiftModifier, p.at);
        EXPECT_EQ(order, QStringList({"press+shift", QStringLiteral("row %1").arg(p.row)}));
    }
}

TEST_F(BoundGridTest, HeaderPressMovesNoRowAndKeepsItsColumnAfterTheRowsComeBack)
{
    GridBinding binding(grid, model, &window);
    std::vector<CellChange> changes;
    QObject::connect(&binding, &GridBinding::currentCellChanged,
                     [&](const CellChange& c) { changes.push_back(c); });
    window.show();
    records->setCurrentRow(2);
    changes.clear();
    // A press as the mouse makes it: Qt's header would select the column,
    // making the top row current first.
    QHeaderView* header = grid->horizontalHeader();
    const QPoint onColumn3(header->sectionViewportPosition(3) + header->sectionSize(3) / 2,
                           header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, onColumn3);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, onColumn3);
    EXPECT_EQ(records->currentRow(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_TRUE(changes.empty());
    // The sort's rows come back standing on the first, in the pressed column.
    ASSERT_FALSE(records->requery());
    EXPECT_EQ(grid->currentIndex(), model->index(0, 3));
}

TEST(TabRowsTest, OnlyCtrlTabAndCtrlShiftTabTurnThePagesAndBothWrap)
{
    struct Case
    {
        const char* keys;
        int key;
        Qt::KeyboardModifiers modifiers;
        int step;
    };
    const Case cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 0},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 0},
        {"Ctrl+Alt+Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, 0},
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabRows::cycleStep(c.key, c.modifiers), c.step) << c.keys;

    TabRows tabs(4);
    for (const char* caption : {"a", "b", "c", "d", "e"})
        tabs.addTab(new QWidget, QString::fromLatin1(caption));
    QList<int> shown;
    QObject::connect(&tabs, &TabRows::currentChanged, [&](int index) { shown << index; });
    tabs.cycle(-1);
    tabs.cycle(1);
    tabs.cycle(1);
    tabs.setCurrentIndex(1); // already shown: no change reported
    EXPECT_EQ(shown, (QList<int>{4, 0, 1}));
    EXPECT_EQ(tabs.currentWidget(), tabs.widget(1));
}

// How a tab header reads at a glance: its face (the colour most of it has)
// and its caption (the mean of the pixels far from the face).
struct TabLook
{
    QColor face;
    QColor caption;
};

int colourDistance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

TabLook lookOf(const QImage& tab)
{
    // Inside the header's frame.
    const QRect inner = tab.rect().adjusted(4, 4, -4, -4);
    QHash<QRgb, int> counts;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[tab.pixel(x, y)];
    QRgb face = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(face))
            face = it.key();
    long red = 0, green = 0, blue = 0, count = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor pixel = tab.pixelColor(x, y);
            if (colourDistance(pixel, QColor(face)) < 64)
                continue;
            red += pixel.red();
            green += pixel.green();
            blue += pixel.blue();
            ++count;
        }
    if (count == 0)
        return {QColor(face), QColor(face)};
    return {QColor(face), QColor(int(red / count), int(green / count), int(blue / count))};
}

TEST(TabRowsTest, TheCurrentTabStandsOutInTheDayAndTheNightColours)
{
    // Eight headers with one caption, so that two headers in the same place
    // of a row differ only by which is current.
    // A widget does not own the style it is given: the style outlives it.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    TabRows tabs(4);
    tabs.setStyle(fusion.get());
    for (int i = 0; i < 8; ++i)
        tabs.addTab(new QWidget, QStringLiteral("Caldwell"));
    tabs.resize(400, 300);
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        const QPalette day = QApplication::palette();
        tabs.setPalette(night ? NightPalette::redPalette(day) : day);
        for (const auto& [current, other] : {std::pair{1, 2}, std::pair{6, 5}}) {
            SCOPED_TRACE(current);
            tabs.setCurrentIndex(current);
            const TabLook shown = lookOf(tabs.header()->grab(tabs.tabRect(current)).toImage());
            const TabLook hidden = lookOf(tabs.header()->grab(tabs.tabRect(other)).toImage());
            EXPECT_TRUE(colourDistance(shown.face, hidden.face) >= 64 ||
                        colourDistance(shown.caption, hidden.caption) >= 64)
                << "face " << shown.face.name().toStdString() << " / "
                << hidden.face.name().toStdString() << ", caption "
                << shown.caption.name().toStdString() << " / "
                << hidden.caption.name().toStdString();
            // Both captions still read on their faces.
            EXPECT_GE(colourDistance(shown.caption, shown.face), 64);
            EXPECT_GE(colourDistance(hidden.caption, hidden.face), 64);
        }
        // The pages stand on the window's own colour, not on a shade the
        // style works out from it (a pale pink in the red colours).
        const QImage whole = tabs.grab().toImage();
        const QPoint inPage =
            tabs.widget(0)->geometry().center() + tabs.widget(0)->parentWidget()->pos();
        EXPECT_EQ(whole.pixelColor(inPage).name(), tabs.palette().color(QPalette::Window).name());
    }
}

TEST(KeyPreviewTest, TheWindowSeesEachKeyOnceBeforeItsControls)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("B"), &window);
    QStringList seen;
    KeyPreview preview(&window, [&](const QKeyEvent& key) {
        seen << QKeySequence(key.key()).toString();
        return key.key() == Qt::Key_Down; // kept from the control
    });
    auto* later = new QLineEdit(&window); // added after the preview began

    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    // The button ignores F5, which then goes on to the window: still once.
    QTest::keyClick(button, Qt::Key_F5);
    QTest::keyClick(later, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(seen, QStringList({"A", "F5", "Down", "F5"}));

    // A box the window owns is a window of its own: its keys are its own.
    QDialog box(&window);
    auto* answer = new QLineEdit(&box);
    QTest::keyClick(answer, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(seen, QStringList({"A", "F5", "Down", "F5"}));
}

// A window inside another (a list window in the main window's area): the
// keys of its controls are its own although their top-level window is the
// outer one; the keys of a window beside it, and of a box or pop-up menu it
// owns, are not.
TEST(KeyPreviewTest, AWindowInsideAnotherSeesTheKeysOfItsOwnControlsOnly)
{
    QMdiArea area;
    auto* window = new QWidget;
    auto* edit = new QLineEdit(window);
    auto* button = new QPushButton(QStringLiteral("B"), window);
    area.addSubWindow(window);
    auto* beside = new QLineEdit;
    area.addSubWindow(beside);
    QStringList seen;
    KeyPreview preview(window, [&](const QKeyEvent& key) {
        seen << QKeySequence(key.key()).toString();
        return false;
    });
    ASSERT_NE(edit->window(), window);

    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(button, Qt::Key_Down); // ignored by the button, still once
    QTest::keyClick(window, Qt::Key_F5);
    QTest::keyClick(beside, Qt::Key_Home);
    QDialog box(window);
    auto* answer = new QLineEdit(&box);
    QTest::keyClick(answer, Qt::Key_Up);
    QMenu menu(edit);
    QTest::keyClick(&menu, Qt::Key_Down);
    EXPECT_EQ(seen, QStringList({"End", "Down", "F5"}));
}

TEST(DefaultButtonTest, OneButtonHasTheRoleAndEnterClicksItOnlyWhereItIsShown)
{
    QWidget window;
    auto* first = new QPushButton(QStringLiteral("First"), &window);
    auto* page = new QWidget(&window); // a page not shown
    auto* hidden = new QPushButton(QStringLiteral("Hidden"), page);
    auto* edit = new QLineEdit(&window);
    int clicks = 0;
    QObject::connect(first, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    page->hide();

    DefaultButton role;
    role.set(hidden);
    role.set(first);
    EXPECT_FALSE(hidden->isDefault());
    EXPECT_TRUE(first->isDefault());
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    const QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    const QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(role.enter(enter, edit));
    EXPECT_FALSE(role.enter(shiftEnter, edit));
    EXPECT_FALSE(role.enter(other, edit));
    EXPECT_EQ(clicks, 1);
    role.set(hidden);
    EXPECT_FALSE(role.enter(enter, edit));
    EXPECT_EQ(clicks, 1);
}

// A window with a box before the one that selects its text on focus.
class SelectOnFocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box->move(0, 40);
        selectTextOnFocus(*box);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    QLineEdit* box = new QLineEdit(QStringLiteral("13"), &window);
};

TEST_F(SelectOnFocusTest, ABoxEnteredByAClickOrTabSelectsItsFirstHundredCharacters)
{
    before->setFocus();
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QTest::qWait(20);
    QTest::keyClicks(box, "7");
    EXPECT_EQ(box->text(), "7");

    box->setText(QString(150, u'x'));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::qWait(20);
    EXPECT_EQ(box->selectionStart(), 0);
    EXPECT_EQ(box->selectedText().size(), 100);
}

// Keys typed hard on the Tab, before the program has run on, replace the old
// value and then go on typing: none of them is selected and typed over.
TEST_F(SelectOnFocusTest, KeysTypedAtOnceAfterTheTabArriveWhole)
{
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box);
    // The first key comes in the same batch as the Tab; the program runs on
    // before the rest.
    QTest::keyClicks(box, "1");
    QTest::qWait(20);
    QTest::keyClicks(box, "22");
    EXPECT_EQ(box->text(), "122");
}

// A stored text longer than the limit is shown whole and can be shortened,
// never lengthened; a shorter text takes typing up to the limit, and a
// paste is cut to fit.
TEST(TypingLimitTest, StopsTypingWithoutCuttingWhatCodeShows)
{
    QLineEdit box;
    new TypingLimit(&box, 5);
    TypingLimit::showWhole(&box, QStringLiteral("abcdefgh"));
    EXPECT_EQ(box.text(), QStringLiteral("abcdefgh"));

    box.setCursorPosition(3);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("abdefgh"));
    EXPECT_EQ(box.cursorPosition(), 2);
    QTest::keyClicks(&box, QStringLiteral("z"));
    EXPECT_EQ(box.text(), QStringLiteral("abdefgh"));
    // A key that replaces a selection is taken; the next, which would
    // lengthen the text, is not.
    box.setSelection(0, 2);
    QTest::keyClicks(&box, QStringLiteral("Zy"));
    EXPECT_EQ(box.text(), QStringLiteral("Zdefgh"));

    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("123456789"));
    EXPECT_EQ(box.text(), QStringLiteral("12345"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QApplication::clipboard()->setText(QStringLiteral("xyz!"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("123xy"));

    // Code showing a shorter text brings the limit back; an unlimited box
    // also takes a text beyond QLineEdit's default maximum whole.
    TypingLimit::showWhole(&box, QStringLiteral("ab"));
    box.end(false);
    QTest::keyClicks(&box, QStringLiteral("cdefg"));
    EXPECT_EQ(box.text(), QStringLiteral("abcde"));
    QLineEdit plain;
    const QString huge(40000, QLatin1Char('n'));
    TypingLimit::showWhole(&plain, huge);
    EXPECT_EQ(plain.text(), huge);
}

// A text wider than its box is shown from its start, where setText alone
// leaves the box showing its end.
TEST(TypingLimitTest, CodeShowsATextFromItsStart)
{
    QLineEdit box;
    box.resize(60, box.sizeHint().height());
    box.show();
    const QString name = QStringLiteral("Galaxies UGC 1810 And UGC 1813 Interacting");
    for (const QString& before : {QString(), QStringLiteral("short")}) {
        SCOPED_TRACE(before.toStdString());
        TypingLimit::showWhole(&box, before);
        TypingLimit::showWhole(&box, name);
        EXPECT_EQ(box.cursorPosition(), 0);
    }
}

TEST(ControlPlacesTest, ControlsStandWhereTheTableSaysInTwips)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("Text1"));
    auto* label = new QLabel(QStringLiteral("A caption far wider than its place"), &window);
    label->setObjectName(QStringLiteral("Label1"));
    auto* kept = new QPushButton(&window);
    kept->setObjectName(QStringLiteral("cmdKept"));
    kept->setGeometry(1, 2, 3, 4);
    const ControlPlace places[] = {
        {"Text1", QRect(150, 300, 1500, 285)},
        {"Label1", QRect(150, 0, 150, 255)},
        {"cmdKept", QRect(0, 0, 900, 375)},
        {"Missing", QRect(0, 0, 15, 15)},
    };
    placeControls(window, places, [](const ControlPlace& p) -> std::optional<QRect> {
        if (QLatin1String(p.name) == QLatin1String("cmdKept"))
            return std::nullopt;
        return p.twips.translated(0, 150);
    });
    EXPECT_EQ(box->geometry(), QRect(10, 30, 100, 19));
    EXPECT_EQ(label->y(), 10);
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_EQ(kept->geometry(), QRect(1, 2, 3, 4));
}

// A caption that does not fit widens its button and pushes the rest of its
// row along; the other row stays, and the rule follows the rows' new end.
TEST(ControlPlacesTest, AWidenedCaptionMovesOnlyItsOwnRow)
{
    QWidget bar;
    const auto make = [&bar](QWidget* control, const char* name) {
        control->setObjectName(QLatin1String(name));
        return control;
    };
    auto* wide = static_cast<QPushButton*>(make(
        new QPushButton(QStringLiteral("A caption far wider than its button"), &bar), "cmdWide"));
    QWidget* after = make(new QLineEdit(&bar), "txtAfter");
    QWidget* below = make(new QLineEdit(&bar), "txtBelow");
    QWidget* rule = make(new QFrame(&bar), "Line1");
    const ControlPlace places[] = {
        {"cmdWide", QRect(0, 0, 600, 345)},     {"txtAfter", QRect(750, 30, 450, 285)},
        {"Line1", QRect(0, 345, 1200, 30)},     {"txtBelow", QRect(750, 375, 450, 285)},
        {"Missing", QRect(1500, 0, 1500, 285)},
    };
    const int right = placeControlRows(bar, places, RowRule{"Line1", 75});
    const int wider = captionWidth(*wide) - 40;
    ASSERT_GT(wider, 0);
    EXPECT_EQ(wide->geometry(), QRect(0, 0, 40 + wider, 23));
    EXPECT_EQ(after->geometry(), QRect(50 + wider, 2, 30, 19));
    EXPECT_EQ(below->geometry(), QRect(50, 25, 30, 19));
    EXPECT_EQ(right, 80 + wider);
    EXPECT_EQ(rule->geometry(), QRect(0, 23, right + 5, 2));
}

TEST_F(BoundGridTest, PanelShowsTheCurrentRowByFieldName)
{
    const PanelBox boxes[] = {{"Text1", "Name"},
                              {"Text2", "RAHour", Qt::AlignRight},
                              {"Text3", nullptr, Qt::AlignHCenter}};
    const PanelLabel labels[] = {{"Label1", "Common/Alt Name"}};
    ObjectPanel panel(window, boxes, labels);
    panel.box(QStringLiteral("Text3"))->setText(QStringLiteral("45.3"));
    records->setCurrentRow(2);
    panel.showCurrent(records);
    EXPECT_EQ(panel.box(QStringLiteral("Text1"))->text(), QStringLiteral("Entry 3"));
    EXPECT_EQ(panel.box(QStringLiteral("Text2"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(panel.box(QStringLiteral("Text2"))->isReadOnly());
    EXPECT_EQ(panel.box(QStringLiteral("Text2"))->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(panel.box(QStringLiteral("Text3"))->text(), QStringLiteral("45.3"));
    EXPECT_EQ(panel.labels()[0]->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    records->setCurrentRow(-1);
    panel.showCurrent(records);
    EXPECT_EQ(panel.box(QStringLiteral("Text1"))->text(), QString());
}

TEST(MdiChildSizingTest, FrameGetsTheRulesWhoeverMadeIt)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    const MdiSizeRules rules{10900, 7400, 10670, 7100};
    auto* content = new QWidget;
    auto* sizing = new MdiChildSizing(content, rules, MdiChildSizing::fixedFrameFlags());
    int layouts = 0;
    QObject::connect(sizing, &MdiChildSizing::layoutNeeded, [&] { ++layouts; });
    QMdiSubWindow* frame = area.addSubWindow(content);
    frame->show();
    EXPECT_EQ(sizing->frame(), frame);
    EXPECT_EQ(frame->minimumSize(), QSize(727, 493));
    EXPECT_EQ(frame->size(), frame->minimumSize());
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_GT(layouts, 0);

    // Maximised, it stretches; in an area below the limits it comes back.
    frame->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->width(), area.viewport()->width());
    area.resize(700, 900);
    QApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
}

TEST(BusyPointerTest, CustomPointerIsA32By32ImageOfItsOwn)
{
    const QImage image = customBusyPointerImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(16, 16)), 255);
    showCustomBusyCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    restoreDefaultCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

namespace stelvane {
namespace {

// Shows a window and waits until it is the active one.
bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 1000);
}

// Which window has the keys after a box closes, and its owner with it or
// the next dialog of the command after it.
TEST(ActiveAfterCloseTest, TheNearestWindowStillShownGetsTheKeysUnlessANewDialogTookThem)
{
    ActiveAfterClose keeper;
    QMainWindow main;
    main.setObjectName(QStringLiteral("main"));
    main.show();
    const struct
    {
        const char* what;
        bool ownerHides; // the box's owner closes right after it
        bool nextDialog; // the command shows another dialog at once
        const char* active;
    } cases[] = {
        {"box closes", false, false, "owner"},
        {"box and owner close", true, false, "main"},
        {"box closes, the next dialog opens", true, true, "next"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(showActive(main));
        QDialog owner(&main);
        owner.setObjectName(QStringLiteral("owner"));
        ASSERT_TRUE(showActive(owner));
        QDialog box(&owner);
        ASSERT_TRUE(showActive(box));
        QDialog next(&main);
        next.setObjectName(QStringLiteral("next"));
        box.hide();
        if (c.ownerHides)
            owner.hide();
        if (c.nextDialog)
            next.show();
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor(
            [&c] {
                return QApplication::activeWindow() &&
                       QApplication::activeWindow()->objectName() == QLatin1String(c.active);
            },
            1000))
            << (QApplication::activeWindow()
                    ? QApplication::activeWindow()->objectName().toStdString()
                    : std::string("none"));
    }
}

// A box raised in the moment after a close, before any window is active
// again, belongs to the nearest opener still shown: the closed box's owner,
// or the main window when the owner closed with it. Once a window is active
// again, or the command's next dialog shows, the watcher names none.
TEST(ActiveAfterCloseTest, NamesTheOwnerOfABoxRaisedBeforeAnyWindowIsActiveAgain)
{
    ActiveAfterClose keeper;
    QMainWindow main;
    ASSERT_TRUE(showActive(main));
    EXPECT_EQ(keeper.openerOfClosed(), nullptr);
    QDialog owner(&main);
    ASSERT_TRUE(showActive(owner));
    QDialog box(&owner);
    ASSERT_TRUE(showActive(box));

    box.hide();
    EXPECT_EQ(keeper.openerOfClosed(), &owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }, 1000));
    EXPECT_EQ(keeper.openerOfClosed(), nullptr);

    ASSERT_TRUE(showActive(box));
    box.hide();
    owner.hide(); // the box's owner closes with it: the main window is next
    EXPECT_EQ(keeper.openerOfClosed(), &main);
    QDialog next(&main);
    next.show(); // the command's next dialog
    EXPECT_EQ(keeper.openerOfClosed(), nullptr);
}

} // namespace
} // namespace stelvane
