/*
 * Shows an AnalogGroup as a flat, read-only table with three columns: name, value and unit, one
 * row per item. setGroup and clear reset the whole model. data formats each value with the locale
 * captured when the model was made.
 */
#include "AnalogGroupModel.h"

#include <cmath>

namespace {
enum Column { NameColumn, ValueColumn, UnitColumn, ColumnCount };
}

AnalogGroupModel::AnalogGroupModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void AnalogGroupModel::setGroup(const AnalogGroup& group)
{
    beginResetModel();
    m_group = group;
    endResetModel();
}

void AnalogGroupModel::clear()
{
    beginResetModel();
    m_group.setItems({});
    endResetModel();
}

int AnalogGroupModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent never has rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : m_group.items().size();
}

int AnalogGroupModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AnalogGroupModel::valueText(double value) const
{
    // NaN is shown as "-" instead of being formatted.
    if (std::isnan(value))
        return QStringLiteral("-");
    // Three decimals with any group separators stripped. For example, 12345.6789 in a
    // comma-grouping locale gives "12,345.679", then "12345.679".
    return m_locale.toString(value, 'f', 3).remove(m_locale.groupSeparator());
}

QVariant AnalogGroupModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_group.items().size())
        return {};
    const Analog item = m_group.items().at(index.row());
    switch (index.column()) {
    case NameColumn: return item.desc();
    case ValueColumn: return valueText(item.value());
    case UnitColumn: return item.unit();
    default: return {};
    }
}

QVariant AnalogGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case NameColumn: return tr("Name");
    case ValueColumn: return tr("Value");
    case UnitColumn: return tr("Unit");
    default: return {};
    }
}
