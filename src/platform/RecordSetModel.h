#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace stelvane {

class Records;

// Shows a record set (in memory or keyset) in a grid: one column per field, headed by the field's
// name, read-only. Headers can be renamed by the window's layout.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordSetModel(Records* records, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    int fieldIndex(const QString& name) const;
    Records* records() const { return m_records; }

    // Captions and alignments set by a grid layout; an empty caption shows an
    // empty header, an unset one the field's name.
    void setCaption(int column, const QString& caption);
    void setAlignment(int column, Qt::Alignment alignment);
    void clearLayout();

private:
    QPointer<Records> m_records;
    QHash<int, QString> m_captions;
    QHash<int, Qt::Alignment> m_alignments;
};

} // namespace stelvane
