#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// One recorded disturbance of the device's list.
struct FaultRecordEntry
{
    QString faultNumber;
    QString faultTime;
};

// The device's list of fault records as a table: number, time and an
// "Upload" column.
class DFRListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void clear();
    void appendRecord(const FaultRecordEntry& entry);

private:
    QList<FaultRecordEntry> records;
};
