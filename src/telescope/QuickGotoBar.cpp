/*
 * Two rows of controls around one telescope. The locked top row shows the position that
 * getScopePosition reads from the scope. The bottom row takes typed coordinates, and quickGoto
 * hands them to a QuickGoto built for that click. Both actions wrap the shared Messenger in an
 * ArrowMessenger, so boxes open with the normal cursor even during a busy read. The hidden sign
 * box holds the sign that toggleSign keeps in step with the button label, and entry reads that
 * box. releaseRows drops the grid so the owning window can place the controls itself.
 */
#include "telescope/QuickGotoBar.h"

#include "platform/BusyCursor.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/SelectOnFocus.h"
#include "telescope/ScopeControl.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stelvane {

namespace {

// Puts the arrow back before any box opens, so a message raised while the
// telescope is being read does not show the hourglass.
class ArrowMessenger final : public Messenger
{
public:
    explicit ArrowMessenger(Messenger& inner) : m_inner(inner) {}
    void inform(const QString& title, const QString& text, Icon icon) override
    {
        // The cursor is reset first, so the box opens with the arrow while it waits for the user.
        restoreDefaultCursor();
        m_inner.inform(title, text, icon);
    }

protected:
    bool question(const QString& title, const QString& text, Icon icon) override
    {
        // Questions go to the inner messenger's ask after the same cursor reset, and its answer is
        // returned unchanged.
        restoreDefaultCursor();
        return m_inner.ask(title, text, icon);
    }

private:
    Messenger& m_inner;
};

QLabel* boldLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

QuickGotoBar::QuickGotoBar(const SetupSettings& setup, Messenger& messages, ScopeLinks& links,
                           AltitudeHook altitude, QWidget* parent, const QString& raSecondsBoxName)
    : QWidget(parent), m_setup(setup), m_messages(messages), m_links(links),
      m_altitude(std::move(altitude))
{
    m_getPosition = new QPushButton(tr("Get Scope &Position"), this);
    m_getPosition->setObjectName(QStringLiteral("cmdGetRA"));
    m_quickGoto = new QPushButton(tr("&Quick GoTo"), this);
    m_quickGoto->setObjectName(QStringLiteral("cmdQuickGoto"));

    // The top row is read-only because only a scope reading fills it.
    m_raHour = addEdit("txtRAHour", 3, true);
    m_raMin = addEdit("txtRAMin", 5, true);
    m_decSign = addEdit("txtDecSign", 1, true);
    m_decDeg = addEdit("txtDecDeg", 3, true);
    m_decMin = addEdit("txtDecMin", 5, true);

    m_gotoRAHour = addEdit("txtGotoRAHour", 3, false);
    m_gotoRAMin = addEdit("txtGotoRAMin", 5, false);
    m_gotoRASec = addEdit("", 3, false);
    // The seconds box takes its name from the caller instead of a fixed one.
    m_gotoRASec->setObjectName(raSecondsBoxName);
    m_signButton = new QPushButton(QStringLiteral("+"), this);
    m_signButton->setObjectName(QStringLiteral("cmdDecSign"));
    // Width for three "+" glyphs plus an 8-pixel margin.
    m_signButton->setFixedWidth(m_signButton->fontMetrics().horizontalAdvance(u'+') * 3 + 8);
    m_gotoDecSign = addEdit("txtGotoDecSign", 1, false);
    m_gotoDecSign->setText(QStringLiteral("+"));
    m_gotoDecSign->setMaxLength(1);
    m_gotoDecSign->setAlignment(Qt::AlignCenter);
    // The box only stores the sign for entry; the visible button shows it.
    m_gotoDecSign->hide();
    m_gotoDecDeg = addEdit("txtGotoDecDeg", 3, false);
    m_gotoDecMin = addEdit("txtGotoDecMin", 5, false);
    m_gotoDecSec = addEdit("txtGotoDecSec", 3, false);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(1);
    grid->addWidget(m_getPosition, 0, 0);
    grid->addWidget(boldLabel(QStringLiteral("RA"), this, "Label1"), 0, 1);
    grid->addWidget(m_raHour, 0, 2);
    grid->addWidget(m_raMin, 0, 3);
    grid->addWidget(boldLabel(QStringLiteral("Dec"), this, "Label2"), 0, 5);
    grid->addWidget(m_decSign, 0, 6);
    grid->addWidget(m_decDeg, 0, 7);
    grid->addWidget(m_decMin, 0, 8);
    // The separator spans columns 1 to 9 of row 1, below everything but the position button.
    grid->addWidget(line, 1, 1, 1, 9);
    grid->addWidget(m_quickGoto, 2, 0);
    grid->addWidget(boldLabel(QStringLiteral("RA"), this, "Label14"), 2, 1);
    grid->addWidget(m_gotoRAHour, 2, 2);
    grid->addWidget(m_gotoRAMin, 2, 3);
    grid->addWidget(m_gotoRASec, 2, 4);
    grid->addWidget(boldLabel(QStringLiteral("Dec"), this, "Label15"), 2, 5);
    grid->addWidget(m_signButton, 2, 6);
    grid->addWidget(m_gotoDecDeg, 2, 7);
    grid->addWidget(m_gotoDecMin, 2, 8);
    grid->addWidget(m_gotoDecSec, 2, 9);
    // The empty column 10 takes the spare width, so the controls stay packed to the left.
    grid->setColumnStretch(10, 1);

    // With nullptr the tab chain starts at the first typed box, with no predecessor.
    placeTypedRowAfter(nullptr);

    for (QLineEdit* edit :
         {m_gotoRAHour, m_gotoRAMin, m_gotoRASec, m_gotoDecDeg, m_gotoDecMin, m_gotoDecSec})
        selectTextOnFocus(*edit);

    connect(m_getPosition, &QPushButton::clicked, this, &QuickGotoBar::getScopePosition);
    connect(m_quickGoto, &QPushButton::clicked, this, [this] { quickGoto(); });
    connect(m_signButton, &QPushButton::clicked, this, &QuickGotoBar::toggleSign);
}

void QuickGotoBar::placeTypedRowAfter(QWidget* previous)
{
    // The typed row comes first for the keyboard, left to right, then its
    // button and the position button.
    QWidget* const row[] = {m_gotoRAHour, m_gotoRAMin,  m_gotoRASec, m_signButton, m_gotoDecDeg,
                            m_gotoDecMin, m_gotoDecSec, m_quickGoto, m_getPosition};
    for (QWidget* next : row) {
        // Each pair is linked in turn, so the whole row becomes one tab sequence after previous.
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
}

void QuickGotoBar::releaseRows()
{
    // The controls stay where the rows put them until the window moves them,
    // and take the sizes it gives them.
    delete layout();
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        control->setMinimumSize(0, 0);
        control->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

QLineEdit* QuickGotoBar::addEdit(const char* name, int widthChars, bool locked)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(locked);
    // The box fits widthChars zeros plus 12 pixels: widthChars 3 gives the width of "000" plus 12.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(widthChars, u'0')) + 12);
    return edit;
}

QuickGotoEntry QuickGotoBar::entry() const
{
    // The fields follow QuickGotoEntry's order, and the sign comes from the hidden box, not the
    // button.
    return {m_gotoRAHour->text(), m_gotoRAMin->text(),  m_gotoRASec->text(), m_gotoDecSign->text(),
            m_gotoDecDeg->text(), m_gotoDecMin->text(), m_gotoDecSec->text()};
}

QLineEdit* QuickGotoBar::firstField() const
{
    return m_gotoRAHour;
}

void QuickGotoBar::getScopePosition()
{
    ArrowMessenger messages(m_messages);
    std::optional<ScopeReading> reading;
    {
        // busy lives only inside these braces, so it ends as soon as the reading returns and
        // before the boxes are filled.
        const BusyCursor busy;
        reading = GetScopePosition(m_setup, messages, m_links);
    }
    // A failed reading has already shown its message, and the top row keeps its old values.
    if (reading)
        showPosition(reading->shown);
}

QuickGoto::Outcome QuickGotoBar::quickGoto()
{
    ArrowMessenger messages(m_messages);
    // A new QuickGoto is built each time because it holds a reference to this call's
    // ArrowMessenger, which lives only for this call.
    QuickGoto command(m_setup, messages, m_links, m_altitude);
    return command.run(entry());
}

void QuickGotoBar::toggleSign()
{
    // The hidden box is the source of the sign; the button label is written to match it.
    const QString sign = QuickGoto::toggledSign(m_gotoDecSign->text());
    m_gotoDecSign->setText(sign);
    m_signButton->setText(sign);
}

void QuickGotoBar::showPosition(const ShownPosition& position)
{
    // Every number is formatted by boxForm; the sign text is shown exactly as the reading gave it.
    m_raHour->setText(numbers::boxForm(position.RAHour));
    m_raMin->setText(numbers::boxForm(position.RAMinute));
    m_decSign->setText(position.DecSign);
    m_decDeg->setText(numbers::boxForm(position.DecDeg));
    m_decMin->setText(numbers::boxForm(position.DecMinute));
}

} // namespace stelvane
