#pragma once

#include "Status.h"

#include <QAbstractTableModel>

// Binary input states or the links' enabled states: name, state and, while
// shown, an "Operate" action column. Read only.
class StatusGroupModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Every column answers it with the record's ioa.
    static constexpr int IoaRole = Qt::UserRole + 1;

    explicit StatusGroupModel(QObject* parent = nullptr);

    void setShowAction(bool show);
    bool showAction() const { return m_showAction; }

    void setGroup(const StatusGroup& group);
    // Rows keyed by their ioa, in ascending order: each state replaces the
    // row of its ioa or is inserted in its place; other rows stay.
    void updateStates(const QList<Status>& states);
    // Removes the row of ioa, if there is one.
    void removeIoa(int ioa);
    // Empties the records; the description stays.
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    StatusGroup m_group;
    bool m_showAction = false;
};
