/*
 * Presents the fault-record list as a flat, read-only table model: one row per entry, appended one
 * at a time or cleared all at once.
 */
#include "DFRListModel.h"

int DFRListModel::rowCount(const QModelIndex& parent) const
{
    // Rows only exist at the top level; any valid parent has no children.
    return parent.isValid() ? 0 : records.size();
}

int DFRListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant DFRListModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served, and rows past the list give an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= records.size())
        return QVariant();
    const FaultRecordEntry& entry = records.at(index.row());
    switch (index.column()) {
    case 0: return entry.faultNumber;
    case 1: return entry.faultTime;
    // The third column holds fixed text rather than a field of the entry.
    case 2: return tr("Upload");
    default: return QVariant();
    }
}

QVariant DFRListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case 0: return tr("Fault Number");
    case 1: return tr("Fault Time");
    case 2: return tr("Operation");
    default: return QVariant();
    }
}

Qt::ItemFlags DFRListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void DFRListModel::clear()
{
    beginResetModel();
    records.clear();
    endResetModel();
}

void DFRListModel::appendRecord(const FaultRecordEntry& entry)
{
    // Row numbers are reported before the append, so views add exactly one row at the end.
    beginInsertRows(QModelIndex(), records.size(), records.size());
    records.append(entry);
    endInsertRows();
}
