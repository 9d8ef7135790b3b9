#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <QVector>

// A matrix of check cells for the control-word editors. Qt::UserRole is a
// cell's checked flag, Qt::UserRole + 1 whether it may be checked. A row
// packs into a word with column 0 as its most significant bit; only the
// first 16 columns take part.
class CheckTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kWordBits = 16;

    explicit CheckTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setHeaders(const QStringList& horizontal, const QStringList& vertical);
    // Every cell unchecked and checkable.
    void setTableSize(int rows, int columns);
    // Cells that cannot be checked keep their flag.
    void setRowValue(int row, int bits);
    int rowValue(int row) const;
    // Only the listed rows of the column may be checked.
    void setColumnEnabledRows(int column, const QVector<int>& rows);
    void setColumnCheckedRows(int column, const QSet<int>& rows);
    QSet<int> checkedRowsInColumn(int column) const;

private:
    bool isCell(const QModelIndex& index) const;
    bool isEnabled(int row, int column) const;
    void store(int row, int column, bool checked);

    QVector<QVector<bool>> m_values; // [row][column]
    QVector<QVector<bool>> m_enabled; // [column][row]
    QStringList m_horizontalHeaders;
    QStringList m_verticalHeaders;
};
