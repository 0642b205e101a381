/*
 * Searches the user catalog from a small fixed-size window. Find First, Find Next and Find
 * Previous each pass a CatalogSearch predicate to UserObjectEditor::find, which stores the record
 * being edited before it moves. The column and text of the search are kept in ProgramState, so
 * each window built during the run starts with them; the text is saved only after a search whose
 * store succeeded. Close, and Esc through reject, are held off while a find runs. After Find
 * First, Enter repeats as Find Next until the column or the text changes.
 */
#include "filter/SearchUser.h"

#include "core/Catalogs.h"
#include "filter/UserObjects.h"
#include "platform/Messenger.h"
#include "platform/SelectOnFocus.h"
#include "widgets/ProgramStyle.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stelvane {

namespace {

// The value kept in SearchUserColumn for a number search; any other value, empty included, selects
// the name button when the window is built.
const QString kNumberColumn = QStringLiteral("ObjectNum");

} // namespace

SearchUser::SearchUser(UserObjectEditor& editor, ProgramState& state, Messenger& messages,
                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_editor(editor), m_state(state), m_messages(messages)
{
    setObjectName(QStringLiteral("SearchUser"));
    setWindowTitle(QStringLiteral("Search User Supplied List"));

    auto* column = new QGroupBox(QStringLiteral("Column to Search"), this);
    column->setObjectName(QStringLiteral("Frame1"));
    m_byNumber = new QRadioButton(QStringLiteral("Object Number"), column);
    m_byNumber->setObjectName(QStringLiteral("Option1"));
    m_byName = new QRadioButton(QStringLiteral("Common/Alternate Name"), column);
    m_byName->setObjectName(QStringLiteral("Option2"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->addWidget(m_byNumber);
    columnLayout->addWidget(m_byName);

    auto* prompt = new QLabel(QStringLiteral("Search for:"), this);
    prompt->setObjectName(QStringLiteral("Label1"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtSearchString"));
    selectTextOnFocus(*m_text);
    m_notFound = new QLabel(QStringLiteral("Not found."), this);
    m_notFound->setObjectName(QStringLiteral("Label3"));
    QFont bold = m_notFound->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    m_notFound->setFont(bold);
    m_notFound->setAlignment(Qt::AlignCenter);
    // Coloured before its first showing, and again on each palette change and each show, so it
    // follows the day or night scheme.
    colourNotFound();
    // Keeps its room while hidden, so the buttons do not jump.
    QSizePolicy keepRoom = m_notFound->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_notFound->setSizePolicy(keepRoom);
    m_notFound->hide();

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Focusing a button does not make it the Enter target; only makeFindFirstDefault and find
        // choose that.
        b->setAutoDefault(false);
        return b;
    };
    m_findFirst = button("cmdFind", QStringLiteral("&Find First"));
    m_findNext = button("cmdFindNext", QStringLiteral("Find &Next"));
    m_close = button("cmdClose", QStringLiteral("&Close"));
    m_findPrevious = button("cmdFindPrev", QStringLiteral("Find &Previous"));
    connect(m_findFirst, &QPushButton::clicked, this, [this] { find(0); });
    connect(m_findNext, &QPushButton::clicked, this, [this] { find(1); });
    connect(m_findPrevious, &QPushButton::clicked, this, [this] { find(-1); });
    // Goes to the base reject directly; the button itself is disabled while a find runs.
    connect(m_close, &QPushButton::clicked, this, [this] { QDialog::reject(); });

    auto* buttons = new QGridLayout;
    buttons->addWidget(m_findFirst, 0, 0);
    buttons->addWidget(m_findNext, 0, 1);
    buttons->addWidget(m_close, 1, 0);
    buttons->addWidget(m_findPrevious, 1, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(column);
    whole->addWidget(prompt);
    whole->addWidget(m_text);
    whole->addWidget(m_notFound);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(m_byNumber, m_byName);
    setTabOrder(m_byName, m_text);
    setTabOrder(m_text, m_findFirst);
    setTabOrder(m_findFirst, m_findNext);
    setTabOrder(m_findNext, m_close);
    setTabOrder(m_close, m_findPrevious);

    // The last search of the run.
    m_text->setText(m_state.SearchUserText);
    if (m_state.SearchUserColumn == kNumberColumn)
        m_byNumber->setChecked(true);
    else
        m_byName->setChecked(true);
    // Enter starts as Find First, and any click on a column button or any edit of the text hands
    // it back there.
    makeFindFirstDefault();
    connect(m_byNumber, &QRadioButton::clicked, this, &SearchUser::makeFindFirstDefault);
    connect(m_byName, &QRadioButton::clicked, this, &SearchUser::makeFindFirstDefault);
    connect(m_text, &QLineEdit::textChanged, this, &SearchUser::makeFindFirstDefault);
}

void SearchUser::makeFindFirstDefault()
{
    m_findNext->setDefault(false);
    m_findFirst->setDefault(true);
}

void SearchUser::colourNotFound()
{
    // In the highlight colour, which the red scheme makes the window's own
    // face: at night the message takes the selected text's bright red.
    m_notFound->setForegroundRole(ProgramStyle::nightNow() ? QPalette::HighlightedText
                                                           : QPalette::Highlight);
}

void SearchUser::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        colourNotFound();
}

void SearchUser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Recoloured in case the scheme changed while the window was hidden; a miss shown during the
    // last showing is cleared.
    colourNotFound();
    m_notFound->hide();
    m_text->setFocus();
    m_text->selectAll();
}

void SearchUser::find(int direction)
{
    m_notFound->hide();
    // Disabled for the length of the search, which also stops Esc from closing the window through
    // reject.
    m_close->setEnabled(false);
    // Find First hands Enter to Find Next, so pressing Enter again steps on from the first match.
    if (direction == 0) {
        m_findFirst->setDefault(false);
        m_findNext->setDefault(true);
        m_text->setFocus();
    }
    // Painted at once, so the hidden message and the disabled Close appear before a long search
    // starts.
    repaint();

    const bool byNumber = m_byNumber->isChecked();
    // The column is remembered even when the search then fails.
    m_state.SearchUserColumn = byNumber ? kNumberColumn : QStringLiteral("Name");
    // The typed text is matched row by row in the program; it never becomes
    // part of a query.
    const CatalogSearch criterion(
        Catalog::User, byNumber ? SearchOption::First : SearchOption::Second, m_text->text());
    bool found = false;
    // The editor stores the current record first; when that store fails nothing moves and found
    // stays false.
    const UserObjectEditor::Store store = m_editor.find(criterion.predicate(), direction, &found);
    if (!store.ok()) {
        // A refused coordinate is shown as a plain message with its rule; a database failure goes
        // to the error display.
        if (store.outcome == UserObjectEditor::Store::Outcome::Refused)
            m_messages.inform(QStringLiteral("Error"), store.message, Messenger::Icon::None);
        else
            m_messages.showError(store.error);
        m_close->setEnabled(true);
        // The text is not remembered after a failed store.
        return;
    }
    if (!found) {
        m_notFound->show();
        // The message stays visible until the next find or the next showing.
        QApplication::beep();
    }
    m_state.SearchUserText = m_text->text();
    m_close->setEnabled(true);
}

void SearchUser::reject()
{
    // Esc closes only while no find is running.
    if (m_close->isEnabled())
        QDialog::reject();
}

} // namespace stelvane
