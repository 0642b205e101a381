#pragma once

#include "platform/Records.h"

#include <QHash>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace stelvane {

// A record set that holds only the row keys (rowids) of its query, in the
// query's order, and reads a row's fields when a grid shows it or code asks
// for them. A catalog of 250,000 stars so opens in milliseconds and keeps a
// few megabytes. A find reads the searched columns of the whole table at
// once and keeps them until the next requery or edit.
//
// The query must select from one table (given as table) with plain fields
// or expressions of that table's columns: "SELECT f1, f2 From T WHERE ...
// ORDER BY ...". Rows are identified and re-read by rowid.
class KeysetRecordSet : public Records
{
    Q_OBJECT

public:
    KeysetRecordSet(DatabasePtr db, QString query, QString table, QObject* parent = nullptr);
    ~KeysetRecordSet() override;

    using Records::requery;
    Status requery(const QString& query) override;

    int recordCount() const override { return static_cast<int>(m_keys.size()); }

    using Records::value;
    QVariant value(int row, int column) const override;

    using Records::bookmark;
    qint64 bookmark(int row) const override;
    int rowOfBookmark(qint64 bookmark) const override;

protected:
    void beginScan() override { m_scanning = true; }
    void endScan() override { m_scanning = false; }
    void appendRow(qint64 rowid, const std::vector<int>& columns,
                   const std::vector<QVariant>& values) override;
    void storeEdit(int row, const QVariantMap& values) override;
    void dropRow(int row) override;

private:
    struct StatementDeleter
    {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    using Row = std::vector<QVariant>;

    const Row* readRow(int row) const;
    const std::vector<QVariant>* readColumn(int column) const;
    void forgetReadValues();
    void indexKeys() const;

    std::vector<qint64> m_keys;
    QStringList m_expressions; // the SELECT list, one entry per field
    Statement m_rowReader;     // SELECT <fields> FROM <table> WHERE rowid = ?

    bool m_scanning = false;
    mutable QHash<qint64, Row> m_rows;
    mutable QHash<int, std::vector<QVariant>> m_columns;
    // Row of a key: dense by rowid while rowids are dense, else hashed.
    mutable bool m_keysIndexed = false;
    mutable std::vector<int> m_denseIndex;
    mutable QHash<qint64, int> m_sparseIndex;
};

} // namespace stelvane
