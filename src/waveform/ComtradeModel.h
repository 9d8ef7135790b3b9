#pragma once

#include "ChannelRow.h"
#include "ComtradeAnalysis.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QVector>

// The channel table of one viewer: per row the channel, the names of the
// first three value kinds and their values at T1 and T2. Numbers become
// text in the system's locale.
class ComtradeModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ComtradeModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QVector<ChannelRow>& rows() const { return m_rows; }
    void setRows(const QVector<ChannelRow>& rows);
    // Replaces one row whole; a row outside the table changes nothing.
    void setRow(int row, const ChannelRow& channelRow);
    // Takes effect at the next reset or data request; emits nothing.
    void setValueKinds(const QList<ComtradeValueKind>& kinds) { m_valueKinds = kinds; }

private:
    QString numberText(double value) const;
    QVariant displayData(const ChannelRow& row, int column) const;
    QString toolTip(const ChannelRow& row) const;
    QVariantMap valueMap(const ChannelRow& row) const;

    QVector<ChannelRow> m_rows;
    QMap<QString, QColor> m_phaseColors;
    QLocale m_locale;
    QList<ComtradeValueKind> m_valueKinds;
};
