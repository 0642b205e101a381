/*
 * Tests UserDateDialog, where the chart date and time are picked, together with changeUserDate and
 * chartDate. answerDialog arms a WhenModal before calling changeUserDate, so the given action runs
 * on the dialog once it opens modally, and the call's result says whether the date was changed.
 * The tests cover how the fields open, OK and Cancel, Enter from the calendar, the spin box
 * limits, the century of a built date, and, by comparing grabbed pixels, how the picked day and
 * the day letters look in the day and night palettes.
 */
#include "editor/UserDateDialog.h"

#include "EditorFixture.h"
#include "support/ScreenGrab.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"
#include "widgets/NightPalette.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace stelvane;
using stelvane::test::dayCell;

namespace {

// Runs changeUserDate with a person who does what `act` says to the dialog.
bool answerDialog(QDateTime& userDate, const std::function<void(UserDateDialog&)>& act)
{
    // The watcher is set up first because changeUserDate blocks in the modal dialog until the
    // action closes it.
    test::WhenModal<UserDateDialog> person(act);
    const bool changed = changeUserDate(userDate, nullptr);
    // Fails if the dialog never opened, since the action would then never have run.
    EXPECT_TRUE(person.acted());
    return changed;
}

const QDateTime kTenPm(QDate(2026, 12, 14), QTime(22, 0, 0));

} // namespace

TEST(UserDateDialog, OpensOnTheChartDate)
{
    UserDateDialog dialog(kTenPm);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Date and Time for Chart"));
    // The hour shows without a leading zero and the minute with two digits, as 5 and 07 below
    // show.
    EXPECT_EQ(dialog.pickTimeHour()->text(), QStringLiteral("22"));
    EXPECT_EQ(dialog.pickTimeMinute()->text(), QStringLiteral("00"));
    EXPECT_EQ(dialog.pickDate()->selectedDate(), kTenPm.date());

    UserDateDialog early(QDateTime(QDate(2026, 12, 15), QTime(5, 7, 0)));
    EXPECT_EQ(early.pickTimeHour()->text(), QStringLiteral("5"));
    EXPECT_EQ(early.pickTimeMinute()->text(), QStringLiteral("07"));
}

