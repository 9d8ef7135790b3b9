#pragma once

#include "ParsedAsdu.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The data items of one ASDU, one row each: group, entry, KOD, GDD type,
// width, count, raw bytes and decoded value.
class AsduModel : public QAbstractTableModel
{
    Q_OBJECT // for tr() in this class's context
public:
    explicit AsduModel(QObject* parent = nullptr);

    void setItems(const ParsedAsdu& asdu);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    uchar m_typ = 0;
    uchar m_vsq = 0;
    uchar m_cot = 0;
    uchar m_addr = 0;
    uchar m_fun = 0;
    uchar m_inf = 0;
    uchar m_rii = 0;
    uchar m_ngd = 0;
    QList<AsduItem> m_items;
    bool m_valid = false;
    QStringList m_headers;
};
