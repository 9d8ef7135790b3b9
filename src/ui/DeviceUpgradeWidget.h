#pragma once

#include "ConnectionInterface.h"
#include "UpgradeFrames.h"

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QWidget>

class ConnectionManager;
class ConnectionWidget;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TcpServer;
class UdpBroadcaster;
class UpgradeSession;

// The "Device Upgrade" window: connects to one device over a link of its
// own (its own server on port 1064 and announcer, or a serial port), takes
// an S-record file, tests the link, downloads the file and orders the burn.
// The protocol and its state machine are the UpgradeSession; this window
// wires it to the widgets and the link.
class DeviceUpgradeWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMessageSeconds = 10;

    // serialReadTimeoutMs: how long a serial link waits for each reply.
    explicit DeviceUpgradeWidget(QWidget* parent = nullptr,
                                 int serialReadTimeoutMs = Upgrade::kSerialReadTimeoutMs);
    ~DeviceUpgradeWidget() override;

    static quint16 crc16Modbus(const char* data, int length);
    static QString formatFileSize(qint64 size);
    // The file exists, reads and is a whole, sound S-record file.
    static bool isValidSrecFile(const QString& filePath);

    void showFileInfo(const QString& path);
    void appendLog(const QString& text);

signals:
    // The window was closed, its link closed and its state back to Idle.
    void upgradeFinished();

public slots:
    void onSelectFileClicked();
    void onStartConecting(bool usingNetwork, QString addr, int baudRate, int cpu);
    void onConnected(ConnectionType type, QString id, ConnectionInterface* connectionInterface);
    void onSerialOpenError();
    void onUdpMsgSent(QByteArray data);
    void onDataSent(QString type, QByteArray data);
    void onError(QString type, QString error);
    void onDisconnected();
    QString toHexString(QByteArray data);

    void onConnectionTestClicked();
    void onDownloadClicked();
    void onBurnClicked();
    void updateButtonState();
    bool sendSrecContent();
    void sendDownloadFinish();
    void sendWriteCommand();
    void onDataRecv(QString type, QByteArray data);
    // Reads the file once and checks it whole; only an accepted file
    // replaces the lines and the file fields. A refused one is logged with
    // its first bad line and why.
    bool readSrecFile(QString filePath);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onNewTcpDescriptor(qintptr descriptor);

private:
    void setupUi();
    void setupConnections();
    // Connected before the link can emit: its coming up and its end, both
    // ignored once a newer attempt or a close has passed it by. Returns the
    // link's generation, for whatever else it reports.
    quint64 watchLink(ConnectionType type, const QString& id, ConnectionInterface* link);
    void onLinkGone(quint64 generation);
    void stopWaitingForDevice();
    void dropPendingLink();
    void bringToFront();

    ConnectionWidget* m_connectionWidget = nullptr;
    QPushButton* m_selectButton = nullptr;
    QLineEdit* m_filePathEdit = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_fileNameEdit = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLineEdit* m_fileSizeEdit = nullptr;
    QLabel* m_progressLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_testButton = nullptr;
    QPushButton* m_downloadButton = nullptr;
    QPushButton* m_burnButton = nullptr;
    QPlainTextEdit* m_logView = nullptr;
    // State, connection type, device address, lines and line index.
    UpgradeSession* m_session = nullptr;
    TcpServer* m_server = nullptr;
    UdpBroadcaster* m_announcer = nullptr;
    ConnectionManager* m_manager = nullptr;
    QPointer<ConnectionInterface> m_link;
    QString m_linkId;
    int m_listenPort = Upgrade::kListenPort;
    bool m_closing = false;

    // The address the device must connect from; null while none was entered.
    QHostAddress m_expectedPeer;
    // A link registered but not yet up.
    QString m_pendingId;
    bool m_linkUp = false;
    quint64 m_linkGeneration = 0;
    const int m_serialReadTimeoutMs;
};
