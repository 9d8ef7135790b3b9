/*
 * Turns a FaultRecord into the text of a COMTRADE .cfg, .dat and .hdr, and into their file paths,
 * in the forms ComtradeReader reads back. Names placed in comma-separated lines pass through
 * comtradeFieldText, so they can neither break a line nor shift columns. The digital columns of
 * the .dat come from digitalChannelStates, which expands the record's change lists into one state
 * per sample. The .hdr keys its DC lines with analogRowNames, so they match the row names given
 * when the record is read. comtradeCfgPath names the triple, and the .dat and .hdr paths are
 * derived from it.
 */
#include "ComtradeWriter.h"

#include "ComtradeData.h"
#include "DeviceState.h"
#include "FileNames.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QIODevice>
#include <QSet>
#include <QTime>

#include <algorithm>

namespace {

constexpr int kFieldWidth = 10;

// Category Other_Control covers \n, \r and \t; U+2028 and U+2029 are the Unicode line and
// paragraph separators.
inline bool breaksLine(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
}

// Control characters (line breaks among them) dropped; commas too when
// asked.
QString withoutBreakers(const QString& text, bool dropCommas)
{
    // Scans for the first character to drop; text with none is returned unchanged, without
    // building a new string.
    int i = 0;
    while (i < text.size() && !breaksLine(text.at(i)) && !(dropCommas && text.at(i) == QLatin1Char(',')))
        ++i;
    if (i == text.size())
        return text;
    QString kept = text.left(i);
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!breaksLine(c) && !(dropCommas && c == QLatin1Char(',')))
            kept += c;
    }
    return kept;
}

// The fault time as the page keeps it, read in UTC (no daylight-saving
// gaps); invalid when it does not have the form "yyyy/MM/dd hh:mm:ss.zzz".
QDateTime faultDateTime(const QString& text)
{
    // Split at the first space; anything after a second space becomes part of the time text and
    // makes its parse fail.
    const QDate date = QDate::fromString(text.section(QLatin1Char(' '), 0, 0), QStringLiteral("yyyy/MM/dd"));
    const QTime time = QTime::fromString(text.section(QLatin1Char(' '), 1), QStringLiteral("hh:mm:ss.zzz"));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

QString sixDigits(int microseconds)
{
    // Zero-padded to six digits: 45000 gives "045000".
    return QStringLiteral("%1").arg(microseconds, 6, 10, QLatin1Char('0'));
}

QString firstSampleTimeText(const FaultRecord& record)
{
    const QDateTime fault = faultDateTime(record.faultTime);
    if (!fault.isValid())
        return QString();
    // The first sample is stamped 40 ms after the fault time, with its milliseconds written as a
    // six-digit microsecond fraction (123 ms as "123000"). An unreadable fault time gives an empty
    // line.
    const QDateTime first = fault.addMSecs(40);
    return first.toString(QStringLiteral("M/dd/yy,h:mm:ss")) + QLatin1Char('.') + sixDigits(first.time().msec() * 1000);
}

QString triggerTimeText(const FaultRecord& record)
{
    // Only the date comes from faultTime. Hour and minute have their own fields, and faultMsecond
    // holds seconds and milliseconds together: 12345 gives seconds "12" and fraction "345000".
    // Without a valid fault time the date part is empty and the line starts with a comma, which
    // parseTimestamp does not match.
    const QDateTime fault = faultDateTime(record.faultTime);
    const QString date = fault.isValid() ? fault.date().toString(QStringLiteral("M/dd/yy")) : QString();
    return QStringLiteral("%1,%2:%3:%4.%5")
        .arg(date, QString::number(record.faultHour), QString::number(record.faultMinute),
             QString::number(record.faultMsecond / 1000), sixDigits((record.faultMsecond % 1000) * 1000));
}

QString analogChannelName(const FaultRecord& record, int channel)
{
    // A channel past the name list is named by its 1-based number, e.g. "3" for index 2.
    return channel < record.analogChannelNames.size() ? comtradeFieldText(record.analogChannelNames.at(channel))
                                                      : QString::number(channel + 1);
}

void warnAnalogDisagreements(const FaultRecord& record)
{
    // Only logs; the writers go on using the count of analog value lists as the channel count.
    const int channels = record.analogChannelValues.size();
    if (record.analogChannelNames.size() != channels) {
        qWarning() << "Analog channel count does not match the size of the analog channel names!";
        qWarning() << "analogChannelNames.size():" << record.analogChannelNames.size()
                   << ", analogChannelValues.size():" << channels;
    }
    if (record.channelFactors.size() != channels) {
        qWarning() << "Analog channel count does not match the size of the channel factors!";
        qWarning() << "channelFactors.size():" << record.channelFactors.size()
                   << ", analogChannelValues.size():" << channels;
    }
}

// The file model as a valid file name, at most maxLength characters.
QString modelFileName(const QString& model, int maxLength)
{
    // Characters below 0x20, DEL and the reserved set each become '_'.
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    QString name;
    name.reserve(model.size());
    for (const QChar c : model)
        name += (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c)) ? QLatin1Char('_') : c;
    if (name.size() > maxLength) {
        // qMax keeps at least one character when maxLength is 0 or negative. A trailing high
        // surrogate is then dropped so that a pair is never split.
        name.truncate(qMax(maxLength, 1));
        if (name.at(name.size() - 1).isHighSurrogate())
            name.chop(1);
    }
    if (name.isEmpty())
        name = QStringLiteral("_");
    // A trailing dot or space is replaced because Windows refuses such names.
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name[name.size() - 1] = QLatin1Char('_');
    if (!isValidFileName(name))
        name.prepend(QLatin1Char('_')); // a name that Windows reserves
    return name;
}

