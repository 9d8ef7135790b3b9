/*
 * Holds a StatusGroup as a table of name and state, with a third Operate column while m_showAction
 * is set. setGroup, clear and setShowAction reset the whole model. updateStates and removeIoa
 * change single rows with the matching insert, remove or dataChanged notifications, so views keep
 * their place. Every change writes a modified copy of the items back through setItems.
 */
#include "StatusGroupModel.h"

namespace {
enum Column { NameColumn, StatusColumn, ActionColumn };
}

StatusGroupModel::StatusGroupModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void StatusGroupModel::setShowAction(bool show)
{
    if (show == m_showAction)
        return;
    // Views learn the new column count only from a reset.
    beginResetModel();
    m_showAction = show;
    endResetModel();
}

void StatusGroupModel::setGroup(const StatusGroup& group)
{
    beginResetModel();
    m_group = group;
    endResetModel();
}

void StatusGroupModel::updateStates(const QList<Status>& states)
{
    for (const Status& state : states) {
        // The items are re-read for each state because an earlier insert changed them. The scan
        // stops at the first ioa not below the state's and relies on ascending order: with ioas 1,
        // 3 and 5, a state of 3 replaces row 1 and a state of 4 is inserted as row 2.
        QList<Status> items = m_group.items();
        int row = 0;
        while (row < items.size() && items.at(row).ioa() < state.ioa())
            ++row;
        if (row < items.size() && items.at(row).ioa() == state.ioa()) {
            items[row] = state;
            m_group.setItems(items);
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            continue;
        }
        beginInsertRows(QModelIndex(), row, row);
        items.insert(row, state);
        m_group.setItems(items);
        endInsertRows();
    }
}

void StatusGroupModel::removeIoa(int ioa)
{
    QList<Status> items = m_group.items();
    for (int row = 0; row < items.size(); ++row) {
        // Only the first row with that ioa is removed; when there is none, nothing is signalled.
        if (items.at(row).ioa() != ioa)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        items.removeAt(row);
        m_group.setItems(items);
        endRemoveRows();
        return;
    }
}

void StatusGroupModel::clear()
{
    beginResetModel();
    m_group.setItems({});
    endResetModel();
}

int StatusGroupModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_group.items().size();
}

int StatusGroupModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_showAction ? 3 : 2;
}

QVariant StatusGroupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_group.items().size() || index.column() >= columnCount())
        return {};
    const Status item = m_group.items().at(index.row());
    // IoaRole is answered before the role check, so it works on every column, the Operate column
    // included.
    if (role == IoaRole)
        return item.ioa();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn: return item.desc();
    case StatusColumn: return item.value();
    case ActionColumn: return tr("Operate");
    default: return {};
    }
}

QVariant StatusGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section >= columnCount())
        return {};
    switch (section) {
    case NameColumn: return tr("Name");
    case StatusColumn: return tr("Status");
    case ActionColumn: return tr("Action");
    default: return {};
    }
}
