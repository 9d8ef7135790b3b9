#include "IEC103MessageDispatcher.h"

#include "IEC103Bytes.h"

#include <QDebug>

namespace {

constexpr int kMinProcessed = 5;
constexpr int kMinBuffered = 8;

using namespace iec103;

QString hexNumber(uchar value)
{
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

// Length of the ASDU at the front of the buffer, told by its own bytes: 0 while
// the bytes that tell it have not all come, -1 when its bytes do not tell it.
// A length that is only a count the device may overstate (lists and tags)
// is not waited for: waits is false then.
qint64 derivedLength(const char* p, qint64 available, bool& waits)
{
    waits = true;
    if (available < 2)
        return 0;
    const uchar typ = uchar(p[0]);
    const uchar vsq = uchar(p[1]);
    if (typ == 0x0A && vsq == 0x81) {
        // Generic data: the items one after the other.
        if (available < kMinBuffered)
            return 0;
        qint64 offset = kMinBuffered;
        for (int i = 0, ngd = uchar(p[7]); i < ngd; ++i) {
            if (available < offset + 6)
                return 0;
            offset += 6 + qint64(uchar(p[offset + 4])) * uchar(p[offset + 5]);
        }
        return offset;
    }
    if (typ == 0x1E && vsq == 0x81) {
        // Disturbance values: a 16-bit count of 16-bit values.
        if (available < 13)
            return 0;
        return 15 + 2 * qint64(u16le(p + 11));
    }
    if (typ == 23) {
        // List of recorded disturbances: the VSQ counts its 10-byte records.
        // Without records it is surely 6 bytes long.
        waits = false;
        return 6 + 10 * qint64(vsq);
    }
    if (typ == 26 || typ == 27 || typ == 28) {
        // Fixed lengths: selection ready 21, channel ready 23, tags ready 10
        // bytes. A shorter one is handed on whole, for its handler to refuse.
        waits = false;
        return typ == 26 ? 21 : typ == 27 ? 23 : 10;
    }
    if (typ == 29 && available >= 9) {
        // Tags: byte 8 counts the 5-byte entries.
        waits = false;
        return 9 + 5 * qint64(uchar(p[8]));
    }
    return -1;
}

} // namespace

// A length told by the ASDU's own bytes cuts it off the stream; an ASDU whose
// length its bytes do not tell (identification, the end of a transmission,
// anything unknown) takes the rest of the buffer once 8 bytes have gathered.
// Lists, tags and the fixed disturbance answers are cut only when the buffer
// already holds them: garbage or an overstated count must not hold back the
// answers after it. An ASDU that waits for more is given the stream time-out
// from its first bytes on.
QList<QByteArray> IEC103MessageDispatcher::splitAsduStream(const QByteArray& data)
{
    if (!m_streamBuffer.isEmpty() && m_streamWaiting.isValid() && m_streamWaiting.elapsed() > m_streamTimeoutMs) {
        qWarning().noquote() << "Incomplete frame dropped:" << toHexString(m_streamBuffer);
        m_streamBuffer.clear();
    }
    const bool wasWaiting = !m_streamBuffer.isEmpty();
    m_streamBuffer.append(data);
    QList<QByteArray> asdus;
    const char* p = m_streamBuffer.constData();
    const qint64 size = m_streamBuffer.size();
    qint64 offset = 0;
    while (offset < size) {
        const qint64 available = size - offset;
        bool waits = true;
        const qint64 length = derivedLength(p + offset, available, waits);
        if (length == 0 || (length > available && waits))
            break;
        if (length < 0 || length > available) {
            if (available < kMinBuffered)
                break;
            asdus.append(m_streamBuffer.mid(int(offset)));
            offset = size;
            break;
        }
        asdus.append(m_streamBuffer.mid(int(offset), int(length)));
        offset += length;
    }
    if (offset == size) {
        m_streamBuffer.clear();
        m_streamWaiting.invalidate();
    } else {
        if (offset > 0)
            m_streamBuffer.remove(0, int(offset));
        if (offset > 0 || !wasWaiting)
            m_streamWaiting.start(); // another ASDU waits now
    }
    return asdus;
}

void IEC103MessageDispatcher::processData(const QByteArray& data, bool complete)
{
    // Everything is taken off the buffer before any signal runs, so a nested
    // call from a receiver only sees bytes that came after these.
    const QList<QByteArray> asdus = complete ? QList<QByteArray>{data} : splitAsduStream(data);
    for (const QByteArray& asdu : asdus)
        processAsdu(asdu);
}

void IEC103MessageDispatcher::processAsdu(const QByteArray& asdu)
{
    if (asdu.size() < kMinProcessed) {
        qWarning().noquote() << "Frame too short to process:" << toHexString(asdu);
        return;
    }
    const uchar typ = uchar(asdu.at(0));
    if (typ == 5) {
        handleIdentification(asdu);
        return;
    }
    const uchar addr = uchar(asdu.at(3));
    if (addr != m_address) {
        qWarning().noquote() << QStringLiteral("Unexpected addr: 0x%1, expected: 0x%2")
                                    .arg(addr, 2, 16, QLatin1Char('0'))
                                    .arg(m_address, 2, 16, QLatin1Char('0'));
        return;
    }
    switch (typ) {
    case 10:
        routeGenericData(asdu);
        break;
    case 23:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
        routeDisturbanceData(asdu);
        break;
    default:
        qWarning().noquote() << "Unknown frame type:" << hexNumber(typ) << "Frame:" << toHexString(asdu);
        break;
    }
}

void IEC103MessageDispatcher::routeGenericData(const QByteArray& asdu)
{
    const ParsedAsdu parsed = parseAsdu(asdu);
    if (!parsed.valid) {
        qWarning().noquote() << "Invalid ASDU:" << toHexString(asdu);
        return;
    }
    qDebug().noquote() << "ASDU:" << describeAsduValues(parsed);

    const bool hasItems = !parsed.items.isEmpty();
    const uchar group = hasItems ? parsed.items.first().group : 0;
    const auto unknownGroup = [&](const char* cause) {
        qWarning().noquote() << QStringLiteral("Unknown group in %1:").arg(QLatin1String(cause))
                             << toHexString(asdu);
    };

    switch (parsed.cot) {
    case kCotSpontaneous:
    case kCotCyclic:
    case kCotInterrogation:
        handleGenericValues(asdu, parsed);
        return;
    case kCotWriteAck:
        if (!hasItems)
            return;
        switch (group) {
        case 0: handleGroup0Ack(asdu, parsed); return;
        case 1:
        case 3: handleSettingWriteAck(parsed); return;
        case 11: handleBOControlAck(parsed); return;
        case 14: handleYaBanToggleAck(parsed); return;
        case 49: handleKaiRuNameWriteAck(parsed); return;
        default: unknownGroup("0x28"); return;
        }
    case kCotWriteNak:
        if (!hasItems)
            return;
        switch (group) {
        case 0: handleGroup0Nak(parsed); return;
        case 3: handleSettingWriteAck(parsed); return;
        case 11: handleBOControlAck(parsed); return;
        case 14: handleYaBanToggleAck(parsed); return;
        case 17: handleReports(parsed); return;
        case 49: handleKaiRuNameWriteAck(parsed); return;
        default: unknownGroup("0x29"); return;
        }
    case kCotReadValid:
        if (!hasItems) {
            // An empty answer does not say what was asked; these three know by the RII.
            handleProtectData(asdu, parsed);
            handleYaoCeDescriptions(asdu, parsed);
            handleReports(parsed);
            return;
        }
        if (group >= 0xE1 && group <= 0xEF) {
            handleReportNames(asdu, parsed);
            return;
        }
        switch (group) {
        case 0: handleActiveSettingGroup(asdu, parsed); return;
        case 3: handleSettingData(asdu, parsed); return;
        case 4: emit protectDescReady(); return;
        case 5: emit alarmDescReady(); return;
        case 6: handleProtectData(asdu, parsed); return;
        case 10: handlePulseValues(asdu, parsed); return;
        case 14: handleYaBanData(asdu, parsed); return;
        case 16: handleFaultRecordAnalogChannelNames(asdu, parsed); return;
        case 17:
            if (parsed.rii == 6)
                handleReports(parsed);
            else if (parsed.rii == 2)
                handleFaultRecordDigitalChannelNames(asdu, parsed);
            return;
        case 49: handleKaiRuNames(asdu, parsed); return;
        case 0xF1: handleYaoCeDescriptions(asdu, parsed); return;
        case 0xF2: handleYaoXinNames(asdu, parsed); return;
        case 0xF3: handleYaoKongNames(asdu, parsed); return;
        case 0xF4: handlePulseDescriptions(asdu, parsed); return;
        default: unknownGroup("0x2A"); return;
        }
    case kCotReadInvalid:
        if (hasItems && group == 0)
            handleActiveSettingGroup(asdu, parsed);
        return;
    case kCotWriteConfirmed:
        if (!hasItems)
            return;
        switch (group) {
        case 1:
        case 3: handleSettingWriteAck(parsed); return;
        case 17: handleReports(parsed); return;
        case 49: handleKaiRuNameWriteAck(parsed); return;
        default: unknownGroup("0x2C"); return;
        }
    default:
        qWarning().noquote() << "Unknown COT:" << hexNumber(parsed.cot) << "Frame:" << toHexString(asdu);
        return;
    }
}

// The rules run one after the other: one acknowledgement can answer both its
// RII and its entry.
void IEC103MessageDispatcher::handleGroup0Ack(const QByteArray& asdu, const ParsedAsdu& parsed)
{
    Q_UNUSED(asdu);
    const AsduItem& first = parsed.items.first();
    // The value the device echoes: the first data byte of the first item.
    const bool hasValue = !first.data.isEmpty();
    const uchar value = hasValue ? uchar(first.data.at(0)) : 0;

    if (parsed.rii == 5)
        handleSettingGroupCheck(parsed);
    if (parsed.rii == 30 && hasValue)
        emit activeSettingGroupDownloadReady(value);
    if (parsed.rii == 6 && hasValue && value == 1)
        emit pulseFreezed();
    switch (first.entry) {
    case 6: emit actionResetReady(true); break;
    case 16: emit actionFactoryResetReady(true); break;
    case 49: emit deviceLanguageReady(); break;
    default: break;
    }
}

void IEC103MessageDispatcher::handleGroup0Nak(const ParsedAsdu& parsed)
{
    if (parsed.rii == 30)
        emit activeSettingGroupDownloadReady(-1);
    switch (parsed.items.first().entry) {
    case 6: emit actionResetReady(false); break;
    case 16: emit actionFactoryResetReady(false); break;
    default: break;
    }
}

void IEC103MessageDispatcher::handleSettingGroupCheck(const ParsedAsdu& parsed)
{
    const QByteArray& data = parsed.items.first().data;
    if (data.isEmpty())
        return;
    const uchar given = uchar(data.at(0));
    if (given == m_pendingSettingGroup) {
        emit settingGroupCheckReady(given);
        return;
    }
    qWarning().noquote() << QStringLiteral("Setting group check error, expected group: %1, given group: %2")
                                .arg(m_pendingSettingGroup)
                                .arg(given);
}

void IEC103MessageDispatcher::handleSettingWriteAck(const ParsedAsdu& parsed)
{
    switch (parsed.cot) {
    case kCotWriteAck: emit settingDownloadReady(m_pendingSettingGroup, true); break;
    case kCotWriteNak: emit settingDownloadReady(m_pendingSettingGroup, false); break;
    case kCotWriteConfirmed: emit settingDownloadCheckReady(m_pendingSettingGroup); break;
    default: break;
    }
}

void IEC103MessageDispatcher::handleBOControlAck(const ParsedAsdu& parsed)
{
    emit boControlReady(parsed.cot == kCotWriteAck);
}

void IEC103MessageDispatcher::handleYaBanToggleAck(const ParsedAsdu& parsed)
{
    emit yaBanToggleReady(parsed.items.first().entry, parsed.cot == kCotWriteAck);
}

void IEC103MessageDispatcher::handleKaiRuNameWriteAck(const ParsedAsdu& parsed)
{
    switch (parsed.cot) {
    case kCotWriteAck: emit deviceKaiRuNameDownloadReady(true); break;
    case kCotWriteNak: emit deviceKaiRuNameDownloadReady(false); break;
    case kCotWriteConfirmed: emit deviceKaiRuNameDownloadCheckReady(); break;
    default: break;
    }
}

namespace {

// One length-prefixed field of the identification answer: a length byte L,
// one byte not read, L - 2 value bytes.
struct IdentField
{
    bool complete = false;
    QByteArray value;
};

IdentField identField(const QByteArray& asdu, int& offset)
{
    IdentField field;
    if (offset >= asdu.size())
        return field;
    const int length = uchar(asdu.at(offset));
    if (length >= 2 && offset + length - 1 < asdu.size()) {
        field.complete = true;
        field.value = asdu.mid(offset + 2, length - 2);
    }
    offset += qMax(length, 1);
    return field;
}

} // namespace

// Accepted from any common address: the device finder asks devices it does not know yet.
void IEC103MessageDispatcher::handleIdentification(const QByteArray& asdu)
{
    const auto rejected = [&] {
        qWarning().noquote() << "Invalid identification answer, hex:" << toHexString(asdu);
    };
    if (asdu.size() < 19) {
        rejected();
        return;
    }
    QString name;
    QString version;
    uint crc = 0;
    int algorithm = -1;
    int language = -1;
    const uchar cot = uchar(asdu.at(2));
    if (asdu.size() == 19) {
        name = fromGb2312(asdu.mid(7, 5));
        version = fromGb2312(asdu.mid(12, 5));
        crc = uint(bytesToInt(asdu.mid(17, 2)));
    } else if (cot == 5) {
        int offset = 7;
        IdentField fields[5];
        for (IdentField& field : fields) {
            field = identField(asdu, offset);
            if (!field.complete)
                break;
        }
        if (!fields[0].complete || !fields[1].complete || !fields[2].complete) {
            rejected();
            return;
        }
        name = fromGb2312(fields[0].value);
        version = fromGb2312(fields[1].value);
        crc = uint(bytesToInt(fields[2].value));
        if (fields[3].complete) {
            algorithm = bytesToInt(fields[3].value);
            if (fields[4].complete)
                language = bytesToInt(fields[4].value);
        }
    } else {
        name = fromGb2312(asdu.mid(7, 6));
        version = fromGb2312(asdu.mid(13, 5));
        crc = uint(bytesToInt(asdu.mid(18, 2)));
        if (asdu.size() >= 21 && asdu.size() <= 25)
            name += QLatin1Char('-') + fromGb2312(asdu.mid(20));
    }
    emit deviceInfoReady(name, version, crc, algorithm, language);
}

void IEC103MessageDispatcher::routeDisturbanceData(const QByteArray& asdu)
{
    switch (uchar(asdu.at(0))) {
    case 23: handleFaultRecordList(asdu); break;
    case 26: handleFaultRecordSelection(asdu); break;
    case 27: handleChannelTransmissionReady(asdu); break;
    case 28: handleDigitalChannelValueRequest(); break;
    case 29: handleTagData(asdu); break;
    case 30: handleChannelData(asdu); break;
    case 31:
        // Routed by its type of order, byte 6.
        if (asdu.size() < 7) {
            qWarning().noquote() << "Frame too short to process:" << toHexString(asdu);
            break;
        }
        if (uchar(asdu.at(6)) == 0x28)
            handleTagData(asdu);
        else if (uchar(asdu.at(6)) == 0x25)
            handleChannelData(asdu);
        break;
    default: break;
    }
}
