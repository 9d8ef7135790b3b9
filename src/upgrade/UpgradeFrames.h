#pragma once

#include "ConnectionInterface.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Where the upgrade window stands with the connected device.
enum class UpgradeState { Idle = 0, Connected = 1, Downloading = 2, Downloaded = 3, Burning = 4 };
Q_DECLARE_METATYPE(UpgradeState)

// The framed protocol of the firmware download. Every frame starts with the
// device address byte A and a command byte and ends with its CRC-16/MODBUS,
// low byte first.
namespace Upgrade {

constexpr quint8 kOnline = 0xE1;
constexpr quint8 kData = 0xE2;
constexpr quint8 kEndOfTransmission = 0xE3;
constexpr quint8 kBurn = 0xE4;

// Lines of the S-record file in one data packet.
constexpr int kTcpPacketLines = 20;
constexpr int kSerialPacketLines = 80;

// The upgrade window's link set-up.
constexpr quint16 kListenPort = 1064;
constexpr int kSerialAddress = 253;
constexpr int kSerialReadTimeoutMs = 15000;

inline int packetLines(ConnectionType type)
{
    return type == ConnectionType::Tcp ? kTcpPacketLines : kSerialPacketLines;
}

// The share of lines sent, in whole percent rounded down (0 to 100), for
// any count of lines; 0 when there are none.
inline int progressPercent(qint64 sent, qint64 lines)
{
    if (lines <= 0 || sent <= 0)
        return 0;
    return int(qMin(sent, lines) * 100 / lines);
}

} // namespace Upgrade

// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF, no final XOR);
// 0xFFFF for a length of 0 or less.
quint16 crc16Modbus(const char* data, int length);
inline quint16 crc16Modbus(const QByteArray& data) { return crc16Modbus(data.constData(), data.size()); }

// The value of a hex digit of either case; -1 for any other character.
int hexDigitValue(QChar c);

// Only the low 8 bits of address are used.
QByteArray buildOnlineFrame(int address);
// The 13-byte UDP hello: "UDP", then the online frame's bytes with their CRC
// taken over "UDP" too.
QByteArray buildUdpHello(int address);
// The count's low 16 bits, high byte first: the device counts the lines
// of a longer file modulo 65536.
QByteArray buildEndOfTransmissionFrame(int address, int lineCount);
QByteArray buildBurnFrame(int address);

// A reply acknowledges command when it holds at least five bytes: the
// address, the command and "YES"; anything after them is not examined.
bool isAcknowledgement(const QByteArray& reply, int address, quint8 command);

// One data packet: the lines [first, last) of the file, each with its first
// character made "A" (when it has two or more), hex-decoded into
// A, 0xE2, the bytes, CRC.
struct DataPacket
{
    int first = 0;
    int last = 0;
    QStringList lines;   // as they went into the hex text
    QByteArray frame;    // empty when a character pair is not hexadecimal
    QString invalidPair; // the first pair that is not
    bool isValid() const { return !frame.isEmpty(); }
};

// count lines from first on, as many as there are.
DataPacket buildDataPacket(int address, const QStringList& lines, int first, int count);
