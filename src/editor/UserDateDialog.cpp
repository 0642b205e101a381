#include "UserDateDialog.h"

#include "platform/Twips.h"
#include "platform/WindowPlace.h"
#include "widgets/ProgramStyle.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>

namespace stelvane {

namespace {

// The time boxes take no typing: only their arrows change them, and they
// stop at the ends of the range. The minute box shows two digits ("00").
class TimeBox : public QSpinBox
{
public:
    TimeBox(int maximum, int digits, QWidget* parent) : QSpinBox(parent), m_digits(digits)
    {
        setRange(0, maximum);
        setWrapping(false);
        lineEdit()->setReadOnly(true);
        setAlignment(Qt::AlignRight);
    }

protected:
    QString textFromValue(int value) const override
    {
        return QStringLiteral("%1").arg(value, m_digits, 10, QLatin1Char('0'));
    }

private:
    int m_digits;
};

// The picked day is framed in the text colour. Its highlight alone does not
// show in the red night colours, where the highlight is the cells' own
// colour and a Saturday or Sunday keeps its red text when picked.
//
// The row of day letters stands on the alternate row colour. At night that
// is a dark red on which the text colour, black, can hardly be read: the
// letters are in the palette's bright text colour then, as the weekend's
// already are. By day they keep Qt's own colours.
class DayCalendar : public QCalendarWidget
{
public:
    explicit DayCalendar(QWidget* parent) : QCalendarWidget(parent) { colourDayLetters(); }

protected:
    void changeEvent(QEvent* event) override
    {
        QCalendarWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            colourDayLetters();
    }

    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        QCalendarWidget::paintCell(painter, rect, date);
        if (date != selectedDate())
            return;
        painter->save();
        painter->setPen(QPen(palette().color(QPalette::Text), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

private:
    void colourDayLetters()
    {
        QTextCharFormat letters;
        if (ProgramStyle::nightNow())
            letters.setForeground(palette().brush(QPalette::Active, QPalette::BrightText));
        if (letters != headerTextFormat())
            setHeaderTextFormat(letters);
    }
};

} // namespace

QDateTime chartDate(const QDate& day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute, 0));
}

UserDateDialog::UserDateDialog(const QDateTime& userDate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUserDate"));
    setWindowTitle(QStringLiteral("Select Date and Time for Chart"));
    setModal(true);
    setFixedSize(twips::toPixels(4275, this), twips::toPixels(2445, this));

    m_date = new DayCalendar(this);
    m_date->setObjectName(QStringLiteral("PickDate"));
    twips::setGeometry(m_date, 90, 45, 2700, 2370);
    m_date->setSelectedDate(userDate.date());
    m_date->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The day names of three letters are wider than the calendar's columns.
    m_date->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);

    m_hour = new TimeBox(23, 1, this);
    m_hour->setObjectName(QStringLiteral("PickTimeHour"));
    m_hour->setValue(userDate.time().hour());
    twips::setGeometry(m_hour, 2880, 120, 615, 285);

    auto* colon = new QLabel(QStringLiteral(":"), this);
    colon->setObjectName(QStringLiteral("Label1"));
    colon->setAlignment(Qt::AlignCenter);
    QFont bold = colon->font();
    bold.setBold(true);
    colon->setFont(bold);
    twips::setGeometry(colon, 3480, 120, 135, 255);

    m_minute = new TimeBox(59, 2, this);
    m_minute->setObjectName(QStringLiteral("PickTimeMinute"));
    m_minute->setValue(userDate.time().minute());
    twips::setGeometry(m_minute, 3600, 120, 615, 285);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    twips::setGeometry(m_ok, 3030, 1620, 1215, 375);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    twips::setGeometry(m_cancel, 3030, 2025, 1215, 375);

    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_date);
    setTabOrder(m_date, m_hour);
    setTabOrder(m_hour, m_minute);
    m_ok->setFocus();

    // A day picked with the mouse hands Enter to OK. The arrows keep moving
    // the day while the calendar has the focus, and Enter there accepts the
    // day shown, as OK does: focus on OK after each arrow would stop a
    // keyboard user after one day.
    connect(m_date, &QCalendarWidget::clicked, this, [this] { m_ok->setFocus(); });
    connect(m_date, &QCalendarWidget::activated, this, [this] { m_ok->setFocus(); });
    m_days = m_date->findChild<QAbstractItemView*>();
    if (m_days)
        m_days->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool UserDateDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar's own Enter only reports the day (activated), which
    // would leave the dialog open.
    if (watched == m_days && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            m_ok->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QDateTime UserDateDialog::chosen() const
{
    return chartDate(m_date->selectedDate(), m_hour->value(), m_minute->value());
}

bool changeUserDate(QDateTime& userDate, QWidget* parent)
{
    const QDateTime before = userDate;
    UserDateDialog dialog(userDate, parent);
    // Centred on the window that opened it, also a child window inside the
    // main window, where a dialog would centre on the main window.
    if (parent)
        centreOn(dialog, *parent);
    if (dialog.exec() == QDialog::Accepted)
        userDate = dialog.chosen();
    return userDate != before;
}

} // namespace stelvane
