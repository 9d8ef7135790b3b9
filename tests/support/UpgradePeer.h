#pragma once

#include "RelayPeer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// Plays the relay's firmware loader on top of RelayPeer: hears the upgrade
// hello and connects back, or answers the probe on a pty, checks every frame
// against the image it decoded itself from the test's S-record file and
// acknowledges it with address, command and "YES". Its CRC, frames and
// S-record code are its own, never the program's. A frame that does not
// match is noted as a problem and gets no answer.
class UpgradePeer
{
public:
    enum class Step { Online, Data, EndOfTransmission, Burn };
    // How the peer answers a frame that was right.
    enum class Fault {
        None,
        OtherCommand, // the acknowledgement of another command
        OtherAddress, // the right acknowledgement from another address
        NoYes,        // address and command, then "NO!"
        Short,        // the first four bytes of the acknowledgement
        Silent,
        Drop,         // no answer, the link closed
    };

    explicit UpgradePeer(quint8 address);
    ~UpgradePeer();
    UpgradePeer(const UpgradePeer&) = delete;
    UpgradePeer& operator=(const UpgradePeer&) = delete;

    static quint16 crc(const QByteArray& bytes);
    static QByteArray withCrc(QByteArray bytes);
    static QByteArray hello(quint8 address);
    static QByteArray online(quint8 address);
    static QByteArray ack(quint8 address, quint8 command);
    // An S-record file of image: an S0 header, S3 records of bytesPerLine
    // data bytes from start on, and an S7 end record.
    static QStringList srecLines(const QByteArray& image, quint32 start = 0, int bytesPerLine = 32);
    static QByteArray srecText(const QStringList& lines, const QByteArray& eol = "\n");

    // The image the device expects: the lines of the file as the wire
    // carries them (first character "A").
    bool loadImage(const QString& srecPath);
    int imageLines() const;

    // Ethernet: hears the hello on 127.0.0.1:announcePort and connects back
    // to 127.0.0.1:connectBackPort, packets of 20 lines.
    bool listenForHello(quint16 announcePort = 1032, quint16 connectBackPort = 1064);
    void connectTo(quint16 port);
    // Serial: the program's end of a fresh pty pair; packets of 80 lines.
    QString openSerial();

    void setAnswerDelay(int ms);
    // occurrence counts the frames of that step from 0; -1: every one.
    void setFault(Step step, int occurrence, Fault fault);

    RelayPeer& relay() { return m_relay; }
    // Every frame received, with its time.
    QList<PeerFrame> frames() const { return m_relay.received(); }
    QStringList problems() const;
    int count(Step step) const;
    // The lines received in acknowledged data packets so far.
    int linesReceived() const;
    // The data bytes of every S1, S2 and S3 record received, in order.
    QByteArray receivedData() const;
    // The count of the last end-of-transmission frame (the low 16 bits of
    // the lines sent), -1 before one.
    int lineCount() const;
    // For the benchmark: the time spent deciding answers, and when each frame
    // was taken up (steady clock, ns).
    qint64 answerNanoseconds() const;
    QList<qint64> frameTimesNs() const;

private:
    int frameLength(const QByteArray& buffer) const;
    QList<PeerReply> answer(const QByteArray& frame);
    QByteArray expectedData(int first, int count) const;

    const quint8 m_address;
    mutable QMutex m_mutex;
    QList<QByteArray> m_image;    // wire bytes of each line
    QList<QByteArray> m_received; // lines received
    int m_packetLines = 20;
    int m_answerDelayMs = 0;
    int m_lineCount = -1;
    QHash<int, int> m_counts;
    QHash<QPair<int, int>, Fault> m_faults;
    QStringList m_problems;
    qint64 m_answerNs = 0;
    QList<qint64> m_frameTimesNs;
    bool m_serial = false;
    RelayPeer m_relay; // last: its thread stops before the state above goes
};
