/*
 * Implements Records by keeping all rows of the query in memory as vectors of QVariant in m_rows,
 * with their rowids in m_rowids. Records calls the private overrides appendRow, storeEdit and
 * dropRow only after a write to the table has succeeded, so the in-memory rows follow the
 * database.
 */
#pragma once

#include "platform/Records.h"

#include <vector>

namespace stelvane {

// The rows of one query, held in memory (lists: small, edited, reordered).
class RecordSet : public Records
{
    Q_OBJECT

public:
    using Row = std::vector<QVariant>;

    RecordSet(DatabasePtr db, QString query, QString table = {}, QObject* parent = nullptr);

    using Records::requery;
    Status requery(const QString& query) override;

    int recordCount() const override { return static_cast<int>(m_rows.size()); }

    using Records::value;
    QVariant value(int row, int column) const override;

    using Records::bookmark;
    qint64 bookmark(int row) const override;
    int rowOfBookmark(qint64 bookmark) const override;

private:
    void appendRow(qint64 rowid, const std::vector<int>& columns,
                   const std::vector<QVariant>& values) override;
    void storeEdit(int row, const QVariantMap& values) override;
    void dropRow(int row) override;

    std::vector<Row> m_rows;
    std::vector<qint64> m_rowids;
};

} // namespace stelvane