// A name of a .hdr line: the reader ends the name at the first "=".
QString hdrName(const QString& name)
{
    // '=' is removed because readHdr keys a line by the text before its first '='; a name
    // containing one would be stored under a shorter key.
    QString kept = comtradeFieldText(name);
    kept.remove(QLatin1Char('='));
    return kept;
}

// The [DCParameter] lines, by name: each analog channel's entry under the
// name its row gets when the record is read (the .cfg name, with the row
// number appended when an earlier channel has it), then the entries of no
// channel under their own names. A name already written keeps its line.
QMap<QString, QString> hdrDcParameters(const FaultRecord& record)
{
    QMap<QString, QString> lines;
    // The first line for a key wins, so a channel's entry comes before an unmatched entry whose
    // cleaned name collides with it. Values lose control characters but keep their commas, which
    // separate the three numbers.
    const auto add = [&lines](const QString& name, const QString& value) {
        const QString key = hdrName(name);
        if (!lines.contains(key))
            lines.insert(key, withoutBreakers(value, false).trimmed());
    };
    // Only channels that have both values and a name are looked up. Their names get the same
    // cleaning as in the .cfg, so analogRowNames yields the names the reader gives the rows: two
    // channels "UA" become "UA" and "UA2".
    const int channels = qMin(record.analogChannelValues.size(), record.analogChannelNames.size());
    QStringList cfgNames;
    for (int i = 0; i < channels; ++i)
        cfgNames << analogChannelName(record, i);
    const QStringList rowNames = analogRowNames(cfgNames);
    QSet<QString> ofChannels;
    for (int i = 0; i < channels; ++i) {
        const QString& name = record.analogChannelNames.at(i);
        // The lookup uses the record's raw name, while the line is written under the row name;
        // ofChannels stops the same entry from being written again under its raw name.
        const auto entry = record.dcParameters.constFind(name);
        if (entry == record.dcParameters.constEnd())
            continue;
        add(rowNames.at(i), entry.value());
        ofChannels.insert(name);
    }
    for (auto it = record.dcParameters.cbegin(); it != record.dcParameters.cend(); ++it) {
        if (!ofChannels.contains(it.key()))
            add(it.key(), it.value());
    }
    return lines;
}

// ---- .dat lines -----------------------------------------------------------

void appendPadding(QByteArray& out, int length)
{
    // Right-aligns a field to kFieldWidth characters; a longer field is written in full, without
    // padding.
    if (length < kFieldWidth)
        out.append(kFieldWidth - length, ' ');
}

