#pragma once

#include <QString>
#include <QWidget>

#include <map>
#include <memory>

class IEC103MessageDispatcher;
class LoadingLabel;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class TcpServer;
class UdpBroadcaster;

// The "Device Discovery Tool": announces the program to every broadcast
// address and lists the devices that connect back, each with the
// identification it answers. Shares nothing with the main window's link:
// its own server, announcer, sockets (GUI thread) and an engine per device.
class UdpDeviceFinderWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr quint16 kServerPort = 1048;
    static constexpr int kSearchSeconds = 60;
    static constexpr int kTickMs = 1000;
    static constexpr int kQuestionSeconds = 10;
    // Device sockets open at once; a connection beyond them is closed.
    static constexpr int kMaxDeviceSockets = 64;

    explicit UdpDeviceFinderWidget(QWidget* parent = nullptr);
    ~UdpDeviceFinderWidget() override;

    void startDeviceSearch();
    void stopDeviceSearch();
    void closeAllSockets();

    bool isSearching() const { return m_searching; }
    int deviceSocketCount() const { return int(m_engines.size()); }

    // For tests, to keep the search on loopback and short.
    TcpServer* server() const { return m_server; }
    UdpBroadcaster* broadcaster() const { return m_broadcaster; }
    void setServerPort(quint16 port) { m_serverPort = port; }
    // A search lasts seconds ticks of tickMs each.
    void setSearchTime(int seconds, int tickMs = kTickMs);
    void setMaxDeviceSockets(int count) { m_maxDeviceSockets = qMax(0, count); }

    // The row text of an identification answer.
    static QString deviceInfoText(const QString& name, const QString& version, uint crc);
    // The same line with the labels its caller translated.
    static QString deviceInfoLine(const QString& modelLabel, const QString& name, const QString& versionLabel,
                                  const QString& version, uint crc);

signals:
    void startBroadcast();
    void stopSearch();
    void deviceSelected(QString ip);

public slots:
    void onDeviceConnected(QString ip);
    void onDeviceInfoReceived(QString ip, QString info);
    void onStopSearchClicked();
    void onSelectDeviceClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onCountdownTick();
    void onNewDescriptor(qintptr descriptor);

private:
    void setupUI();
    void showRunningLook();

    QLabel* m_statusLabel = nullptr;
    QToolButton* m_startStopButton = nullptr;
    QPushButton* m_selectButton = nullptr;
    QTableWidget* m_deviceTable = nullptr;
    LoadingLabel* m_busyDots = nullptr;
    TcpServer* m_server = nullptr;
    UdpBroadcaster* m_broadcaster = nullptr;
    bool m_searching = false;
    std::map<QString, std::unique_ptr<IEC103MessageDispatcher>> m_engines;
    QTimer* m_countdownTimer = nullptr;
    int m_remaining = 0;

    quint16 m_serverPort = kServerPort;
    int m_searchSeconds = kSearchSeconds;
    int m_tickMs = kTickMs;
    int m_maxDeviceSockets = kMaxDeviceSockets;
};
