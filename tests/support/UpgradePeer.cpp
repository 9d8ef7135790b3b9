/*
 * Plays the loader's side of a firmware upgrade over RelayPeer: the constructor hands RelayPeer
 * frameLength to cut frames from the stream and answer to reply to each. loadImage decodes the
 * test's S-record file into the wire lines expected, and answer checks each frame against them,
 * advancing m_received packet by packet before choosing the acknowledgement or the configured
 * Fault. All state sits behind m_mutex, since RelayPeer calls the framer and responder while the
 * test reads the accessors. Frame lengths depend on the image and on the link mode, so both are
 * set before frames arrive.
 */
#include "UpgradePeer.h"

#include "HexText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>

#include <chrono>

namespace {

constexpr quint8 kOnline = 0xE1;
constexpr quint8 kData = 0xE2;
constexpr quint8 kEnd = 0xE3;
constexpr quint8 kBurn = 0xE4;

// Any other byte gives -1, which answer refuses as an unknown command.
int stepOf(quint8 command)
{
    switch (command) {
    case kOnline: return int(UpgradePeer::Step::Online);
    case kData: return int(UpgradePeer::Step::Data);
    case kEnd: return int(UpgradePeer::Step::EndOfTransmission);
    case kBurn: return int(UpgradePeer::Step::Burn);
    default: return -1;
    }
}

// "S3", "s1", ...: the type digit's value, then the bytes of the hex pairs.
bool decodeLine(const QByteArray& line, QByteArray* wire)
{
    // A line needs at least four characters, S or s, a digit and an even length; fromHex skips bad
    // characters, so the size check after it rejects non-hex text.
    if (line.size() < 4 || (line[0] != 'S' && line[0] != 's') || line[1] < '0' || line[1] > '9'
        || line.size() % 2 != 0)
        return false;
    const QByteArray rest = QByteArray::fromHex(line.mid(2));
    if (rest.size() * 2 != line.size() - 2)
        return false;
    *wire = char(0xA0 | (line[1] - '0')) + rest;
    return true;
}

} // namespace

quint16 UpgradePeer::crc(const QByteArray& bytes)
{
    // Reflected polynomial 0xA001 from 0xFFFF, bit by bit, with no final inversion; withCrc
    // appends it low byte first.
    quint16 value = 0xFFFF;
    for (const char c : bytes) {
        value ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            value = (value & 1) ? quint16((value >> 1) ^ 0xA001) : quint16(value >> 1);
    }
    return value;
}

QByteArray UpgradePeer::withCrc(QByteArray bytes)
{
    const quint16 value = crc(bytes);
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
    return bytes;
}

QByteArray UpgradePeer::hello(quint8 address)
{
    return withCrc(QByteArray("UDP") + char(address) + char(kOnline) + "ONLINE");
}

QByteArray UpgradePeer::online(quint8 address)
{
    // Address, command, "ONLINE" and two CRC bytes: ten bytes, the length frameLength expects for
    // kOnline.
    return withCrc(QByteArray(1, char(address)) + char(kOnline) + "ONLINE");
}

QByteArray UpgradePeer::ack(quint8 address, quint8 command)
{
    // Acknowledgements carry no CRC: five bytes, of which the Short fault sends four.
    return QByteArray(1, char(address)) + char(command) + "YES";
}

QStringList UpgradePeer::srecLines(const QByteArray& image, quint32 start, int bytesPerLine)
{
    const auto record = [](char type, const QByteArray& body) {
        // The count byte covers body and checksum: the S0 body, two zero address bytes and
        // "image", is seven bytes, so its count is 8.
        QByteArray bytes = char(body.size() + 1) + body;
        quint8 sum = 0;
        for (const char c : bytes)
            sum += quint8(c);
        // The checksum is the ones' complement of the byte sum over count and body.
        bytes += char(~sum);
        return QStringLiteral("S%1%2").arg(type).arg(QString::fromLatin1(bytes.toHex().toUpper()));
    };
    const auto be32 = [](quint32 v) {
        return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
    };
    QStringList lines{record('0', QByteArray(2, '\0') + "image")};
    // Each S3 record carries a four-byte big-endian address and up to bytesPerLine bytes; the last
    // may be shorter.
    for (int at = 0; at < image.size(); at += bytesPerLine)
        lines << record('3', be32(start + quint32(at)) + image.mid(at, bytesPerLine));
    lines << record('7', be32(start));
    return lines;
}

