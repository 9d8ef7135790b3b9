#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QPushButton;
class QTabWidget;

// The "bo" page: twelve buttons, two per binary output pair, each of which
// sends one double-point command after the operation confirm code.
class BOControlWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonCount = 12;
    static constexpr int kBusyTimeoutMs = 15000;

    explicit BOControlWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    void connectSignals();
    void setConnected(bool connected) { this->connected = connected; }
    // Names, shows and hides the buttons from the template's relay pairs.
    void updateButtonNames();

public slots:
    void onBOControlReady(bool success);
    bool checkUser(const QString& password);
    bool checkUser();

signals:
    void loading(const QString& message, int timeout = kBusyTimeoutMs);
    void progressLoading(const QString& message, int timeout = kBusyTimeoutMs);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(const QString& msg);

private:
    QWidget* createTestPage();
    bool isConnectedOrWarn();
    void onButtonPressed(QPushButton* button, int row, int column);

    ConnectionManager* connectionManager = nullptr;
    QString connectionId;
    IEC103MessageDispatcher* dispatcher = nullptr;
    bool connected = false;
    QTabWidget* tabWidget = nullptr;
    QList<QPushButton*> buttons;
};
