/*
 * Builds the bytes of the upgrade protocol's frames and recognises the device's "YES"
 * acknowledgements. Each frame is an address byte, a command byte, an optional payload and a
 * CRC-16/MODBUS, low byte first. buildDataPacket turns a run of S-record lines into one data frame
 * by hex-decoding their text after the leading S of each line is replaced.
 */
#include "UpgradeFrames.h"

namespace {

const char kOnlineText[] = "ONLINE";
const char kYes[] = "YES";

void appendCrc(QByteArray& frame)
{
    // The CRC covers every byte already in the frame, so it must be appended last.
    const quint16 crc = crc16Modbus(frame);
    frame += char(crc & 0xFF);
    frame += char(crc >> 8);
}

} // namespace

int hexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

quint16 crc16Modbus(const char* data, int length)
{
    quint16 crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        // Each byte is XORed into the low end of the register and then shifted out to the right,
        // one bit at a time.
        crc ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray buildOnlineFrame(int address)
{
    QByteArray frame;
    frame += char(address);
    frame += char(Upgrade::kOnline);
    frame += kOnlineText;
    appendCrc(frame);
    return frame;
}

QByteArray buildUdpHello(int address)
{
    QByteArray hello("UDP");
    hello += char(address);
    hello += char(Upgrade::kOnline);
    hello += kOnlineText;
    appendCrc(hello);
    return hello;
}

QByteArray buildEndOfTransmissionFrame(int address, int lineCount)
{
    QByteArray frame;
    frame += char(address);
    frame += char(Upgrade::kEndOfTransmission);
    // For example, 300 lines gives the bytes 01 2C.
    frame += char((lineCount >> 8) & 0xFF);
    frame += char(lineCount & 0xFF);
    appendCrc(frame);
    return frame;
}

QByteArray buildBurnFrame(int address)
{
    QByteArray frame;
    frame += char(address);
    frame += char(Upgrade::kBurn);
    appendCrc(frame);
    return frame;
}

bool isAcknowledgement(const QByteArray& reply, int address, quint8 command)
{
    // Besides the size, the address and command bytes must match, and the three bytes after them
    // must be exactly "YES".
    return reply.size() >= 5 && quint8(reply[0]) == quint8(address) && quint8(reply[1]) == command
        && reply.mid(2, 3) == kYes;
}

DataPacket buildDataPacket(int address, const QStringList& lines, int first, int count)
{
    DataPacket packet;
    // Clamping keeps the range inside the list. first 5 and count 80 over 30 lines gives [5, 30),
    // and a first past the end gives an empty packet.
    packet.first = qBound(0, first, lines.size());
    packet.last = packet.first + qBound(0, count, lines.size() - packet.first);

    QString hex;
    for (int i = packet.first; i < packet.last; ++i) {
        QString line = lines[i];
        // "S1130000..." becomes "A1130000...", so the first pair decodes to the byte A1 instead of
        // failing on the S.
        if (line.size() >= 2)
            line[0] = QLatin1Char('A');
        hex += line;
        packet.lines << line;
    }

    // Every pair must be two hex digits: a sign, a blank or a lone last
    // digit would otherwise change or drop bytes of the image.
    QByteArray frame(hex.size() / 2 + 4, Qt::Uninitialized);
    frame[0] = char(address);
    frame[1] = char(Upgrade::kData);
    const QChar* text = hex.constData();
    for (int j = 0; j < hex.size(); j += 2) {
        const int high = hexDigitValue(text[j]);
        // An odd total length leaves a lone last digit, which is treated as an invalid pair.
        const int low = j + 1 < hex.size() ? hexDigitValue(text[j + 1]) : -1;
        if (high < 0 || low < 0) {
            packet.invalidPair = hex.mid(j, 2);
            return packet;
        }
        frame[j / 2 + 2] = char(high << 4 | low);
    }
    // The frame was sized with two spare bytes at the end that were never written. They are
    // dropped before the real CRC is appended.
    frame.chop(2);
    appendCrc(frame);
    packet.frame = frame;
    return packet;
}
