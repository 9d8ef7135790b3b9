#pragma once

#include "ConnectionInterface.h"
#include "UpgradeFrames.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// Which of the upgrade window's four buttons may be pressed.
struct UpgradeButtons
{
    bool selectFile = false;
    bool connectionTest = false;
    bool download = false;
    bool burn = false;
};

// The upgrade's state machine, without widgets: the state, the lines of the
// selected file, the line index and the progress. It hands every frame to
// send out through frameReady and every line for the log view through
// logLine, and takes the device's replies in handleReply. Stop and wait:
// one frame is outstanding at a time; there are no timers and no retries.
class UpgradeSession : public QObject
{
    Q_OBJECT
public:
    explicit UpgradeSession(QObject* parent = nullptr);

    UpgradeState state() const { return m_state; }
    ConnectionType connectionType() const { return m_connectionType; }
    int deviceAddress() const { return m_deviceAddress; }
    void setDeviceAddress(int address) { m_deviceAddress = address; }

    const QStringList& lines() const { return m_lines; }
    // The lines of an accepted file. Refused (false, nothing changes) while
    // a download or burn is under way.
    bool setLines(const QStringList& lines);
    int lineIndex() const { return m_lineIndex; }
    int progress() const { return m_progress; }

    // Download needs a selected file, which the session knows by its lines;
    // Burn needs the device's acknowledgement of the end of transmission.
    UpgradeButtons buttons() const;

public slots:
    // Any state: the link came up (Connected) or was lost or closed (Idle).
    void linkUp(ConnectionType type);
    void reset();

    // The buttons. Each does nothing in a state whose button is disabled.
    void testConnection();
    void startDownload();
    void burn();

    // The next data packet: false when nothing was sent (no line left, or a
    // pair that is not hexadecimal, logged as "Invalid hex:").
    bool sendNextPacket();
    void sendEndOfTransmission();
    void sendBurn();

    // One block of bytes from the link; source is its "TCP" or port name.
    void handleReply(const QString& source, const QByteArray& data);

signals:
    void frameReady(QByteArray frame);
    void logLine(QString text);
    void progressChanged(int value);
    // Emitted whenever the buttons may have changed.
    void stateChanged(UpgradeState state);
    // The device acknowledged the end of transmission: the window comes to the front.
    void downloadCompleted();

private:
    // An acknowledgement lets the next frame go first; the lines that log
    // the reply and the frame follow it.
    DataPacket sendPacket();
    bool finishPacket(const DataPacket& packet);
    void logEndOfTransmission(const QByteArray& frame);
    void continueDownload(const QString& source, const QByteArray& ack);
    void setState(UpgradeState state);
    void setProgress(int value);

    UpgradeState m_state = UpgradeState::Idle;
    ConnectionType m_connectionType = ConnectionType::Tcp;
    int m_deviceAddress = 0;
    QStringList m_lines;
    int m_lineIndex = 0;
    int m_progress = 0;
    bool m_endAcknowledged = false;
    DataPacket m_prepared; // the packet after the one the device is taking
};
