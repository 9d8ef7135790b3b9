#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class LoadingLabel;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;

// Where the form takes its serial port names from, in the order listed.
using SerialPortLister = std::function<QStringList()>;
// The ports QSerialPortInfo lists (no pseudo-terminals among them).
QStringList systemSerialPortNames();

// The connection form: Ethernet by IP address, or a serial port with its
// baud rate, and the CPU number (the device address). It remembers the last
// choices, emits startConnecting on Connect and counts the attempt down
// until the owner reports the link up or the time runs out. It opens no
// link itself.
class ConnectionWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kConnectSeconds = 15;
    static constexpr int kTickMs = 1000;
    static constexpr int kMessageSeconds = 10;

    explicit ConnectionWidget(QWidget* parent = nullptr, bool compact = false,
                              SerialPortLister serialPorts = systemSerialPortNames);

    // Takes effect at the next refresh.
    void setSerialPortLister(SerialPortLister serialPorts) { m_serialPorts = std::move(serialPorts); }
    // An attempt lasts seconds ticks of tickMs each.
    void setConnectTimeout(int seconds, int tickMs = kTickMs);
    bool isConnecting() const { return m_connecting; }

    // Four decimal parts from 0 to 255 and nothing else; leading zeros allowed.
    static bool isValidIp(const QString& text);
    // The valid address in plain decimal form ("010.001.1.1" gives
    // "10.1.1.1"); empty when the text is not a valid address.
    static QString plainIp(const QString& text);

signals:
    void startConnecting(bool usingNetwork, QString addr, int baudRate, int cpu);
    void startFinding(int cpu);
    void adjustSizeRequest();

public slots:
    void onStartConnecting();
    void onConnected();
    void onTimeout();
    void onPeerAddrReady(QString peerAddr);
    void onRefreshSerialPorts();
    void restoreState();
    void onConnectToIp(QString ip);
    void onConnectionTypeChanged();
    void onFindDevices();
    void onConnectButtonClicked();
    void onIpTextChanged(QString text);
    void validateInput();

private slots:
    void onCountdownTick();
    void onAdvancedToggled(bool checked);

private:
    void setupUI(bool compact);
    void setupConnections();
    void loadSettings();
    void fillSerialPorts();
    void startCountdown();
    void storeIp(const QString& text);

    QRadioButton* m_ethernetRadio = nullptr;
    QRadioButton* m_serialRadio = nullptr;
    QLineEdit* m_ipEdit = nullptr;
    QPushButton* m_findButton = nullptr;
    QComboBox* m_serialPortBox = nullptr;
    QPushButton* m_refreshButton = nullptr;
    QComboBox* m_baudRateBox = nullptr;
    QPushButton* m_connectButton = nullptr;
    QToolButton* m_advancedToggle = nullptr;
    QGroupBox* m_advancedGroup = nullptr;
    QSpinBox* m_cpuBox = nullptr;
    bool m_connecting = false;
    LoadingLabel* m_busyDots = nullptr;
    QTimer* m_timeoutTimer = nullptr;
    QTimer* m_countdownTimer = nullptr;
    int m_remaining = 0;

    SerialPortLister m_serialPorts;
    int m_connectSeconds = kConnectSeconds;
    int m_tickMs = kTickMs;
};
