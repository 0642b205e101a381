/*
 * Builds and runs the modal editor for a user-supplied object catalog: eleven text boxes, a
 * declination sign button, a seconds-to-decimal converter, five command buttons and a navigation
 * bar with a record counter. The dialog keeps no record data of its own: each box's typed text
 * goes to UserObjectEditor through setBox, and the editor's recordShown and modeChanged signals
 * refill the boxes and switch the buttons between browse and add mode. Commands that move or store
 * a record pass the editor's Store result through stored(), which reports a refusal or failure and
 * puts the focus on the box concerned. Leaving a box checks and rewrites its text through
 * checkField, and closing needs the current record to be storable and any pending new object given
 * up first.
 */
#include "filter/EditUserList.h"

#include "core/UserFiles.h"
#include "filter/SearchUser.h"
#include "platform/BusyCursor.h"
#include "platform/Messenger.h"
#include "platform/SelectOnFocus.h"
#include "platform/WindowPlace.h"
#include "widgets/KeyPreview.h"
#include "widgets/TypingLimit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

namespace stelvane {

using namespace userobjects;

namespace {

// Each box with its typing limit (0: none) and alignment.
struct BoxSpec
{
    int field;
    // Zero attaches no TypingLimit, as for the four coordinate boxes.
    int maxLength;
    Qt::Alignment align;
};

// buildControls and showRecord both walk this table, so a box missing here is neither created nor
// refilled.
constexpr std::array<BoxSpec, 11> kBoxes = {{
    {Category, 15, Qt::AlignLeft},
    {ObjectNum, 10, Qt::AlignLeft},
    {RAHour, 0, Qt::AlignRight},
    {RAMinute, 0, Qt::AlignRight},
    {DecDeg, 0, Qt::AlignRight},
    {DecMinute, 0, Qt::AlignRight},
    {Name, 60, Qt::AlignLeft},
    {Magnitude, 20, Qt::AlignLeft},
    {Type, 30, Qt::AlignLeft},
    {Constellation, 30, Qt::AlignLeft},
    {Info, 60, Qt::AlignLeft},
}};

// Vertical centring is always added to the alignment, whatever the caller passes.
QLabel* boldLabel(const QString& text, QWidget* parent, Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// Shared by Esc (through abandonAsked) and the window's own close, so both ask the same question.
QString abandonQuestion()
{
    return QStringLiteral("Give up the new object without storing it?");
}

} // namespace

// The signals are connected before open(), so anything the editor emits while opening reaches
// showRecord; a failed open is only reported, and the dialog is still built and shows what the
// editor holds.
EditUserList::EditUserList(DatabasePtr catalog, ProgramState& state, Messenger& messages,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_editor(std::move(catalog)), m_state(state), m_messages(messages)
{
    setObjectName(QStringLiteral("EditUserList"));
    setWindowTitle(QStringLiteral("User Supplied Objects"));
    buildControls();
    connect(&m_editor, &UserObjectEditor::recordShown, this, &EditUserList::showRecord);
    connect(&m_editor, &UserObjectEditor::modeChanged, this, &EditUserList::toggleButtons);
    // A Status that tests true carries an error, as in every other use of Status in this dialog.
    if (const Status opened = m_editor.open())
        m_messages.showError(*opened);
    // Fills the boxes and the counter even when open() emitted nothing.
    showRecord();
}

void EditUserList::buildControls()
{
    for (const BoxSpec& spec : kBoxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtFields(%1)").arg(spec.field));
        if (spec.maxLength > 0)
            new TypingLimit(box, spec.maxLength);
        box->setAlignment(spec.align);
        m_fields[static_cast<size_t>(spec.field)] = box;
        // textEdited fires only on typing, not on setText, so showRecord's refills are not echoed
        // back into the editor.
        connect(box, &QLineEdit::textEdited, this,
                [this, field = spec.field](const QString& text) { m_editor.setBox(field, text); });
    }
    const auto fieldBox = [this](int index) { return m_fields[static_cast<size_t>(index)]; };
    m_sign = new QPushButton(QStringLiteral("+"), this);
    m_sign->setObjectName(QStringLiteral("cmdDecSign"));
    m_sign->setAutoDefault(false);
    // Wide enough for the "+" caption plus 20 pixels of padding.
    m_sign->setFixedWidth(m_sign->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 20);
    // The caption is read back from the editor after the flip, so the button shows the editor's
    // sign rather than toggling its own text.
    connect(m_sign, &QPushButton::clicked, this, [this] {
        m_editor.flipSign();
        m_sign->setText(m_editor.signCaption());
    });

    auto* grid = new QGridLayout;
    grid->addWidget(boldLabel(QStringLiteral("Category (MGC, PGC, etc.)"), this), 0, 0, 1, 3);
    grid->addWidget(boldLabel(QStringLiteral("Object Number"), this), 0, 3, 1, 3);
    grid->addWidget(fieldBox(Category), 1, 0, 1, 3);
    grid->addWidget(fieldBox(ObjectNum), 1, 3, 1, 3);

    // The coordinates with an example under each box, and the seconds
    // converter beside them.
    auto* coordinates = new QGridLayout;
    coordinates->addWidget(boldLabel(QStringLiteral("Right Ascension"), this), 0, 0, 1, 2);
    coordinates->addWidget(boldLabel(QStringLiteral("Declination"), this), 0, 2, 1, 3);
    // The sign button sits at index 2, between right ascension and declination; it keeps its own
    // width and gets "+" as its example.
    const std::array<QWidget*, 5> row = {fieldBox(RAHour), fieldBox(RAMinute), m_sign,
                                         fieldBox(DecDeg), fieldBox(DecMinute)};
    const std::array<const char*, 5> examples = {"13", "28.69", "+", "21", "45.7"};
    for (int i = 0; i < 5; ++i) {
        if (i != 2)
            row[static_cast<size_t>(i)]->setFixedWidth(
                fontMetrics().horizontalAdvance(QStringLiteral("000.000")) + 12);
        coordinates->addWidget(row[static_cast<size_t>(i)], 1, i);
        coordinates->addWidget(
            boldLabel(QString::fromLatin1(examples[static_cast<size_t>(i)]), this, Qt::AlignCenter),
            2, i);
    }
    auto* converter = new QGroupBox(QStringLiteral("Seconds to Decimal"), this);
    auto* converterLayout = new QHBoxLayout(converter);
    m_seconds = new QLineEdit(converter);
    m_seconds->setObjectName(QStringLiteral("txtSeconds"));
    m_decimal = new QLineEdit(converter);
    m_decimal->setObjectName(QStringLiteral("txtDecimal"));
    for (QLineEdit* box : {m_seconds, m_decimal}) {
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.000")) + 12);
        converterLayout->addWidget(box);
    }
    // textChanged also fires on programmatic text; when secondsToDecimal gives no value, an
    // overflow error is shown and the decimal box keeps its previous text.
    connect(m_seconds, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::optional<double> minutes = secondsToDecimal(text);
        if (!minutes)
            return m_messages.showError(AppError::overflow());
        // A plain decimal number, never an exponent form the minute boxes
        // would read differently: the fewest digits that give the value.
        m_decimal->setText(QString::number(*minutes, 'f', QLocale::FloatingPointShortest));
    });
    // The converter spans the three rows of the coordinate grid in column 5.
    coordinates->addWidget(converter, 0, 5, 3, 1);
    grid->addLayout(coordinates, 2, 0, 1, 6);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(boldLabel(QStringLiteral("Entries above this line are required"), this), 3, 0,
                    1, 6);
    grid->addWidget(line, 4, 0, 1, 6);
    grid->addWidget(boldLabel(QStringLiteral("Entries below this line are optional"), this), 5, 0,
                    1, 6);
    const std::array<std::pair<int, const char*>, 5> optional = {
        {{Name, "Common/Alt Name"},
         {Magnitude, "Magnitude"},
         {Type, "Type (sub-category)"},
         {Constellation, "Constellation"},
         {Info, "Additional Information"}}};
    for (size_t i = 0; i < optional.size(); ++i) {
        const auto& [index, caption] = optional[i];
        // Two optional boxes per pair of rows: Name at row 6 column 0, Magnitude row 6 column 3,
        // Type row 8 column 0, Constellation row 8 column 3, and Info alone at row 10 spanning all
        // six columns.
        const int r = 6 + static_cast<int>(i / 2) * 2;
        const int c = static_cast<int>(i % 2) * 3;
        const int span = index == Info ? 6 : 3;
        auto* head = boldLabel(QString::fromLatin1(caption), this);
        // The label's name carries the field index, as the boxes' names do.
        head->setObjectName(QStringLiteral("lblLabels(%1)").arg(index));
        grid->addWidget(head, r, c, 1, span);
        grid->addWidget(fieldBox(index), r + 1, c, 1, span);
    }

    // The command strip and the navigation bar with its record counter.
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without auto-default a focused button does not become the dialog default, so Enter in a
        // box presses no command.
        b->setAutoDefault(false);
        return b;
    };
    m_add = button("cmdAdd", QStringLiteral("&Add"));
    m_delete = button("cmdDelete", QStringLiteral("&Delete"));
    m_refresh = button("cmdRefresh", QStringLiteral("&Re-Sort"));
    m_find = button("cmdFind", QStringLiteral("&Search"));
    m_close = button("cmdClose", QStringLiteral("&Close"));
    connect(m_add, &QPushButton::clicked, this, &EditUserList::addObject);
    connect(m_delete, &QPushButton::clicked, this, &EditUserList::deleteObject);
    connect(m_refresh, &QPushButton::clicked, this, &EditUserList::saveOrResort);
    connect(m_find, &QPushButton::clicked, this, &EditUserList::search);
    connect(m_close, &QPushButton::clicked, this, &EditUserList::closeEditor);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_delete, m_refresh, m_find, m_close})
        buttons->addWidget(b);

    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(0);
    const std::array<std::pair<const char*, const char*>, 4> moves = {{{"datUserRSFirst", "|<"},
                                                                       {"datUserRSPrevious", "<"},
                                                                       {"datUserRSNext", ">"},
                                                                       {"datUserRSLast", ">|"}}};
    for (size_t i = 0; i < moves.size(); ++i) {
        auto* move = new QToolButton(this);
        move->setObjectName(QString::fromLatin1(moves[i].first));
        move->setText(QString::fromLatin1(moves[i].second));
        // These buttons never take the focus, so clicking one causes no focus-out check on the
        // current box; the editor's Store result is what can stop the move.
        move->setFocusPolicy(Qt::NoFocus);
        m_moves[i] = move;
    }
    // m_moves holds first, previous, next and last in that order, matching the moves table.
    connect(m_moves[0], &QToolButton::clicked, this, [this] { stored(m_editor.moveFirst()); });
    connect(m_moves[1], &QToolButton::clicked, this, [this] { stored(m_editor.movePrevious()); });
    connect(m_moves[2], &QToolButton::clicked, this, [this] { stored(m_editor.moveNext()); });
    connect(m_moves[3], &QToolButton::clicked, this, [this] { stored(m_editor.moveLast()); });
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("datUserRS"));
    m_counter->setFrameShape(QFrame::Panel);
    m_counter->setFrameShadow(QFrame::Sunken);
    navigation->addWidget(m_moves[0]);
    navigation->addWidget(m_moves[1]);
    navigation->addWidget(m_counter, 1);
    navigation->addWidget(m_moves[2]);
    navigation->addWidget(m_moves[3]);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(grid);
    whole->addLayout(buttons);
    whole->addLayout(navigation);
    // The dialog takes the layout's size hint and cannot be resized.
    whole->setSizeConstraint(QLayout::SetFixedSize);

    // Tab runs through the boxes in screen order, then Add, Delete, Re-Sort and Close, and only
    // then the converter boxes and Search.
    std::vector<QWidget*> order = {fieldBox(Category),
                                   fieldBox(ObjectNum),
                                   fieldBox(RAHour),
                                   fieldBox(RAMinute),
                                   m_sign,
                                   fieldBox(DecDeg),
                                   fieldBox(DecMinute),
                                   fieldBox(Name),
                                   fieldBox(Magnitude),
                                   fieldBox(Type),
                                   fieldBox(Constellation),
                                   fieldBox(Info),
                                   m_add,
                                   m_delete,
                                   m_refresh,
                                   m_close,
                                   m_seconds,
                                   m_decimal,
                                   m_find};
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Every non-null field box selects its text on focus and is filtered here for the focus-out
    // check.
    for (QLineEdit* box : m_fields)
        if (box) {
            selectTextOnFocus(*box);
            box->installEventFilter(this);
        }
    // KeyPreview is given handleKey, whose result says whether the key was taken.
    new KeyPreview(this, [this](const QKeyEvent& key) { return handleKey(key); });
}

