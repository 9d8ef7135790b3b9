/*
 * Parses a COMTRADE triple into a ComtradeConfig and a list of ComtradeSample, keeping the reason
 * of a failure, translated, in m_error. load reads the .cfg first, because the channel lists it
 * fills size the .dat read. It then refuses a binary data type and a .dat without samples, and
 * reads the .hdr last, which never fails the load. Text files go through TextLines, which decodes
 * the lines that LineReader cuts from chunked reads using the local 8-bit encoding. The .hdr lines
 * are recognised by the anchored patterns built here.
 */
#include "ComtradeReader.h"
#include "ComtradeDatReader.h"

#include <QDebug>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>

namespace {

// Lines of a device, read in chunks: no count from the file sizes
// anything, and a line is only there once its bytes are. Each line comes
// without its '\n' and with every '\r' removed, as a text-mode read gives.
class LineReader
{
public:
    explicit LineReader(QIODevice* device)
        : m_device(device)
    {
    }

    // The next line as [*begin, *end), valid until the next call; false at
    // the end of the device.
    bool next(const char** begin, const char** end)
    {
        // Each pass searches only the bytes not searched yet. When no '\n' is found the buffer is
        // refilled and the search resumes where it stopped, so no byte is scanned twice.
        for (;;) {
            char* data = m_buffer.data();
            const char* from = data + m_scan;
            const void* found = std::memchr(from, '\n', size_t(m_size - m_scan));
            if (found) {
                const int at = int(static_cast<const char*>(found) - data);
                take(at, at + 1, begin, end);
                return true;
            }
            m_scan = m_size;
            // A line ends without '\n' in two cases: the device is exhausted, or one unfinished
            // line fills kMaxLine bytes from the buffer's front and fill cannot grow it further.
            // The bytes held then become a line, and what follows starts the next one. If nothing
            // is left after the last '\n', the read ends, so a file ending in '\n' gives no empty
            // last line.
            if (m_atEnd || (m_pos == 0 && m_size >= kMaxLine)) {
                // The last line, or one too long to hold: delivered as it is.
                if (m_pos == m_size)
                    return false;
                take(m_size, m_size, begin, end);
                return true;
            }
            fill();
        }
    }

private:
    static constexpr int kChunk = 256 * 1024;
    static constexpr int kMaxLine = 256 * 1024 * 1024;

    // Cuts [m_pos, lineEnd) out as the line and moves both cursors to next, which skips the '\n'
    // when there is one. '\r' bytes are squeezed out in place, so the line only shrinks and the
    // bytes after it stay untouched: for "ab\r\ncd" the line is "ab" and the next one starts at
    // 'c'.
    void take(int lineEnd, int next, const char** begin, const char** end)
    {
        char* data = m_buffer.data();
        char* first = data + m_pos;
        char* last = data + lineEnd;
        if (std::memchr(first, '\r', size_t(last - first))) {
            char* out = first;
            for (const char* in = first; in < last; ++in) {
                if (*in != '\r')
                    *out++ = *in;
            }
            last = out;
        }
        *begin = first;
        *end = last;
        m_pos = next;
        m_scan = next;
    }

    // Makes room, then reads once. Consumed bytes are first moved to the front, which is why a
    // line is only valid until the next call, and the cursors shift by the same amount. A first
    // buffer is bytesAvailable()+1 bounded to 4096..kChunk, so a 1000-byte file gets 4096 bytes
    // and a 10 MB one gets kChunk. A buffer full of one unfinished line doubles, up to kMaxLine.
    void fill()
    {
        if (m_pos > 0) {
            std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(m_size - m_pos));
            m_size -= m_pos;
            m_scan -= m_pos;
            m_pos = 0;
        }
        if (m_buffer.isEmpty()) // small devices get a small buffer
            m_buffer.resize(int(qBound(qint64(4096), m_device->bytesAvailable() + 1, qint64(kChunk))));
        else if (m_size == m_buffer.size())
            m_buffer.resize(qMin(m_buffer.size() * 2, kMaxLine));
        const qint64 got = m_device->read(m_buffer.data() + m_size, m_buffer.size() - m_size);
        // A read of zero bytes or an error counts as the end of the device; next then hands out
        // whatever is still held.
        if (got <= 0)
            m_atEnd = true;
        else
            m_size += int(got);
    }

    // Not owned; the device must stay open and alive while the reader is in use.
    QIODevice* m_device;
    QByteArray m_buffer;
    int m_pos = 0; // start of the next line
    int m_scan = 0; // searched for '\n' up to here
    int m_size = 0; // bytes held
    bool m_atEnd = false;
};