void appendNumber(QByteArray& out, qint64 value)
{
    char digits[24];
    int at = int(sizeof(digits));
    const bool negative = value < 0;
    // The magnitude is formed in unsigned arithmetic, so the most negative qint64 does not
    // overflow; 24 bytes hold its 19 digits and the sign. For -42 the characters are written
    // backwards as '2', '4', '-', giving a length of 3 and seven spaces in front.
    quint64 magnitude = negative ? 0u - quint64(value) : quint64(value);
    do {
        digits[--at] = char('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    if (negative)
        digits[--at] = '-';
    const int length = int(sizeof(digits)) - at;
    appendPadding(out, length);
    out.append(digits + at, length);
}

// A value text as received; only what would break the line is dropped.
void appendText(QByteArray& out, const QString& text)
{
    const QChar* chars = text.constData();
    const int size = text.size();
    bool plain = true;
    // Printable ASCII without commas is copied byte for byte, with no conversion. Anything else
    // loses its line breakers and commas and is encoded in the local 8-bit encoding; its padding
    // counts characters, not encoded bytes.
    for (int i = 0; i < size && plain; ++i) {
        const ushort u = chars[i].unicode();
        plain = u >= 0x20 && u < 0x7F && u != ',';
    }
    if (plain) {
        appendPadding(out, size);
        const int at = out.size();
        out.resize(at + size);
        char* p = out.data() + at;
        for (int i = 0; i < size; ++i)
            p[i] = char(chars[i].unicode());
        return;
    }
    const QString kept = withoutBreakers(text, true);
    appendPadding(out, kept.size());
    out.append(kept.toLocal8Bit());
}

bool flush(QIODevice* device, QByteArray& block)
{
    // The block is cleared even after a short write; the result tells whether every byte was
    // written.
    const bool written = device->write(block) == block.size();
    block.clear();
    return written;
}

} // namespace

QString comtradeFieldText(const QString& text)
{
    // Trimmed after line breakers and commas are dropped, so " U,A " becomes "UA".
    return withoutBreakers(text, true).trimmed();
}

QString phaseOfChannel(const QString& name)
{
    // Letters are tested in this order, in any case, and the first hit decides. "UA" gives "A" and
    // "UB" gives "B", but "UAB" gives "A". "3U0" has none of A, R, B, S, C or T and gives "0".
    const auto has = [&name](char c) { return name.contains(QLatin1Char(c), Qt::CaseInsensitive); };
    if (has('A') || has('R'))
        return QStringLiteral("A");
    if (has('B') || has('S'))
        return QStringLiteral("B");
    if (has('C') || has('T'))
        return QStringLiteral("C");
    if (has('X') || has('0'))
        return QStringLiteral("0");
    return QString();
}

QString unitOfChannel(const QString& name)
{
    // 'I' is tested first, so a name that holds both letters counts as a current ("A").
    if (name.contains(QLatin1Char('I'), Qt::CaseInsensitive))
        return QStringLiteral("A");
    if (name.contains(QLatin1Char('U'), Qt::CaseInsensitive))
        return QStringLiteral("V");
    return QString();
}

QString hdrAlgorithmName(int algorithmCode)
{
    // A code not listed yields "DFT". readHdr stores the text after the last '=', so the composite
    // names that contain a comma come back whole.
    switch (algorithmCode) {
    case ALGO_90DEG:
        return QStringLiteral("90-Degree");
    case ALGO_DCFILTERING:
        return QStringLiteral("DCFiltering");
    case ALGO_DCFILTERING_DFT:
        return QStringLiteral("DCFiltering,DFT");
    case ALGO_DCFILTERING_90DEG:
        return QStringLiteral("DCFiltering,90-Degree");
    case ALGO_DCFILTERING4:
        return QStringLiteral("DCFiltering4");
    case ALGO_DCFILTERING4_DFT:
        return QStringLiteral("DCFiltering4,DFT");
    case ALGO_DCFILTERING4_90DEG:
        return QStringLiteral("DCFiltering4,90-Degree");
    default:
        return QStringLiteral("DFT");
    }
}

int comtradeSampleCount(const FaultRecord& record)
{
    // The longest analog channel sets the count, which is 0 with no channel; shorter channels are
    // padded with "0" when the .dat is written.
    int count = 0;
    for (const QStringList& values : record.analogChannelValues)
        count = qMax(count, values.size());
    return count;
}

QVector<DigitalChange> digitalChanges(const FaultRecord& record)
{
    const int ids = record.digitalIds.size();
    if (record.waveIds.size() != ids || record.newStates.size() != ids) {
        qWarning() << "Digital change lists differ in size!";
        qWarning() << "digitalIds.size():" << ids << ", waveIds.size():" << record.waveIds.size()
                   << ", newStates.size():" << record.newStates.size();
    }
    // Entries are paired by position up to the shortest of the three lists; text that is not a
    // number converts to 0.
    const int count = qMin(ids, qMin(record.waveIds.size(), record.newStates.size()));
    QVector<DigitalChange> changes;
    changes.reserve(count);
    for (int i = 0; i < count; ++i)
        changes.append({record.digitalIds.at(i).toInt(), record.waveIds.at(i).toInt(), record.newStates.at(i).toInt()});
    // Sorted with DigitalChange's own ordering. digitalChannelStates treats consecutive entries of
    // one channel as that channel's changes, in order.
    std::sort(changes.begin(), changes.end());
    return changes;
}

QVector<QVector<int>> digitalChannelStates(const FaultRecord& record)
{
    const int samples = comtradeSampleCount(record);
    const int channels = record.digitalChannelNames.size();
    if (record.digitalChannelOriginalValues.size() != channels) {
        qWarning() << "Digital channel count does not match the size of the digital channel names!";
        qWarning() << "digitalChannelNames.size():" << channels
                   << ", digitalChannelOriginalValues.size():" << record.digitalChannelOriginalValues.size();
    }
    QVector<QVector<int>> states;
    states.reserve(channels);
    for (int k = 0; k < channels; ++k) {
        // A channel past the end of the list starts empty, which counts as 0.
        const QString original = record.digitalChannelOriginalValues.value(k);
        qDebug() << "Digital channel index:" << k << ", original state:" << original;
        // Each channel starts at its original state for every sample.
        states.append(QVector<int>(samples, original.toInt()));
    }

    // Within a channel the changes come by position, so each holds until
    // the next one starts: the same as applying each up to the last sample.
    QVector<DigitalChange> changes = digitalChanges(record);
    for (const DigitalChange& change : qAsConst(changes)) {
        if (change.channel < 1 || change.channel > channels)
            qWarning() << "Digital change for no digital channel ignored:" << change.channel;
    }
    // Drops changes for channels outside 1..channels and changes at or past the last sample; a
    // negative position is clamped to 0 below.
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [channels, samples](const DigitalChange& change) {
                                     return change.channel < 1 || change.channel > channels
                                         || change.position >= samples;
                                 }),
                  changes.end());
    // Each change fills from its position up to the next change of the same channel, or to the
    // end. With 10 samples and changes at 3 (state 1) and 7 (state 0), samples 3 to 6 become 1, 7
    // to 9 become 0, and 0 to 2 keep the original state.
    for (int i = 0; i < changes.size(); ++i) {
        const DigitalChange& change = changes.at(i);
        const bool nextInChannel = i + 1 < changes.size() && changes.at(i + 1).channel == change.channel;
        const int until = nextInChannel ? qMax(changes.at(i + 1).position, 0) : samples;
        QVector<int>& channel = states[change.channel - 1];
        std::fill(channel.begin() + qMax(change.position, 0), channel.begin() + until, change.state);
    }
    return states;
}

