/*
 * Holds one user-catalog record in twelve text boxes over a RecordSet and writes it back before
 * each move, find, Add or re-sort. setBox marks a box as changed; storeCurrent checks the four
 * coordinates, writes only the changed boxes (every box for a pending new record) and clears the
 * flags; showCurrent refills the boxes from the set's current row. Each navigation runs through
 * afterStore, so a refused or failed store leaves the cursor and the boxes as they were. Add keeps
 * a bookmark so that abandonNew can return to the record shown before it.
 */
#include "filter/UserObjects.h"

#include "core/Catalogs.h"
#include "core/EntryPosition.h"
#include "platform/NumberRules.h"
#include "platform/RecordSet.h"

#include <cmath>

namespace stelvane {

namespace userobjects {

namespace {

// Indexed by the Field values, so the order must follow the enum: columnOf looks a column up by
// field number.
constexpr std::array<const char*, kFieldCount> kColumns = {
    "Category", "ObjectNum", "Name",      "Type",      "RAHour",        "RAMinute",
    "DecSign",  "DecDeg",    "DecMinute", "Magnitude", "Constellation", "Info"};

constexpr int kObjectNumWidth = 10;

bool isCoordinate(int field)
{
    return field == RAHour || field == RAMinute || field == DecDeg || field == DecMinute;
}

QString plainNumber(double value)
{
    // Negative zero prints as 0, and up to 15 significant digits are kept, so 12.5 shows as "12.5"
    // and 7 as "7".
    return QString::number(value == 0 ? 0.0 : value, 'g', 15);
}

// The rule of a coordinate box for its number; empty when the number passes.
QString coordinateRefusal(int field, double number, double decDeg)
{
    // The values arriving here are already absolute. An RA hour of 23.5 is refused while 23
    // passes; a minute of 59.99 passes and 60 is refused; at 90 degrees any non-zero declination
    // minute is refused, and that rule is checked before the 60 rule.
    switch (field) {
    case RAHour:
        return number > 23 ? QStringLiteral("RA Hour must be a value between 0 and 23") : QString();
    case RAMinute:
        return number >= 60 ? QStringLiteral("RA Minute must be a value between 0 and 59.99")
                            : QString();
    case DecDeg:
        return number > 90 ? QStringLiteral("Declination Degree must be a value between 0 and 90")
                           : QString();
    case DecMinute:
        if (number != 0 && decDeg == 90)
            return QStringLiteral("Declination Minute must be a value of 0 when Degree is 90");
        return number >= 60
                   ? QStringLiteral("Declination Minute must be a value between 0 and 59.99")
                   : QString();
    default:
        return {};
    }
}

} // namespace

QString columnOf(int field)
{
    return QLatin1String(kColumns[static_cast<size_t>(field)]);
}

// The columns are listed in a different order from kColumns; values are read by column name, so
// the order does not matter.
QString editorQuery()
{
    return QStringLiteral("SELECT Category, ObjectNum, Name, Type, Constellation, Magnitude, Info, "
                          "RAHour, RAMinute, DecSign, DecDeg, DecMinute From UserObjects ORDER BY "
                          "Category, ObjectNum;");
}

FieldCheck checkField(int field, const QString& text, const QString& decDegText)
{
    if (field == ObjectNum) {
        const QString trimmed = trimBlanks(text);
        // Right-justifying in ten characters has no room for more: an
        // invalid argument.
        if (trimmed.size() > kObjectNumWidth)
            return {text, {}, AppError::invalidArgument()};
        // For example "42" becomes eight spaces followed by "42".
        return {trimmed.rightJustified(kObjectNumWidth, QLatin1Char(' ')), {}, std::nullopt};
    }
    if (!isCoordinate(field))
        return {text, {}, std::nullopt};
    // A number too large for a double is an overflow error, and the typed text is kept.
    const std::optional<double> read = numbers::valChecked(text);
    if (!read)
        return {text, {}, AppError::overflow()};
    const double number = std::abs(*read);
    // The degree box is read separately for the rule that ties the minutes to 90 degrees.
    const double decDeg = std::abs(numbers::val(decDegText));
    return {plainNumber(number), coordinateRefusal(field, number, decDeg), std::nullopt};
}

QString withoutQuotes(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char('"'));
    return out;
}

} // namespace userobjects

using namespace userobjects;

