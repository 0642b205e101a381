#pragma once

#include <QDateTime>
#include <QDialog>

class QAbstractItemView;
class QCalendarWidget;
class QPushButton;
class QSpinBox;

namespace stelvane {

// The chart date from the dialog's parts: the calendar's day at the hour and
// minute, 0 seconds. Built directly, never through a date text, so no
// century or locale can change it on the way.
QDateTime chartDate(const QDate& day, int hour, int minute);

// "Select Date and Time for Chart": a calendar with an hour and a minute.
// It edits a copy of the chart date and hands the choice back; the caller
// decides what to do with it.
class UserDateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UserDateDialog(const QDateTime& userDate, QWidget* parent = nullptr);

    // The date and time chosen so far (seconds 0).
    QDateTime chosen() const;

    QCalendarWidget* pickDate() const { return m_date; }
    QSpinBox* pickTimeHour() const { return m_hour; }
    QSpinBox* pickTimeMinute() const { return m_minute; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCalendarWidget* m_date;
    QAbstractItemView* m_days = nullptr; // the calendar's grid of days
    QSpinBox* m_hour;
    QSpinBox* m_minute;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// Shows the dialog modally over parent. OK sets userDate to the choice, so
// a date with seconds becomes one without, which counts as a change even
// when nothing was touched; Cancel leaves it alone. True when userDate now
// differs from what it was.
bool changeUserDate(QDateTime& userDate, QWidget* parent);

} // namespace stelvane