void EditUserList::showRecord()
{
    for (const BoxSpec& spec : kBoxes)
        TypingLimit::showWhole(field(spec.field), m_editor.box(spec.field));
    // With no record to show the sign keeps its caption: "+" on an empty
    // catalog.
    if (m_editor.showsRecord())
        m_sign->setText(m_editor.signCaption());
    m_counter->setText(m_editor.counterText());
}

void EditUserList::toggleButtons(bool addMode)
{
    // In add mode every command but the Save button is disabled, navigation included, so the new
    // object can only be saved, given up with Esc, or dropped by closing the window.
    for (QWidget* w : {static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_delete),
                       static_cast<QWidget*>(m_find), static_cast<QWidget*>(m_close)})
        w->setEnabled(!addMode);
    for (QToolButton* move : m_moves)
        move->setEnabled(!addMode);
    m_refresh->setText(addMode ? QStringLiteral("&Save") : QStringLiteral("&Re-sort"));
}

// True only for Stored. Refused beeps and shows the editor's message titled "Error"; Failed shows
// the error; a field of 0 or more then gets the focus, a negative one moves no focus.
bool EditUserList::stored(const UserObjectEditor::Store& store)
{
    switch (store.outcome) {
    case UserObjectEditor::Store::Outcome::Stored:
        return true;
    case UserObjectEditor::Store::Outcome::Refused:
        QApplication::beep();
        m_messages.inform(QStringLiteral("Error"), store.message, Messenger::Icon::None);
        break;
    case UserObjectEditor::Store::Outcome::Failed:
        m_messages.showError(store.error);
        break;
    }
    if (store.field >= 0)
        field(store.field)->setFocus();
    return false;
}

