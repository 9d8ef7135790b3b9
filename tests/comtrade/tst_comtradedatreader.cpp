// The .dat reader cuts the file into blocks parsed by several threads: every
// cut, every number of threads and every way the device hands out its bytes
// must give the samples and the log that the rules give line by line.
#include "AllocationCounter.h"
#include "ComtradeDatReader.h"
#include "ComtradeReader.h"
#include "LogCapture.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

namespace {

// Discards every message. initTestCase installs it for the whole run, so the thousands of warnings
// the cases log on purpose stay out of the test output.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// What one read yields: the samples in file order and the warning texts in the order they were
// logged. difference compares two of these.
struct Read
{
    QVector<ComtradeSample> samples;
    QStringList warnings;
};

// Hands out at most `piece` bytes a read, as a pipe or a slow disk may.
class TrickleDevice : public QIODevice
{
public:
    // piece is the most bytes one readData call hands out. sequential only sets what isSequential
    // reports, so the same bytes can drive both the seekable path and the stream path of the
    // reader.
    TrickleDevice(const QByteArray& bytes, int piece, bool sequential)
        : m_bytes(bytes)
        , m_piece(piece)
        , m_sequential(sequential)
    {
    }

    bool isSequential() const override { return m_sequential; }
    qint64 size() const override { return m_bytes.size(); }
    // Counts the bytes readData has not yet handed out, plus whatever QIODevice's own buffer
    // holds.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Takes the smallest of the caller's limit, piece and what is left. For example, maxSize
        // 4096 with piece 3 and 8 bytes left gives 3. Once all bytes are out, n is 0, which
        // QIODevice reads as no more data.
        const qint64 n = qMin(qMin(maxSize, qint64(m_piece)), qint64(m_bytes.size() - m_at));
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += int(n);
        return n;
    }
    // The device is read-only, so every write fails.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    int m_piece;
    bool m_sequential;
    // Offset of the next byte to hand out. It is an int, so the bytes must stay below 2 GiB.
    int m_at = 0;
};

// The LogCapture lives across the single readComtradeDat call. Only its warning-level messages are
// kept, because difference compares those.
Read readFrom(QIODevice* device, int analog, int digital, const DatReadOptions& options)
{
    Read read;
    LogCapture log;
    readComtradeDat(device, analog, digital, &read.samples, options);
    read.warnings = log.messages(QtWarningMsg);
    return read;
}

// Copies dat so that each read gets its own QBuffer, starting at offset 0 of a fresh array.
Read readBuffer(const QByteArray& dat, int analog, int digital, const DatReadOptions& options)
{
    QByteArray bytes = dat;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return readFrom(&device, analog, digital, options);
}

