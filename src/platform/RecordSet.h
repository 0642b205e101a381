#pragma once

#include "platform/AppError.h"
#include "platform/Database.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace stelvane {

// The rows of one query, held in memory, with a current row and the
// navigation, find and edit operations the windows use. Writes go to one
// table, addressed by SQLite's rowid, which is also the row's bookmark.
class RecordSet : public QObject
{
    Q_OBJECT

public:
    using Row = std::vector<QVariant>;
    using Predicate = std::function<bool(const RecordSet&, int row)>;

    // query is in the classic dialect (translated before it runs); table is
    // the table that edits go to and whose rowid identifies rows, or empty
    // for a read-only set without bookmarks (a view).
    RecordSet(DatabasePtr db, QString query, QString table = {}, QObject* parent = nullptr);

    const DatabasePtr& database() const { return m_db; }
    QString query() const { return m_query; }
    QString table() const { return m_table; }

    // Runs the query (a new text when given). On failure the rows and the
    // query text stay as they were.
    Status requery();
    Status requery(const QString& query);

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const;
    int recordCount() const { return static_cast<int>(m_rows.size()); }

    // The current row: -1 before the first (BOF) or after the last (EOF)
    // or when the set is empty.
    int currentRow() const { return m_current; }
    bool bof() const { return m_rows.empty() || m_current < 0; }
    bool eof() const { return m_rows.empty() || m_current >= recordCount(); }
    bool hasCurrent() const { return m_current >= 0 && m_current < recordCount(); }
    // Makes row the current one; out of range gives BOF (< 0) or EOF.
    void setCurrentRow(int row);

    void moveFirst() { setCurrentRow(0); }
    void moveLast() { setCurrentRow(recordCount() - 1); }
    void moveNext() { setCurrentRow(hasCurrent() ? m_current + 1 : m_current); }
    void movePrevious() { setCurrentRow(hasCurrent() ? m_current - 1 : m_current); }

    // Finds move to the match and return true, or stay where they are and
    // return false. They never wrap around.
    bool findFirst(const Predicate& match);
    bool findNext(const Predicate& match);
    bool findPrevious(const Predicate& match);

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const;
    QVariant value(const QString& field) const { return value(m_current, field); }

    // rowid of a row (its bookmark); -1 without one.
    qint64 bookmark(int row) const;
    qint64 bookmark() const { return bookmark(m_current); }
    int rowOfBookmark(qint64 bookmark) const;
    bool gotoBookmark(qint64 bookmark);

    // Appends a row to the table and to the set and makes it current.
    Status addNew(const QVariantMap& values);
    // Writes the values into the row (in the table and in the set).
    Status edit(int row, const QVariantMap& values);
    Status edit(const QVariantMap& values) { return edit(m_current, values); }
    // Deletes the row; the row after it becomes current (or the new last).
    Status remove(int row);

Q_SIGNALS:
    void currentRowChanged(int row);
    void aboutToReset();
    void reset();
    void rowEdited(int row);
    void rowAdded(int row);
    void rowRemoved(int row);

private:
    Status requireWritable(int row) const;

    DatabasePtr m_db;
    QString m_query;
    QString m_table;
    QStringList m_fields;
    std::vector<Row> m_rows;
    std::vector<qint64> m_rowids;
    int m_current = -1;
};

} // namespace stelvane
