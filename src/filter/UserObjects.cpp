#include "filter/UserObjects.h"

#include "core/Catalogs.h"
#include "platform/NumberRules.h"
#include "platform/RecordSet.h"
#include "platform/Schema.h"

#include <QSqlQuery>
#include <cmath>

namespace stelvane {

namespace userobjects {

namespace {

constexpr std::array<const char*, kFieldCount> kColumns = {
    "Category", "ObjectNum", "Name",      "Type",      "RAHour",        "RAMinute",
    "DecSign",  "DecDeg",    "DecMinute", "Magnitude", "Constellation", "Info"};

constexpr int kObjectNumWidth = 10;

bool isCoordinate(int field)
{
    return field == RAHour || field == RAMinute || field == DecDeg || field == DecMinute;
}

// Blanks only, as the database's Trim removes them.
QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString plainNumber(double value)
{
    return QString::number(value == 0 ? 0.0 : value, 'g', 15);
}

// The rule of a coordinate box for its number; empty when the number passes.
QString coordinateRefusal(int field, double number, double decDeg)
{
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

QString editorQuery()
{
    return QStringLiteral("SELECT Category, ObjectNum, Name, Type, Constellation, Magnitude, Info, "
                          "RAHour, RAMinute, DecSign, DecDeg, DecMinute From UserObjects ORDER BY "
                          "Category, ObjectNum;");
}

Result<DatabasePtr> openUserCatalog(const QString& dataFolder)
{
    auto opened = Database::open(userCatalogPath(dataFolder), Database::Mode::UserFile);
    if (!opened)
        return opened.error();
    if (!opened.value()->hasTable(QStringLiteral("UserObjects"), schema::catalogObjectFields()))
        return AppError::make(AppError::DatabaseError,
                              QStringLiteral("%1 has no table UserObjects of the program's own")
                                  .arg(userCatalogPath(dataFolder)));
    // Triggers would run unseen on every edit of the table.
    QSqlQuery triggers(opened.value()->connection());
    if (!triggers.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                      "OR (type = 'view' AND name = 'UserObjects')")) ||
        !triggers.next() || triggers.value(0).toInt() != 0)
        return AppError::make(AppError::DatabaseError,
                              QStringLiteral("%1 is not a user catalog of the program's own")
                                  .arg(userCatalogPath(dataFolder)));
    return opened.value();
}

FieldCheck checkField(int field, const QString& text, const QString& decDegText)
{
    if (field == ObjectNum) {
        const QString trimmed = trimBlanks(text);
        if (trimmed.size() > kObjectNumWidth)
            return {text,
                    {},
                    AppError::make(AppError::InvalidArgument,
                                   QStringLiteral("Object Number must be at most ten characters"))};
        return {trimmed.rightJustified(kObjectNumWidth, QLatin1Char(' ')), {}, std::nullopt};
    }
    if (!isCoordinate(field))
        return {text, {}, std::nullopt};
    const double number = std::abs(numbers::val(text));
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

QString UserObjectEditor::counterText() const
{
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
    return box(DecSign) == QLatin1String("+") ? QStringLiteral("+") : QStringLiteral("-");
}

void UserObjectEditor::flipSign()
{
    setBox(DecSign, box(DecSign) == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+"));
}

UserObjectEditor::Store UserObjectEditor::storeCurrent()
{
    Store result;
    const bool changed = std::find(m_changed.begin(), m_changed.end(), true) != m_changed.end();
    if (!m_pendingNew && (!m_set->hasCurrent() || !changed))
        return result;

    // The coordinates are checked whichever box was changed: an object
    // with an impossible position must not reach the charts or the scope.
    for (int field : {RAHour, RAMinute, DecDeg, DecMinute}) {
        const FieldCheck check = checkField(field, box(field), box(DecDeg));
        if (!check.refusal.isEmpty()) {
            result.outcome = Store::Outcome::Refused;
            result.message = check.refusal;
            result.field = field;
            return result;
        }
    }

    const bool magnitudeMissing =
        !m_pendingNew && m_set->value(columnOf(Magnitude)).toString().isEmpty();
    QVariantMap values;
    for (int field = 0; field < kFieldCount; ++field) {
        const bool write = m_pendingNew || m_changed[static_cast<size_t>(field)] ||
                           (field == Magnitude && magnitudeMissing);
        if (!write)
            continue;
        QString text = withoutQuotes(box(field));
        if (isCoordinate(field)) {
            values.insert(columnOf(field), std::abs(numbers::val(text)));
            continue;
        }
        if (field == ObjectNum && !text.isEmpty()) {
            const FieldCheck check = checkField(field, text, {});
            if (check.error) {
                result.outcome = Store::Outcome::Failed;
                result.error = *check.error;
                result.field = field;
                return result;
            }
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
    if (written) {
        result.outcome = Store::Outcome::Failed;
        result.error = *written;
        return result;
    }
    m_pendingNew = false;
    m_changed.fill(false);
    return result;
}

UserObjectEditor::Store UserObjectEditor::afterStore(const std::function<void()>& step)
{
    const Store stored = storeCurrent();
    if (!stored.ok())
        return stored;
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
    m_beforeAdd = m_set->bookmark();
    m_pendingNew = true;
    for (QString& text : m_boxes)
        text.clear();
    m_boxes[Magnitude] = QStringLiteral(" ");
    m_boxes[DecSign] = QStringLiteral("+");
    m_changed.fill(false);
    setAddMode(true);
    Q_EMIT recordShown();
    return stored;
}

UserObjectEditor::Store UserObjectEditor::saveOrResort()
{
    Store stored = storeCurrent();
    if (!stored.ok())
        return stored;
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