TEST(UserDateDialog, OkAndCancel)
{
    struct Case
    {
        const char* what;
        QDateTime before;
        std::function<void(UserDateDialog&)> act;
        bool changed;
        QDateTime after;
    };
    const QDateTime withSeconds(QDate(2026, 12, 15), QTime(2, 14, 37));
    const auto ok = [](UserDateDialog& d) { d.okButton()->click(); };
    const auto cancel = [](UserDateDialog& d) { d.cancelButton()->click(); };
    // OK counts as a change whenever the stored value differs, so dropping the seconds is a
    // change; Cancel never changes the date, however much was edited.
    const Case cases[] = {
        {"OK without a change at 22:00:00", kTenPm, ok, false, kTenPm},
        {"OK without a change drops the seconds, which counts", withSeconds, ok, true,
         QDateTime(withSeconds.date(), QTime(2, 14, 0))},
        {"Cancel after changes", kTenPm,
         [](UserDateDialog& d) {
             d.pickTimeHour()->setValue(3);
             d.pickDate()->setSelectedDate(QDate(2027, 1, 1));
             d.cancelButton()->click();
         },
         false, kTenPm},
        {"Cancel with seconds", withSeconds, cancel, false, withSeconds},
        {"a new day, hour and minute", kTenPm,
         [](UserDateDialog& d) {
             d.pickDate()->setSelectedDate(QDate(2027, 3, 28));
             d.pickTimeHour()->setValue(1);
             d.pickTimeMinute()->setValue(59);
             d.okButton()->click();
         },
         true, QDateTime(QDate(2027, 3, 28), QTime(1, 59, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDateTime userDate = c.before;
        EXPECT_EQ(answerDialog(userDate, c.act), c.changed);
        EXPECT_EQ(userDate, c.after);
    }
}

// A day clicked hands Enter to OK; in the calendar the arrows move the day
// and Enter accepts the day they moved to, the first Enter as OK would.
TEST(UserDateDialog, EnterAcceptsTheDayShown)
{
    const QDateTime fifth(QDate(2026, 12, 5), QTime(22, 0, 0));
    struct Case
    {
        const char* what;
        bool click; // day 20, else the calendar as it opened
        int rights;
        QDate accepted;
    };
    const Case cases[] = {
        {"a clicked day", true, 0, QDate(2026, 12, 20)},
        {"arrows in the calendar", false, 3, QDate(2026, 12, 8)},
        {"a clicked day, then arrows in the calendar", true, 2, QDate(2026, 12, 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDateTime userDate = fifth;
        bool okHadTheFocus = false;
        const bool changed = answerDialog(userDate, [&](UserDateDialog& d) {
            // The calendar's day grid is its QTableView child.
            auto* days = d.pickDate()->findChild<QTableView*>();
            ASSERT_NE(days, nullptr);
            if (c.click) {
                QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                                  dayCell(*days, 20).center());
                // A mouse click on a day moves the focus to OK, so the next Enter accepts.
                okHadTheFocus = d.focusWidget() == d.okButton();
            }
            days->setFocus();
            for (int i = 0; i < c.rights; ++i)
                QTest::keyClick(days, Qt::Key_Right);
            // After arrows, Enter goes to the grid; with no arrows it goes to OK. Worked: the 5th
            // plus 3 rights is the 8th; a click on the 20th plus 2 rights is the 22nd.
            QTest::keyClick(c.rights ? static_cast<QWidget*>(days) : d.okButton(), Qt::Key_Return);
            if (d.isVisible())
                d.reject(); // that Enter left it open
        });
        EXPECT_EQ(okHadTheFocus, c.click);
        EXPECT_TRUE(changed);
        // The time stays 22:00 whichever way the day was accepted.
        EXPECT_EQ(userDate, QDateTime(c.accepted, QTime(22, 0, 0)));
    }
}

TEST(UserDateDialog, TheArrowsKeepHourAndMinuteInRange)
{
    UserDateDialog dialog(kTenPm);
    // Thirty steps run past both limits; the hour stops at 23 and the minute at 0 with no
    // wrap-around.
    for (int i = 0; i < 30; ++i) {
        dialog.pickTimeHour()->stepUp();
        dialog.pickTimeMinute()->stepDown();
    }
    EXPECT_EQ(dialog.pickTimeHour()->value(), 23);
    EXPECT_EQ(dialog.pickTimeMinute()->value(), 0);
    // The hour's text cannot be typed into, so only the arrows set it.
    EXPECT_TRUE(dialog.pickTimeHour()->findChild<QLineEdit*>()->isReadOnly());
}

TEST(UserDateDialog, ABuiltDateKeepsItsCentury)
{
    // The date is built from a day, an hour and a minute, with the seconds at zero.
    EXPECT_EQ(chartDate(QDate(1999, 12, 31), 23, 59),
              QDateTime(QDate(1999, 12, 31), QTime(23, 59)));
    EXPECT_EQ(chartDate(QDate(2131, 1, 2), 0, 0).date().year(), 2131);
}

// A picked day can be told from the others in the day colours and in the red
// night colours, a Saturday or Sunday too, and whether the calendar has the
// keyboard focus or not.
TEST(UserDateDialog, ThePickedDayShowsInBothPalettes)
{
    const QDate saturday(2026, 3, 21);
    const QDate wednesday(2026, 3, 18);
    const QDate sunday(2026, 3, 22);
    for (bool night : {false, true}) {
        UserDateDialog dialog(QDateTime(wednesday, QTime(22, 0)));
        if (night)
            dialog.setPalette(NightPalette::redPalette(dialog.palette()));
        dialog.show();
        QCalendarWidget* calendar = dialog.pickDate();
        auto* days = calendar->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        for (const QDate& day : {saturday, sunday, wednesday}) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(night ? "night" : "day", day.toString(Qt::ISODate))
                             .toStdString());
            // dayCell finds the grid cell showing that day number.
            const QRect cell = dayCell(*days, day.day());
            ASSERT_TRUE(cell.isValid());
            // Selecting a day two earlier leaves the cell unpicked for the first grab, and the
            // second grab shows the same cell picked.
            calendar->setSelectedDate(day.addDays(-2));
            const QImage plain = days->viewport()->grab(cell).toImage();
            calendar->setSelectedDate(day);
            const QImage picked = days->viewport()->grab(cell).toImage();
            // At least a cell's width of pixels must differ clearly between the plain and picked
            // grabs.
            EXPECT_GE(test::clearlyDifferent(plain, picked), cell.width());
        }
    }
}

// The row of day letters over the calendar reads in both palettes, at
// least as well as the night colours' own text on their window colour; by
// day it shows as Qt's own calendar shows it. A dialog open while the
// palette switches follows it, and one opened at night has it too.
TEST(UserDateDialog, TheDayLettersReadInBothPalettes)
{
    // The palette acts on the whole application; settle gives widgets time to repaint after each
    // switch.
    NightPalette palette(*qApp);
    const auto toggle = [&palette] {
        palette.toggle();
        test::settle(50);
    };
    // The header row of a calendar's days, cell by cell.
    const auto headerRow = [](QCalendarWidget& calendar) {
        auto* days = calendar.findChild<QTableView*>();
        EXPECT_NE(days, nullptr);
        std::vector<QImage> cells;
        // Row 0 of the grid is the header of day letters; the null check keeps a missing grid from
        // being dereferenced.
        for (int column = 0; days && column < 7; ++column)
            cells.push_back(days->viewport()
                                ->grab(days->visualRect(days->model()->index(0, column)))
                                .toImage());
        return cells;
    };
    // Each letter reads on its row: some of its pixels stand out enough.
    const auto checkReadable = [](const std::vector<QImage>& cells) {
        ASSERT_EQ(cells.size(), 7U);
        for (const QImage& cell : cells) {
            // Pixel (1, 1) is taken as the row's background colour.
            const QColor row = cell.pixelColor(1, 1);
            // The search starts at 1, the contrast of a colour with itself.
            double best = 1;
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    best = std::max(best, test::contrast(cell.pixelColor(x, y), row));
            EXPECT_GE(best, 1.9) << "on " << row.name().toStdString();
        }
    };
    const QDateTime wednesday(QDate(2026, 3, 18), QTime(22, 0));
    UserDateDialog open(wednesday);
    open.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&open));
    const std::vector<QImage> day = headerRow(*open.pickDate());
    {
        SCOPED_TRACE("day");
        checkReadable(day);
        // A stock calendar set up like the dialog's, with no week numbers, single letters, the
        // same date and the same size, so the headers can be compared pixel by pixel.
        QCalendarWidget qts;
        qts.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        qts.setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        qts.setSelectedDate(wednesday.date());
        qts.setFixedSize(open.pickDate()->size());
        qts.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&qts));
        const std::vector<QImage> stock = headerRow(qts);
        ASSERT_EQ(stock.size(), day.size());
        for (size_t i = 0; i < day.size(); ++i)
            EXPECT_EQ(test::differentPixels(day[i], stock[i]), 0) << i;
    }
    // Switched to night while the first dialog is still open.
    toggle();
    {
        SCOPED_TRACE("switched to night while open");
        checkReadable(headerRow(*open.pickDate()));
    }
    {
        SCOPED_TRACE("opened at night");
        // A dialog opened after the switch to night has to read as well.
        UserDateDialog later(wednesday);
        later.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
        checkReadable(headerRow(*later.pickDate()));
    }
    // Back to day, the open dialog's header is again pixel for pixel as it first was.
    toggle();
    {
        SCOPED_TRACE("day again");
        const std::vector<QImage> again = headerRow(*open.pickDate());
        ASSERT_EQ(again.size(), day.size());
        for (size_t i = 0; i < day.size(); ++i)
            EXPECT_EQ(test::differentPixels(again[i], day[i]), 0) << i;
    }
}
