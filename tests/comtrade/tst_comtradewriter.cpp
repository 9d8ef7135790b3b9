/*
 * Tests the COMTRADE writer functions by building a FaultRecord, rendering its .cfg, .dat and .hdr
 * texts, and checking them against stored fixtures or expected lines. Records come either from
 * JSON fixtures through faultRecordFromJsonFile or from smallRecord(), which individual tests then
 * alter. Most tests also do a round trip: readBack writes the three texts into a temporary
 * directory and loads them with ComtradeReader, so each text must also parse back to the expected
 * values. Warnings about inconsistent input are checked through LogCapture, and one test runs an
 * external script whose output must match the C++ writer byte for byte.
 */
#include "ComtradeData.h"
#include "ComtradeReader.h"
#include "ComtradeWriter.h"
#include "DeviceState.h"
#include "FileNames.h"
#include "LogCapture.h"
#include "Patience.h"
#include "RecordJson.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString fixture(const QString& name)
{
    // Joins the FIXTURE_DIR macro, a compile-time string literal, with the file name; the result
    // has no check that the file exists.
    return QStringLiteral(FIXTURE_DIR "/") + name;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // On open failure this returns an empty array, so a missing fixture fails any comparison
    // except against an empty text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QString& text)
{
    // Encodes with the local 8-bit codec, so non-ASCII text may be stored differently from the
    // toUtf8 bytes the fixture comparisons use.
    const QByteArray bytes = text.toLocal8Bit();
    QFile file(path);
    // Returns true only if the file opened, every byte was written and the flush succeeded; any
    // shorter write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The written triple, read back by the reader from files.
struct ReadBack
{
    // Declared before the reader, so members are destroyed in reverse order: the reader goes first
    // and the directory with its three files is removed afterwards.
    QTemporaryDir dir;
    ComtradeReader reader;
    // Stays false if the directory is invalid, any of the three writes fails, or the reader
    // rejects the files.
    bool loaded = false;
};

std::unique_ptr<ReadBack> readBack(const FaultRecord& record)
{
    // Kept on the heap because a QTemporaryDir cannot be copied, and the caller needs the
    // directory alive while it inspects the reader.
    auto back = std::make_unique<ReadBack>();
    // The .dat and .hdr paths are derived from this .cfg path, so all three files share one base
    // name in one folder.
    const QString cfg = comtradeCfgPath(back->dir.path(), record);
    if (back->dir.isValid() && writeFile(cfg, comtradeCfgText(record))
        && writeFile(comtradeDatPath(cfg), comtradeDatText(record))
        && writeFile(comtradeHdrPath(cfg), comtradeHdrText(record)))
        back->loaded = back->reader.load(cfg, comtradeDatPath(cfg), comtradeHdrPath(cfg));
    return back;
}

// A record of two analog and two digital channels over five samples.
FaultRecord smallRecord()
{
    // Five values per analog channel with a 1000 us interval give timestamps 0, 1000, 2000, 3000
    // and 4000. With originals "1" and "2", the digital channels read back as 0 and 1 for every
    // sample.
    FaultRecord r;
    r.deviceModel = "ZV-301";
    r.faultNumber = 3;
    r.faultTime = "2024/01/31 14:23:05.007";
    r.faultHour = 14;
    r.faultMinute = 23;
    r.faultMsecond = 5007;
    r.sampleInterval = 1000;
    r.analogChannelNames = QStringList{"Ia", "Ub"};
    r.channelFactors = {0.5f, 2.0f};
    r.analogChannelValues = {{"1", "2", "3", "4", "5"}, {"-1", "-2", "-3", "-4", "-5"}};
    r.digitalChannelNames = QStringList{"BI1", "BI2"};
    r.digitalChannelOriginalValues = QStringList{"1", "2"};
    return r;
}

QStringList lines(const QString& text)
{
    // Removes only the single empty piece produced by a final newline: "a\nb\n" gives two lines,
    // and empty lines in the middle are kept.
    QStringList all = text.split('\n');
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    return all;
}

QVector<int> digitalColumn(const ComtradeReader& reader, int channel)
{
    QVector<int> column;
    for (const ComtradeSample& sample : reader.samples())
        column << sample.digitalValues.value(channel, -99);
    return column;
}

} // namespace

class TestComtradeWriter : public QObject
{
    Q_OBJECT

private slots:
    // The independent writer's triple, byte for byte.
    void triplesMatchTheScript_data()
    {
        // Each row names a fixture group: name.json is the input, and name.cfg, name.dat and
        // name.hdr are the bytes the writer must produce.
        QTest::addColumn<QString>("name");
        QTest::newRow("record of our kind") << "ours";
        QTest::newRow("lists that disagree") << "disagreeing";
    }

    void triplesMatchTheScript()
    {
        QFETCH(QString, name);
        const FaultRecord record = faultRecordFromJsonFile(fixture(name + ".json"));
        // Guards against a fixture that failed to load; such a record would render empty texts,
        // and those would compare equal to missing fixture files.
        QVERIFY(!record.analogChannelValues.isEmpty());
        QCOMPARE(comtradeCfgText(record).toUtf8(), fileBytes(fixture(name + ".cfg")));
        QCOMPARE(comtradeDatText(record).toUtf8(), fileBytes(fixture(name + ".dat")));
        QCOMPARE(comtradeHdrText(record).toUtf8(), fileBytes(fixture(name + ".hdr")));

        QByteArray streamed;
        QBuffer device(&streamed);
        QVERIFY(device.open(QIODevice::WriteOnly));
        // The streaming writer must give the same bytes as comtradeDatText, so both .dat code
        // paths are held to the one fixture.
        QVERIFY(writeComtradeDat(record, &device));
        QCOMPARE(streamed, fileBytes(fixture(name + ".dat")));

        const auto back = readBack(record);
        QVERIFY(back->loaded);
        // The analog count is checked against the value lists, not the name list; in "disagreeing"
        // there are 2 names but 3 value lists, and the count is 3.
        QCOMPARE(back->reader.config().analogChannelCount, record.analogChannelValues.size());
        QCOMPARE(back->reader.config().digitalChannelCount, record.digitalChannelNames.size());
        QCOMPARE(back->reader.samples().size(), comtradeSampleCount(record));
    }

    // The script as a later test calls it: a record file in, the triple
    // under the program's own file name out.
    void theScriptNamesAndWritesTheSameTriple()
    {
        // The temporary directory must start empty for the check that exactly three files were
        // written to mean anything.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess script;
        // PYTHON is a build-time macro naming the interpreter; the script gets the JSON record and
        // the output directory as arguments.
        script.start(PYTHON, {fixture("comtrade_writer.py"), fixture("disagreeing.json"), dir.path()});
        // Fails instead of hanging if the script takes longer than kPatienceMs.
        QVERIFY(script.waitForFinished(kPatienceMs));
        QCOMPARE(script.exitCode(), 0);
        const FaultRecord record = faultRecordFromJsonFile(fixture("disagreeing.json"));
        const QString cfg = comtradeCfgPath(dir.path(), record);
        // The script prints the .cfg path it chose, and that path must equal the one
        // comtradeCfgPath derives from the same record.
        QCOMPARE(QString::fromUtf8(script.readAllStandardOutput()).trimmed(), cfg);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
        QCOMPARE(fileBytes(cfg), comtradeCfgText(record).toUtf8());
        QCOMPARE(fileBytes(comtradeDatPath(cfg)), comtradeDatText(record).toUtf8());
        QCOMPARE(fileBytes(comtradeHdrPath(cfg)), comtradeHdrText(record).toUtf8());
        ComtradeReader reader;
        QVERIFY(reader.load(cfg, comtradeDatPath(cfg), comtradeHdrPath(cfg)));
        QCOMPARE(reader.config().algorithm, QString("DFT")); // code 3 names no algorithm
        QCOMPARE(reader.samples().size(), 5);
    }

    void aRecordOfOurKindReadsBack()
    {
        const FaultRecord record = faultRecordFromJsonFile(fixture("ours.json"));
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        const ComtradeConfig& c = back->reader.config();
        QCOMPARE(c.recordingDevice, record.deviceModel);
        QCOMPARE(c.analogChannelCount, 10);
        QCOMPARE(c.digitalChannelCount, 3);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(c.analogChannels.at(i).index, i + 1);
            QCOMPARE(c.analogChannels.at(i).name, record.analogChannelNames.at(i));
            // The expected factor goes through QString::number with 'g' and precision 6, so it is
            // what a six-significant-digit text of the float reads back as, not the float itself.
            QCOMPARE(c.analogChannels.at(i).a, QString::number(double(record.channelFactors.at(i)), 'g', 6).toDouble());
            QCOMPARE(c.analogChannels.at(i).b, 0.0);
        }
        QCOMPARE(c.digitalChannels.at(0).name, QString("BI1 Trip"));
        // The rate is expected to be the record's sample interval in microseconds, and timestamps
        // below are 1667 times the sample index.
        QCOMPARE(c.sampleRate, 1667);
        QCOMPARE(c.sampleCount, 36);
        QCOMPARE(c.algorithm, QString("DCFiltering4,DFT"));
        // Each DC parameter is compared through p1 and p2 as the reader parses them from the .hdr
        // line.
        QCOMPARE(c.dcParameters.value("Iz1").p1, 1e-05);
        QCOMPARE(c.dcParameters.value("Iz1").p2, -1.5e+06);
        QCOMPARE(c.dcParameters.value("Uz2").p1, 2048.0);
        QCOMPARE(back->reader.samples().size(), 36);
        for (int n = 0; n < 36; ++n) {
            const ComtradeSample& s = back->reader.samples().at(n);
            QCOMPARE(s.timestamp, 1667.0 * n);
            for (int j = 0; j < 10; ++j)
                QCOMPARE(s.analogValues.at(j), record.analogChannelValues.at(j).at(n).toDouble());
        }
        QCOMPARE(digitalColumn(back->reader, 1), QVector<int>(36, 1)); // its change at 40 is past the end
    }

    // Each list that does not agree is warned about; what is written stays
    // within the lists and reads back.
    void listsThatDisagree()
    {
        // Created before the record is rendered, so it captures every warning the writer emits
        // while readBack writes the three texts.
        LogCapture log;
        const FaultRecord record = faultRecordFromJsonFile(fixture("disagreeing.json"));
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        const ComtradeConfig& c = back->reader.config();
        // The device text reads back with its slash, colon, quotes and ".cfg" intact, so inside
        // the .cfg these characters are kept and only the file name is sanitised.
        QCOMPARE(c.recordingDevice, QString("ZV/301:\"X\".cfg"));
        QCOMPARE(c.analogChannelCount, 3); // the channels whose values arrived
        QCOMPARE(c.analogChannels.at(0).name, QString("Ia"));
        QCOMPARE(c.analogChannels.at(1).name, QString("Ub"));
        QCOMPARE(c.analogChannels.at(2).name, QString("3")); // no name: its number
        // Compared as 1234570, the factor after the writer's six-significant-digit formatting.
        QCOMPARE(c.analogChannels.at(1).a, 1234570.0);
        QCOMPARE(c.analogChannels.at(2).a, 0.0); // no factor
        QCOMPARE(c.digitalChannels.at(0).name, QString("Trip1"));
        QCOMPARE(c.digitalChannels.at(1).name, QString("Close"));
        QCOMPARE(c.sampleCount, 5); // the longest channel
        QCOMPARE(back->reader.samples().size(), 5);
        // Sample 4 is past the end of the shorter lists, and those channels are written as 0
        // there. The .dat therefore always has as many rows as the longest channel has values.
        QCOMPARE(back->reader.samples().at(4).analogValues, QVector<double>({5, 0, 0}));
        QCOMPARE(back->reader.samples().at(3).analogValues, QVector<double>({-4, 0, 10}));
        QCOMPARE(digitalColumn(back->reader, 0), QVector<int>(5, 1));
        // Channel 2 has no original state and reads -1 until the change written at sample 2 sets
        // it to 0.
        QCOMPARE(digitalColumn(back->reader, 1), QVector<int>({-1, -1, 0, 0, 0}));
        // Only these two DC entries from the fixture survive, each under the name of the row it
        // belongs to.
        QCOMPARE(c.dcParameters.keys(), QStringList({"DC1", "Uz_a"}));
        QCOMPARE(c.dcParameters.value("DC1").p2, 3.0);
        QCOMPARE(c.dcParameters.value("Uz_a").p2, -1.5e+06);

        QVERIFY(log.contains(QtWarningMsg, "Analog channel count does not match the size of the analog channel names!"));
        QVERIFY(log.contains(QtWarningMsg, "analogChannelNames.size(): 2 , analogChannelValues.size(): 3"));
        QVERIFY(log.contains(QtWarningMsg, "Analog channel count does not match the size of the channel factors!"));
        QVERIFY(log.contains(QtWarningMsg, "Analog channel 2 has 3 samples of 5"));
        QVERIFY(log.contains(QtWarningMsg, "Analog channel 3 has 4 samples of 5"));
        QVERIFY(log.contains(QtWarningMsg, "Digital change lists differ in size!"));
        QVERIFY(log.contains(QtWarningMsg, "Digital change for no digital channel ignored: 5"));
        QVERIFY(log.contains(QtWarningMsg, "Digital channel count does not match the size of the digital channel names!"));
        QVERIFY(log.contains(QtWarningMsg, "digitalChannelNames.size(): 2 , digitalChannelOriginalValues.size(): 1"));
        // A debug message, not a warning, records the empty original state used for the channel
        // that has none.
        QVERIFY(log.contains(QtDebugMsg, "Digital channel index: 1 , original state: \"\""));
    }

    void timeLines_data()
    {
        QTest::addColumn<QString>("faultTime");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("msecond");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("trigger");
        // The first line is the date and time of faultTime plus 40 ms (05.007 becomes 05.047). The
        // trigger line uses the hour, minute and msecond fields, with msecond printed as seconds
        // and milliseconds and the seconds not zero-padded.
        QTest::newRow("as selected") << "2024/01/31 14:23:05.007" << 14 << 23 << 5007 << "1/31/24,14:23:05.047000"
                                     << "1/31/24,14:23:5.007000";
        QTest::newRow("next second") << "2024/01/31 14:23:05.980" << 14 << 23 << 5980 << "1/31/24,14:23:06.020000"
                                     << "1/31/24,14:23:5.980000";
        // Adding 40 ms to 23:59:59.990 on 2024/12/31 moves the first line to the next day and
        // year, while the trigger keeps the original date.
        QTest::newRow("next day") << "2024/12/31 23:59:59.990" << 23 << 59 << 59990 << "1/01/25,0:00:00.030000"
                                  << "12/31/24,23:59:59.990000";
        // msecond 65535 is the largest ushort and prints as 65.535 seconds; the first line still
        // comes from faultTime, so it shows 00.040.
        QTest::newRow("largest msecond") << "2024/03/10 02:30:00.000" << 2 << 30 << 65535
                                         << "3/10/24,2:30:00.040000" << "3/10/24,2:30:65.535000";
        // An unparsable fault time leaves the first line empty and the trigger line with an empty
        // date before the comma.
        QTest::newRow("unreadable fault time") << "31.01.2024 14:23" << 14 << 23 << 5007 << ""
                                               << ",14:23:5.007000";
    }

    void timeLines()
    {
        QFETCH(QString, faultTime);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, msecond);
        FaultRecord record = smallRecord();
        record.faultTime = faultTime;
        record.faultHour = uchar(hour);
        record.faultMinute = uchar(minute);
        record.faultMsecond = ushort(msecond);
        const QStringList cfg = lines(comtradeCfgText(record));
        // Twelve lines hold for every row, including the unreadable time, so the line positions
        // checked below never shift.
        QCOMPARE(cfg.size(), 12);
        QTEST(cfg.at(9), "first");
        QTEST(cfg.at(10), "trigger");
        QCOMPARE(cfg.at(11), QString("ASCII"));

        const auto back = readBack(record);
        QVERIFY(back->loaded);
        // The reader's datetime must equal what parseTimestamp gives for the written trigger line,
        // including the odd seconds and the empty date.
        QCOMPARE(back->reader.config().datetime, ComtradeReader::parseTimestamp(cfg.at(10)));
    }

    void phaseAndUnit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("unit");
        // Rows give the phase and unit the name helpers must return. The same values must also
        // survive the .cfg round trip when the name is placed on the first analog channel. "P1"
        // gets neither phase nor unit.
        QTest::newRow("Ia") << "Ia" << "A" << "A";
        QTest::newRow("Ub") << "Ub" << "B" << "V";
        QTest::newRow("Uab") << "Uab" << "A" << "V";
        QTest::newRow("3I0") << "3I0" << "0" << "A";
        QTest::newRow("DC1") << "DC1" << "C" << "";
        QTest::newRow("Iz1") << "Iz1" << "" << "A";
        QTest::newRow("Uz2") << "Uz2" << "" << "V";
        QTest::newRow("Ix") << "Ix" << "0" << "A";
        QTest::newRow("us") << "us" << "B" << "V";
        QTest::newRow("It") << "It" << "C" << "A";
        QTest::newRow("P1") << "P1" << "" << "";
    }

    void phaseAndUnit()
    {
        QFETCH(QString, name);
        // Tests the helpers directly first, so a later mismatch can be told apart from a writing
        // or reading fault.
        QTEST(phaseOfChannel(name), "phase");
        QTEST(unitOfChannel(name), "unit");
        FaultRecord record = smallRecord();
        record.analogChannelNames[0] = name;
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        QTEST(back->reader.config().analogChannels.at(0).phase, "phase");
        QTEST(back->reader.config().analogChannels.at(0).unit, "unit");
    }

    void digitalColumns_data()
    {
        // originals are per-channel start codes ("1" reads as 0, "2" as 1, missing as -1).
        // channels, positions and states are parallel change lists: a 1-based channel, a sample
        // index and a new state code.
        QTest::addColumn<QStringList>("originals");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QVector<int>>("first");
        QTest::addColumn<QVector<int>>("second");
        // Channel 1 changes to state 1 at sample 3: {0,0,0,1,1}.
        QTest::newRow("one change") << QStringList{"1", "2"} << QStringList{"1"} << QStringList{"3"}
                                    << QStringList{"2"} << QVector<int>{0, 0, 0, 1, 1} << QVector<int>(5, 1);
        // Position 5 equals the sample count, so the change falls past the last sample and the
        // column stays 0.
        QTest::newRow("at the end: nothing") << QStringList{"1", "2"} << QStringList{"1"} << QStringList{"5"}
                                             << QStringList{"2"} << QVector<int>(5, 0) << QVector<int>(5, 1);
        // Changes at positions 3 and 1 are applied in position order, so channel 2 goes to 1 at
        // sample 1 and back to 0 at sample 3: {0,1,1,0,0}.
        QTest::newRow("sorted by position") << QStringList{"1", "1"} << QStringList{"2", "2"}
                                            << QStringList{"3", "1"} << QStringList{"1", "2"} << QVector<int>(5, 0)
                                            << QVector<int>{0, 1, 1, 0, 0};
        // Two changes at position 2 with states 2 and 1 end on state 1 for channel 1 from sample 2
        // onward, which is the "larger state last" ordering.
        QTest::newRow("same position: the larger state last")
            << QStringList{"1", "1"} << QStringList{"1", "1"} << QStringList{"2", "2"} << QStringList{"2", "1"}
            << QVector<int>{0, 0, 1, 1, 1} << QVector<int>(5, 0);
        // The change lists are unequal in length (one channel entry, one position, one state
        // against two originals), and a negative position applies from sample 0.
        QTest::newRow("negative position: from the start")
            << QStringList{"1", "1"} << QStringList{"1"} << QStringList{"-4"} << QStringList{"2"}
            << QVector<int>(5, 1) << QVector<int>(5, 0);
        // Channel numbers 0 and 3 fall outside the two digital channels and are dropped, so both
        // columns keep their original 0.
        QTest::newRow("no such channel") << QStringList{"1", "1"} << QStringList{"0", "3"} << QStringList{"1", "1"}
                                         << QStringList{"2", "2"} << QVector<int>(5, 0) << QVector<int>(5, 0);
        // One original for two channels: channel 2 has no start state and reads -1 throughout.
        QTest::newRow("missing original: -1") << QStringList{"2"} << QStringList{} << QStringList{}
                                              << QStringList{} << QVector<int>(5, 1) << QVector<int>(5, -1);
    }

    void digitalColumns()
    {
        QFETCH(QStringList, originals);
        QFETCH(QStringList, channels);
        QFETCH(QStringList, positions);
        QFETCH(QStringList, states);
        FaultRecord record = smallRecord();
        record.digitalChannelOriginalValues = originals;
        record.digitalIds = channels;
        record.waveIds = positions;
        record.newStates = states;
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        QTEST(digitalColumn(back->reader, 0), "first");
        QTEST(digitalColumn(back->reader, 1), "second");
    }

    void lineFrequency_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("frequency");
        QTest::newRow("1389") << 1389 << "60";
        QTest::newRow("1667") << 1667 << "50";
        QTest::newRow("1000") << 1000 << "50";
    }

    void lineFrequency()
    {
        QFETCH(int, interval);
        FaultRecord record = smallRecord();
        record.sampleInterval = ushort(interval);
        const QStringList cfg = lines(comtradeCfgText(record));
        QTEST(cfg.at(6), "frequency");
        QCOMPARE(cfg.at(7), QString("1"));
        QCOMPARE(cfg.at(8), QString("%1,5").arg(interval));
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        QCOMPARE(back->reader.config().sampleRate, interval);
        QCOMPARE(back->reader.samples().at(4).timestamp, 4.0 * interval);
    }

    void cfgLines()
    {
        const QStringList cfg = lines(comtradeCfgText(smallRecord()));
        QCOMPARE(cfg.mid(0, 6), QStringList({"ZV-301,1", "4,2A,2D", "1,Ia,A,XX,A,0.5,0,0,-32768,32767",
                                             "2,Ub,B,XX,V,2,0,0,-32768,32767", "3,BI1,0", "4,BI2,0"}));
        const auto back = readBack(smallRecord());
        QVERIFY(back->loaded);
        QCOMPARE(back->reader.config().analogChannels.at(0).a, 0.5);
        QCOMPARE(back->reader.config().analogChannels.at(1).name, QString("Ub"));
        QCOMPARE(back->reader.config().digitalChannels.at(1).index, 4);
        QCOMPARE(back->reader.config().algorithm, QString("DFT"));
    }

    void datLines()
    {
        FaultRecord record = smallRecord();
        record.analogChannelValues[0][1] = "12345678901"; // wider than a field: not cut
        const QStringList dat = lines(comtradeDatText(record));
        QCOMPARE(dat.size(), 5);
        // Each field is right-aligned to width 10 and comma-separated: sample number, time (1 x
        // 1000 us), the two analog values, then the two digital states.
        QCOMPARE(dat.at(1), QString("         2,      1000,12345678901,        -2,         0,         1"));
        QCOMPARE(dat.at(4), QString("         5,      4000,         5,        -5,         0,         1"));
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        // The 11-digit value survives the round trip because it is neither cut nor turned into a
        // smaller integer type.
        QCOMPARE(back->reader.samples().at(1).analogValues, QVector<double>({12345678901.0, -2}));
        QCOMPARE(back->reader.samples().at(1).digitalValues, QVector<int>({0, 1}));
    }

    // 65535 us times 40000 samples is beyond 32 bits.
    void longRecordTimes()
    {
        FaultRecord record = smallRecord();
        // 65535 x 39999 = 2621334465, which is above 2147483647, the largest signed 32-bit int, so
        // the time must be computed in a wider type.
        record.sampleInterval = 65535;
        // Only channel 0 gets 40000 values; channel 1 keeps 5, and the sample count follows the
        // longest channel.
        record.analogChannelValues[0] = QStringList();
        for (int i = 0; i < 40000; ++i)
            record.analogChannelValues[0] << QString::number(i % 100);
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        QCOMPARE(back->reader.samples().size(), 40000);
        QCOMPARE(back->reader.samples().last().timestamp, 65535.0 * 39999);
        QCOMPARE(back->reader.config().sampleCount, 40000);
    }

    void aRecordWithoutDigitalChannels()
    {
        FaultRecord record = smallRecord();
        record.digitalChannelNames.clear();
        record.digitalChannelOriginalValues.clear();
        QCOMPARE(lines(comtradeCfgText(record)).at(1), QString("2,2A,0D"));
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        QCOMPARE(back->reader.config().digitalChannelCount, 0);
        QCOMPARE(back->reader.samples().at(2).analogValues, QVector<double>({3, -3}));
    }

    // No device text can add or split a line.
    void deviceTextsKeepTheirLine()
    {
        FaultRecord record = smallRecord();
        record.deviceModel = " Model,\r\nX\x01 ";
        // U+2028 is a Unicode line separator, removed like CR and LF so the name stays on one .cfg
        // line.
        record.analogChannelNames = QStringList{"I,a\n", QString("U") + QChar(0x2028) + "b"};
        record.digitalChannelNames = QStringList{"BI\r1", "B\x7F" "I,2"};
        record.analogChannelValues[1][0] = "-1\n,";
        // The key loses its comma and newline, becoming DC1. The value keeps its commas but loses
        // CR and LF, because the three parameters are comma-separated.
        record.dcParameters.insert("DC,1\n", "1,2,3\r\n");
        const QStringList cfg = lines(comtradeCfgText(record));
        QCOMPARE(cfg.size(), 12);
        QCOMPARE(cfg.at(0), QString("ModelX,1"));
        QCOMPARE(cfg.at(2).section(',', 1, 1), QString("Ia"));
        QCOMPARE(cfg.at(3).section(',', 1, 1), QString("Ub"));
        QCOMPARE(lines(comtradeHdrText(record)).last(), QString("DC1=1,2,3"));
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        QCOMPARE(back->reader.config().digitalChannels.at(0).name, QString("BI1"));
        QCOMPARE(back->reader.config().digitalChannels.at(1).name, QString("BI2"));
        QCOMPARE(back->reader.samples().size(), 5);
        // "-1\n," reads back as -1, so the stray newline and comma did not add a field or a row to
        // the .dat.
        QCOMPARE(back->reader.samples().at(0).analogValues, QVector<double>({1, -1}));
        QCOMPARE(back->reader.config().dcParameters.value("DC1").p2, 3.0);
    }

    void hdrAlgorithmNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        // Rows map algorithm codes to names; codes 1, 3 and 7, and the out-of-range 0 and -1, all
        // give "DFT".
        QTest::newRow("1") << 1 << "DFT";
        QTest::newRow("2") << 2 << "90-Degree";
        QTest::newRow("3") << 3 << "DFT";
        QTest::newRow("4") << 4 << "DCFiltering";
        QTest::newRow("5") << 5 << "DCFiltering,DFT";
        QTest::newRow("6") << 6 << "DCFiltering,90-Degree";
        QTest::newRow("7") << 7 << "DFT";
        QTest::newRow("8") << 8 << "DCFiltering4";
        QTest::newRow("9") << 9 << "DCFiltering4,DFT";
        QTest::newRow("10") << 10 << "DCFiltering4,90-Degree";
        QTest::newRow("0") << 0 << "DFT";
        QTest::newRow("-1") << -1 << "DFT";
    }

    void hdrAlgorithmNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(hdrAlgorithmName(code), name);
        FaultRecord record = smallRecord();
        record.algorithmCode = code;
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        QCOMPARE(back->reader.config().algorithm, name);
    }

    void hdrWithoutAndWithDcParameters()
    {
        FaultRecord record = smallRecord();
        // Without DC parameters the .hdr holds only the [DFR] section and ends with a newline.
        QCOMPARE(comtradeHdrText(record), QString("[DFR]\nComtradeAlgorithm=DFT\n"));
        record.dcParameters.insert("dc1", "0,1,2");
        record.dcParameters.insert("Iz1", "1,2,3");
        record.dcParameters.insert("DC2", "1,0.5,-2");
        // Entries come out ordered DC2, Iz1, dc1: upper-case letters sort before lower-case ones,
        // not case-insensitively.
        QCOMPARE(comtradeHdrText(record), QString("[DFR]\nComtradeAlgorithm=DFT\n[DCParameter]\n"
                                                  "DC2=1,0.5,-2\nIz1=1,2,3\ndc1=0,1,2\n"));
        const auto back = readBack(record);
        QVERIFY(back->loaded);
        QCOMPARE(back->reader.config().dcParameters.keys(), QStringList({"DC2", "Iz1", "dc1"}));
        QCOMPARE(back->reader.config().dcParameters.value("DC2").p2, -2.0);
    }

    // The .hdr names each channel's line as its row will be named when the
    // record is read (a repeated name with its row number), and a name
    // never holds "=": every row reads back the parameters written for it.
    void hdrNamesAreTheRowsNames_data()
    {
        // Each test builds one analog channel per name, each with factor 1 and the same five
        // values, so only the names vary.
        QTest::addColumn<QStringList>("names"); // analog channel names
        QTest::addColumn<QStringList>("parameters"); // "name|p0,p1,p2"
        QTest::addColumn<QStringList>("dcLines"); // after "[DCParameter]"
        QTest::addColumn<QStringList>("rows"); // "row|p0,p1,p2" read back
        // "DC1 " is cleaned to DC1, which clashes with channel 1, so row 3 is named DC13 with its
        // own parameters.
        QTest::newRow("names equal once cleaned")
            << QStringList{"DC1", "Ia", "DC1 "} << QStringList{"DC1|1,200,8", "DC1 |0,100,4"}
            << QStringList{"DC1=1,200,8", "DC13=0,100,4"} << QStringList{"DC1|1,200,8", "DC13|0,100,4"};
        // Both rows named DC1 get a line; the second becomes DC12 and reuses the single DC1 entry.
        QTest::newRow("a name repeated")
            << QStringList{"DC1", "DC1"} << QStringList{"DC1|1,200,8"}
            << QStringList{"DC1=1,200,8", "DC12=1,200,8"} << QStringList{"DC1|1,200,8", "DC12|1,200,8"};
        // The second Iz1 becomes Iz12, which clashes with the third channel's name, so that
        // channel becomes Iz123 and keeps the Iz12 entry.
        QTest::newRow("a made name that a channel has")
            << QStringList{"Iz1", "Iz1", "Iz12"} << QStringList{"Iz1|1,1,1", "Iz12|0,2,2"}
            << QStringList{"Iz1=1,1,1", "Iz12=1,1,1", "Iz123=0,2,2"}
            << QStringList{"Iz1|1,1,1", "Iz12|1,1,1", "Iz123|0,2,2"};
        // "=" is removed from the key, so the line is written as Uz2; no channel matches, so no
        // row reads it back.
        QTest::newRow("= in an entry of no channel")
            << QStringList{"Ia", "Ub"} << QStringList{"Uz=2|1,0,2"} << QStringList{"Uz2=1,0,2"} << QStringList{};
        // "DC=1" cleans to DC1, a channel's name, and is dropped so that channel keeps its own DC1
        // entry.
        QTest::newRow("an entry of no channel on a channel's name")
            << QStringList{"DC1", "Ia"} << QStringList{"DC1|1,2,3", "DC=1|4,5,6"} << QStringList{"DC1=1,2,3"}
            << QStringList{"DC1|1,2,3"};
    }

    void hdrNamesAreTheRowsNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, parameters);
        QFETCH(QStringList, dcLines);
        QFETCH(QStringList, rows);
        FaultRecord record = smallRecord();
        record.analogChannelNames = names;
        record.channelFactors.clear();
        record.analogChannelValues.clear();
        for (int i = 0; i < names.size(); ++i) {
            record.channelFactors << 1.0f;
            record.analogChannelValues << QStringList{"100", "300", "250", "150", "120"};
        }
        for (const QString& entry : parameters)
            record.dcParameters.insert(entry.section('|', 0, 0), entry.section('|', 1));
        QCOMPARE(lines(comtradeHdrText(record)),
                 QStringList({"[DFR]", "ComtradeAlgorithm=DFT", "[DCParameter]"}) + dcLines);

        const auto back = readBack(record);
        QVERIFY(back->loaded);
        // The rows are taken from buildComtradeData, not from the .hdr keys, so each name must
        // match the row name the data builder gives that channel.
        const ComtradeData data = buildComtradeData(back->reader.config(), back->reader.samples(), ALGO_DCFILTERING);
        QStringList got;
        for (auto it = data.dcParameters.cbegin(); it != data.dcParameters.cend(); ++it)
            got << QStringLiteral("%1|%2,%3,%4").arg(it.key()).arg(it->p0).arg(it->p1).arg(it->p2);
        QCOMPARE(got, rows);
    }

    void recordPaths_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("fileName");
        // Expected names are the cleaned model, "@[" plus the fault number plus "]@", then
        // faultTime's date and time, then ".cfg".
        QTest::newRow("plain") << "ZV-301" << "ZV-301@[3]@20240131-142305-007.cfg";
        // Slashes, backslashes, colons and stars become underscores; the leading dots are kept
        // because the slashes are gone.
        QTest::newRow("separators") << "../ZV\\301:*" << ".._ZV_301__@[3]@20240131-142305-007.cfg";
        QTest::newRow("line break") << "ZV\n301" << "ZV_301@[3]@20240131-142305-007.cfg";
        QTest::newRow("empty") << "" << "_@[3]@20240131-142305-007.cfg";
        QTest::newRow("dots") << ".." << "._@[3]@20240131-142305-007.cfg";
        QTest::newRow("reserved") << "COM1" << "_COM1@[3]@20240131-142305-007.cfg";
        QTest::newRow("trailing blank") << "ZV " << "ZV_@[3]@20240131-142305-007.cfg";
        QTest::newRow("holding .cfg") << "a.cfg" << "a.cfg@[3]@20240131-142305-007.cfg";
        // The suffix "@[3]@20240131-142305-007.cfg" is 28 characters, so the model is cut to 227
        // and the whole file name is 255.
        QTest::newRow("too long") << QString(300, 'z') << QString(255 - 28, 'z') + "@[3]@20240131-142305-007.cfg";
    }

    void recordPaths()
    {
        QFETCH(QString, model);
        QFETCH(QString, fileName);
        FaultRecord record = smallRecord();
        record.deviceModel = model;
        // The folder itself contains ".cfg", which checks that only the file's final extension is
        // replaced below.
        const QString directory = "/data/Fault.cfg/WaveFiles";
        const QString cfg = comtradeCfgPath(directory, record);
        QCOMPARE(cfg, directory + "/" + fileName);
        QCOMPARE(QFileInfo(cfg).path(), directory);
        QVERIFY(isValidFileName(QFileInfo(cfg).fileName()));
        // Only the final extension changes.
        QCOMPARE(comtradeDatPath(cfg), cfg.left(cfg.size() - 4) + ".dat");
        QCOMPARE(comtradeHdrPath(cfg), cfg.left(cfg.size() - 4) + ".hdr");
        // Exactly one ".cfg" disappears when deriving the .dat path, so the folder's ".cfg" and
        // one kept inside a model name are untouched.
        QCOMPARE(comtradeDatPath(cfg).count(".cfg"), cfg.count(".cfg") - 1);

        const auto back = readBack(record);
        // readBack uses its own temporary folder, not the path above, so this checks that the
        // cleaned file name can be created and opened on this system.
        QVERIFY(back->loaded); // saved in its folder, opened again
    }

    void aFailedWriteIsReported()
    {
        QByteArray bytes;
        QBuffer readOnly(&bytes);
        QVERIFY(readOnly.open(QIODevice::ReadOnly));
        // Declares the warning QIODevice emits on writing to a read-only buffer, so QTest expects
        // it instead of reporting stray output.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        // The writer must return false when the device refuses the bytes, not ignore the short
        // write.
        QVERIFY(!writeComtradeDat(smallRecord(), &readOnly));
    }
};

// Runs the tests without a GUI application object; the moc include supplies the meta-object code
// for the private slots.
QTEST_GUILESS_MAIN(TestComtradeWriter)
#include "tst_comtradewriter.moc"