UserObjectEditor::UserObjectEditor(DatabasePtr catalog, QObject* parent)
    : QObject(parent), m_set(std::make_unique<RecordSet>(std::move(catalog), editorQuery(),
                                                         QStringLiteral("UserObjects")))
{}

UserObjectEditor::~UserObjectEditor() = default;

Status UserObjectEditor::open()
{
    // The cursor moves and the boxes refill even when the query fails.
    const Status status = m_set->requery();
    m_set->moveFirst();
    showCurrent();
    return status;
}

Records& UserObjectEditor::records()
{
    return *m_set;
}

void UserObjectEditor::setBox(int field, const QString& text)
{
    m_boxes[static_cast<size_t>(field)] = text;
    m_changed[static_cast<size_t>(field)] = true;
}

bool UserObjectEditor::showsRecord() const
{
    return m_pendingNew || m_set->hasCurrent();
}

QString UserObjectEditor::counterText() const
{
    // With 7 stored records a pending new one reads " Record: New of 8"; a current row of 2 reads
    // " Record: 3 of 7".
    if (m_pendingNew)
        return QStringLiteral(" Record: New of %1").arg(m_set->recordCount() + 1);
    if (!m_set->hasCurrent())
        return {};
    return QStringLiteral(" Record: %1 of %2")
        .arg(m_set->currentRow() + 1)
        .arg(m_set->recordCount());
}

QString UserObjectEditor::signCaption() const
{
    return position::isSouthSign(box(DecSign)) ? QStringLiteral("-") : QStringLiteral("+");
}

void UserObjectEditor::flipSign()
{
    setBox(DecSign,
           position::isSouthSign(box(DecSign)) ? QStringLiteral("+") : QStringLiteral("-"));
}

namespace {

UserObjectEditor::Store failed(const AppError& error, int field)
{
    UserObjectEditor::Store store;
    store.outcome = UserObjectEditor::Store::Outcome::Failed;
    store.error = error;
    store.field = field;
    return store;
}

} // namespace

UserObjectEditor::Store UserObjectEditor::storeCurrent()
{
    Store result;
    const bool changed = std::find(m_changed.begin(), m_changed.end(), true) != m_changed.end();
    // There is nothing to write when no new record is pending and there is either no current row
    // or no changed box; the result is Stored.
    if (!m_pendingNew && (!m_set->hasCurrent() || !changed))
        return result;

    // The coordinates are checked whichever box was changed: an object
    // with an impossible position must not reach the charts or the scope.
    for (int field : {RAHour, RAMinute, DecDeg, DecMinute}) {
        const FieldCheck check = checkField(field, box(field), box(DecDeg));
        if (check.error)
            return failed(*check.error, field);
        if (!check.refusal.isEmpty()) {
            result.outcome = Store::Outcome::Refused;
            result.message = check.refusal;
            result.field = field;
            return result;
        }
    }

    // A stored record whose Magnitude is null or empty gets its blank written, even when the box
    // was not changed.
    const bool magnitudeMissing =
        !m_pendingNew && m_set->value(columnOf(Magnitude)).toString().isEmpty();
    QVariantMap values;
    for (int field = 0; field < kFieldCount; ++field) {
        // A pending new record writes every box, so its unchanged defaults are stored too.
        const bool write = m_pendingNew || m_changed[static_cast<size_t>(field)] ||
                           (field == Magnitude && magnitudeMissing);
        if (!write)
            continue;
        QString text = withoutQuotes(box(field));
        if (isCoordinate(field)) {
            // Coordinates are stored as numbers: the absolute value of the text's leading number.
            values.insert(columnOf(field), std::abs(numbers::val(text)));
            continue;
        }
        if (field == ObjectNum && !text.isEmpty()) {
            // The object number is normalised again here, since the box may hold text that was set
            // without passing through checkField.
            const FieldCheck check = checkField(field, text, {});
            if (check.error)
                return failed(*check.error, field);
            text = check.text;
        }
        // An empty magnitude is kept as a blank, so val(Magnitude) never
        // meets a null in the filtered queries.
        if (field == Magnitude && text.isEmpty())
            text = QStringLiteral(" ");
        if (text.isEmpty())
            values.insert(columnOf(field), QVariant());
        else
            values.insert(columnOf(field), text);
    }

    const Status written = m_pendingNew ? m_set->addNew(values) : m_set->edit(values);
    // A database failure is tied to no box (field -1); the flags stay set, so the next store tries
    // the same values again.
    if (written)
        return failed(*written, -1);
    m_pendingNew = false;
    m_changed.fill(false);
    return result;
}