void EditUserList::addObject()
{
    // After a successful Add the cursor starts in the first required box.
    if (stored(m_editor.add()))
        field(Category)->setFocus();
}

void EditUserList::saveOrResort()
{
    if (!stored(m_editor.saveOrResort()))
        return;
    // A Re-sort in browse mode relabels the button too.
    toggleButtons(m_editor.addMode());
    m_sign->setText(m_editor.signCaption());
}

void EditUserList::deleteObject()
{
    // Nothing is deleted unless the user confirms; a failed delete leaves the sign caption
    // untouched.
    if (!m_messages.ask(QStringLiteral("Confirm"), QStringLiteral("Delete this object?")))
        return;
    if (const Status removed = m_editor.deleteCurrent()) {
        m_messages.showError(*removed);
        return;
    }
    m_sign->setText(m_editor.signCaption());
}

void EditUserList::search()
{
    // The search moves the record: what was typed here is stored first.
    if (!stored(m_editor.storeCurrent()))
        return;
    // The search dialog works on the same editor, so a record found there becomes the one shown
    // here.
    SearchUser dialog(m_editor, m_state, m_messages, this);
    centreOverOwner(dialog);
    dialog.exec();
}

void EditUserList::closeEditor()
{
    if (!stored(m_editor.storeCurrent()))
        return;
    // Set before accept() so the focus-out check in eventFilter is skipped while the dialog hides,
    // and closeEvent accepts at once if it is called.
    m_closing = true;
    accept();
}

