#include "ComtradeReader.h"
#include "ContextTranslator.h"
#include "LogCapture.h"

#include <QBuffer>
#include <QDebug>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

QString fixture(const QString& name)
{
    // FIXTURE_DIR is a string literal, so "/" is joined to it at compile time.
    return QStringLiteral(FIXTURE_DIR "/") + name;
}

// Loads fixture NAME.cfg, NAME.dat and NAME.hdr.
bool loadFixture(ComtradeReader& reader, const QString& name)
{
    // A .hdr path is passed even for fixtures that may lack one. A header that cannot be opened is
    // only a warning for load, which then falls back to DFT.
    return reader.load(fixture(name + ".cfg"), fixture(name + ".dat"), fixture(name + ".hdr"));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a missing fixture shows up as a
    // failed check later on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only if every byte was written. The file closes as it leaves scope, before the reader
    // opens it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms)
{
    // QDateTime equality compares instants only. That is why timestamps checks separately that the
    // parsed value is in UTC.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

} // namespace

class TestComtradeReader : public QObject
{
    Q_OBJECT

private slots:
    void readsARecordOfOurKind()
    {
        LogCapture log;
        ComtradeReader reader;
        QVERIFY(loadFixture(reader, "ours"));
        QVERIFY(reader.errorString().isEmpty());
        const ComtradeConfig& c = reader.config();
        QCOMPARE(c.recordingDevice, QString("ZV-301"));
        // 13 is the sum of 10 analog and 3 digital channels.
        QCOMPARE(c.totalChannels, 13);
        QCOMPARE(c.analogChannelCount, 10);
        QCOMPARE(c.digitalChannelCount, 3);
        QCOMPARE(c.analogChannels.size(), 10);
        QCOMPARE(c.digitalChannels.size(), 3);
        // Position 9 in the list is the channel whose file index is 10: list positions count from
        // 0, file indices from 1.
        const AnalogChannel& uz2 = c.analogChannels.at(9);
        QCOMPARE(uz2.index, 10);
        QCOMPARE(uz2.name, QString("Uz2"));
        QCOMPARE(uz2.phase, QString());
        QCOMPARE(uz2.unit, QString("V"));
        QCOMPARE(uz2.a, 2.0);
        QCOMPARE(uz2.b, 0.0);
        QCOMPARE(c.analogChannels.at(3).name, QString("3I0"));
        QCOMPARE(c.analogChannels.at(3).phase, QString("0"));
        QCOMPARE(c.analogChannels.at(0).a, 0.01);
        // Digital indices continue after the 10 analog ones, so the second digital channel is 12.
        QCOMPARE(c.digitalChannels.at(1).index, 12);
        QCOMPARE(c.digitalChannels.at(1).name, QString("BI2 Close"));
        QCOMPARE(c.sampleRate, 1667);
        QCOMPARE(c.sampleCount, 36);
        QCOMPARE(c.datetime, utc(2024, 1, 31, 14, 23, 5, 7));
        QCOMPARE(c.dataFileType, QString("ASCII"));
        QCOMPARE(c.algorithm, QString("DCFiltering4,DFT"));
        // dcParameters is a QMap, so its keys come out sorted.
        QCOMPARE(c.dcParameters.keys(), QStringList({"DC1", "Iz1", "Uz2"}));
        QCOMPARE(c.dcParameters.value("Iz1").p0, 0.0);
        QCOMPARE(c.dcParameters.value("Iz1").p1, 1e-05);
        QCOMPARE(c.dcParameters.value("Iz1").p2, -1.5e+06);
        QCOMPARE(c.dcParameters.value("DC1").p2, 8.0);

        const QVector<ComtradeSample>& samples = reader.samples();
        QCOMPARE(samples.size(), 36);
        QCOMPARE(samples.at(1).index, 2);
        QCOMPARE(samples.at(1).timestamp, 1667.0);
        QCOMPARE(samples.at(1).analogValues,
                 QVector<double>({500, -1000, 500, 43, 6928, 0, -6928, 160, 521, 2045}));
        // Channel 1 turns on at sample 12 and off at 30; channel 3 on at 20.
        QCOMPARE(samples.at(0).digitalValues, QVector<int>({0, 1, 0}));
        QCOMPARE(samples.at(12).digitalValues, QVector<int>({1, 1, 0}));
        QCOMPARE(samples.at(20).digitalValues, QVector<int>({1, 1, 1}));
        QCOMPARE(samples.at(35).digitalValues, QVector<int>({0, 1, 1}));

        // A well-formed record logs no warning, while debug messages still name each file and the
        // header values.
        QVERIFY(log.messages(QtWarningMsg).isEmpty());
        // FIXTURE_DIR is pasted into the expected text, so the logged path must be exactly the one
        // passed to load.
        QVERIFY(log.contains(QtDebugMsg, "Parsing CFG file: \"" FIXTURE_DIR "/ours.cfg\""));
        QVERIFY(log.contains(QtDebugMsg, "Parsing DAT file:"));
        QVERIFY(log.contains(QtDebugMsg, "Parsing HDR file:"));
        QVERIFY(log.contains(QtDebugMsg, "Comtrade algorithm: \"DCFiltering4,DFT\""));
        QVERIFY(log.contains(QtDebugMsg, "DC parameters"));
        QVERIFY(log.contains(QtDebugMsg, "\"Iz1\" : 0 1e-05 -1.5e+06"));
        QVERIFY(log.contains(QtDebugMsg, "ComtradeConfig {"));
    }

    void crlfLinesReadAsTheirLfForm()
    {
        ComtradeReader lf;
        ComtradeReader crlf;
        QVERIFY(loadFixture(lf, "ours"));
        QVERIFY(loadFixture(crlf, "crlf"));
        // Makes sure the crlf fixture really holds CRLF lines. Otherwise the comparisons below
        // could pass on LF files.
        QVERIFY(fileBytes(fixture("crlf.cfg")).contains("\r\n"));
        QCOMPARE(crlf.config().recordingDevice, lf.config().recordingDevice);
        QCOMPARE(crlf.config().digitalChannels.at(2).name, QString("BI3"));
        QCOMPARE(crlf.config().dataFileType, QString("ASCII"));
        QCOMPARE(crlf.config().datetime, lf.config().datetime);
        QCOMPARE(crlf.config().algorithm, QString("DCFiltering4,DFT")); // no '\r' kept
        QCOMPARE(crlf.config().dcParameters.keys(), lf.config().dcParameters.keys());
        QCOMPARE(crlf.samples().size(), lf.samples().size());
        // Sample values must match one by one, not just the count.
        for (int i = 0; i < lf.samples().size(); ++i) {
            QCOMPARE(crlf.samples().at(i).analogValues, lf.samples().at(i).analogValues);
            QCOMPARE(crlf.samples().at(i).digitalValues, lf.samples().at(i).digitalValues);
        }
    }

    void readsA1991RecordOfOtherOrigin()
    {
        LogCapture log;
        ComtradeReader reader;
        QVERIFY(reader.load(fixture("other1991.cfg"), fixture("other1991.dat"), fixture("other1991.hdr")));
        const ComtradeConfig& c = reader.config();
        QCOMPARE(c.recordingDevice, QString("North Substation"));
        QCOMPARE(c.analogChannelCount, 2);
        QCOMPARE(c.digitalChannelCount, 2);
        QCOMPARE(c.analogChannels.at(0).name, QString("Line Va"));
        QCOMPARE(c.analogChannels.at(0).unit, QString("kV"));
        QCOMPARE(c.analogChannels.at(0).a, 0.05);
        QCOMPARE(c.analogChannels.at(0).b, -1.5);
        QCOMPARE(c.analogChannels.at(1).phase, QString("A"));
        QCOMPARE(c.digitalChannels.at(0).name, QString("CB Open"));
        QCOMPARE(c.digitalChannels.at(1).index, 4);
        QCOMPARE(c.sampleRate, 1200);
        QCOMPARE(c.sampleCount, 6);
        // Two-digit years are read as 2000 + yy.
        QCOMPARE(c.datetime, utc(2091, 3, 14, 9, 26, 53, 16));
        QCOMPARE(reader.samples().size(), 6);
        QCOMPARE(reader.samples().at(5).analogValues, QVector<double>({200, -45}));
        QCOMPARE(reader.samples().at(5).digitalValues, QVector<int>({1, 1}));
        // No .hdr: the plain DFT and no DC parameters.
        QCOMPARE(c.algorithm, QString("DFT"));
        QVERIFY(c.dcParameters.isEmpty());
        // The missing .hdr is logged but load still returned true.
        QVERIFY(log.contains(QtWarningMsg, "Failed to open HDR file:"));
        QVERIFY(log.contains(QtWarningMsg, "Using default comtrade algorithm: DFT"));
    }

    void refusedRecords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("warning");
        const QString invalid = "The configuration file is not valid.";
        const QString truncated = "The configuration file ends before all of its channel lines.";
        QTest::newRow("ends before its channel lines")
            << "truncated" << truncated << "CFG file ends before its channel lines:";
        // Declares more digital channels than the file has lines and gets the truncated reason.
        // The check below also holds the channel lists to the lines actually present.
        QTest::newRow("digital count beyond the file") << "hugecount" << truncated << "CFG file ends before";
        // An empty warning means the log is not checked for this row.
        QTest::newRow("lower-case channel letters") << "lowercase" << invalid << "";
        QTest::newRow("BINARY") << "binary" << "Data file type BINARY is not supported."
                                << "Unsupported data file type: \"BINARY\"";
        QTest::newRow("binary32") << "binary32" << "Data file type binary32 is not supported."
                                  << "Unsupported data file type:";
        QTest::newRow("float32") << "float32" << "Data file type float32 is not supported."
                                 << "Unsupported data file type:";
        QTest::newRow("no sample") << "emptydat" << "The data file holds no sample." << "No sample in DAT file:";
        QTest::newRow("no .cfg") << "missing" << "The configuration file cannot be opened."
                                 << "Failed to open CFG file:";
    }

    void refusedRecords()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(QString, warning);
        LogCapture log;
        ComtradeReader reader;
        QVERIFY(!loadFixture(reader, name));
        QCOMPARE(reader.errorString(), reason);
        // On failure, the whole captured log is printed to show what was logged instead.
        if (!warning.isEmpty())
            QVERIFY2(log.contains(QtWarningMsg, warning), qPrintable(log.messages().join('\n')));
        // Nothing past the lines that are there; no sample of a refused type.
        QVERIFY(reader.config().analogChannels.size() <= 3);
        QVERIFY(reader.config().digitalChannels.size() <= 6); // the lines that are there
        QVERIFY(reader.samples().isEmpty());
    }

    void reasonsAreTranslatedAsTheReaders()
    {
        ContextTranslator translator;
        QCoreApplication::installTranslator(&translator);
        ComtradeReader reader;
        // errorString is fixed when load fails, while the translator is installed. The comparison
        // runs after removal and still sees the bracketed ComtradeReader context the translator
        // added.
        QVERIFY(!loadFixture(reader, "float32"));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(reader.errorString(), QString("[ComtradeReader]Data file type float32 is not supported."));
    }

    void aDataFileThatCannotBeOpenedIsRefused()
    {
        LogCapture log;
        ComtradeReader reader;
        // A valid .cfg with a data file that cannot be opened is still refused.
        QVERIFY(!reader.load(fixture("ours.cfg"), fixture("missing.dat"), fixture("ours.hdr")));
        QCOMPARE(reader.errorString(), QString("The data file cannot be opened."));
        QVERIFY(log.contains(QtWarningMsg, "Failed to open DAT file: \"" FIXTURE_DIR "/missing.dat\""));
    }

    void aRecordWithoutDigitalChannels()
    {
        ComtradeReader reader;
        QVERIFY(loadFixture(reader, "nodigital"));
        QCOMPARE(reader.config().digitalChannelCount, 0);
        QVERIFY(reader.config().digitalChannels.isEmpty());
        QCOMPARE(reader.samples().size(), 2);
        QCOMPARE(reader.samples().at(1).analogValues, QVector<double>({110, 210, 310}));
        QVERIFY(reader.samples().at(1).digitalValues.isEmpty());
    }

    void aFourDigitYearIsAnInvalidTriggerTime()
    {
        LogCapture log;
        ComtradeReader reader;
        // The unreadable trigger time does not refuse the record: it is logged, datetime stays
        // invalid, and the samples are read.
        QVERIFY(loadFixture(reader, "year4"));
        QVERIFY(!reader.config().datetime.isValid());
        QVERIFY(log.contains(QtWarningMsg, "Invalid timestamp format: \"31/01/2024,14:23:05.000000\""));
        QCOMPARE(reader.config().dataFileType, QString("ASCII"));
        QCOMPARE(reader.samples().size(), 2);
    }

    void badDataLinesAreLoggedAndSkipped()
    {
        LogCapture log;
        ComtradeReader reader;
        QVERIFY(loadFixture(reader, "shortdat"));
        const QVector<ComtradeSample>& samples = reader.samples();
        QCOMPARE(samples.size(), 3);
        QCOMPARE(samples.at(0).index, 1);
        QCOMPARE(samples.at(1).index, 3); // extra fields ignored
        QCOMPARE(samples.at(1).analogValues, QVector<double>({12, 22}));
        QCOMPARE(samples.at(1).digitalValues, QVector<int>({0}));
        // Fields are trimmed; text that is no number reads 0.
        QCOMPARE(samples.at(2).analogValues, QVector<double>({100, -7}));
        QCOMPARE(samples.at(2).digitalValues, QVector<int>({0}));
        // Each bad line is logged once, quoted as QDebug quotes a QString.
        QCOMPARE(log.count(QtWarningMsg, "Incomplete sample data line: \"2,1000,11\""), 1);
        QCOMPARE(log.count(QtWarningMsg, "Invalid line(discarded): \"no comma here\""), 1);
        QCOMPARE(log.count(QtWarningMsg, "Invalid line(discarded): \"\""), 1);
    }

    void dcLinesOfTheHeader()
    {
        ComtradeReader reader;
        QVERIFY(loadFixture(reader, "hdrforms"));
        const QMap<QString, DcParameter>& dc = reader.config().dcParameters;
        QCOMPARE(reader.config().algorithm, QString("DCFiltering4,90-Degree"));
        // Keys keep their inner and trailing blanks, so "DC3 " and "Iz 2" are distinct names.
        QCOMPARE(dc.keys(), QStringList({"DC1", "DC3 ", "Iz 2", "Uz_a", "dc-bus"}));
        // A name met twice keeps the values of its later line.
        QCOMPARE(dc.value("DC1").p0, 0.0); // the repeated line replaced the first
        QCOMPARE(dc.value("DC1").p1, 3.0);
        QCOMPARE(dc.value("Uz_a").p1, 1e-05);
        QCOMPARE(dc.value("Uz_a").p2, -1.5e+06);
        QCOMPARE(dc.value("dc-bus").p2, qInf());
        QCOMPARE(dc.value("Iz 2").p0, 1500.0);
        QCOMPARE(dc.value("Iz 2").p1, -7.0);
    }

    void dcParameterLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("p0");
        QTest::addColumn<double>("p1");
        QTest::addColumn<double>("p2");
        QTest::newRow("lower case") << "dc1=1,0.5,-2" << true << 1.0 << 0.5 << -2.0;
        // A blank before '=' or around the commas is accepted, but one at the very start or end of
        // the line refuses it.
        QTest::newRow("blank before =") << "DC1 =1,2,3" << true << 1.0 << 2.0 << 3.0;
        QTest::newRow("blanks inside") << "Iz2= 1 , 2 ,3" << true << 1.0 << 2.0 << 3.0;
        QTest::newRow("blank at the end") << "DC1 = 1, 2, 3 " << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("blank at the start") << " DC1=1,2,3" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("general notation") << "Uz_a=1e-05,-1.5e+06,2.5E3" << true << 1e-05 << -1.5e+06 << 2500.0;
        // The name need not end in a digit: UZ is accepted like Uz_a, while IA is refused.
        QTest::newRow("no number after the name") << "UZ=1,2,3" << true << 1.0 << 2.0 << 3.0;
        QTest::newRow("integers of 32 bits") << "DC1=4294967295,-2147483648,0" << true << 4294967295.0
                                             << -2147483648.0 << 0.0;
        QTest::newRow("inf and nan") << "DC1=1,-inf,inf" << true << 1.0 << -qInf() << qInf();
        QTest::newRow("two numbers") << "DC1=1,2" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("four numbers") << "DC1=1,2,3,4" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("plus sign") << "DC1=+1,2,3" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("bare point") << "DC1=1.,2,3" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("no DC name") << "IA=1,2,3" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0 << 0.0;
    }

    void dcParameterLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, accepted);
        QCOMPARE(isDcParameterLine(line), accepted);
        double p0 = 0;
        double p1 = 0;
        double p2 = 0;
        // p0, p1 and p2 are only checked for accepted lines, against the row's columns through
        // QTEST.
        if (!accepted)
            return;
        QVERIFY(parseDcParameterLine(line, &p0, &p1, &p2));
        QTEST(p0, "p0");
        QTEST(p1, "p1");
        QTEST(p2, "p2");
    }

    void timestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("as written") << "1/31/24,14:23:5.007000" << utc(2024, 1, 31, 14, 23, 5, 7);
        QTest::newRow("first sample") << "1/31/24,14:23:05.047000" << utc(2024, 1, 31, 14, 23, 5, 47);
        // The fraction is read as microseconds, so 5000 µs gives 5 ms.
        QTest::newRow("short fraction: microseconds") << "1/31/24,14:23:5.5000" << utc(2024, 1, 31, 14, 23, 5, 5);
        // Only the first six digits count: 123456 µs gives 123 ms.
        QTest::newRow("long fraction: first six digits") << "1/31/24,14:23:05.1234567"
                                                         << utc(2024, 1, 31, 14, 23, 5, 123);
        // Blanks around the parts are allowed, and the two-digit year 99 reads as 2099.
        QTest::newRow("blanks") << "  01/02/99 , 0:0:0.999999 " << utc(2099, 1, 2, 0, 0, 0, 999);
        QTest::newRow("4-digit year") << "31/01/2024,14:23:05.000000" << QDateTime();
        QTest::newRow("no fraction") << "1/31/24,14:23:05" << QDateTime();
        QTest::newRow("no such day") << "2/30/24,14:23:05.0" << QDateTime();
        QTest::newRow("month 13") << "13/01/24,14:23:05.0" << QDateTime();
        QTest::newRow("hour 24") << "1/31/24,24:00:00.0" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }

    void timestamps()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime parsed = ComtradeReader::parseTimestamp(text);
        QCOMPARE(parsed.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(parsed, expected);
            QCOMPARE(parsed.timeSpec(), Qt::UTC);
        }
        // The instance method parseDateTime must agree with the static parseTimestamp on every
        // row, valid or not.
        QCOMPARE(ComtradeReader().parseDateTime(text), parsed);
    }

    // What the fuzz target and any caller without files use.
    void readsOpenDevices()
    {
        QByteArray cfg = fileBytes(fixture("ours.cfg"));
        QByteArray dat = fileBytes(fixture("ours.dat"));
        QByteArray hdr = fileBytes(fixture("ours.hdr"));
        QBuffer cfgDevice(&cfg);
        QBuffer datDevice(&dat);
        QBuffer hdrDevice(&hdr);
        QVERIFY(cfgDevice.open(QIODevice::ReadOnly) && datDevice.open(QIODevice::ReadOnly)
                && hdrDevice.open(QIODevice::ReadOnly));
        ComtradeReader fromDevices;
        QVERIFY(fromDevices.load(&cfgDevice, &datDevice, &hdrDevice));
        ComtradeReader fromFiles;
        QVERIFY(loadFixture(fromFiles, "ours"));
        QCOMPARE(fromDevices.samples().size(), fromFiles.samples().size());
        QCOMPARE(fromDevices.samples().last().analogValues, fromFiles.samples().last().analogValues);
        QCOMPARE(fromDevices.config().dcParameters.size(), 3);

        // A missing header device is a header that cannot be opened.
        LogCapture log;
        // The first load read these devices to their end, so they must be rewound before reuse.
        cfgDevice.seek(0);
        datDevice.seek(0);
        ComtradeReader withoutHeader;
        QVERIFY(withoutHeader.load(&cfgDevice, &datDevice, nullptr));
        QCOMPARE(withoutHeader.config().algorithm, QString("DFT"));
        QVERIFY(log.contains(QtWarningMsg, "Using default comtrade algorithm: DFT"));
    }

    // Lines that cross the reader's blocks, CRLF split between two of them,
    // and a line longer than a block.
    void longFilesAndLongLines()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A 300000-character channel name makes one .cfg line far longer than any other.
        const QString longName(300000, QLatin1Char('n'));
        QByteArray cfg = "ZV,1\r\n2,1A,1D\r\n1," + longName.toLatin1()
            + ",A,XX,A,1,0,0,-32768,32767\r\n2,BI1,0\r\n50\r\n1\r\n1000,30000\r\n"
              "1/31/24,14:23:05.047000\r\n1/31/24,14:23:5.007000\r\nASCII\r\n";
        QByteArray dat;
        // Fields have blanks after their commas, and 30000 CRLF lines give the reader many chances
        // to split lines and CRLF pairs at block edges.
        for (int n = 1; n <= 30000; ++n)
            dat += QByteArray::number(n) + ",  " + QByteArray::number(n * 1000) + ", " + QByteArray::number(-n)
                + "," + QByteArray::number(n % 2) + "\r\n";
        QVERIFY(writeFile(dir.filePath("r.cfg"), cfg));
        QVERIFY(writeFile(dir.filePath("r.dat"), dat));
        ComtradeReader reader;
        QVERIFY(reader.load(dir.filePath("r.cfg"), dir.filePath("r.dat"), dir.filePath("r.hdr")));
        QCOMPARE(reader.config().analogChannels.at(0).name, longName);
        QCOMPARE(reader.samples().size(), 30000);
        // Checked with one QFAIL instead of a QCOMPARE per field, so a mismatch reports the sample
        // index.
        for (int i = 0; i < 30000; ++i) {
            const ComtradeSample& s = reader.samples().at(i);
            if (s.index != i + 1 || s.timestamp != (i + 1) * 1000.0 || s.analogValues.at(0) != -(i + 1)
                || s.digitalValues.at(0) != (i + 1) % 2)
                QFAIL(qPrintable(QString("sample %1 differs").arg(i)));
        }
    }

    // The fast field reader gives what QString's conversions give.
    void numberFields_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("plain") << QByteArray("  -32768");
        QTest::newRow("plus") << QByteArray("+7");
        QTest::newRow("minus zero") << QByteArray("-0");
        QTest::newRow("leading zeros") << QByteArray("000123");
        QTest::newRow("15 digits") << QByteArray("999999999999999");
        // Any 15-digit integer survives as a double, but this 16-digit one rounds to 1e16.
        QTest::newRow("16 digits") << QByteArray("9999999999999999");
        // Out of int range, toInt gives 0, so the index must read 0 too.
        QTest::newRow("beyond int") << QByteArray("2147483648");
        QTest::newRow("int minimum") << QByteArray("-2147483648");
        QTest::newRow("decimal") << QByteArray("1.5");
        QTest::newRow("exponent") << QByteArray("1e3");
        QTest::newRow("tab") << QByteArray("\t5\t");
        QTest::newRow("blank inside") << QByteArray("1 2");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("sign only") << QByteArray("-");
        QTest::newRow("no-break space") << QByteArray("\xC2\xA0" "5");
        QTest::newRow("text") << QByteArray("x");
    }

    void numberFields()
    {
        QFETCH(QByteArray, field);
        const QByteArray cfg = "ZV,1\n2,1A,1D\n1,IA,A,XX,A,1,0,0,-32768,32767\n2,BI1,0\n50\n1\n1000,1\n"
                               "1/31/24,14:23:05.047000\n1/31/24,14:23:5.007000\nASCII\n";
        // The same field fills all four columns, so one text is checked as index, timestamp,
        // analog and digital value.
        QByteArray dat = field + "," + field + "," + field + "," + field + "\n";
        QBuffer cfgDevice;
        cfgDevice.setData(cfg);
        QBuffer datDevice(&dat);
        QVERIFY(cfgDevice.open(QIODevice::ReadOnly) && datDevice.open(QIODevice::ReadOnly));
        ComtradeReader reader;
        QVERIFY(reader.load(&cfgDevice, &datDevice, nullptr));
        const QString text = QString::fromUtf8(field).trimmed();
        const ComtradeSample& sample = reader.samples().at(0);
        QCOMPARE(sample.index, text.toInt());
        QCOMPARE(sample.timestamp, text.toDouble());
        // The sign bit is compared separately because -0 == 0 holds.
        QCOMPARE(std::signbit(sample.analogValues.at(0)), std::signbit(text.toDouble()));
        QCOMPARE(sample.analogValues.at(0), text.toDouble());
        QCOMPARE(sample.digitalValues.at(0), text.toInt());
    }

    // Random fields of blanks, signs, digits and other characters: each
    // reads as QString's conversions read it.
    void randomFieldsReadAsTheirTexts()
    {
        QRandomGenerator random(20240131);
        const QByteArray alphabet(" \t-+0123456789.eEx,\xC2\xA0");
        const auto field = [&]() {
            QByteArray text;
            // Field lengths run from 0 to 13, so empty fields occur.
            const int length = int(random.bounded(14));
            const bool padded = random.bounded(2) == 0;
            for (int i = 0; i < length; ++i) {
                // In padded fields every position past 3 is a digit, giving right-justified
                // numbers like the writer's. Unpadded fields draw every byte from the whole
                // alphabet.
                const char c = padded && i > 3 ? char('0' + random.bounded(10)) : alphabet.at(int(random.bounded(alphabet.size())));
                // Dropping commas keeps each field a single field, so the line splits into exactly
                // the fields recorded.
                if (c != ',')
                    text += c;
            }
            if (padded)
                text = text.rightJustified(10, ' ');
            return text;
        };
        const QByteArray cfg = "ZV,1\n6,3A,3D\n1,A,A,XX,A,1,0,0,-32768,32767\n2,B,A,XX,A,1,0,0,-32768,32767\n"
                               "3,C,A,XX,A,1,0,0,-32768,32767\n4,D,0\n5,E,0\n6,F,0\n50\n1\n1000,1\n"
                               "1/31/24,14:23:05.047000\n1/31/24,14:23:5.007000\nASCII\n";
        QList<QList<QByteArray>> lines;
        QByteArray dat;
        for (int n = 0; n < 3000; ++n) {
            QList<QByteArray> fields;
            for (int k = 0; k < 8; ++k)
                fields << field();
            // Every third line carries one more field, which the reader must ignore.
            dat += fields.join(',') + (n % 3 == 0 ? ",  extra\n" : "\n");
            lines << fields;
        }
        QBuffer cfgDevice;
        cfgDevice.setData(cfg);
        QBuffer datDevice(&dat);
        QVERIFY(cfgDevice.open(QIODevice::ReadOnly) && datDevice.open(QIODevice::ReadOnly));
        ComtradeReader reader;
        QVERIFY(reader.load(&cfgDevice, &datDevice, nullptr));
        QCOMPARE(reader.samples().size(), lines.size());
        // Decodes with fromLocal8Bit, the same way as the rules in the .dat reader test.
        const auto text = [](const QByteArray& f) { return QString::fromLocal8Bit(f).trimmed(); };
        const auto same = [](double a, double b) {
            return (a == b || (std::isnan(a) && std::isnan(b))) && std::signbit(a) == std::signbit(b);
        };
        for (int n = 0; n < lines.size(); ++n) {
            const ComtradeSample& s = reader.samples().at(n);
            const QList<QByteArray>& f = lines.at(n);
            const QString where = QString("line %1: ").arg(n) + QString::fromUtf8(f.join(','));
            QVERIFY2(s.index == text(f.at(0)).toInt(), qPrintable(where));
            QVERIFY2(same(s.timestamp, text(f.at(1)).toDouble()), qPrintable(where));
            for (int j = 0; j < 3; ++j) {
                QVERIFY2(same(s.analogValues.at(j), text(f.at(2 + j)).toDouble()), qPrintable(where));
                QVERIFY2(s.digitalValues.at(j) == text(f.at(5 + j)).toInt(), qPrintable(where));
            }
        }
    }

    void debugDumps()
    {
        ComtradeReader reader;
        QVERIFY(loadFixture(reader, "nodigital"));
        QString text;
        QDebug(&text) << reader.config();
        // The dump ends with the space QDebug puts after the streamed item. Channels print their
        // file indices in brackets.
        QCOMPARE(text, QString("ComtradeConfig {\n"
                               "  recordingDevice: ZV\n"
                               "  totalChannels: 3, analogChannelCount: 3, digitalChannelCount: 0\n"
                               "  analogChannels:\n"
                               "    [1] UA, phase: A, unit: V, a: 0.1, b: 0\n"
                               "    [2] UB, phase: B, unit: V, a: 0.1, b: 0\n"
                               "    [3] UC, phase: C, unit: V, a: 0.1, b: 0\n"
                               "  digitalChannels:\n"
                               "  sampleRate: 1000, sampleCount: 2\n"
                               "  datetime: 2024/01/31 14:23:05.007\n"
                               "  dataFileType: ASCII\n"
                               "} "));
        text.clear();
        ComtradeSample sample;
        sample.index = 3;
        sample.timestamp = 2000;
        sample.analogValues = {1.5, -2};
        sample.digitalValues = {0, 1};
        // Vectors print as bracketed, comma-separated lists, and whole numbers print without a
        // decimal point.
        QDebug(&text) << sample;
        QCOMPARE(text, QString("ComtradeSample {\n  index: 3, timestamp: 2000\n  analogValues: [1.5, -2]\n"
                               "  digitalValues: [0, 1]\n} "));
    }
};

QTEST_GUILESS_MAIN(TestComtradeReader)
#include "tst_comtradereader.moc"
