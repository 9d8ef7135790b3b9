// What the fault-record page collects from the device's disturbance-data
// answers (a FaultRecord, as the engine's texts give it), written as the
// page writes the triple and read back with the program's reader and
// loader. Every name, value and state must come back as written, within
// what the files hold: names without the characters a .cfg field cannot
// hold, multipliers to six significant digits, a two-digit year, and DC
// parameters only where all three are numbers. A mismatch aborts.
#include "ComtradeAnalysis.h"
#include "ComtradeData.h"
#include "ComtradeReader.h"
#include "ComtradeWriter.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTextCodec>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void check(bool condition)
{
    if (!condition)
        abort();
}

class Input
{
public:
    Input(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    int byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int u16() { return byte() | byte() << 8; }
    quint32 u32() { return quint32(u16()) | quint32(u16()) << 16; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Characters a device text may bring: separators, line breaks, controls,
// blanks of several kinds and letters beyond ASCII, as far as the system's
// 8-bit encoding (in which the files are written) holds them.
const QVector<QChar>& alphabet()
{
    static const QVector<QChar> chars = [] {
        const QString candidates = QStringLiteral("AaBbCcDdIiUuZzRSTX0123456789 ,=._-[]")
            + QString::fromUtf8("\t\r\n\x01\x7f") + QChar(0) + QChar(0x85) + QChar(0xA0) + QChar(0xE9)
            + QChar(0x2028) + QChar(0x2029) + QChar(0x3000) + QString::fromUtf8("电流压Ω");
        QTextCodec* codec = QTextCodec::codecForLocale();
        QVector<QChar> kept;
        for (const QChar c : candidates) {
            if (codec->canEncode(c))
                kept << c;
        }
        return kept;
    }();
    return chars;
}

QString text(Input& in, int maxLength)
{
    static const char* const prefixes[] = {"", "DC", "Iz", "Uz", "dc", "uZ", "Ia", "Ub", "Uab", " DC"};
    QString t = QString::fromLatin1(prefixes[in.byte() % 10]);
    const int length = in.byte() % (maxLength + 1);
    for (int i = 0; i < length; ++i)
        t += alphabet().at(in.byte() % alphabet().size());
    return t;
}

// What a .cfg field holds of a device text: no commas, control characters
// or line and paragraph separators; no blanks around it.
QString fieldText(const QString& name)
{
    QString kept;
    for (const QChar c : name) {
        if (c != QLatin1Char(',') && c.category() != QChar::Other_Control && c != QChar(0x2028)
            && c != QChar(0x2029))
            kept += c;
    }
    return kept.trimmed();
}

bool sameDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// A DC parameter text as the engine decodes one: a number in one of its
// forms, or a text that is none.
QString dcValueText(Input& in)
{
    const int kind = in.byte() % 6;
    const quint32 bits = in.u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    switch (kind) {
    case 0:
        return QString::number(double(f), 'g', 6);
    case 1:
        return QString::number(double(f), 'g', 9);
    case 2:
        return QString::number(qint32(bits));
    case 3:
        return QString::number(bits);
    case 4:
        return QStringLiteral("Invalid Data");
    default:
        return QString();
    }
}

// The .hdr's name for each algorithm code of the device.
QString algorithmName(int code)
{
    switch (code) {
    case 2: return QStringLiteral("90-Degree");
    case 4: return QStringLiteral("DCFiltering");
    case 5: return QStringLiteral("DCFiltering,DFT");
    case 6: return QStringLiteral("DCFiltering,90-Degree");
    case 8: return QStringLiteral("DCFiltering4");
    case 9: return QStringLiteral("DCFiltering4,DFT");
    case 10: return QStringLiteral("DCFiltering4,90-Degree");
    default: return QStringLiteral("DFT");
    }
}

struct Time
{
    int year, month, day, hour, minute, second, msec;
};

FaultRecord collect(Input& in, Time* listTime)
{
    FaultRecord r;
    r.deviceModel = text(in, 20);
    r.algorithmCode = in.byte() % 12;
    r.faultNumber = in.u16();
    // The list's time text as the engine forms it from the device's bytes.
    *listTime = {2000 + in.byte(), in.byte() % 16, in.byte() % 36, in.byte() % 32,
                 in.byte() % 64, in.byte() % 64, in.u16() % 1100};
    r.faultTime = QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d.%03d", listTime->year, listTime->month,
                                    listTime->day, listTime->hour, listTime->minute, listTime->second,
                                    listTime->msec);
    r.faultHour = uchar(in.byte() % 32);
    r.faultMinute = uchar(in.byte() % 64);
    r.faultMsecond = ushort(in.u16() % 62000);
    r.sampleInterval = ushort(in.u16());
    r.channelCount = ushort(1 + in.byte());

    const int analog = 1 + in.byte() % 8;
    for (int i = 0; i < analog; ++i) {
        QStringList values;
        const int count = in.byte() % 48;
        for (int n = 0; n < count; ++n)
            values << QString::number(qint16(in.u16()));
        r.analogChannelValues << values;
    }
    const int factors = in.byte() % 10;
    for (int i = 0; i < factors; ++i) {
        const quint32 bits = in.u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        r.channelFactors << f;
    }
    // Names without "=", as the page keeps them.
    const int names = in.byte() % 10;
    for (int i = 0; i < names; ++i)
        r.analogChannelNames << text(in, 12).remove(QLatin1Char('='));
    const int digital = in.byte() % 8;
    for (int k = 0; k < digital; ++k)
        r.digitalChannelNames << text(in, 12).remove(QLatin1Char('='));
    const int originals = in.byte() % 10;
    for (int k = 0; k < originals; ++k)
        r.digitalChannelOriginalValues << QString::number(in.byte());
    const int changes = in.byte() % 16;
    for (int c = 0; c < changes; ++c) {
        r.waveIds << QString::number(in.byte() % 64);
        r.digitalIds << QString::number(in.byte() % 10);
        r.newStates << QString::number(in.byte());
    }
    // Group 80's values, three per DC channel that got them.
    for (const QString& name : qAsConst(r.analogChannelNames)) {
        if (isDcChannelName(name) && (in.byte() & 1)) {
            const QString a = dcValueText(in);
            const QString b = dcValueText(in);
            const QString c = dcValueText(in);
            r.dcParameters[name] = QStringLiteral("%1,%2,%3").arg(a, b, c);
        }
    }
    return r;
}

// The numbers of a DC entry, when all three are numbers.
bool dcNumbers(const QString& entry, DcParameter* p)
{
    const QStringList parts = entry.split(QLatin1Char(','));
    double v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts.at(i).toDouble(&ok);
        if (!ok)
            return false;
    }
    *p = {v[0], v[1], v[2]};
    return true;
}

bool sameDc(const DcParameter& a, const DcParameter& b)
{
    return sameDouble(a.p0, b.p0) && sameDouble(a.p1, b.p1) && sameDouble(a.p2, b.p2);
}

// Each digital channel's state at each sample: the original state, then
// the changes in order of channel, position and state, each from its
// position to the last sample.
QVector<QVector<int>> expectedStates(const FaultRecord& r, int samples)
{
    QVector<QVector<int>> states;
    for (int k = 0; k < r.digitalChannelNames.size(); ++k)
        states << QVector<int>(samples, r.digitalChannelOriginalValues.value(k).toInt());
    struct Change
    {
        int channel, position, state;
    };
    QVector<Change> changes;
    for (int c = 0; c < r.digitalIds.size(); ++c)
        changes.append({r.digitalIds.at(c).toInt(), r.waveIds.at(c).toInt(), r.newStates.at(c).toInt()});
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return std::tie(a.channel, a.position, a.state) < std::tie(b.channel, b.position, b.state);
    });
    for (const Change& c : qAsConst(changes)) {
        if (c.channel < 1 || c.channel > states.size())
            continue;
        for (int n = c.position; n < samples; ++n)
            states[c.channel - 1][n] = c.state;
    }
    return states;
}

