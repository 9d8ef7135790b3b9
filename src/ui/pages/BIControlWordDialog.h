#pragma once

#include <QDialog>
#include <QString>

class CheckTableView;
class ConnectionManager;
class IEC103MessageDispatcher;
class QAbstractItemModel;

// The matrix of the BI control words: one row per binary input word, one
// column per bit. The dialog sends nothing itself.
class BIControlWordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BIControlWordDialog(QWidget* parent = nullptr);

    // Kept only when the manager and the engine are both given; not owned.
    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* engine);
    // Not owned; shown with stripes of four columns.
    void setModel(QAbstractItemModel* model);
    CheckTableView* view() const { return tableView; }

private:
    void setupUI();

    ConnectionManager* connectionManager = nullptr;
    QString connectionId;
    IEC103MessageDispatcher* dispatcher = nullptr;
    CheckTableView* tableView = nullptr;
    QAbstractItemModel* model = nullptr;
};