QString comtradeCfgText(const FaultRecord& record)
{
    warnAnalogDisagreements(record);
    // The counts come from the value lists and the digital names, so every analog channel with
    // values gets a line, even without a name or a factor.
    const int analogCount = record.analogChannelValues.size();
    const int digitalCount = record.digitalChannelNames.size();
    QString text;
    text += comtradeFieldText(record.deviceModel) + QLatin1String(",1\n");
    // The counts line in the form the reader splits: "12,8A,4D" for 8 analog and 4 digital
    // channels.
    text += QStringLiteral("%1,%2A,%3D\n").arg(analogCount + digitalCount).arg(analogCount).arg(digitalCount);
    for (int i = 0; i < analogCount; ++i) {
        const QString name = analogChannelName(record, i);
        // A factor that never arrived is 0, as the engine gives it.
        const double factor = i < record.channelFactors.size() ? double(record.channelFactors.at(i)) : 0.0;
        // Fields are the 1-based index, name, derived phase, "XX", derived unit, factor a with six
        // significant digits, offset b of 0, and then fixed fields. The reader takes fields 5 and
        // 6 as a and b.
        text += QStringLiteral("%1,%2,%3,XX,%4,%5,0,0,-32768,32767\n")
                    .arg(QString::number(i + 1), name, phaseOfChannel(name), unitOfChannel(name),
                         QString::number(factor, 'g', 6));
    }
    for (int k = 0; k < digitalCount; ++k) {
        text += QStringLiteral("%1,%2,0\n")
                    .arg(QString::number(analogCount + k + 1), comtradeFieldText(record.digitalChannelNames.at(k)));
    }
    // The line frequency is 60 only when the sample interval is exactly 1389, and 50 otherwise.
    // One rate line follows, holding the interval and the sample count, which the reader keeps as
    // sampleRate and sampleCount.
    text += record.sampleInterval == 1389 ? QLatin1String("60\n") : QLatin1String("50\n");
    text += QLatin1String("1\n");
    text += QStringLiteral("%1,%2\n").arg(record.sampleInterval).arg(comtradeSampleCount(record));
    text += firstSampleTimeText(record) + QLatin1Char('\n');
    // The trigger time is the line parseTimestamp reads. The "ASCII" type line after it passes
    // isSupportedDataFileType.
    text += triggerTimeText(record) + QLatin1Char('\n');
    text += QLatin1String("ASCII\n");
    return text;
}

