#pragma once

#include <QDialog>
#include <QStringList>

class QListView;
class QStandardItem;
class QStandardItemModel;

// A modal list whose entries the user drags into a new order, with OK and
// Cancel. Entries can be moved between entries, never dropped onto one.
class ReorderListDialog : public QDialog
{
    Q_OBJECT
public:
    QListView* listView() const { return m_listView; }

protected:
    ReorderListDialog(const QString& hint, const QString& okText, const QString& cancelText, QWidget* parent);

    void setEntries(const QStringList& texts);
    QStringList entries() const;

private:
    QListView* m_listView = nullptr;
    QStandardItemModel* m_model = nullptr;
};
