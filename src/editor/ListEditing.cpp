#include "editor/ListEditing.h"

#include "platform/Database.h"
#include "platform/RecordSet.h"
#include "platform/Schema.h"
#include "sky/SkyComputations.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace stelvane::listedit {

namespace {

const QString kDisplayOrder = QStringLiteral("DisplayOrder");

// The most rows one command numbers: the count has always been a 16-bit
// number, and the limit keeps a stray selection of a whole star catalog out
// of a list.
constexpr size_t kMaxRows = 32767;

struct EmptyRule
{
    QString field;
    QVariant whenEmpty;
};

// The twelve catalog fields in the order a new entry is written.
const std::vector<EmptyRule>& emptyRules()
{
    static const std::vector<EmptyRule> rules = {
        {QStringLiteral("Category"), QStringLiteral(" ")},
        {QStringLiteral("ObjectNum"), QStringLiteral(" ")},
        {QStringLiteral("Name"), QStringLiteral(" ")},
        {QStringLiteral("Type"), QStringLiteral(" ")},
        {QStringLiteral("Constellation"), QStringLiteral(" ")},
        {QStringLiteral("Magnitude"), QStringLiteral(" ")},
        {QStringLiteral("RAHour"), 0},
        {QStringLiteral("RAMinute"), 0},
        {QStringLiteral("DecSign"), QStringLiteral("+")},
        {QStringLiteral("DecDeg"), 0},
        {QStringLiteral("DecMinute"), 0},
        {QStringLiteral("Info"), QStringLiteral(" ")},
    };
    return rules;
}

bool showsEmpty(const QVariant& value)
{
    if (value.isNull())
        return true;
    // A number always shows digits: no need to write it out to know.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return false;
    default:
        return value.toString().isEmpty();
    }
}

SkyPosition positionOf(const RecordSet& list, int row)
{
    return {list.value(row, QStringLiteral("RAHour")), list.value(row, QStringLiteral("RAMinute")),
            list.value(row, QStringLiteral("DecSign")), list.value(row, QStringLiteral("DecDeg")),
            list.value(row, QStringLiteral("DecMinute"))};
}

// After a rolled-back command the rows in memory may run ahead of the file:
// read it again and stand where the command started.
Status readAgainAfter(RecordSet& list, int row, const AppError& failure)
{
    list.requery();
    list.setCurrentRow(row);
    return failure;
}

} // namespace

QString editorListQuery()
{
    return QStringLiteral("SELECT * From Objects ORDER BY DisplayOrder, rowid");
}

qint64 nextDisplayOrder(const RecordSet& list)
{
    if (list.recordCount() == 0)
        return 1;
    const QVariant last = list.value(list.recordCount() - 1, kDisplayOrder);
    return (last.isNull() ? 0 : last.toLongLong()) + 1;
}

Status checkAddCount(size_t rows)
{
    if (rows > kMaxRows)
        return AppError::overflow();
    return std::nullopt;
}

Status addEntries(RecordSet& list, const CatalogRows& catalogRows)
{
    if (Status tooMany = checkAddCount(catalogRows.rows.size()))
        return tooMany;
    if (catalogRows.rows.empty())
        return std::nullopt;

    // The new entries' columns: the catalog fields, then the number.
    QStringList columns;
    std::vector<qsizetype> from;
    for (const EmptyRule& rule : emptyRules()) {
        columns << rule.field;
        from.push_back(catalogRows.fields.indexOf(rule.field));
    }
    columns << kDisplayOrder;
    qint64 next = nextDisplayOrder(list);
    std::vector<std::vector<QVariant>> entries;
    entries.reserve(catalogRows.rows.size());
    for (const std::vector<QVariant>& row : catalogRows.rows) {
        std::vector<QVariant> entry;
        entry.reserve(static_cast<size_t>(columns.size()));
        for (size_t i = 0; i < from.size(); ++i) {
            const QVariant value = from[i] >= 0 && static_cast<size_t>(from[i]) < row.size()
                                       ? row[static_cast<size_t>(from[i])]
                                       : QVariant();
            entry.push_back(showsEmpty(value) ? emptyRules()[i].whenEmpty : value);
        }
        entry.emplace_back(next++);
        entries.push_back(std::move(entry));
    }
    // One transaction, and the grid, its counter and the chart told once:
    // row by row, 30,000 stars took half a minute.
    QSqlDatabase db = list.database()->connection();
    if (!db.transaction())
        return databaseError(db.lastError());
    const int current = list.currentRow();
    const Status failure = list.addNewRows(columns, entries);
    // What was added before a failure stays, as it would have row by row.
    // A full disk rolls the whole transaction back at once, at a statement
    // (the commit then finds none, and the statement's failure is the one to
    // tell) or at the commit; with nothing stored, the list is as before the
    // Add, on the entry that was current.
    if (Status notStored = commitTransaction(db))
        return readAgainAfter(list, current, failure ? *failure : *notStored);
    list.moveLast();
    return failure;
}