UserObjectEditor::Store UserObjectEditor::afterStore(const std::function<void()>& step)
{
    const Store stored = storeCurrent();
    if (!stored.ok())
        return stored;
    // The step runs only after a successful store; showCurrent then clears the flags and refills
    // the boxes from the new row.
    step();
    showCurrent();
    return stored;
}

UserObjectEditor::Store UserObjectEditor::moveFirst()
{
    return afterStore([this] { m_set->moveFirst(); });
}

UserObjectEditor::Store UserObjectEditor::moveLast()
{
    return afterStore([this] { m_set->moveLast(); });
}

UserObjectEditor::Store UserObjectEditor::moveNext()
{
    return afterStore([this] {
        m_set->moveNext();
        // Stepping past the last row puts the cursor back on the last one, so Next at the end
        // stays where it is.
        if (m_set->eof())
            m_set->moveLast();
    });
}

UserObjectEditor::Store UserObjectEditor::movePrevious()
{
    return afterStore([this] {
        m_set->movePrevious();
        if (m_set->bof())
            m_set->moveFirst();
    });
}

UserObjectEditor::Store UserObjectEditor::find(const Records::Predicate& match, int direction,
                                               bool* found)
{
    bool moved = false;
    // When the store fails the step never runs, so found is reported as false.
    const Store stored = afterStore([&] {
        if (direction == 0)
            moved = m_set->findFirst(match);
        else if (direction > 0)
            moved = m_set->findNext(match);
        else
            moved = m_set->findPrevious(match);
    });
    if (found)
        *found = moved;
    return stored;
}

UserObjectEditor::Store UserObjectEditor::add()
{
    const Store stored = storeCurrent();
    if (!stored.ok())
        return stored;
    // Kept for abandonNew, which returns to this record when the new one is given up.
    m_beforeAdd = m_set->bookmark();
    m_pendingNew = true;
    for (QString& text : m_boxes)
        text.clear();
    m_boxes[Magnitude] = QStringLiteral(" ");
    m_boxes[DecSign] = QStringLiteral("+");
    m_changed.fill(false);
    setAddMode(true);
    // The signal is emitted directly, because showCurrent would refill the boxes from the set and
    // lose the blanks just set.
    Q_EMIT recordShown();
    return stored;
}

UserObjectEditor::Store UserObjectEditor::saveOrResort()
{
    Store stored = storeCurrent();
    if (!stored.ok())
        return stored;
    // Reading the set again sorts a newly added record into category and number order.
    if (const Status reread = m_set->requery()) {
        stored.outcome = Store::Outcome::Failed;
        stored.error = *reread;
        return stored;
    }
    m_set->moveFirst();
    setAddMode(false);
    showCurrent();
    return stored;
}

Status UserObjectEditor::deleteCurrent()
{
    if (m_pendingNew || !m_set->hasCurrent())
        return std::nullopt;
    // The boxes refill from whatever row the set then holds, even when the removal fails; any
    // unsaved edits of the deleted record are dropped.
    const Status removed = m_set->remove(m_set->currentRow());
    showCurrent();
    return removed;
}

void UserObjectEditor::abandonNew()
{
    m_pendingNew = false;
    if (!m_set->gotoBookmark(m_beforeAdd))
        m_set->moveFirst();
    setAddMode(false);
    showCurrent();
}

void UserObjectEditor::showCurrent()
{
    m_changed.fill(false);
    for (int field = 0; field < kFieldCount; ++field) {
        const QVariant value = m_set->value(columnOf(field));
        QString text;
        if (!value.isNull())
            text = isCoordinate(field) ? plainNumber(value.toDouble()) : value.toString();
        m_boxes[static_cast<size_t>(field)] = text;
    }
    // A record with no magnitude shows a blank, which is stored with the
    // record's next change.
    if (m_set->hasCurrent() && m_boxes[Magnitude].isEmpty())
        m_boxes[Magnitude] = QStringLiteral(" ");
    Q_EMIT recordShown();
}

void UserObjectEditor::setAddMode(bool on)
{
    if (m_addMode == on)
        return;
    m_addMode = on;
    Q_EMIT modeChanged(on);
}

} // namespace stelvane