// A log line as qWarning() << what << line writes it.
QString logLine(const char* what, const QString& line)
{
    QString text;
    QDebug(&text) << what << line;
    // QDebug quotes the QString and puts a space after each item, which leaves one space after the
    // last. Chopping it gives, for example, Invalid line(discarded): "bad" as the reader logs it.
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The rules, line by line through QString: a line ends at '\n' or after
// maxLine bytes, loses its '\r's and is split at ','; fewer than 2 fields
// is an invalid line, fewer than the channels need an incomplete one.
Read byTheRules(const QByteArray& dat, int analog, int digital, int maxLine = 256 * 1024 * 1024)
{
    Read read;
    // Index and timestamp, plus one field per channel. For example, 3 analog and 2 digital
    // channels need 7 fields.
    const int fields = 2 + analog + digital;
    int at = 0;
    while (at < dat.size()) {
        const int lineBreak = dat.indexOf('\n', at);
        QByteArray bytes;
        // A line ends at its break only if it is shorter than maxLine. Otherwise exactly maxLine
        // bytes are taken. With maxLine 17, forty '7's and a '\n' give lines of 17, 17 and 6
        // bytes. Seventeen '2's and a '\n' give one 17-byte line, then an empty line made of the
        // '\n' alone.
        if (lineBreak >= 0 && lineBreak - at < maxLine) {
            bytes = dat.mid(at, lineBreak - at);
            at = lineBreak + 1;
        } else {
            bytes = dat.mid(at, maxLine);
            at += bytes.size();
        }
        // Every '\r' is removed, not just a trailing one, so "1\r2,3" reads as "12,3".
        bytes.replace("\r", "");
        const QString line = QString::fromLocal8Bit(bytes);
        const QStringList parts = line.split(QLatin1Char(','));
        // An empty line splits into one empty part, so blank lines are invalid. A lone ',' gives
        // two empty parts, which is an incomplete line whenever there are channels.
        if (parts.size() < 2) {
            read.warnings << logLine("Invalid line(discarded):", line);
            continue;
        }
        if (parts.size() < fields) {
            read.warnings << logLine("Incomplete sample data line:", line);
            continue;
        }
        ComtradeSample sample;
        sample.index = parts.at(0).trimmed().toInt();
        sample.timestamp = parts.at(1).trimmed().toDouble();
        for (int i = 0; i < analog; ++i)
            sample.analogValues << parts.at(2 + i).trimmed().toDouble();
        for (int i = 0; i < digital; ++i)
            sample.digitalValues << parts.at(2 + analog + i).trimmed().toInt();
        read.samples << sample;
    }
    return read;
}

bool same(double a, double b)
{
    // True for equal values or two NaNs, and only with the same sign bit. So NaN matches NaN
    // although NaN != NaN, while -0 differs from 0.
    return (a == b || (std::isnan(a) && std::isnan(b))) && std::signbit(a) == std::signbit(b);
}

// Empty when both read alike, else the first difference.
QString difference(const Read& got, const Read& want)
{
    if (got.samples.size() != want.samples.size())
        return QString("%1 samples, not %2").arg(got.samples.size()).arg(want.samples.size());
    for (int n = 0; n < want.samples.size(); ++n) {
        const ComtradeSample& g = got.samples.at(n);
        const ComtradeSample& w = want.samples.at(n);
        // Digital values compare as plain ints. The timestamp and each analog value go through
        // same, so NaN and -0 must come out exactly as the rules give them.
        bool equal = g.index == w.index && same(g.timestamp, w.timestamp)
            && g.analogValues.size() == w.analogValues.size() && g.digitalValues == w.digitalValues;
        for (int i = 0; equal && i < w.analogValues.size(); ++i)
            equal = same(g.analogValues.at(i), w.analogValues.at(i));
        if (!equal)
            return QString("sample %1 differs").arg(n);
    }
    // When the logs differ, the first differing line is reported. If the shorter log is a prefix
    // of the longer, only the counts are reported.
    if (got.warnings != want.warnings) {
        for (int i = 0; i < qMin(got.warnings.size(), want.warnings.size()); ++i) {
            if (got.warnings.at(i) != want.warnings.at(i))
                return QString("log line %1: %2 instead of %3").arg(i).arg(got.warnings.at(i), want.warnings.at(i));
        }
        return QString("%1 log lines, not %2").arg(got.warnings.size()).arg(want.warnings.size());
    }
    return QString();
}

// Lines as the writer writes them: each field right-justified to ten
// characters.
QByteArray writerLines(int from, int count, int analog, int digital, const char* lineBreak)
{
    QByteArray dat;
    for (int n = from; n < from + count; ++n) {
        QList<QByteArray> fields;
        // Index n and timestamp (n-1)*1667, each padded to ten characters. For example, n=3 gives
        // a timestamp of 3334.
        fields << QByteArray::number(n).rightJustified(10, ' ') << QByteArray::number(qint64(n - 1) * 1667).rightJustified(10, ' ');
        for (int j = 0; j < analog; ++j)
            fields << QByteArray::number(int(std::lround(30000 * std::sin(0.5236 * n + j)))).rightJustified(10, ' ');
        for (int k = 0; k < digital; ++k)
            fields << QByteArray::number((n / 7 + k) % 2).rightJustified(10, ' ');
        dat += fields.join(',') + lineBreak;
    }
    return dat;
}

// A fixed seed gives the same text on every run. Bytes are drawn one at a time, so the two
// non-ASCII bytes mostly appear unpaired. Repeated characters such as ',', '\n' and the digits 0–5
// are drawn more often.
QByteArray randomText(quint32 seed, int size)
{
    QRandomGenerator random(seed);
    const QByteArray alphabet(" ,,,\r\n\n-+0123456789012345.eEx\t\xC2\xA0");
    QByteArray text;
    for (int i = 0; i < size; ++i)
        text += alphabet.at(int(random.bounded(alphabet.size())));
    return text;
}

// Each case in everyCutReadsAsTheRules is read once for every pairing of these thread counts with
// the block sizes below.
const int kThreads[] = {1, 2, 3, 4};
// Blocks of 1 to 7 bytes put a block edge inside nearly every line and between most CRLF pairs. A
// block of 1 << 20 bytes holds most inputs whole.
const int kBlockBytes[] = {1, 2, 3, 7, 64, 1000, 1 << 20};

} // namespace