QByteArray UpgradePeer::srecText(const QStringList& lines, const QByteArray& eol)
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toLatin1() + eol;
    return text;
}

UpgradePeer::UpgradePeer(quint8 address)
    : m_address(address)
{
    m_relay.setProbeReply(ack(address, kOnline));
    m_relay.setFramer([this](const QByteArray& buffer) { return frameLength(buffer); });
    m_relay.setResponder([this](const QByteArray& frame) { return answer(frame); });
}

UpgradePeer::~UpgradePeer() = default;

bool UpgradePeer::loadImage(const QString& srecPath)
{
    QFile file(srecPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> image;
    while (!file.atEnd()) {
        // Blank lines are skipped; one bad line fails the whole load and leaves m_image as it was.
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        QByteArray wire;
        if (!decodeLine(line, &wire))
            return false;
        image << wire;
    }
    QMutexLocker lock(&m_mutex);
    m_image = image;
    return true;
}

int UpgradePeer::imageLines() const
{
    QMutexLocker lock(&m_mutex);
    return m_image.size();
}

bool UpgradePeer::listenForHello(quint16 announcePort, quint16 connectBackPort)
{
    if (!m_relay.listenAnnouncements(announcePort))
        return false;
    m_relay.setConnectBackOnHello(hello(m_address), connectBackPort);
    return true;
}

void UpgradePeer::connectTo(quint16 port)
{
    m_relay.connectTo(port);
}

QString UpgradePeer::openSerial()
{
    {
        QMutexLocker lock(&m_mutex);
        // Set before the pty opens so frameLength already recognizes the serial probe; serial
        // packets hold 80 lines instead of 20.
        m_serial = true;
        m_packetLines = 80;
    }
    return m_relay.openSerial();
}

void UpgradePeer::setAnswerDelay(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_answerDelayMs = ms;
}

void UpgradePeer::setFault(Step step, int occurrence, Fault fault)
{
    QMutexLocker lock(&m_mutex);
    m_faults.insert({int(step), occurrence}, fault);
}

QStringList UpgradePeer::problems() const
{
    QMutexLocker lock(&m_mutex);
    return m_problems;
}

int UpgradePeer::count(Step step) const
{
    QMutexLocker lock(&m_mutex);
    return m_counts.value(int(step));
}

int UpgradePeer::linesReceived() const
{
    QMutexLocker lock(&m_mutex);
    return m_received.size();
}

QByteArray UpgradePeer::receivedData() const
{
    QMutexLocker lock(&m_mutex);
    QByteArray data;
    for (const QByteArray& record : m_received) {
        const int type = quint8(record[0]) & 0x0F;
        if (type < 1 || type > 3)
            continue;
        // S1's two-byte address puts its data at byte 4 and S3's four-byte one at 6; the last
        // byte, the checksum, is dropped. S0 and S7 to S9 carry none.
        const int header = 2 + type + 1; // type, count, address
        data += record.mid(header, record.size() - header - 1);
    }
    return data;
}

int UpgradePeer::lineCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_lineCount;
}

qint64 UpgradePeer::answerNanoseconds() const
{
    QMutexLocker lock(&m_mutex);
    return m_answerNs;
}

QList<qint64> UpgradePeer::frameTimesNs() const
{
    QMutexLocker lock(&m_mutex);
    return m_frameTimesNs;
}

// Takes no lock: frameLength and answer call it holding m_mutex. The range is clipped at the
// image's end.
QByteArray UpgradePeer::expectedData(int first, int count) const
{
    QByteArray data;
    for (int i = first; i < qMin(first + count, m_image.size()); ++i)
        data += m_image[i];
    return data;
}

int UpgradePeer::frameLength(const QByteArray& buffer) const
{
    QMutexLocker lock(&m_mutex);
    if (m_serial && buffer.startsWith(RelayPeer::serialProbe()))
        return RelayPeer::serialProbe().size();
    if (buffer.size() < 2)
        return 0;
    switch (quint8(buffer[1])) {
    case kOnline: return 10;
    case kEnd: return 6;
    case kBurn: return 4;
    // Address, command, the next packet's lines and two CRC bytes: twenty 38-byte lines make 4 +
    // 760 = 764.
    case kData: return 4 + expectedData(m_received.size(), m_packetLines).size();
    // An unknown command takes the whole buffer as one frame, which answer then refuses.
    default: return buffer.size();
    }
}