// The line is assigned only on success, so after a false return the caller's QString keeps its
// previous text.
class TextLines
{
public:
    explicit TextLines(QIODevice* device)
        : m_lines(device)
    {
    }

    bool next(QString* line)
    {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (!m_lines.next(&begin, &end))
            return false;
        *line = QString::fromLocal8Bit(begin, int(end - begin));
        return true;
    }

private:
    LineReader m_lines;
};

// Only a QFile has a name to report; other devices, and a null one, give an empty text for the log
// messages.
QString deviceName(QIODevice* device)
{
    if (auto* file = qobject_cast<QFile*>(device))
        return file->fileName();
    return QString();
}

// ---- .hdr lines -----------------------------------------------------------

// Numbers as the device's texts give them: integers, decimals and the
// general notation of six significant digits (1e-05, -1.5e+06), nan, inf.
#define ZEVO_DC_NUMBER "(-?(?:\\d+(?:\\.\\d+)?(?:[eE][-+]?\\d+)?|inf|nan))"
// A name as isDcChannelName takes it: everything up to the first "=".
#define ZEVO_DC_NAME "(?:DC|Iz|Uz)[^=]*"

// The strict form readHdr uses to spot a DC line: nothing may come before the name or after the
// third number, and the prefix matches in any case ("dc", "IZ"). Groups 1 to 3 are the numbers,
// because the name group does not capture.
const QRegularExpression& dcLinePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^" ZEVO_DC_NAME "=\\s*" ZEVO_DC_NUMBER
                                                           "\\s*,\\s*" ZEVO_DC_NUMBER "\\s*,\\s*" ZEVO_DC_NUMBER "$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The same line with blanks allowed at both ends. Any line the strict pattern takes also matches
// here, so parseDcParameterLine never refuses a line that isDcParameterLine accepted.
const QRegularExpression& dcValuesPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*" ZEVO_DC_NAME "=\\s*" ZEVO_DC_NUMBER
                                                           "\\s*,\\s*" ZEVO_DC_NUMBER "\\s*,\\s*" ZEVO_DC_NUMBER
                                                           "\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

#undef ZEVO_DC_NUMBER
#undef ZEVO_DC_NAME

// Groups 1 to 3 are month, day and two-digit year; groups 4 to 6 are hour, minute and second;
// group 7 is the fraction, of any length.
const QRegularExpression& timestampPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2})\\s*,\\s*(\\d{1,2}):(\\d{1,2}):(\\d{1,2})\\.(\\d+)\\s*$"));
    return pattern;
}

} // namespace

bool isDcParameterLine(const QString& line)
{
    return dcLinePattern().match(line).hasMatch();
}

bool parseDcParameterLine(const QString& line, double* p0, double* p1, double* p2)
{
    const QRegularExpressionMatch match = dcValuesPattern().match(line);
    if (!match.hasMatch())
        return false;
    *p0 = match.captured(1).toDouble();
    *p1 = match.captured(2).toDouble();
    *p2 = match.captured(3).toDouble();
    return true;
}

