/*
 * Declares the analog page: three tabs of protection, measured and pulse values, fed by an
 * IEC103MessageDispatcher and sent through a ConnectionManager. The owner sets the connection
 * first, then toggles the connected and polling flags, which the poll timer checks on each tick.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class AnalogGroup;
class AnalogGroupModel;
class ConnectionManager;
class IEC103MessageDispatcher;
class QAbstractItemModel;
class QTabWidget;
class QTableView;
class QTimer;

// The "analog" page: protection, measured and pulse values in three
// read-only tables. While connected and allowed to, it asks every poll
// interval for the values of the tab shown; every answer replaces its table.
class AnalogViewWidget : public QWidget
{
    Q_OBJECT
public:
    // Default milliseconds between polls; the constructor argument overrides it.
    static constexpr int kPollIntervalMs = 3000;

    explicit AnalogViewWidget(QWidget* parent = nullptr, int pollIntervalMs = kPollIntervalMs);

    // Keeps the pointers without taking ownership, then connects the dispatcher's answers.
    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    void connectSignals();
    // Only sets the flag; the tables keep their rows.
    void setConnected(bool connected) { this->connected = connected; }
    void setPollingEnabled(bool enabled) { pollingEnabled = enabled; }

    // Replaces only the view's model; incoming answers still fill the internal models.
    void setProtectModel(QAbstractItemModel* model);
    void setMeasureModel(QAbstractItemModel* model);
    void setPulseModel(QAbstractItemModel* model);

public slots:
    void clearAllTable();
    void onUpdateData();
    void onProtectValueReady(const QStringList& indexes, const QStringList& values);
    void onYaoCeValueReady(const QStringList& indexes, const QStringList& values);
    void onPulseFreezed();
    void onPulseValueReady(const QStringList& indexes, const QStringList& values);
    void onSaveProtect();
    void onSaveMeasure();
    void onSavePulse();

signals:
    void saveProtRequested();
    void saveMeaRequested();
    void savePulsRequested();

private:
    // The values follow the order in which the constructor adds the tabs, so they compare directly
    // with currentIndex.
    enum Tab { ProtectTab, MeasureTab, PulseTab };

    QWidget* createTablePage(QTableView** table, void (AnalogViewWidget::*saveSignal)());
    void send(const QByteArray& frame);
    void saveTable(QTableView* table, const char* logText);

    ConnectionManager* connectionManager = nullptr;
    QString connectionId;
    IEC103MessageDispatcher* dispatcher = nullptr;
    bool connected = false;
    // Polling is on by default, so at start only the connected flag keeps the timer quiet.
    bool pollingEnabled = true;
    QTableView* protectTable = nullptr;
    QTableView* measureTable = nullptr;
    QTableView* pulseTable = nullptr;
    QTimer* pollTimer = nullptr;
    int pollInterval = kPollIntervalMs;
    QTabWidget* tabWidget = nullptr;
    AnalogGroupModel* protectModel = nullptr;
    AnalogGroupModel* measureModel = nullptr;
    AnalogGroupModel* pulseModel = nullptr;
};
