/*
 * Holds a whole query result in memory. requery runs the translated SQL and copies every row; when
 * a table is set, it also copies each row's rowid as that row's bookmark. Rows added, edited or
 * dropped through the Records base are mirrored by appendRow, storeEdit and dropRow on the same
 * two parallel vectors, which keep one rowid per row.
 */
#include "platform/RecordSet.h"

#include "platform/JetSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace stelvane {

RecordSet::RecordSet(DatabasePtr db, QString query, QString table, QObject* parent)
    : Records(std::move(db), std::move(query), std::move(table), parent)
{}

Status RecordSet::requery(const QString& query)
{
    QString sql = jetsql::translate(query);
    // With a table, selectWithRowid makes the rowid the first column, so field names and values
    // are read from column 1 on.
    const bool keyed = !table().isEmpty();
    if (keyed)
        sql = selectWithRowid(sql);

    QSqlQuery q(database()->connection());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return databaseError(q.lastError());

    const QSqlRecord record = q.record();
    QStringList fields;
    const int first = keyed ? 1 : 0;
    for (int i = first; i < record.count(); ++i)
        fields << record.fieldName(i);
    const int width = record.count() - first;

    // The result is built in locals and moved in only after the whole read succeeds, so a failed
    // exec or read leaves the old rows, fields and query in place.
    std::vector<Row> rows;
    std::vector<qint64> rowids;
    while (q.next()) {
        Row row;
        row.reserve(static_cast<size_t>(width));
        for (int i = first; i < record.count(); ++i)
            row.push_back(q.value(i));
        rows.push_back(std::move(row));
        // Without a table every bookmark is -1, which rowOfBookmark rejects before searching.
        rowids.push_back(keyed ? q.value(0).toLongLong() : -1);
    }
    if (q.lastError().isValid())
        return databaseError(q.lastError());

    Q_EMIT aboutToReset();
    setQuery(query);
    setFields(fields);
    m_rows = std::move(rows);
    m_rowids = std::move(rowids);
    resetCurrent();
    Q_EMIT reset();
    Q_EMIT currentRowChanged(currentRow());
    return std::nullopt;
}

QVariant RecordSet::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldNames().size())
        return {};
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

qint64 RecordSet::bookmark(int row) const
{
    if (row < 0 || row >= recordCount())
        return -1;
    return m_rowids[static_cast<size_t>(row)];
}

int RecordSet::rowOfBookmark(qint64 mark) const
{
    if (mark < 0)
        return -1;
    // A linear search over every row, so each lookup costs time in proportion to the record count.
    for (int row = 0; row < recordCount(); ++row)
        if (m_rowids[static_cast<size_t>(row)] == mark)
            return row;
    return -1;
}

void RecordSet::appendRow(qint64 rowid, const std::vector<int>& columns,
                          const std::vector<QVariant>& values)
{
    // Columns that the new values do not name stay null; a column index of -1 marks a value that
    // has no field in this set and is dropped.
    Row row(static_cast<size_t>(fieldNames().size()));
    for (size_t i = 0; i < values.size(); ++i)
        if (columns[i] >= 0)
            row[static_cast<size_t>(columns[i])] = values[i];
    m_rows.push_back(std::move(row));
    m_rowids.push_back(rowid);
}

void RecordSet::storeEdit(int row, const QVariantMap& values)
{
    Row& stored = m_rows[static_cast<size_t>(row)];
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Names that are not fields of this set are ignored.
        const int column = fieldIndex(it.key());
        if (column >= 0)
            stored[static_cast<size_t>(column)] = it.value();
    }
}

void RecordSet::dropRow(int row)
{
    m_rows.erase(m_rows.begin() + row);
    m_rowids.erase(m_rowids.begin() + row);
}

} // namespace stelvane
