/*
 * Shows a Records set to Qt item views as a flat, read-only table whose columns are the set's
 * fields. The constructor turns the set's signals into the model's reset and change notifications,
 * and data reads each cell from the set on demand. Captions and alignments from a layout are kept
 * in the model and override the field name and the default alignment of their column.
 */
#include "platform/RecordSetModel.h"

#include "platform/Records.h"

namespace stelvane {

RecordSetModel::RecordSetModel(Records* records, QObject* parent)
    : QAbstractTableModel(parent), m_records(records)
{
    // These two map onto beginResetModel and endResetModel, so the set must emit aboutToReset
    // before reset or the view's reset is left open.
    connect(records, &Records::aboutToReset, this, [this] { beginResetModel(); });
    connect(records, &Records::reset, this, [this] { endResetModel(); });
    connect(records, &Records::rowEdited, this,
            [this](int row) { Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    // Rows already stand in the set when these arrive, so a reset keeps the
    // views consistent without tracking before/after states.
    connect(records, &Records::rowsAdded, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(records, &Records::rowRemoved, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has children; once the set is destroyed the QPointer is cleared and
    // the grid shows as empty.
    return parent.isValid() || !m_records ? 0 : m_records->recordCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_records ? 0 : static_cast<int>(m_records->fieldNames().size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_records)
        return {};
    if (role == Qt::DisplayRole) {
        const QVariant v = m_records->value(index.row(), index.column());
        // A NULL cell is shown as an empty string, so the view draws nothing for it.
        return v.isNull() ? QVariant(QString()) : v;
    }
    if (role == Qt::TextAlignmentRole && m_alignments.contains(index.column()))
        return QVariant::fromValue(m_alignments.value(index.column()) | Qt::AlignVCenter);
    return {};
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_records) {
        if (m_captions.contains(section))
            return m_captions.value(section);
        return m_records->fieldNames().value(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

int RecordSetModel::fieldIndex(const QString& name) const
{
    return m_records ? m_records->fieldIndex(name) : -1;
}

void RecordSetModel::setCaption(int column, const QString& caption)
{
    m_captions.insert(column, caption);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void RecordSetModel::setAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column),
                           {Qt::TextAlignmentRole});
}

void RecordSetModel::clearLayout()
{
    m_captions.clear();
    m_alignments.clear();
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

} // namespace stelvane