Status addEntries(RecordSet& list, const std::vector<QVariantMap>& catalogRows)
{
    if (Status tooMany = checkAddCount(catalogRows.size()))
        return tooMany;
    CatalogRows rows{schema::catalogObjectFields(), {}};
    rows.rows.reserve(catalogRows.size());
    for (const QVariantMap& map : catalogRows) {
        std::vector<QVariant> row;
        for (const QString& field : rows.fields)
            row.push_back(map.value(field));
        rows.rows.push_back(std::move(row));
    }
    return addEntries(list, rows);
}

Status deleteCurrent(RecordSet& list)
{
    if (list.recordCount() == 0)
        return std::nullopt;
    if (!list.hasCurrent())
        return AppError::noCurrentRecord();
    return list.remove(list.currentRow());
}

Status moveEntry(RecordSet& list, Direction direction)
{
    if (!list.hasCurrent())
        return AppError::noCurrentRecord();
    const int from = list.currentRow();
    const int to = direction == Direction::Down ? from + 1 : from - 1;
    if (to < 0 || to >= list.recordCount())
        return std::nullopt;

    const QVariant moved = list.value(from, kDisplayOrder);
    const QVariant neighbour = list.value(to, kDisplayOrder);
    const Status failed = inTransaction(list.database()->connection(), [&]() -> Status {
        if (Status s = list.edit(to, {{kDisplayOrder, moved}}))
            return s;
        return list.edit(from, {{kDisplayOrder, neighbour}});
    });
    if (failed)
        return readAgainAfter(list, from, *failed);
    if (Status s = list.requery())
        return s;
    list.setCurrentRow(to);
    return std::nullopt;
}

double skySortKey(double altitude, double azimuth)
{
    if (azimuth < 0)
        azimuth += 360;
    if (altitude > 65)
        return azimuth / 360 + 155;
    const double sector = std::floor(azimuth / 30) * 30;
    return azimuth <= 180 ? sector + altitude / 90 : sector + 1 - altitude / 90;
}

Status autoSort(RecordSet& list, const PlaceOf& place)
{
    const int count = list.recordCount();
    if (static_cast<size_t>(count) > kMaxRows)
        return AppError::overflow();
    if (count == 0)
        return AppError::noCurrentRecord();

    std::vector<double> keys(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        const sky::Horizontal at = place(positionOf(list, row));
        keys[static_cast<size_t>(row)] = skySortKey(at.altitude, at.azimuth);
    }
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
    });

    const int current = list.currentRow();
    const Status failed = inTransaction(list.database()->connection(), [&]() -> Status {
        for (int place1 = 1; place1 <= count; ++place1)
            if (Status s = list.edit(order[static_cast<size_t>(place1 - 1)],
                                     {{kDisplayOrder, qint64{place1}}}))
                return s;
        return std::nullopt;
    });
    if (failed)
        return readAgainAfter(list, current, *failed);
    if (Status s = list.requery())
        return s;
    list.moveFirst();
    return std::nullopt;
}

QString recordCounterText(int row, int count)
{
    if (count <= 0)
        return {};
    return QStringLiteral(" Obj: %1 of %2").arg(row + 1).arg(count);
}

} // namespace stelvane::listedit
