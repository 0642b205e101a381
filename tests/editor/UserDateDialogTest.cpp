#include "editor/UserDateDialog.h"

#include "support/ScreenGrab.h"
#include "widgets/NightPalette.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// Runs changeUserDate with a person who does what `act` says to the dialog.
bool answerDialog(QDateTime& userDate, const std::function<void(UserDateDialog&)>& act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<UserDateDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    return changeUserDate(userDate, nullptr);
}

const QDateTime kTenPm(QDate(2026, 12, 14), QTime(22, 0, 0));

} // namespace

TEST(UserDateDialog, OpensOnTheChartDate)
{
    UserDateDialog dialog(kTenPm);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Date and Time for Chart"));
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

TEST(UserDateDialog, TheArrowsKeepHourAndMinuteInRange)
{
    UserDateDialog dialog(kTenPm);
    for (int i = 0; i < 30; ++i) {
        dialog.pickTimeHour()->stepUp();
        dialog.pickTimeMinute()->stepDown();
    }
    EXPECT_EQ(dialog.pickTimeHour()->value(), 23);
    EXPECT_EQ(dialog.pickTimeMinute()->value(), 0);
    EXPECT_TRUE(dialog.pickTimeHour()->findChild<QLineEdit*>()->isReadOnly());
}

TEST(UserDateDialog, ABuiltDateKeepsItsCentury)
{
    EXPECT_EQ(chartDate(QDate(1999, 12, 31), 23, 59),
              QDateTime(QDate(1999, 12, 31), QTime(23, 59)));
    EXPECT_EQ(chartDate(QDate(2131, 1, 2), 0, 0).date().year(), 2131);
}

namespace {

// The cell of a day of the shown month in the calendar's grid.
QRect dayCell(QTableView& days, int day)
{
    const QAbstractItemModel* model = days.model();
    bool inMonth = false;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            if (text == QLatin1String("1"))
                inMonth = !inMonth;
            if (inMonth && text == QString::number(day))
                return days.visualRect(index);
        }
    return {};
}

} // namespace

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
            const QRect cell = dayCell(*days, day.day());
            ASSERT_TRUE(cell.isValid());
            calendar->setSelectedDate(day.addDays(-2));
            const QImage plain = days->viewport()->grab(cell).toImage();
            calendar->setSelectedDate(day);
            const QImage picked = days->viewport()->grab(cell).toImage();
            EXPECT_GE(test::clearlyDifferent(plain, picked), cell.width());
        }
    }
}
