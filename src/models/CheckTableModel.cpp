/*
 * Keeps a grid of checked flags and a separate grid of enabled flags, exposed through custom roles
 * rather than Qt::CheckStateRole. setTableSize must come first: it sizes both grids, and the other
 * setters ignore rows or columns outside them. setRowValue and setColumnCheckedRows call store
 * only for cells whose flag differs, so dataChanged fires only for real changes. rowValue reads a
 * row back as a word with column 0 as its highest bit.
 */
#include "CheckTableModel.h"

CheckTableModel::CheckTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int CheckTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_values.size();
}

int CheckTableModel::columnCount(const QModelIndex& parent) const
{
    // The column count is read from the first row, so a table sized with zero rows reports zero
    // columns whatever width was asked.
    return parent.isValid() || m_values.isEmpty() ? 0 : m_values.first().size();
}

QVariant CheckTableModel::data(const QModelIndex& index, int role) const
{
    if (!isCell(index))
        return {};
    const bool enabled = isEnabled(index.row(), index.column());
    switch (role) {
    case Qt::UserRole:
        return m_values.at(index.row()).at(index.column());
    case Qt::UserRole + 1:
        return enabled;
    case Qt::ToolTipRole:
        return enabled ? QVariant() : QVariant(tr("This cell cannot be checked"));
    default:
        return {};
    }
}

bool CheckTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only Qt::UserRole on a checkable cell is written; a disabled cell refuses the change and
    // returns false.
    if (role != Qt::UserRole || !isCell(index) || !isEnabled(index.row(), index.column()))
        return false;
    m_values[index.row()][index.column()] = value.toBool();
    emit dataChanged(index, index, {Qt::UserRole});
    return true;
}

QVariant CheckTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    const QStringList& headers = orientation == Qt::Horizontal ? m_horizontalHeaders : m_verticalHeaders;
    return section >= 0 && section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}

Qt::ItemFlags CheckTableModel::flags(const QModelIndex& index) const
{
    // No cell is ever editable or user-checkable through its flags. A cell that cannot be checked
    // gets no flags at all, so it is neither selectable nor enabled.
    if (!isCell(index) || !isEnabled(index.row(), index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void CheckTableModel::setHeaders(const QStringList& horizontal, const QStringList& vertical)
{
    beginResetModel();
    m_horizontalHeaders = horizontal;
    m_verticalHeaders = vertical;
    endResetModel();
}

void CheckTableModel::setTableSize(int rows, int columns)
{
    rows = qMax(rows, 0);
    columns = qMax(columns, 0);
    beginResetModel();
    m_values = QVector<QVector<bool>>(rows, QVector<bool>(columns, false));
    // The enabled grid is stored column by column, so setColumnEnabledRows can replace one
    // column's rows in a single assignment.
    m_enabled = QVector<QVector<bool>>(columns, QVector<bool>(rows, true));
    endResetModel();
}

void CheckTableModel::setRowValue(int row, int bits)
{
    if (row < 0 || row >= rowCount())
        return;
    // n is capped at kWordBits, and column c takes bit n-1-c. With 4 columns, bits 10 (binary
    // 1010) checks columns 0 and 2 and clears 1 and 3. With 20 columns, column 0 takes bit 15 and
    // columns 16 to 19 are left alone.
    const int n = qMin(columnCount(), kWordBits);
    for (int column = 0; column < n; ++column) {
        if (!isEnabled(row, column))
            continue;
        const bool checked = (quint32(bits) >> (n - 1 - column)) & 1u;
        if (m_values.at(row).at(column) != checked)
            store(row, column, checked);
    }
}

int CheckTableModel::rowValue(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const int n = qMin(columnCount(), kWordBits);
    quint32 bits = 0;
    for (int column = 0; column < n; ++column) {
        // Disabled cells still count with whatever flag they hold, so rowValue reads back the
        // cells that setRowValue skipped.
        if (m_values.at(row).at(column))
            bits |= 1u << (n - 1 - column);
    }
    return int(bits);
}

void CheckTableModel::setColumnEnabledRows(int column, const QVector<int>& rows)
{
    if (column < 0 || column >= columnCount())
        return;
    const int rowTotal = rowCount();
    // Replaces the column's whole list: rows not given become disabled, rows outside the table are
    // ignored, and duplicates do no harm. Checked flags are left as they are.
    m_enabled[column] = QVector<bool>(rowTotal, false);
    for (int row : rows) {
        if (row >= 0 && row < rowTotal)
            m_enabled[column][row] = true;
    }
    // No roles are given, so views re-read every role of the column, including Qt::UserRole + 1
    // and the tooltip.
    emit dataChanged(index(0, column), index(rowTotal - 1, column));
}

void CheckTableModel::setColumnCheckedRows(int column, const QSet<int>& rows)
{
    if (column < 0 || column >= columnCount())
        return;
    // Rows in the set are checked and all other enabled rows cleared. Set entries outside the
    // table are ignored, and disabled cells keep their flag.
    for (int row = 0; row < rowCount(); ++row) {
        if (!isEnabled(row, column))
            continue;
        const bool checked = rows.contains(row);
        if (m_values.at(row).at(column) != checked)
            store(row, column, checked);
    }
}

QSet<int> CheckTableModel::checkedRowsInColumn(int column) const
{
    QSet<int> rows;
    if (column < 0 || column >= columnCount())
        return rows;
    for (int row = 0; row < rowCount(); ++row) {
        // Disabled cells that hold a check are included.
        if (m_values.at(row).at(column))
            rows.insert(row);
    }
    return rows;
}

bool CheckTableModel::isCell(const QModelIndex& index) const
{
    // Rejects an index belonging to another model; isValid already excludes negative rows and
    // columns.
    return index.isValid() && index.model() == this && index.row() < rowCount()
        && index.column() < columnCount();
}

bool CheckTableModel::isEnabled(int row, int column) const
{
    // Checked against m_enabled's own sizes, so a lookup outside that grid reads as not checkable.
    return column < m_enabled.size() && row < m_enabled.at(column).size() && m_enabled.at(column).at(row);
}

void CheckTableModel::store(int row, int column, bool checked)
{
    m_values[row][column] = checked;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::UserRole});
}