QDateTime ComtradeReader::parseTimestamp(const QString& text)
{
    const QRegularExpressionMatch match = timestampPattern().match(text);
    if (!match.hasMatch())
        return QDateTime();
    // The fraction is cut or padded to six digits and read as microseconds. "123456789" keeps
    // "123456", which gives 123 ms, while "5" becomes "000005", which is 5 µs. Only whole
    // milliseconds reach QTime.
    QString fraction = match.captured(7);
    if (fraction.size() > 6)
        fraction.truncate(6);
    else
        fraction = fraction.rightJustified(6, QLatin1Char('0'));
    const int microseconds = fraction.toInt();
    // QDate takes year, month, day, so the text's M/d/yy order is rearranged here. A month of 13
    // or a day of 32 makes the date invalid, and the result invalid with it.
    const QDate date(2000 + match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     microseconds / 1000);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

// An empty type, which readCfg leaves when no line names one, passes.
bool ComtradeReader::isSupportedDataFileType(const QString& type)
{
    return !type.contains(QLatin1String("BINARY"), Qt::CaseInsensitive)
        && !type.contains(QLatin1String("FLOAT32"), Qt::CaseInsensitive);
}

// Returns false so that a failing step can record its reason and return in one statement.
bool ComtradeReader::fail(const QString& reason)
{
    m_error = reason;
    return false;
}

// The path forms open the files and read them as devices: a file that did
// not open is not readable, which the device forms report by its name.
bool ComtradeReader::load(const QString& cfgPath, const QString& datPath, const QString& hdrPath)
{
    QFile cfg(cfgPath);
    QFile dat(datPath);
    QFile hdr(hdrPath);
    cfg.open(QIODevice::ReadOnly);
    dat.open(QIODevice::ReadOnly);
    hdr.open(QIODevice::ReadOnly);
    return load(&cfg, &dat, &hdr);
}

// Clears only m_error, so errorString reports this call alone.
bool ComtradeReader::load(QIODevice* cfg, QIODevice* dat, QIODevice* hdr)
{
    m_error.clear();
    if (!parseCfg(cfg))
        return false;
    // Checked before the .dat is read, so binary data never reaches the text parser.
    if (!isSupportedDataFileType(m_config.dataFileType)) {
        qWarning() << "Unsupported data file type:" << m_config.dataFileType;
        return fail(tr("Data file type %1 is not supported.").arg(m_config.dataFileType));
    }
    if (!parseDat(dat))
        return false;
    // A .dat without samples fails the load even though parseDat succeeded; the .hdr is then not
    // read.
    if (m_samples.isEmpty()) {
        qWarning() << "No sample in DAT file:" << deviceName(dat);
        return fail(tr("The data file holds no sample."));
    }
    // Its result is ignored: parseHdr returns true in every case and only fills algorithm and DC
    // parameters.
    parseHdr(hdr);
    return true;
}

bool ComtradeReader::parseCfg(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return parseCfg(&file);
}

bool ComtradeReader::parseCfg(QIODevice* device)
{
    const QString name = deviceName(device);
    qDebug() << "Parsing CFG file:" << name;
    if (!device || !device->isReadable()) {
        qWarning() << "Failed to open CFG file:" << name;
        return fail(tr("The configuration file cannot be opened."));
    }
    return readCfg(device, name);
}

bool ComtradeReader::readCfg(QIODevice* device, const QString& name)
{
    TextLines lines(device);
    const QString invalid = tr("The configuration file is not valid.");
    // Only a file that ends inside the channel lines fails for being short; a missing later line
    // only leaves the defaults in place.
    const auto truncated = [this, &name] {
        qWarning() << "CFG file ends before its channel lines:" << name;
        return fail(tr("The configuration file ends before all of its channel lines."));
    };

    QString line;
    // The first line may be missing; line then stays empty, and recordingDevice with it.
    lines.next(&line);
    m_config.recordingDevice = line.section(QLatin1Char(','), 0, 0).trimmed();

    // Cleared so that a missing second line reads as empty, which gives a count of 0 and a
    // failure, instead of reusing the first line.
    line.clear();
    lines.next(&line);
    m_config.totalChannels = line.section(QLatin1Char(','), 0, 0).trimmed().toInt();
    if (m_config.totalChannels < 1)
        return fail(invalid);
    // The analog count is the text between the first comma and the first 'A' after it. For
    // "12,8A,4D" the comma is at 2 and 'A' at 4, giving "8". The digital count is derived as 12 -
    // 8 = 4; the D field is not read.
    const int comma = line.indexOf(QLatin1Char(','));
    const int letter = comma < 0 ? -1 : line.indexOf(QLatin1Char('A'), comma + 1);
    if (letter < 0)
        return fail(invalid);
    m_config.analogChannelCount = line.mid(comma + 1, letter - comma - 1).trimmed().toInt();
    m_config.digitalChannelCount = m_config.totalChannels - m_config.analogChannelCount;
    // A record without digital channels is a valid record.
    if (m_config.analogChannelCount < 1 || m_config.digitalChannelCount < 0)
        return fail(invalid);

    for (int i = 0; i < m_config.analogChannelCount; ++i) {
        if (!lines.next(&line))
            return truncated();
        const QStringList fields = line.split(QLatin1Char(','));
        // Seven fields are needed because field 6 is read; field 3 and any field after 6 are
        // ignored. Text that is not a number gives 0 for a and b.
        if (fields.size() < 7) {
            qWarning() << "Invalid analog channel config line:" << line;
            return fail(invalid);
        }
        AnalogChannel channel;
        channel.index = fields.at(0).trimmed().toInt();
        channel.name = fields.at(1).trimmed();
        channel.phase = fields.at(2).trimmed();
        channel.unit = fields.at(4).trimmed();
        channel.a = fields.at(5).toDouble();
        channel.b = fields.at(6).toDouble();
        m_config.analogChannels.append(channel);
    }
    for (int i = 0; i < m_config.digitalChannelCount; ++i) {
        if (!lines.next(&line))
            return truncated();
        // Digital lines need no minimum length: value() turns a missing field into index 0 and an
        // empty name.
        const QStringList fields = line.split(QLatin1Char(','));
        DigitalChannel channel;
        channel.index = fields.value(0).trimmed().toInt();
        channel.name = fields.value(1).trimmed();
        m_config.digitalChannels.append(channel);
    }

    // Line frequency and the number of rates; only one sampling line is read.
    lines.next(&line);
    lines.next(&line);
    // Only a line with a comma is taken as the rate line, so at(1) always exists. Otherwise
    // sampleRate and sampleCount stay 0.
    if (lines.next(&line) && line.contains(QLatin1Char(','))) {
        const QStringList fields = line.split(QLatin1Char(','));
        m_config.sampleRate = fields.at(0).trimmed().toInt();
        m_config.sampleCount = fields.at(1).trimmed().toInt();
    }

    lines.next(&line); // time of the first sample
    // Cleared so that a file ending here parses an empty text, which gives an invalid time,
    // instead of parsing the first sample's time again.
    line.clear();
    lines.next(&line);
    m_config.datetime = parseTimestamp(line);
    if (!m_config.datetime.isValid())
        qWarning() << "Invalid timestamp format:" << line;

    // The remaining lines are searched for the first one that names a data type, which is kept
    // trimmed; with none, dataFileType stays empty.
    while (lines.next(&line)) {
        if (line.contains(QLatin1String("ASCII"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("BINARY"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("FLOAT32"), Qt::CaseInsensitive)) {
            m_config.dataFileType = line.trimmed();
            break;
        }
    }

    qDebug() << m_config;
    return true;
}

bool ComtradeReader::parseDat(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return parseDat(&file);
}

bool ComtradeReader::parseDat(QIODevice* device)
{
    const QString name = deviceName(device);
    qDebug() << "Parsing DAT file:" << name;
    if (!device || !device->isReadable()) {
        qWarning() << "Failed to open DAT file:" << name;
        return fail(tr("The data file cannot be opened."));
    }
    return readDat(device);
}

bool ComtradeReader::readDat(QIODevice* device)
{
    // The channel lists hold what the lines gave, whatever the counts say.
    readComtradeDat(device, m_config.analogChannels.size(), m_config.digitalChannels.size(), &m_samples);
    // Always succeeds; load catches an empty result.
    return true;
}

bool ComtradeReader::parseHdr(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return parseHdr(&file);
}

bool ComtradeReader::parseHdr(QIODevice* device)
{
    const QString name = deviceName(device);
    qDebug() << "Parsing HDR file:" << name;
    // An unreadable .hdr is not an error; the algorithm is only set to DFT.
    if (!device || !device->isReadable())
        hdrUnavailable(name);
    else
        readHdr(device);
    return true;
}

void ComtradeReader::hdrUnavailable(const QString& name)
{
    qWarning() << "Failed to open HDR file:" << name;
    qWarning() << "Using default comtrade algorithm: DFT";
    m_config.algorithm = QStringLiteral("DFT");
}

void ComtradeReader::readHdr(QIODevice* device)
{
    TextLines lines(device);
    QString line;
    // Set by the first line that contains "[DCParameter]" and never cleared, so every later line
    // matching the DC pattern is taken, even after another section header.
    bool inDcSection = false;
    while (lines.next(&line)) {
        // A DC line first: a channel name may itself end in the algorithm key.
        double p0 = 0;
        double p1 = 0;
        double p2 = 0;
        if (inDcSection && isDcParameterLine(line)) {
            // The key is the text before the first '=', so "DC1=1,2,3" is stored under "DC1" with
            // p0 1, p1 2 and p2 3. A repeated name keeps the values of its last line.
            if (parseDcParameterLine(line, &p0, &p1, &p2))
                m_config.dcParameters.insert(line.section(QLatin1Char('='), 0, 0), DcParameter{p0, p1, p2});
        } else if (line.contains(QLatin1String("ComtradeAlgorithm="))) {
            // The value after the last '=', so a composite name such as "DCFiltering,DFT" is kept
            // whole. A line that fails the DC pattern can set it even inside the DC section.
            m_config.algorithm = line.mid(line.lastIndexOf(QLatin1Char('=')) + 1);
            qDebug() << "Comtrade algorithm:" << m_config.algorithm;
        } else if (!inDcSection && line.contains(QLatin1String("[DCParameter]"))) {
            inDcSection = true;
        }
    }
    qDebug() << "DC parameters";
    for (auto it = m_config.dcParameters.cbegin(); it != m_config.dcParameters.cend(); ++it)
        qDebug() << it.key() << ":" << it.value().p0 << it.value().p1 << it.value().p2;
}
