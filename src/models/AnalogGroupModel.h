#pragma once

#include "Analog.h"

#include <QAbstractTableModel>
#include <QLocale>

// Measured, protection or pulse values: name, value, unit. Read only.
class AnalogGroupModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit AnalogGroupModel(QObject* parent = nullptr);

    void setGroup(const AnalogGroup& group);
    // Empties the records; the description stays.
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString valueText(double value) const;

    AnalogGroup m_group;
    QLocale m_locale; // the default locale when the model was made
};