void EditUserList::leaveBox(int index)
{
    QLineEdit* box = field(index);
    QString text = box->text();
    // Double quotes are removed before the check, so the checked and stored text never holds them.
    if (text.contains(QLatin1Char('"')))
        text = withoutQuotes(text);
    // The declination degrees box's text goes into every check, whichever box is being left.
    const FieldCheck check = checkField(index, text, field(DecDeg)->text());
    if (check.error) {
        m_messages.showError(*check.error);
        // On an error the box keeps what was typed and the editor's value is not changed.
        return;
    }
    // The checked text replaces the box and the editor's value only where it differs, so an
    // unchanged box is not rewritten and setBox is not called needlessly.
    if (check.text != m_editor.box(index) || check.text != box->text()) {
        TypingLimit::showWhole(box, check.text);
        if (check.text != m_editor.box(index))
            m_editor.setBox(index, check.text);
    }
    // A refusal still keeps the checked text stored above; it only beeps, explains and puts the
    // focus back in the box.
    if (!check.refusal.isEmpty()) {
        QApplication::beep();
        m_messages.inform(QStringLiteral("Error"), check.refusal, Messenger::Icon::None);
        box->setFocus();
    }
}

bool EditUserList::eventFilter(QObject* watched, QEvent* event)
{
    const auto* box = qobject_cast<QLineEdit*>(watched);
    const auto found = std::find(m_fields.begin(), m_fields.end(), box);
    // box is tested too, because qobject_cast gives null for other objects, which a null slot in
    // m_fields would otherwise match.
    if (box && found != m_fields.end()) {
        const int index = static_cast<int>(found - m_fields.begin());
        if (event->type() == QEvent::FocusOut && !m_checking && !m_closing) {
            // Losing the focus to a message box or another window is not
            // leaving the box.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // m_checking blocks re-entry: leaveBox can show a message box and move the focus,
                // which sends further focus-outs while the first check is still running.
                m_checking = true;
                leaveBox(index);
                m_checking = false;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EditUserList::handleKey(const QKeyEvent& key)
{
    // The keypad modifier is dropped so keypad Home, End and page keys act like the main ones.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool ctrlAlone = modifiers == Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_Home:
        // Home and End without Ctrl alone go on to the box for its own cursor movement.
        if (!ctrlAlone)
            return false;
        field(Category)->setFocus();
        return true;
    case Qt::Key_End:
        if (!ctrlAlone)
            return false;
        field(Info)->setFocus();
        return true;
    case Qt::Key_PageUp:
        // Only Ctrl alone picks the first or last record; the key with no modifier or any other
        // combination moves one record.
        stored(ctrlAlone ? m_editor.moveFirst() : m_editor.movePrevious());
        return true;
    case Qt::Key_PageDown:
        stored(ctrlAlone ? m_editor.moveLast() : m_editor.moveNext());
        return true;
    default:
        return false;
    }
}

// False in browse mode; in add mode true either way, and a pending new object is kept in place
// when the user declines to give it up.
bool EditUserList::abandonAsked()
{
    if (!m_editor.addMode())
        return false;
    if (m_editor.pendingNew() && !m_messages.ask(QStringLiteral("Confirm"), abandonQuestion()))
        return true;
    m_editor.abandonNew();
    return true;
}

// Esc therefore never closes the dialog: it only ends add mode, after confirming when a new object
// is pending.
void EditUserList::reject()
{
    // Esc gives up a new object; otherwise the editor closes only by Close.
    abandonAsked();
}

void EditUserList::closeEvent(QCloseEvent* event)
{
    // A close by the Close command has already stored the record.
    if (m_closing) {
        event->accept();
        return;
    }
    // The window's own close: a pending new object may be given up, and
    // the current record must be storable.
    if (m_editor.addMode()) {
        // Declining to give up the pending new object keeps the window open in add mode.
        if (m_editor.pendingNew() &&
            !m_messages.ask(QStringLiteral("Confirm"), abandonQuestion())) {
            event->ignore();
            return;
        }
        m_editor.abandonNew();
    }
    // A record that cannot be stored keeps the window open, with the focus on the box the editor
    // named.
    if (!stored(m_editor.storeCurrent())) {
        event->ignore();
        return;
    }
    event->accept();
}

void runEditUserList(const QString& userCatalogPath, ProgramState& state, Messenger& messages,
                     QWidget* parent)
{
    const Result<DatabasePtr> catalog = openUserCatalog(userCatalogPath);
    // When the catalog cannot be opened only the error is shown; no editor window appears.
    if (!catalog) {
        messages.showError(catalog.error());
        return;
    }
    EditUserList editor(catalog.value(), state, messages, parent);
    // On the window that opened it, also a window inside the main window.
    if (parent)
        centreOn(editor, *parent);
    editor.exec();
    // Run after the modal loop ends, so any busy cursor left by the editor's commands is cleared.
    restoreDefaultCursor();
}

} // namespace stelvane
