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

// The record-set operations the windows use, whatever holds the rows: a
// current row with BOF/EOF, moves, finds that never wrap around, bookmarks
// (SQLite's rowid of the row in the set's table) and edits that go to that
// table. RecordSet holds every row in memory; KeysetRecordSet holds only the
// keys and reads a row when it is shown or searched. Grids show either
// through RecordSetModel.
class Records : public QObject
{
    Q_OBJECT

public:
    using Predicate = std::function<bool(const Records&, int row)>;

    // query is in the classic dialect (translated before it runs); table is
    // the table that edits go to and whose rowid identifies rows, or empty
    // for a read-only set without bookmarks (a view).
    Records(DatabasePtr db, QString query, QString table, QObject* parent);

    const DatabasePtr& database() const { return m_db; }
    QString query() const { return m_query; }
    QString table() const { return m_table; }

    // Runs the query (a new text when given). On failure the rows and the
    // query text stay as they were.
    Status requery() { return requery(m_query); }
    virtual Status requery(const QString& query) = 0;

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const;
    virtual int recordCount() const = 0;

    // The current row: -1 before the first (BOF) or after the last (EOF)
    // or when the set is empty.
    int currentRow() const { return m_current; }
    bool bof() const { return recordCount() == 0 || m_current < 0; }
    bool eof() const { return recordCount() == 0 || m_current >= recordCount(); }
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

    virtual QVariant value(int row, int column) const = 0;
    QVariant value(int row, const QString& field) const { return value(row, fieldIndex(field)); }
    QVariant value(const QString& field) const { return value(m_current, field); }

    // rowid of a row (its bookmark); -1 without one.
    virtual qint64 bookmark(int row) const = 0;
    qint64 bookmark() const { return bookmark(m_current); }
    virtual int rowOfBookmark(qint64 bookmark) const = 0;
    bool gotoBookmark(qint64 bookmark);

    // Appends a row to the table and to the set and makes it current.
    Status addNew(const QVariantMap& values);
    // Appends rows to the table and to the set, in order, and makes the last
    // one current; each row holds the values of the columns, in their order.
    // A failure stops there: the rows before it stay added. The views hear
    // of the new rows, and of the move, once, whatever their number. The
    // caller holds the transaction that makes many rows fast.
    Status addNewRows(const QStringList& columns, const std::vector<std::vector<QVariant>>& rows);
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
    void rowsAdded(int first, int last);
    void rowRemoved(int row);

protected:
    // A find runs between these two: a set that reads rows on demand can
    // read the searched columns at once instead of row by row.
    virtual void beginScan() {}
    virtual void endScan() {}

    // After the table took a write, the set follows it.
    // columns holds, for each of the values, the set's column that shows it
    // (-1: none).
    virtual void appendRow(qint64 rowid, const std::vector<int>& columns,
                           const std::vector<QVariant>& values) = 0;
    virtual void storeEdit(int row, const QVariantMap& values) = 0;
    virtual void dropRow(int row) = 0;

    void setQuery(const QString& query) { m_query = query; }
    void setFields(const QStringList& fields) { m_fields = fields; }
    void resetCurrent() { m_current = recordCount() == 0 ? -1 : 0; }

private:
    Status requireWritable(int row) const;
    template <typename Step> bool findFrom(int start, Step step, const Predicate& match);

    DatabasePtr m_db;
    QString m_query;
    QString m_table;
    QStringList m_fields;
    int m_current = -1;
};

// Puts "rowid AS __rowid" first into a single-table SELECT, so that rows
// keep their identity.
QString selectWithRowid(const QString& sql);

} // namespace stelvane