void checkConfig(const FaultRecord& r, const Time& listTime, const ComtradeConfig& config, int samples)
{
    const int analog = r.analogChannelValues.size();
    const int digital = r.digitalChannelNames.size();
    check(config.recordingDevice == fieldText(r.deviceModel));
    check(config.totalChannels == analog + digital);
    check(config.analogChannelCount == analog && config.analogChannels.size() == analog);
    check(config.digitalChannelCount == digital && config.digitalChannels.size() == digital);
    for (int i = 0; i < analog; ++i) {
        const AnalogChannel& channel = config.analogChannels.at(i);
        const QString name = i < r.analogChannelNames.size() ? fieldText(r.analogChannelNames.at(i))
                                                             : QString::number(i + 1);
        check(channel.index == i + 1);
        check(channel.name == name);
        check(channel.phase == phaseOfChannel(name) && channel.unit == unitOfChannel(name));
        const double factor = i < r.channelFactors.size() ? double(r.channelFactors.at(i)) : 0.0;
        if (std::isnan(factor) || std::isinf(factor))
            check(sameDouble(channel.a, factor));
        else
            check(std::fabs(channel.a - factor) <= 5.0000001e-6 * std::fabs(factor));
        check(channel.b == 0.0);
    }
    for (int k = 0; k < digital; ++k) {
        check(config.digitalChannels.at(k).index == analog + k + 1);
        check(config.digitalChannels.at(k).name == fieldText(r.digitalChannelNames.at(k)));
    }
    check(config.sampleRate == r.sampleInterval && config.sampleCount == samples);
    check(config.dataFileType == QLatin1String("ASCII"));
    check(config.algorithm == algorithmName(r.algorithmCode));

    // The trigger: the list's date, the selection's time; the year in two digits.
    const QDate listDate(listTime.year, listTime.month, listTime.day);
    const QTime listClock(listTime.hour, listTime.minute, listTime.second, listTime.msec);
    const QTime trigger(r.faultHour, r.faultMinute, r.faultMsecond / 1000, r.faultMsecond % 1000);
    if (listDate.isValid() && listClock.isValid() && trigger.isValid()) {
        const QDate date(2000 + listTime.year % 100, listTime.month, listTime.day);
        check(config.datetime == QDateTime(date, trigger, Qt::UTC));
    } else {
        check(!config.datetime.isValid());
    }
}

