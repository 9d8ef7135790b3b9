#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

// The check matrix of the BI control words. Checking a cell clears its
// column in every other row and, unless the row lists the column among its
// allowed ones, the rest of its row. A row packs into a word with one bit
// per column, column 0 the most significant, so the table holds at most
// 32 columns.
class ExclusiveCheckTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 32;

    explicit ExclusiveCheckTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setHeaders(const QStringList& horizontal, const QStringList& vertical);
    void setHorizontalHeaders(const QStringList& horizontal);
    // Every cell unchecked. More columns than a word holds are refused and
    // leave the table as it was.
    void setTableSize(int rows, int columns);
    // A row with an entry may check only the listed columns.
    void setAllowedColumns(const QHash<int, QSet<int>>& allowed);
    void setRowValue(int row, int bits);
    int rowValue(int row) const;

private:
    bool isCell(const QModelIndex& index) const;
    bool isAllowed(int row, int column) const;
    void store(int row, int column, bool checked);

    QVector<QVector<bool>> m_values; // [row][column]
    QStringList m_horizontalHeaders;
    QStringList m_verticalHeaders;
    QHash<int, QSet<int>> m_allowedColumns;
};
