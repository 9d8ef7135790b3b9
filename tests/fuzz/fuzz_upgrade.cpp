// Arbitrary S-record files into the file check, the packet assembly and the
// download loop. Every file the check accepts must go out exactly as its
// lines decode, checked here by code of its own.
#include "SrecFile.h"
#include "UpgradeFrames.h"
#include "UpgradeSession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Drops every Qt log message so that logging does not slow the fuzzer.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// abort() makes libFuzzer record the input as a crash.
void check(bool condition)
{
    if (!condition)
        abort();
}

// Returns the value of a hex digit in either case, or -1 for any other character.
int digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What the device must receive for one accepted line: 0xA0 with the type,
// then the pairs; the line itself must be a whole, right S-record.
QByteArray wireBytes(const QString& text)
{
    const QByteArray line = text.toLatin1();
    // The round trip through Latin-1 fails if the text holds any character outside Latin-1.
    check(QString::fromLatin1(line) == text);
    // 'S', a type digit and hex pairs make an even length; 514 is 2 + 256 pairs, and 6 is the
    // count, two address bytes and the checksum.
    check(line.size() >= 6 && line.size() <= 514 && line.size() % 2 == 0);
    check(line[0] == 'S' || line[0] == 's');
    check(line[1] >= '0' && line[1] <= '9');
    // The first byte is 0xA0 with the record type in the low nibble, so S1 gives 0xA1.
    QByteArray bytes(1, char(0xA0 | (line[1] - '0')));
    quint8 sum = 0;
    // Every pair after the type is decoded and added to the sum; for "S9030000FC" the bytes are 03
    // 00 00 FC, and their sum is 0xFF.
    for (int i = 2; i < line.size(); i += 2) {
        const int high = digit(line[i]);
        const int low = digit(line[i + 1]);
        check(high >= 0 && low >= 0);
        const quint8 byte = quint8(high << 4 | low);
        bytes += char(byte);
        sum += byte;
    }
    // The count is the number of bytes after itself: 5 bytes in all minus the type and count bytes
    // gives 3 for S9030000FC.
    check(quint8(bytes[1]) == bytes.size() - 2); // the count
    check(sum == 0xFF);                          // the checksum
    return bytes;
}

// The Modbus form of CRC-16: start value 0xFFFF, reflected polynomial 0xA001, eight shifts per
// byte.
quint16 crc(const QByteArray& bytes)
{
    quint16 value = 0xFFFF;
    for (const char c : bytes) {
        value ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            value = (value & 1) ? quint16((value >> 1) ^ 0xA001) : quint16(value >> 1);
    }
    return value;
}

// The frame must be the address, 0xE2, the data and the CRC of everything before it, low byte
// first.
void checkFrame(const QByteArray& frame, quint8 address, const QByteArray& data)
{
    QByteArray expected(1, char(address));
    expected += char(0xE2);
    expected += data;
    const quint16 value = crc(expected);
    expected += char(value & 0xFF);
    expected += char(value >> 8);
    check(frame == expected);
}

// The whole download, every packet acknowledged at once.
void download(const QStringList& lines, ConnectionType type, const QList<QByteArray>& wire)
{
    UpgradeSession session;
    // The address 0x42 matches the first byte of the acknowledgement built below.
    session.setDeviceAddress(0x42);
    QList<QByteArray> frames;
    QObject::connect(&session, &UpgradeSession::frameReady, [&frames](const QByteArray& f) { frames << f; });
    session.linkUp(type);
    check(session.setLines(lines));
    session.startDownload();
    // The acknowledgement starts with the session address and the 0xE2 command byte that the data
    // frames carry.
    const QByteArray ack = QByteArray::fromHex("42E2594553");
    const int per = Upgrade::packetLines(type);
    int packets = 0;
    // Each pass expects exactly one frame more than the packets acknowledged so far, so each
    // acknowledgement must release exactly one frame.
    while (session.state() == UpgradeState::Downloading) {
        check(frames.size() == packets + 1);
        QByteArray data;
        for (int i = packets * per; i < qMin((packets + 1) * per, wire.size()); ++i)
            data += wire[i];
        checkFrame(frames.last(), 0x42, data);
        ++packets;
        session.handleReply(QStringLiteral("TCP"), ack);
    }
    // The packet count is the line count divided by lines per packet, rounded up: 45 lines at 20
    // per packet give 3.
    check(packets == (wire.size() + per - 1) / per);
    check(frames.size() == packets + 1);
    const QByteArray& end = frames.last();
    // The closing frame is 6 bytes with command 0xE3; bytes 2 and 3 hold the line count, high byte
    // first, cut to 16 bits.
    check(end.size() == 6 && quint8(end[1]) == 0xE3);
    check((quint8(end[2]) << 8 | quint8(end[3])) == (wire.size() & 0xFFFF));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    Q_UNUSED(silenced);
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    // Whatever the text, the packet builder reads only what is there.
    const QStringList raw = QString::fromLatin1(bytes.constData(), bytes.size()).split(QLatin1Char('\n'));
    // Raw lines go in, in blocks of 20 with the first byte as the address; the results are not
    // checked, only the sanitizers watch these calls.
    for (int first = 0; first < raw.size(); first += 20)
        buildDataPacket(size > 0 ? data[0] : 0, raw, first, 20);

    const SrecFile file = SrecFile::fromText(bytes);
    // A rejected file must carry no lines and must give a reason.
    if (!file.isValid()) {
        check(file.lines.isEmpty());
        check(!file.reason().isEmpty());
        return 0;
    }
    check(!file.lines.isEmpty());
    QList<QByteArray> wire;
    // wireBytes aborts unless each accepted line is a whole S-record with the right count and
    // checksum.
    for (const QString& line : file.lines)
        wire << wireBytes(line);
    // Both link types are run because lines per packet depend on the type.
    for (const ConnectionType type : {ConnectionType::Tcp, ConnectionType::Serial}) {
        const int per = Upgrade::packetLines(type);
        for (int first = 0; first < file.lines.size(); first += per) {
            const DataPacket packet = buildDataPacket(0x42, file.lines, first, per);
            check(packet.isValid());
            QByteArray expected;
            for (int i = first; i < qMin(first + per, wire.size()); ++i)
                expected += wire[i];
            checkFrame(packet.frame, 0x42, expected);
        }
        download(file.lines, type, wire);
    }
    return 0;
}
