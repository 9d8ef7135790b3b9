/*
 * Holds one checked flag per cell. setData keeps a checked cell alone in its column and, for rows
 * without an allowed-columns entry, alone in its row. Rows with an entry in m_allowedColumns may
 * check several of their listed columns. Cells outside that list report as not checkable through
 * Qt::UserRole + 1, the tooltip and empty flags. Every single-cell change goes through store,
 * which emits dataChanged for that cell; setRowValue and rowValue convert a row to and from a
 * word.
 */
#include "ExclusiveCheckTableModel.h"

#include <QDebug>

ExclusiveCheckTableModel::ExclusiveCheckTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int ExclusiveCheckTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_values.size();
}

int ExclusiveCheckTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_values.isEmpty() ? 0 : m_values.first().size();
}

QVariant ExclusiveCheckTableModel::data(const QModelIndex& index, int role) const
{
    if (!isCell(index))
        return {};
    const bool allowed = isAllowed(index.row(), index.column());
    switch (role) {
    case Qt::UserRole:
        return m_values.at(index.row()).at(index.column());
    case Qt::UserRole + 1:
        return allowed;
    case Qt::ToolTipRole:
        return allowed ? QVariant() : QVariant(tr("This cell cannot be checked"));
    default:
        return {};
    }
}

bool ExclusiveCheckTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::UserRole || !isCell(index))
        return false;
    const int row = index.row();
    const int column = index.column();
    const bool checked = value.toBool();
    // Setting the flag a cell already has succeeds without any signal.
    if (m_values.at(row).at(column) == checked)
        return true;
    // Clearing a cell touches nothing else. When checking, the other rows of the column are
    // cleared first, then the rest of the row unless the row's entry lists this column. For
    // example, with allowed {2: {0, 1}}, checking row 2 column 1 keeps row 2 column 0 checked.
    if (checked) {
        for (int other = 0; other < rowCount(); ++other) {
            if (other != row && m_values.at(other).at(column))
                store(other, column, false);
        }
        const auto allowed = m_allowedColumns.constFind(row);
        if (allowed == m_allowedColumns.constEnd() || !allowed->contains(column)) {
            for (int other = 0; other < columnCount(); ++other) {
                if (other != column && m_values.at(row).at(other))
                    store(row, other, false);
            }
        }
    }
    store(row, column, checked);
    return true;
}

QVariant ExclusiveCheckTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    const QStringList& headers = orientation == Qt::Horizontal ? m_horizontalHeaders : m_verticalHeaders;
    return section >= 0 && section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}

Qt::ItemFlags ExclusiveCheckTableModel::flags(const QModelIndex& index) const
{
    if (!isCell(index) || !isAllowed(index.row(), index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void ExclusiveCheckTableModel::setHeaders(const QStringList& horizontal, const QStringList& vertical)
{
    beginResetModel();
    m_horizontalHeaders = horizontal;
    m_verticalHeaders = vertical;
    endResetModel();
}

void ExclusiveCheckTableModel::setHorizontalHeaders(const QStringList& horizontal)
{
    beginResetModel();
    m_horizontalHeaders = horizontal;
    endResetModel();
}

void ExclusiveCheckTableModel::setTableSize(int rows, int columns)
{
    if (columns > kMaxColumns) {
        qWarning() << "Check table refused" << columns << "columns; a control word holds" << kMaxColumns;
        return;
    }
    beginResetModel();
    // m_allowedColumns is kept across a resize.
    m_values = QVector<QVector<bool>>(qMax(rows, 0), QVector<bool>(qMax(columns, 0), false));
    endResetModel();
}

void ExclusiveCheckTableModel::setAllowedColumns(const QHash<int, QSet<int>>& allowed)
{
    m_allowedColumns = allowed;
    // Checks already present are left as they are. The whole-table signal carries no roles, so
    // views re-read the checkable flag and tooltip of every cell.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ExclusiveCheckTableModel::setRowValue(int row, int bits)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    // n is the column count, at most kMaxColumns, and column c takes bit n-1-c. quint32(bits)
    // reads a negative int as its 32-bit pattern, so a word with its top bit set still works.
    const int n = columnCount();
    const auto allowed = m_allowedColumns.constFind(row);
    for (int column = 0; column < n; ++column) {
        const bool bit = (quint32(bits) >> (n - 1 - column)) & 1u;
        // A row with an allowed entry copies the bit of each listed column and leaves its other
        // columns untouched.
        if (allowed != m_allowedColumns.constEnd()) {
            if (allowed->contains(column) && m_values.at(row).at(column) != bit)
                store(row, column, bit);
            continue;
        }
        // For other rows, zero bits clear cells from column 0 onward until the first set bit. That
        // bit makes its column the row's only check and ends the loop. With 4 columns, bits 6
        // (binary 0110) checks column 1 alone, and column 2's bit is ignored. Unlike setData,
        // other rows are not cleared.
        if (!bit) {
            if (m_values.at(row).at(column))
                store(row, column, false);
            continue;
        }
        // The most significant set bit is the row's one cell.
        for (int other = 0; other < n; ++other) {
            if (m_values.at(row).at(other) != (other == column))
                store(row, other, other == column);
        }
        return;
    }
}

int ExclusiveCheckTableModel::rowValue(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const int n = columnCount();
    quint32 bits = 0;
    for (int column = 0; column < n; ++column) {
        if (m_values.at(row).at(column))
            bits |= 1u << (n - 1 - column);
    }
    return int(bits);
}

bool ExclusiveCheckTableModel::isCell(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.row() < rowCount() && index.column() < columnCount();
}

bool ExclusiveCheckTableModel::isAllowed(int row, int column) const
{
    const auto allowed = m_allowedColumns.constFind(row);
    // A row without an entry may check any column.
    return allowed == m_allowedColumns.constEnd() || allowed->contains(column);
}

void ExclusiveCheckTableModel::store(int row, int column, bool checked)
{
    m_values[row][column] = checked;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::UserRole});
}
