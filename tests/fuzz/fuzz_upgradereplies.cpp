// Device replies, as the upgrade window hands them to its session, in each
// state a reply can meet: Connected, Downloading, Downloaded and Burning.
// The input's first bytes pick the address, the link and the file; the rest
// is a stream of replies (a length byte, then that many bytes). The same
// replies go to a session in each of the four states. Whatever they hold,
// a reply moves the state only as the protocol allows, lets at most one
// well-formed frame go, and keeps the line index and progress in bounds.
#include "UpgradeFrames.h"
#include "UpgradeSession.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void check(bool condition)
{
    if (!condition)
        abort();
}

// A header, records of 4 data bytes and an end record: any count of lines.
QStringList fileLines(int count)
{
    const QStringList pattern{QStringLiteral("S00600004844521B"), QStringLiteral("S1070000DEADBEEFC0"),
                              QStringLiteral("S107000412345678E0"), QStringLiteral("S9030000FC")};
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << pattern.at(i == 0 ? 0 : i == count - 1 ? 3 : 1 + i % 2);
    return lines;
}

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

// Address, one of the four commands, CRC low byte first over the rest.
void checkFrame(const QByteArray& frame, int address)
{
    check(frame.size() >= 4);
    check(quint8(frame[0]) == quint8(address));
    const quint8 command = quint8(frame[1]);
    check(command >= Upgrade::kOnline && command <= Upgrade::kBurn);
    const quint16 value = crc(frame.left(frame.size() - 2));
    check(quint8(frame[frame.size() - 2]) == (value & 0xFF) && quint8(frame[frame.size() - 1]) == value >> 8);
}

QByteArray ack(int address, quint8 command)
{
    QByteArray bytes(1, char(address));
    bytes += char(command);
    bytes += "YES";
    return bytes;
}

// Where each state may go on a reply.
bool allowed(UpgradeState from, UpgradeState to)
{
    switch (from) {
    case UpgradeState::Idle:
    case UpgradeState::Connected:
    case UpgradeState::Burning:
        return to == from;
    case UpgradeState::Downloading:
        return to == UpgradeState::Downloading || to == UpgradeState::Downloaded;
    case UpgradeState::Downloaded:
        return to == UpgradeState::Downloaded || to == UpgradeState::Connected;
    }
    return false;
}

void run(UpgradeState target, int address, ConnectionType type, const QStringList& lines,
         const QList<QByteArray>& replies)
{
    UpgradeSession session;
    session.setDeviceAddress(address);
    QList<QByteArray> frames;
    QObject::connect(&session, &UpgradeSession::frameReady, [&frames](const QByteArray& f) { frames << f; });
    int logged = 0;
    QObject::connect(&session, &UpgradeSession::logLine, [&logged](const QString&) { ++logged; });
    session.linkUp(type);
    check(session.setLines(lines));

    // Into the state, by the protocol's own answers.
    const QString source = type == ConnectionType::Tcp ? QStringLiteral("TCP") : QStringLiteral("/dev/pts/0");
    if (target != UpgradeState::Connected) {
        session.startDownload();
        check(session.state() == UpgradeState::Downloading);
    }
    if (target == UpgradeState::Downloaded || target == UpgradeState::Burning) {
        while (session.state() == UpgradeState::Downloading)
            session.handleReply(source, ack(address, Upgrade::kData));
        check(session.state() == UpgradeState::Downloaded);
    }
    if (target == UpgradeState::Burning) {
        session.handleReply(source, ack(address, Upgrade::kEndOfTransmission));
        session.burn();
    }
    check(session.state() == target);

    for (const QByteArray& reply : replies) {
        const UpgradeState before = session.state();
        const int framesBefore = frames.size();
        const int loggedBefore = logged;
        session.handleReply(source, reply);
        check(allowed(before, session.state()));
        check(frames.size() <= framesBefore + 1);
        for (int i = framesBefore; i < frames.size(); ++i)
            checkFrame(frames.at(i), address);
        check(logged > loggedBefore); // every reply reaches the log view
        check(session.lineIndex() >= 0 && session.lineIndex() <= lines.size());
        check(session.progress() >= 0 && session.progress() <= 100);
        // A download goes on only on the acknowledgement of its packet.
        if (before == UpgradeState::Downloading && frames.size() > framesBefore)
            check(isAcknowledgement(reply, address, Upgrade::kData));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Mostly the serial address or one the replies are likely to carry.
    const int address = data[0] < 128 ? Upgrade::kSerialAddress : data[0];
    const ConnectionType type = (data[1] & 1) ? ConnectionType::Serial : ConnectionType::Tcp;
    // Up to 200 lines: several packets over TCP, up to three over serial.
    const int lineCount = 2 + data[2] % 199;

    QList<QByteArray> replies;
    for (size_t at = 3; at < size && replies.size() < 256;) {
        const size_t length = data[at++] % 64;
        const size_t take = length < size - at ? length : size - at;
        replies << QByteArray(reinterpret_cast<const char*>(data + at), int(take));
        at += take;
    }

    const QStringList lines = fileLines(lineCount);
    for (const UpgradeState state :
         {UpgradeState::Connected, UpgradeState::Downloading, UpgradeState::Downloaded, UpgradeState::Burning})
        run(state, address, type, lines, replies);
    return 0;
}