QList<PeerReply> UpgradePeer::answer(const QByteArray& frame)
{
    QElapsedTimer clock;
    clock.start();
    // clock starts before the lock, so time waiting for m_mutex counts as answer time.
    const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch()).count();
    QMutexLocker lock(&m_mutex);
    m_frameTimesNs << now;
    const auto refuse = [&](const QString& why) {
        m_problems << why + QStringLiteral(": ") + hexText(frame);
        m_answerNs += clock.nsecsElapsed();
        return QList<PeerReply>{};
    };

    const int step = stepOf(frame.size() >= 2 ? quint8(frame[1]) : 0);
    if (step < 0)
        return refuse(QStringLiteral("unknown command"));
    // Counted before the address and CRC checks, so a refused frame still uses up its step's
    // occurrence number.
    const int occurrence = m_counts[step]++;
    if (quint8(frame[0]) != m_address)
        return refuse(QStringLiteral("address"));
    // The CRC is recomputed over all but the last two bytes and the whole frame compared.
    if (frame.size() < 4 || withCrc(frame.left(frame.size() - 2)) != frame)
        return refuse(QStringLiteral("CRC"));

    const quint8 command = quint8(frame[1]);
    switch (command) {
    case kOnline:
        if (frame != online(m_address))
            return refuse(QStringLiteral("online frame"));
        break;
    case kData: {
        const int first = m_received.size();
        // The packet is the next m_packetLines lines or what is left of the image, matched byte
        // for byte.
        const int count = qMin(m_packetLines, m_image.size() - first);
        if (count <= 0)
            return refuse(QStringLiteral("data after the last line"));
        const QByteArray expected = withCrc(QByteArray(1, char(m_address)) + char(kData) + expectedData(first, count));
        if (frame != expected)
            return refuse(QStringLiteral("data of lines %1-%2").arg(first + 1).arg(first + count));
        m_received += m_image.mid(first, count);
        break;
    }
    case kEnd: {
        if (frame.size() != 6)
            return refuse(QStringLiteral("end-of-transmission length"));
        // The count has 16 bits: a longer file is counted modulo 65536.
        m_lineCount = quint8(frame[2]) << 8 | quint8(frame[3]);
        // m_lineCount is kept even when refused; 70000 received lines pass only with count 4464,
        // and only once every image line has arrived.
        if (m_lineCount != (m_received.size() & 0xFFFF) || m_received.size() != m_image.size())
            return refuse(QStringLiteral("line count %1 after %2 of %3 lines")
                              .arg(m_lineCount).arg(m_received.size()).arg(m_image.size()));
        break;
    }
    case kBurn:
        if (frame.size() != 4)
            return refuse(QStringLiteral("burn length"));
        break;
    }

    // A fault for this occurrence wins over one set for every occurrence (-1).
    Fault fault = m_faults.value({step, occurrence}, Fault::None);
    if (fault == Fault::None)
        fault = m_faults.value({step, -1}, Fault::None);
    PeerReply reply{ack(m_address, command), m_answerDelayMs};
    switch (fault) {
    case Fault::None:
        break;
    case Fault::OtherCommand:
        reply.bytes = ack(m_address, command == kOnline ? kData : kOnline);
        break;
    case Fault::OtherAddress:
        // m_address plus one, wrapping 255 to 0.
        reply.bytes = ack(quint8(m_address + 1), command);
        break;
    case Fault::NoYes:
        reply.bytes = QByteArray(1, char(m_address)) + char(command) + "NO!";
        break;
    case Fault::Short:
        reply.bytes.chop(1);
        break;
    case Fault::Silent:
        m_answerNs += clock.nsecsElapsed();
        // Silent sends nothing and leaves the link open; Drop below closes it.
        return {};
    case Fault::Drop:
        reply.bytes.clear();
        reply.dropLink = true;
        break;
    }
    m_answerNs += clock.nsecsElapsed();
    return {reply};
}