// Drives readComtradeDat directly, and ComtradeReader for the large record. Each result must equal
// what byTheRules gives for the same bytes, both the samples and the warning lines.
class TestComtradeDatReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The cases log thousands of bad lines on purpose.
        qInstallMessageHandler(quiet);
    }

    void everyCutReadsAsTheRules_data()
    {
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<int>("analog");
        QTest::addColumn<int>("digital");
        QTest::addColumn<int>("maxLine");
        // The same default as byTheRules, so no line in these rows reaches the limit.
        const int unlimited = 256 * 1024 * 1024;
        QTest::newRow("writer lines") << writerLines(1, 60, 3, 2, "\n") << 3 << 2 << unlimited;
        QTest::newRow("CRLF lines") << writerLines(1, 60, 3, 2, "\r\n") << 3 << 2 << unlimited;
        // The bad lines for 2 analog and 1 digital channel (5 fields). "no comma here" and the
        // blank lines are invalid. "1,2", "7,8,9" and " 5 ,-6,1e3,+7" are incomplete.
        // "1\r2,3,4,5,6" loses its CR and reads as a complete sample with index 12.
        QTest::newRow("bad lines among good ones")
            << (writerLines(1, 5, 2, 1, "\n") + "no comma here\n\n\r\n   \n1,2\r\n" + writerLines(6, 5, 2, 1, "\r\n")
                + "7,8,9\n1\r2,3,4,5,6\n 5 ,\r-6\r,1e3,+7\r\n" + writerLines(11, 5, 2, 1, "\n") + "\r\n,\n")
            << 2 << 1 << unlimited;
        // chopped(2) drops the final CRLF, so the last line ends with the data.
        QTest::newRow("last line without a line break") << writerLines(1, 20, 2, 2, "\r\n").chopped(2) << 2 << 2
                                                        << unlimited;
        // A trailing lone '\r' forms a last line that loses it, leaving one empty invalid line.
        QTest::newRow("last line a lone CR") << writerLines(1, 20, 2, 2, "\n") + "\r" << 2 << 2 << unlimited;
        // Reads as four empty invalid lines: "", "\r", "" and "\r", each emptied once its CR is
        // removed.
        QTest::newRow("only line breaks") << QByteArray("\n\r\n\n\r") << 1 << 0 << unlimited;
        QTest::newRow("empty") << QByteArray() << 1 << 1 << unlimited;
        // With no channels, 2 fields are enough: "1,2" and "4,5,6" are samples, and "3" is
        // invalid.
        QTest::newRow("no channels") << QByteArray("1,2\n3\n4,5,6\n") << 0 << 0 << unlimited;
        // With maxLine 17, the sixteen '1's and their ',' make a 17-byte line that is cut before
        // its '\n'. That gives an incomplete line, then an empty invalid one. The 32-byte writer
        // lines are cut in two.
        QTest::newRow("lines longer than the longest held")
            << (QByteArray(40, '7') + "\n" + QByteArray(16, '1') + ",\n" + QByteArray(17, '2') + "\n"
                + writerLines(1, 3, 1, 0, "\n") + QByteArray(50, ','))
            << 1 << 0 << 17;
        QTest::newRow("random text") << randomText(20240131, 6000) << 2 << 1 << unlimited;
        // With '\n' gone, CRs are only dropped, so lines end only where the 29-byte limit cuts
        // them.
        QTest::newRow("random text, long lines cut") << randomText(7, 3000).replace('\n', ' ') << 1 << 1 << 29;
    }

    void everyCutReadsAsTheRules()
    {
        QFETCH(QByteArray, dat);
        QFETCH(int, analog);
        QFETCH(int, digital);
        QFETCH(int, maxLine);
        // want is computed once. All 28 threads×blockBytes reads and the six trickle reads must
        // equal it.
        const Read want = byTheRules(dat, analog, digital, maxLine);
        for (const int threads : kThreads) {
            for (const int blockBytes : kBlockBytes) {
                DatReadOptions options;
                options.threads = threads;
                options.blockBytes = blockBytes;
                options.maxLineBytes = maxLine;
                const QString why = difference(readBuffer(dat, analog, digital, options), want);
                QVERIFY2(why.isEmpty(), qPrintable(QString("%1 threads, blocks of %2: %3").arg(threads).arg(blockBytes).arg(why)));
            }
        }
        // A device that hands out a few bytes a read: line breaks and CRLF
        // pairs fall between reads.
        for (const bool sequential : {false, true}) {
            for (const int piece : {1, 3, 50}) {
                TrickleDevice device(dat, piece, sequential);
                // Unbuffered makes every read reach readData, so the reader really gets at most
                // piece bytes at a time.
                QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
                DatReadOptions options;
                options.threads = 3;
                options.blockBytes = 7;
                options.maxLineBytes = maxLine;
                const QString why = difference(readFrom(&device, analog, digital, options), want);
                QVERIFY2(why.isEmpty(), qPrintable(QString("reads of %1 bytes%2: %3")
                                                       .arg(piece)
                                                       .arg(sequential ? ", sequential" : "")
                                                       .arg(why)));
            }
        }
    }

    // A .cfg may declare a great many empty digital lines: a .dat line too
    // short for the channels is refused before anything is sized by them,
    // so it costs the same whatever the channel count, in every thread.
    void aShortLineCostsNothingPerChannel_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("blockBytes");
        QTest::newRow("calling thread") << 1 << DatReadOptions().blockBytes;
        QTest::newRow("three threads, small blocks") << 3 << 600;
    }

    void aShortLineCostsNothingPerChannel()
    {
        QFETCH(int, threads);
        QFETCH(int, blockBytes);
        if (!AllocationCounter().available())
            QSKIP("Counting allocations needs the sanitizer build.");
        constexpr int kDigital = 200000;
        // One complete line: index 9, timestamp 8000, analog value 7, then 200000 digital fields
        // that are all 0 except k=5, which is 1.
        QByteArray whole = "9,8000,7";
        for (int k = 0; k < kDigital; ++k)
            whole += k == 5 ? ",1" : ",0";
        whole += '\n';
        DatReadOptions options;
        options.threads = threads;
        options.blockBytes = blockBytes;

        // The bytes allocated while reading shortLines lines "1,0,1" and one
        // whole line.
        const auto allocatedFor = [&](int shortLines, size_t* bytes) {
            QByteArray dat;
            for (int n = 0; n < shortLines; ++n)
                dat += "1,0,1\n";
            dat += whole;
            QBuffer device(&dat);
            QVERIFY(device.open(QIODevice::ReadOnly));
            LogCapture log;
            QVector<ComtradeSample> samples;
            {
                // Only allocations made while readComtradeDat runs are counted. Building dat, the
                // device, the log and the vector happens outside this scope.
                AllocationCounter counter;
                readComtradeDat(&device, 1, kDigital, &samples, options);
                *bytes = counter.bytes();
            }
            // Each short line must be logged exactly once and yield no sample.
            QCOMPARE(log.count(QtWarningMsg, "Incomplete sample data line: \"1,0,1\""), shortLines);
            QCOMPARE(samples.size(), 1);
            QCOMPARE(samples.at(0).index, 9);
            QCOMPARE(samples.at(0).analogValues, QVector<double>{7});
            QCOMPARE(samples.at(0).digitalValues.size(), kDigital);
            QCOMPARE(samples.at(0).digitalValues.at(5), 1);
        };
        size_t few = 0;
        size_t many = 0;
        allocatedFor(10, &few);
        if (QTest::currentTestFailed())
            return;
        // The two reads differ only by 200 short lines, so fixed costs cancel out. These include
        // the whole line's 200000-value sample.
        allocatedFor(210, &many);
        if (QTest::currentTestFailed())
            return;
        // A sample of these channels alone takes 800 KB.
        const double perLine = (double(many) - double(few)) / 200;
        // The bound leaves room for a line's own text and log entry, but for nothing scaled by the
        // 200000 channels.
        QVERIFY2(perLine < 16 * 1024, qPrintable(QString("%1 bytes per short line").arg(perLine)));
    }

    // A reader appends and never clears: a second read adds its samples.
    void aSecondReadAppends()
    {
        const QByteArray dat = writerLines(1, 40, 2, 1, "\n") + "bad\n" + writerLines(41, 40, 2, 1, "\n");
        DatReadOptions options;
        options.threads = 3;
        options.blockBytes = 100;
        Read twice;
        LogCapture log;
        // The same samples vector is passed both times with no clearing in between, so 80 samples
        // become 160.
        for (int i = 0; i < 2; ++i) {
            QByteArray bytes = dat;
            QBuffer device(&bytes);
            QVERIFY(device.open(QIODevice::ReadOnly));
            readComtradeDat(&device, 2, 1, &twice.samples, options);
        }
        twice.warnings = log.messages(QtWarningMsg);
        // The rules applied to the bytes twice over give what two appended reads must: 160 samples
        // and the bad line logged twice.
        Read want = byTheRules(dat + dat, 2, 1);
        QCOMPARE(difference(twice, want), QString());
        QCOMPARE(twice.warnings, QStringList({"Invalid line(discarded): \"bad\"", "Invalid line(discarded): \"bad\""}));
    }

    // A record large enough for the reader to part it among its threads,
    // with bad lines in several of its blocks and at their edges.
    void aLargeRecordReadsAsTheRules()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Declares 2 analog and 2 digital channels in ASCII, matching the 2+2 writer lines below.
        const QByteArray cfg = "ZV,1\n4,2A,2D\n1,IA,A,XX,A,0.01,0,0,-32768,32767\n2,UB,B,XX,V,0.02,0,0,-32768,32767\n"
                               "3,BI1,0\n4,BI2,0\n50\n1\n1667,80000\n1/31/24,14:23:05.047000\n1/31/24,14:23:5.007000\n"
                               "ASCII\n";
        // Each writer line here is six 10-character fields, five commas and CRLF, which makes 67
        // bytes. perBlock is how many whole lines fit in a default block.
        const int perBlock = DatReadOptions().blockBytes / 67; // lines of 67 bytes
        QByteArray dat;
        int n = 1;
        const auto lines = [&](int count) {
            dat += writerLines(n, count, 2, 2, "\r\n");
            n += count;
        };
        // perBlock - 2 lines put the following bad line near the end of the first default block.
        lines(perBlock - 2);
        dat += "the first block ends near here\r\n";
        lines(perBlock + 100);
        const int shortLine = n;
        dat += QByteArray::number(shortLine) + ",1,2,3\r\n"; // in the second block
        lines(3 * perBlock);
        dat += "\r\n";
        lines(5 * perBlock - 40);
        // Each digital field takes 11 bytes with its comma, so chopped(22) drops both. That leaves
        // 4 of the 6 fields: an incomplete last line with no line break.
        dat += writerLines(n, 1, 2, 2, "").chopped(22); // no line break, two fields short
        // Only past parallelFrom does the data reach the reader's multi-threaded path.
        QVERIFY(dat.size() > DatReadOptions().parallelFrom);
        QFile cfgFile(dir.filePath("r.cfg"));
        QFile datFile(dir.filePath("r.dat"));
        // Flushing makes the bytes visible when load opens the files by path.
        QVERIFY(cfgFile.open(QIODevice::WriteOnly) && cfgFile.write(cfg) == cfg.size() && cfgFile.flush());
        QVERIFY(datFile.open(QIODevice::WriteOnly) && datFile.write(dat) == dat.size() && datFile.flush());

        ComtradeReader reader;
        LogCapture log;
        QVERIFY(reader.load(dir.filePath("r.cfg"), dir.filePath("r.dat"), dir.filePath("r.hdr")));
        Read got;
        got.samples = reader.samples();
        // load logs other warnings as well, so only the line warnings are kept for comparison.
        for (const QString& message : log.messages(QtWarningMsg)) {
            if (message.startsWith("Invalid line") || message.startsWith("Incomplete"))
                got.warnings << message;
        }
        const Read want = byTheRules(dat, 2, 2);
        QCOMPARE(difference(got, want), QString());
        // In order: the line at the first block's end, the short line, the empty line from the
        // lone CRLF, and the chopped last line.
        QCOMPARE(got.warnings.size(), 4);
        QCOMPARE(got.warnings.at(0), QString("Invalid line(discarded): \"the first block ends near here\""));
        QCOMPARE(got.warnings.at(1), QString("Incomplete sample data line: \"%1,1,2,3\"").arg(shortLine));
        QCOMPARE(got.warnings.at(2), QString("Invalid line(discarded): \"\""));
        QVERIFY(got.warnings.at(3).startsWith("Incomplete sample data line: \""));
        // After the last lines() call, n is one past the last complete sample. The chopped line
        // used n but is dropped, so there are n-1 samples.
        QCOMPARE(reader.samples().size(), n - 1);
    }
};

QTEST_GUILESS_MAIN(TestComtradeDatReader)
#include "tst_comtradedatreader.moc"
