#include "platform/RecordSet.h"

#include "platform/JetSql.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace stelvane {

namespace {

constexpr auto kRowidColumn = "__rowid";

// Puts the rowid first into a single-table SELECT so rows keep their identity.
QString withRowid(const QString& sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*select\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = select.match(sql);
    if (!m.hasMatch())
        return sql;
    return sql.left(m.capturedEnd()) +
           QStringLiteral("rowid AS %1, ").arg(QLatin1String(kRowidColumn)) +
           sql.mid(m.capturedEnd());
}

} // namespace

RecordSet::RecordSet(DatabasePtr db, QString query, QString table, QObject* parent)
    : QObject(parent), m_db(std::move(db)), m_query(std::move(query)), m_table(std::move(table))
{}

Status RecordSet::requery()
{
    return requery(m_query);
}

Status RecordSet::requery(const QString& query)
{
    QString sql = jetsql::translate(query);
    const bool keyed = !m_table.isEmpty();
    if (keyed)
        sql = withRowid(sql);

    QSqlQuery q(m_db->connection());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return databaseError(q.lastError().text());

    const QSqlRecord record = q.record();
    QStringList fields;
    const int first = keyed ? 1 : 0;
    for (int i = first; i < record.count(); ++i)
        fields << record.fieldName(i);
    const int width = record.count() - first;

    std::vector<Row> rows;
    std::vector<qint64> rowids;
    while (q.next()) {
        Row row;
        row.reserve(static_cast<size_t>(width));
        for (int i = first; i < record.count(); ++i)
            row.push_back(q.value(i));
        rows.push_back(std::move(row));
        rowids.push_back(keyed ? q.value(0).toLongLong() : -1);
    }
    if (q.lastError().isValid())
        return databaseError(q.lastError().text());

    Q_EMIT aboutToReset();
    m_query = query;
    m_fields = fields;
    m_rows = std::move(rows);
    m_rowids = std::move(rowids);
    m_current = m_rows.empty() ? -1 : 0;
    Q_EMIT reset();
    Q_EMIT currentRowChanged(m_current);
    return std::nullopt;
}

int RecordSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RecordSet::setCurrentRow(int row)
{
    int next = row;
    if (next < 0)
        next = -1;
    else if (next > recordCount())
        next = recordCount();
    if (m_rows.empty())
        next = -1;
    if (next == m_current)
        return;
    m_current = next;
    Q_EMIT currentRowChanged(m_current);
}

bool RecordSet::findFirst(const Predicate& match)
{
    for (int row = 0; row < recordCount(); ++row)
        if (match(*this, row)) {
            setCurrentRow(row);
            return true;
        }
    return false;
}

bool RecordSet::findNext(const Predicate& match)
{
    for (int row = std::max(m_current + 1, 0); row < recordCount(); ++row)
        if (match(*this, row)) {
            setCurrentRow(row);
            return true;
        }
    return false;
}

bool RecordSet::findPrevious(const Predicate& match)
{
    for (int row = std::min(m_current, recordCount()) - 1; row >= 0; --row)
        if (match(*this, row)) {
            setCurrentRow(row);
            return true;
        }
    return false;
}

QVariant RecordSet::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

QVariant RecordSet::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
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
    for (int row = 0; row < recordCount(); ++row)
        if (m_rowids[static_cast<size_t>(row)] == mark)
            return row;
    return -1;
}

bool RecordSet::gotoBookmark(qint64 mark)
{
    const int row = rowOfBookmark(mark);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

Status RecordSet::requireWritable(int row) const
{
    if (m_table.isEmpty())
        return AppError::make(AppError::DatabaseError, QStringLiteral("The data is read-only"));
    if (row != -2 && (row < 0 || row >= recordCount()))
        return AppError::make(AppError::DatabaseError, QStringLiteral("No current record"));
    return std::nullopt;
}

Status RecordSet::addNew(const QVariantMap& values)
{
    if (Status s = requireWritable(-2))
        return s;
    QStringList columns;
    QStringList marks;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << QLatin1Char('"') + it.key() + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    QSqlQuery q(m_db->connection());
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(m_table)
            : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                  .arg(m_table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (!q.prepare(sql))
        return databaseError(q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return databaseError(q.lastError().text());

    Row row(static_cast<size_t>(m_fields.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int column = fieldIndex(it.key());
        if (column >= 0)
            row[static_cast<size_t>(column)] = it.value();
    }
    m_rows.push_back(std::move(row));
    m_rowids.push_back(q.lastInsertId().toLongLong());
    const int added = recordCount() - 1;
    Q_EMIT rowAdded(added);
    setCurrentRow(added);
    return std::nullopt;
}

Status RecordSet::edit(int row, const QVariantMap& values)
{
    if (Status s = requireWritable(row))
        return s;
    if (values.isEmpty())
        return std::nullopt;
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << QStringLiteral("\"%1\" = ?").arg(it.key());
    QSqlQuery q(m_db->connection());
    if (!q.prepare(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?")
                       .arg(m_table, sets.join(QStringLiteral(", ")))))
        return databaseError(q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.addBindValue(bookmark(row));
    if (!q.exec())
        return databaseError(q.lastError().text());
    if (q.numRowsAffected() != 1)
        return AppError::make(AppError::DatabaseError,
                              QStringLiteral("The record was changed or deleted by another user"));

    Row& stored = m_rows[static_cast<size_t>(row)];
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int column = fieldIndex(it.key());
        if (column >= 0)
            stored[static_cast<size_t>(column)] = it.value();
    }
    Q_EMIT rowEdited(row);
    return std::nullopt;
}

Status RecordSet::remove(int row)
{
    if (Status s = requireWritable(row))
        return s;
    QSqlQuery q(m_db->connection());
    if (!q.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(m_table)))
        return databaseError(q.lastError().text());
    q.addBindValue(bookmark(row));
    if (!q.exec())
        return databaseError(q.lastError().text());

    m_rows.erase(m_rows.begin() + row);
    m_rowids.erase(m_rowids.begin() + row);
    Q_EMIT rowRemoved(row);
    const int next = m_rows.empty() ? -1 : std::min(row, recordCount() - 1);
    m_current = -2; // force the signal: the row under the cursor is a different one now
    setCurrentRow(next);
    return std::nullopt;
}

} // namespace stelvane