void checkDcParameters(const FaultRecord& r, const ComtradeConfig& config, const ComtradeData& data)
{
    const int channels = qMin(r.analogChannelValues.size(), r.analogChannelNames.size());
    QStringList names;
    for (int i = 0; i < channels; ++i)
        names << fieldText(r.analogChannelNames.at(i));
    const QStringList rows = analogRowNames(names);
    // Each channel with three numbers has them, under its row's name.
    for (int i = 0; i < channels; ++i) {
        DcParameter expected;
        const auto entry = r.dcParameters.constFind(r.analogChannelNames.at(i));
        if (entry == r.dcParameters.constEnd() || !dcNumbers(entry.value(), &expected))
            continue;
        check(data.rows.at(i).name == rows.at(i));
        check(config.dcParameters.contains(rows.at(i)) && sameDc(config.dcParameters.value(rows.at(i)), expected));
        check(data.dcParameters.contains(rows.at(i)) && sameDc(data.dcParameters.value(rows.at(i)), expected));
    }
    // Nothing comes back that was not collected.
    for (auto it = config.dcParameters.cbegin(); it != config.dcParameters.cend(); ++it) {
        bool collected = false;
        for (auto e = r.dcParameters.cbegin(); e != r.dcParameters.cend() && !collected; ++e) {
            DcParameter p;
            if (!dcNumbers(e.value(), &p) || !sameDc(p, it.value()))
                continue;
            // Under a row's name, or under its own for a name of no channel.
            collected = fieldText(e.key()) == it.key();
            for (int i = 0; i < channels && !collected; ++i)
                collected = r.analogChannelNames.at(i) == e.key() && rows.at(i) == it.key();
        }
        check(collected);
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
    Input in(data, size);
    Time listTime;
    const FaultRecord record = collect(in, &listTime);
    // The page saves a record only when some channel brought values.
    const int samples = comtradeSampleCount(record);
    if (samples == 0)
        return 0;

    // The three files as the page writes them.
    QByteArray cfgBytes = comtradeCfgText(record).toLocal8Bit();
    QByteArray datBytes;
    {
        QBuffer out(&datBytes);
        out.open(QIODevice::WriteOnly);
        check(writeComtradeDat(record, digitalChannelStates(record), &out));
    }
    QByteArray hdrBytes = comtradeHdrText(record).toLocal8Bit();

    QBuffer cfg(&cfgBytes);
    QBuffer dat(&datBytes);
    QBuffer hdr(&hdrBytes);
    cfg.open(QIODevice::ReadOnly);
    dat.open(QIODevice::ReadOnly);
    hdr.open(QIODevice::ReadOnly);
    ComtradeReader reader;
    check(reader.load(&cfg, &dat, &hdr));
    const ComtradeConfig& config = reader.config();
    checkConfig(record, listTime, config, samples);

    const QVector<ComtradeSample>& read = reader.samples();
    check(read.size() == samples);
    const QVector<QVector<int>> states = expectedStates(record, samples);
    for (int n = 0; n < samples; ++n) {
        const ComtradeSample& sample = read.at(n);
        check(sample.index == n + 1);
        check(sample.timestamp == double(record.sampleInterval) * n);
        check(sample.analogValues.size() == record.analogChannelValues.size());
        for (int i = 0; i < record.analogChannelValues.size(); ++i) {
            const QStringList& values = record.analogChannelValues.at(i);
            check(sample.analogValues.at(i) == (n < values.size() ? values.at(n).toDouble() : 0.0));
        }
        check(sample.digitalValues.size() == states.size());
        for (int k = 0; k < states.size(); ++k)
            check(sample.digitalValues.at(k) == states.at(k).at(n) - 1);
    }

    const ComtradeData loaded = buildComtradeData(config, read, record.algorithmCode);
    checkDcParameters(record, config, loaded);
    return 0;
}
