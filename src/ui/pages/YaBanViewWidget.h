#pragma once

#include "Status.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QAbstractItemModel;
class QTabWidget;
class QTableView;
class StatusGroupModel;

// The "links" page: the device's links (group 14) with their states and a
// button per row that switches one, after the operation confirm code.
// Uploaded on demand, saved as a workbook.
class YaBanViewWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBusyTimeoutMs = 15000;
    // Widths of the state and action columns in the first layout.
    static constexpr int kStateColumnWidth = 120;
    static constexpr int kActionColumnWidth = 120;
    // After a states answer the columns become resizable again this much later.
    static constexpr int kInteractiveDelayMs = 10;

    explicit YaBanViewWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    void setConnected(bool connected);
    void setLinkModel(QAbstractItemModel* model);
    QTableView* linkView() const { return linkTable; }

    // The next states answer lays out the columns; the main window sets it
    // on every connect and disconnect.
    bool layoutPending = true;

public slots:
    void onUploadYaBan();
    void onYaBanNameReady(QStringList indexes, QStringList values);
    void onYaBanValueReady(QStringList indexes, QStringList values);
    void onYaBanToggleReady(uchar id, bool success);
    bool checkUser(const QString& password);
    bool checkUser();
    void onSaveYaBan();
    void clearAllTable();
    void onLinkButtonClicked(QModelIndex index);

signals:
    void uploadYaBanRequested();
    void saveYaBanRequested();
    void loading(QString message, int timeout = kBusyTimeoutMs);
    void progressLoading(QString message, int timeout = kBusyTimeoutMs);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(QString msg);

private:
    void connectSignals();
    bool isConnectedOrWarn();
    QWidget* createTablePage();
    void layOutColumns();
    void send(const QByteArray& frame);

    QPointer<ConnectionManager> connectionManager;
    QString connectionId;
    QPointer<IEC103MessageDispatcher> dispatcher;
    bool connected = false;
    QTableView* linkTable = nullptr;
    QTabWidget* tabWidget = nullptr;
    StatusGroupModel* linkModel = nullptr;
    StatusGroup linkGroup;
};