bool writeComtradeDat(const FaultRecord& record, QIODevice* device)
{
    return writeComtradeDat(record, digitalChannelStates(record), device);
}

bool writeComtradeDat(const FaultRecord& record, const QVector<QVector<int>>& states, QIODevice* device)
{
    constexpr int kBlock = 1 << 20;
    // states must hold at least samples entries per channel, because each row reads channel.at(n -
    // 1); digitalChannelStates gives exactly that many.
    const int samples = comtradeSampleCount(record);
    for (int i = 0; i < record.analogChannelValues.size(); ++i) {
        if (record.analogChannelValues.at(i).size() != samples) {
            qWarning() << "Analog channel" << i + 1 << "has" << record.analogChannelValues.at(i).size()
                       << "samples of" << samples << "; the missing ones are written as 0";
        }
    }
    const QString zero = QStringLiteral("0");
    QByteArray block;
    block.reserve(kBlock + 4096);
    bool written = true;
    // Each row holds the sample number from 1 and the time interval × (n - 1), computed in 64 bits
    // so a large product cannot overflow int. Analog texts follow, with "0" for a short channel,
    // then each digital state minus one (a held 1 is written as 0). With an interval of 1000, row
    // 3 has time 2000.
    for (int n = 1; n <= samples && written; ++n) {
        appendNumber(block, n);
        block.append(',');
        appendNumber(block, qint64(record.sampleInterval) * (n - 1));
        for (const QStringList& values : record.analogChannelValues) {
            block.append(',');
            appendText(block, n - 1 < values.size() ? values.at(n - 1) : zero);
        }
        for (const QVector<int>& channel : states) {
            block.append(',');
            appendNumber(block, qint64(channel.at(n - 1)) - 1);
        }
        block.append('\n');
        // Rows are collected into blocks and written once a block reaches 1 MiB. The loop stops
        // after the first short write, and whatever remains is flushed at the end.
        if (block.size() >= kBlock)
            written = flush(device, block);
    }
    return written && flush(device, block);
}

QString comtradeDatText(const FaultRecord& record)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The write result is ignored; the bytes are decoded with the local 8-bit encoding that
    // appendText used for non-ASCII values.
    writeComtradeDat(record, &buffer);
    return QString::fromLocal8Bit(bytes);
}

QString comtradeHdrText(const FaultRecord& record)
{
    QString text = QStringLiteral("[DFR]\nComtradeAlgorithm=") + hdrAlgorithmName(record.algorithmCode)
        + QLatin1Char('\n');
    const QMap<QString, QString> lines = hdrDcParameters(record);
    // The section header is written only when some entry exists; lines come in QMap key order, not
    // channel order.
    if (!lines.isEmpty()) {
        text += QLatin1String("[DCParameter]\n");
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            text += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
    }
    return text;
}

QString comtradeCfgPath(const QString& directory, const FaultRecord& record)
{
    const QDateTime fault = faultDateTime(record.faultTime);
    const QString time = fault.isValid() ? fault.toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")) : QString();
    // The name is model@[fault number]@time.cfg, with the model part cut so that the whole name
    // stays within 255 characters. With fault number 7 and a valid time the rest is 28 characters,
    // which leaves 227 for the model; an invalid fault time leaves the time part empty.
    const QString rest = QStringLiteral("@[%1]@%2.cfg").arg(QString::number(record.faultNumber), time);
    return QStringLiteral("%1/%2%3").arg(directory, modelFileName(record.deviceModel, 255 - rest.size()), rest);
}

QString comtradeDatPath(const QString& cfgPath)
{
    // Replaces the last four characters, the ".cfg" that comtradeCfgPath ends with; a path shorter
    // than four characters is replaced whole.
    return cfgPath.left(qMax(cfgPath.size() - 4, 0)) + QLatin1String(".dat");
}

QString comtradeHdrPath(const QString& cfgPath)
{
    return cfgPath.left(qMax(cfgPath.size() - 4, 0)) + QLatin1String(".hdr");
}
