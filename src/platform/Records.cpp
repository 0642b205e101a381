/*
 * Implements the part of Records that does not depend on how rows are held: field lookup, the
 * current-row cursor, finds, bookmark jumps, and writes to the set's table. Each write passes
 * requireWritable and prepares a statement on the database connection with identifiers quoted by
 * schema::quoted. Only after the statement succeeds does the subclass update its rows through
 * appendRow, storeEdit or dropRow, and the matching signal is emitted.
 */
#include "platform/Records.h"

#include "platform/Schema.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace stelvane {

// Only the leading SELECT keyword is matched, so "select a, b from T" becomes "select rowid AS
// __rowid, a, b from T"; text that does not start with SELECT is returned unchanged.
QString selectWithRowid(const QString& sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*select\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = select.match(sql);
    if (!m.hasMatch())
        return sql;
    return sql.left(m.capturedEnd()) + QStringLiteral("rowid AS __rowid, ") +
           sql.mid(m.capturedEnd());
}

Records::Records(DatabasePtr db, QString query, QString table, QObject* parent)
    : QObject(parent), m_db(std::move(db)), m_query(std::move(query)), m_table(std::move(table))
{}

int Records::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Records::setCurrentRow(int row)
{
    const int count = recordCount();
    // Clamping keeps -1 as BOF and count as EOF: with 5 rows, setCurrentRow(9) gives 5 and
    // setCurrentRow(-3) gives -1; an empty set always gives -1.
    int next = std::clamp(row, -1, count);
    if (count == 0)
        next = -1;
    if (next == m_current)
        return;
    m_current = next;
    Q_EMIT currentRowChanged(m_current);
}

template <typename Step> bool Records::findFrom(int start, Step step, const Predicate& match)
{
    // On a match endScan runs before setCurrentRow, so currentRowChanged listeners see the set
    // after the scan has ended; each path calls endScan once.
    beginScan();
    bool found = false;
    for (int row = start; row >= 0 && row < recordCount(); row = step(row))
        if (match(*this, row)) {
            endScan();
            setCurrentRow(row);
            found = true;
            break;
        }
    if (!found)
        endScan();
    return found;
}

bool Records::findFirst(const Predicate& match)
{
    return findFrom(
        0, [](int r) { return r + 1; }, match);
}

bool Records::findNext(const Predicate& match)
{
    return findFrom(
        std::max(m_current + 1, 0), [](int r) { return r + 1; }, match);
}

bool Records::findPrevious(const Predicate& match)
{
    // min turns an EOF cursor into the row count, so from EOF in a 5-row set the search starts at
    // row 4; from BOF (-1) it starts at -2 and finds nothing.
    return findFrom(
        std::min(m_current, recordCount()) - 1, [](int r) { return r - 1; }, match);
}

bool Records::gotoBookmark(qint64 mark)
{
    const int row = rowOfBookmark(mark);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

Status Records::requireWritable(int row) const
{
    if (m_table.isEmpty())
        return AppError::make(AppError::DatabaseError, QStringLiteral("The data is read-only"));
    // -2 is passed for inserts, which need a table but no existing row.
    if (row != -2 && (row < 0 || row >= recordCount()))
        return AppError::noCurrentRecord();
    return std::nullopt;
}

Status Records::addNew(const QVariantMap& values)
{
    // The map's keys and values iterate in the same key order, so column names and bound values
    // stay aligned.
    return addNewRows(values.keys(), {std::vector<QVariant>(values.cbegin(), values.cend())});
}

Status Records::addNewRows(const QStringList& columns,
                           const std::vector<std::vector<QVariant>>& rows)
{
    if (Status s = requireWritable(-2))
        return s;
    if (rows.empty())
        return std::nullopt;
    QStringList quoted;
    QStringList marks;
    std::vector<int> setColumns;
    for (const QString& column : columns) {
        quoted << schema::quoted(column);
        marks << QStringLiteral("?");
        // fieldIndex gives -1 for a column the query does not select, which tells appendRow that
        // the value has no column in the set.
        setColumns.push_back(fieldIndex(column));
    }
    QSqlQuery q(m_db->connection());
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(schema::quoted(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(schema::quoted(m_table), quoted.join(QLatin1Char(',')),
                       marks.join(QLatin1Char(',')));
    if (!q.prepare(sql))
        return databaseError(q.lastError());

    // first is taken before inserting, so rowsAdded and the move happen once for all rows that
    // went in, even if a later row failed.
    const int first = recordCount();
    Status failure;
    for (const std::vector<QVariant>& values : rows) {
        for (size_t i = 0; i < values.size(); ++i)
            q.bindValue(static_cast<int>(i), values[i]);
        if (!q.exec()) {
            failure = databaseError(q.lastError());
            break;
        }
        appendRow(q.lastInsertId().toLongLong(), setColumns, values);
    }
    const int last = recordCount() - 1;
    if (last >= first) {
        Q_EMIT rowsAdded(first, last);
        setCurrentRow(last);
    }
    return failure;
}

Status Records::edit(int row, const QVariantMap& values)
{
    if (Status s = requireWritable(row))
        return s;
    if (values.isEmpty())
        return std::nullopt;
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << schema::quoted(it.key()) + QStringLiteral(" = ?");
    QSqlQuery q(m_db->connection());
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                       .arg(schema::quoted(m_table), sets.join(QStringLiteral(", ")))))
        return databaseError(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.addBindValue(bookmark(row));
    if (!q.exec())
        return databaseError(q.lastError());
    if (q.numRowsAffected() != 1)
        return AppError::make(AppError::DatabaseError,
                              QStringLiteral("The record was changed or deleted by another user"));
    storeEdit(row, values);
    Q_EMIT rowEdited(row);
    return std::nullopt;
}

Status Records::remove(int row)
{
    if (Status s = requireWritable(row))
        return s;
    QSqlQuery q(m_db->connection());
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(schema::quoted(m_table))))
        return databaseError(q.lastError());
    q.addBindValue(bookmark(row));
    if (!q.exec())
        return databaseError(q.lastError());
    dropRow(row);
    Q_EMIT rowRemoved(row);
    const int next = recordCount() == 0 ? -1 : std::min(row, recordCount() - 1);
    // Setting -2 makes setCurrentRow see a change even when next equals the old index, so
    // listeners reread the row that moved into that position.
    m_current = -2; // force the signal: the row under the cursor is a different one now
    setCurrentRow(next);
    return std::nullopt;
}

} // namespace stelvane
