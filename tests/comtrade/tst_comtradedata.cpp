/*
 * Qt Test suite for buildComtradeData, which turns a ComtradeConfig and its samples into rows, row
 * names, raw and scaled sample vectors keyed by row name, row extremes, sample times and phase
 * groups. The local record() helper builds configs whose values are simple enough to work out by
 * hand. Other cases load fixture files, or byte arrays through QBuffer, with ComtradeReader. The
 * cases cover the 14 phase-group candidates and the derived line-to-line rows, scaling, digital
 * rows, extremes under each algorithm code, unique names for repeated channels, the DC parameters
 * that follow them, and the skipping of non-finite values.
 */
#include "ComtradeAnalysis.h"
#include "ComtradeData.h"
#include "ComtradeReader.h"
#include "DeviceState.h"

#include <QBuffer>
#include <QTest>

#include <cmath>

namespace {

QString fixture(const QString& name)
{
    // FIXTURE_DIR must expand to a string literal so it can join "/" at compile time.
    return QStringLiteral(FIXTURE_DIR "/") + name;
}

// A record with these analog channels (a = 1 unless given) and digital
// channels, and samples whose analog value j is (j + 1) * 10 + n.
struct Record
{
    ComtradeConfig config;
    QVector<ComtradeSample> samples;
};

// Digital channel indices continue after the analog ones, b is always 100, and timestamps are 1000
// apart. For example, the third analog channel at sample 2 reads 32, and digital channel k reads
// (n + k) % 2.
Record record(const QStringList& analog, const QStringList& digital = {}, int count = 3,
              const QVector<double>& factors = {})
{
    Record r;
    for (int j = 0; j < analog.size(); ++j) {
        AnalogChannel channel;
        channel.index = j + 1;
        channel.name = analog.at(j);
        channel.unit = "V";
        channel.phase = "A";
        channel.a = j < factors.size() ? factors.at(j) : 1.0;
        channel.b = 100.0;
        r.config.analogChannels << channel;
    }
    for (int k = 0; k < digital.size(); ++k)
        r.config.digitalChannels << DigitalChannel{analog.size() + k + 1, digital.at(k)};
    r.config.analogChannelCount = analog.size();
    r.config.digitalChannelCount = digital.size();
    for (int n = 0; n < count; ++n) {
        ComtradeSample sample;
        sample.index = n + 1;
        sample.timestamp = 1000.0 * n;
        for (int j = 0; j < analog.size(); ++j)
            sample.analogValues << (j + 1) * 10 + n;
        for (int k = 0; k < digital.size(); ++k)
            sample.digitalValues << (n + k) % 2;
        r.samples << sample;
    }
    return r;
}

// ALGO_DFT by default, so extremes are tracked on scaled values.
ComtradeData build(const Record& r, int code = ALGO_DFT)
{
    return buildComtradeData(r.config, r.samples, code);
}

} // namespace

class TestComtradeData : public QObject
{
    Q_OBJECT

private slots:
    void theFourteenCandidates()
    {
        // With no channels matched, each candidate keeps -1 as its channel index and derived row.
        // The list order is the A/B/C variants first, then R/S/T.
        const QVector<PhaseGroup> groups = phaseGroupCandidates();
        QCOMPARE(groups.size(), 14);
        QStringList derived;
        for (const PhaseGroup& g : groups) {
            QCOMPARE(g.indexA, -1);
            QCOMPARE(g.rowAB, -1);
            derived << g.nameA + "/" + g.nameB + "/" + g.nameC + ":" + g.nameAB() + "," + g.nameBC() + "," + g.nameCA();
        }
        QCOMPARE(derived, QStringList({"UA/UB/UC:UAB,UBC,UCA", "UAH/UBH/UCH:UABH,UBCH,UCAH",
                                       "UAL/UBL/UCL:UABL,UBCL,UCAL", "UA1/UB1/UC1:UAB1,UBC1,UCA1",
                                       "UA2/UB2/UC2:UAB2,UBC2,UCA2", "UA3/UB3/UC3:UAB3,UBC3,UCA3",
                                       "UA4/UB4/UC4:UAB4,UBC4,UCA4", "UR/US/UT:URS,UST,UTR",
                                       "URH/USH/UTH:URSH,USTH,UTRH", "URL/USL/UTL:URSL,USTL,UTRL",
                                       "UR1/US1/UT1:URS1,UST1,UTR1", "UR2/US2/UT2:URS2,UST2,UTR2",
                                       "UR3/US3/UT3:URS3,UST3,UTR3", "UR4/US4/UT4:URS4,UST4,UTR4"}));
    }

    void derivedGroups_data()
    {
        QTest::addColumn<QStringList>("analog");
        QTest::addColumn<QStringList>("rows");
        // Matching ignores letter case and blanks, while the derived rows get upper-case names.
        QTest::newRow("any case, blanks anywhere") << QStringList{"Ua", "U b", "uc "}
                                                   << QStringList{"Ua", "U b", "uc ", "UAB", "UBC", "UCA"};
        QTest::newRow("no C phase") << QStringList{"UA", "UB"} << QStringList{"UA", "UB"};
        QTest::newRow("R, S, T") << QStringList{"UT", "US", "UR"} << QStringList{"UT", "US", "UR", "URS", "UST", "UTR"};
        QTest::newRow("numbered") << QStringList{"UA2", "UB2", "UC2"}
                                  << QStringList{"UA2", "UB2", "UC2", "UAB2", "UBC2", "UCA2"};
        QTest::newRow("high side") << QStringList{"UAH", "UBH", "UCH"}
                                   << QStringList{"UAH", "UBH", "UCH", "UABH", "UBCH", "UCAH"};
        // The derived rows follow the candidate order, with the A/B/C group before R/S/T, whatever
        // order the channels were recorded in.
        QTest::newRow("two groups, candidate order")
            << QStringList{"UR", "US", "UT", "UA", "UB", "UC"}
            << QStringList{"UR", "US", "UT", "UA", "UB", "UC", "UAB", "UBC", "UCA", "URS", "UST", "UTR"};
        // A recorded UBC stops a derived UBC from being added; UAB and UCA are still appended
        // after it.
        QTest::newRow("a recorded channel named like a derived one")
            << QStringList{"UA", "UB", "UC", "UBC"} << QStringList{"UA", "UB", "UC", "UBC", "UAB", "UCA"};
        QTest::newRow("not a voltage") << QStringList{"IA", "IB", "IC"} << QStringList{"IA", "IB", "IC"};
    }

    void derivedGroups()
    {
        QFETCH(QStringList, analog);
        const ComtradeData data = build(record(analog, {"BI1"}));
        QFETCH(QStringList, rows);
        // The derived rows sit between the analog channels and the digital ones.
        QCOMPARE(data.channelNames, rows + QStringList{"BI1"});
        QCOMPARE(data.rows.size(), rows.size() + 1);
        for (int r = 0; r < data.rows.size(); ++r)
            QCOMPARE(data.rows.at(r).name, data.channelNames.at(r));
        // Every row, derived or digital, has both a raw and a processed vector.
        QCOMPARE(data.rawSamples.keys().size(), data.rows.size());
        QCOMPARE(data.processedSamples.keys().size(), data.rows.size());
    }

    void derivedValues()
    {
        // Raw values: UA 10 + n, UB 20 + n, UC 30 + n.
        const Record r = record({"UA", "UB", "UC"}, {}, 4, {2.0, 0.5, 3.0});
        const ComtradeData data = build(r);
        QCOMPARE(data.rows.size(), 6);
        // The first group is UA/UB/UC. Its derived rows take phase A's unit and coefficients, with
        // an empty phase.
        const PhaseGroup& group = data.phaseGroups.at(0);
        QCOMPARE(group.indexA, 0);
        QCOMPARE(group.indexC, 2);
        QCOMPARE(group.rowAB, 3);
        QCOMPARE(group.rowBC, 4);
        QCOMPARE(group.rowCA, 5);
        const ChannelRow& ab = data.rows.at(3);
        QCOMPARE(ab.unit, QString("V"));
        QCOMPARE(ab.phase, QString());
        QVERIFY(!ab.isDigital);
        QCOMPARE(ab.a, 2.0); // the phase-A channel's coefficients
        QCOMPARE(ab.b, 100.0);
        // The raw differences are A - B = (10 + n) - (20 + n) = -10 and C - A = 20.
        QCOMPARE(data.rawSamples.value("UAB"), QVector<double>({-10, -10, -10, -10}));
        QCOMPARE(data.rawSamples.value("UCA"), QVector<double>({20, 20, 20, 20}));
        // n = 1: pA 22, pB 10.5, pC 93.
        QCOMPARE(data.processedSamples.value("UAB").at(1), 11.5);
        QCOMPARE(data.processedSamples.value("UBC").at(1), -82.5);
        QCOMPARE(data.processedSamples.value("UCA").at(1), 71.0);
        // For CA, the maximum falls at n = 3 (99 - 26 = 73) and the minimum at n = 0 (90 - 20 =
        // 70).
        QCOMPARE(data.rows.at(5).maxValue, 3.0 * 33 - 2.0 * 13);
        QCOMPARE(data.rows.at(5).minValue, 3.0 * 30 - 2.0 * 10);
    }

    void scaledWithoutTheOffset()
    {
        const ComtradeData data = build(record({"IA"}, {}, 2, {2.0}));
        QCOMPARE(data.rawSamples.value("IA"), QVector<double>({10, 11}));
        QCOMPARE(data.processedSamples.value("IA"), QVector<double>({20, 22})); // b = 100 not added
        QCOMPARE(data.rows.at(0).maxValue, 22.0);
        QCOMPARE(data.rows.at(0).minValue, 20.0);
        // An analog row's scale stays -1, and the times are the sample timestamps unchanged.
        QCOMPARE(data.rows.at(0).scale, -1.0);
        QCOMPARE(data.times, QVector<double>({0, 1000}));
    }

    void digitalRows()
    {
        const ComtradeData data = build(record({"IA"}, {"BI1", "BI2"}, 3));
        // Row 2 follows the single analog row; IA forms no group, so there are no derived rows.
        const ChannelRow& row = data.rows.at(2);
        QVERIFY(row.isDigital);
        QCOMPARE(row.unit, QString());
        QCOMPARE(row.phase, QString());
        // A digital row's extremes are fixed at ±1, and its states pass through unscaled. BI2
        // reads (n + 1) % 2.
        QCOMPARE(row.maxValue, 1.0);
        QCOMPARE(row.minValue, -1.0);
        QCOMPARE(data.rawSamples.value("BI2"), QVector<double>({1, 0, 1}));
        QCOMPARE(data.processedSamples.value("BI2"), QVector<double>({1, 0, 1}));
    }

    void dcTracking_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("formula");
        // The code chooses how extremes are tracked: scaled for DFT, 90-degree and code 0, and by
        // the DC formulas for the DC-filtering codes.
        QTest::newRow("DFT: scaled") << int(ALGO_DFT) << "scaled";
        QTest::newRow("90-degree: scaled") << int(ALGO_90DEG) << "scaled";
        QTest::newRow("no device: scaled") << 0 << "scaled";
        QTest::newRow("DCFiltering") << int(ALGO_DCFILTERING) << "dc";
        QTest::newRow("DCFiltering,DFT") << int(ALGO_DCFILTERING_DFT) << "dc";
        QTest::newRow("DCFiltering,90-Degree") << int(ALGO_DCFILTERING_90DEG) << "dc";
        QTest::newRow("DCFiltering4") << int(ALGO_DCFILTERING4) << "dc4";
        QTest::newRow("DCFiltering4,DFT") << int(ALGO_DCFILTERING4_DFT) << "dc4";
        QTest::newRow("DCFiltering4,90-Degree") << int(ALGO_DCFILTERING4_90DEG) << "dc4";
    }

    void dcTracking()
    {
        QFETCH(int, code);
        QFETCH(QString, formula);
        // Raw values: Iz1 10, 11, 12; IA 20, 21, 22; DC2 (no parameters) 30, 31, 32.
        Record r = record({"Iz1", "IA", "DC2"}, {}, 3, {3.0, 2.0, 1.0});
        r.config.dcParameters.insert("Iz1", DcParameter{1, 40, 8});
        r.config.dcParameters.insert("IA", DcParameter{1, 40, 8});
        const ComtradeData data = build(r, code);
        // IA has parameters, but its name is not a DC name, so it always keeps its scaled extremes
        // 2 * 20 to 2 * 22.
        QCOMPARE(data.rows.at(1).maxValue, 44.0); // never a DC channel
        QCOMPARE(data.rows.at(1).minValue, 40.0);
        double expectedMax = -9999;
        double expectedMin = 9999;
        for (double x : {10.0, 11.0, 12.0}) {
            double v = 3.0 * x;
            if (formula == "dc")
                v = dcFilteringInstant(x, 40, 8, 1);
            else if (formula == "dc4")
                v = dcFiltering4Instant(x, 40, 8, 1);
            expectedMax = qMax(expectedMax, v);
            expectedMin = qMin(expectedMin, v);
        }
        QCOMPARE(data.rows.at(0).maxValue, expectedMax);
        QCOMPARE(data.rows.at(0).minValue, expectedMin);
        // Without parameters a DC channel is computed with zeros.
        QCOMPARE(data.rows.at(2).maxValue, formula == "scaled" ? 32.0 : 0.0);
        // Under every code the processed samples stay a * raw; only the extremes follow the DC
        // formula.
        QCOMPARE(data.processedSamples.value("Iz1"), QVector<double>({30, 33, 36}));
    }

    // Names key the samples: a repeated one gets its row number.
    void repeatedNamesAreMadeUnique()
    {
        ComtradeReader reader;
        // The fixture's layout is in the comment below. A repeated name gets its 1-based row
        // number appended: IA at row 2 becomes IA2, IA at row 9 becomes IA9, and BI1 at row 11
        // becomes BI111.
        QVERIFY(reader.load(fixture("repeated.cfg"), fixture("repeated.dat"), fixture("repeated.hdr")));
        const ComtradeData data = buildComtradeData(reader.config(), reader.samples(), ALGO_DFT);
        // IA IA UA UB UC UBC | UAB UCA (UBC is recorded) | IA BI1 BI1
        QCOMPARE(data.channelNames,
                 QStringList({"IA", "IA2", "UA", "UB", "UC", "UBC", "UAB", "UCA", "IA9", "BI1", "BI111"}));
        QCOMPARE(data.rawSamples.size(), 11);
        QCOMPARE(data.rawSamples.value("IA2"), QVector<double>({2, 4}));
        QCOMPARE(data.rawSamples.value("UBC"), QVector<double>({7, 8})); // the recorded one
        QCOMPARE(data.rawSamples.value("UAB"), QVector<double>({-10, -11}));
        QCOMPARE(data.rawSamples.value("IA9"), QVector<double>({0, 1}));
        QCOMPARE(data.rawSamples.value("BI111"), QVector<double>({0, 1}));
        // UBC is recorded, so group 0 has no derived BC row.
        QCOMPARE(data.phaseGroups.at(0).rowBC, -1);
    }

    // A repeated DC channel: its row's extremes and its cursor values use
    // the same parameters, by the row's name in the record's .hdr, else by
    // the channel's own name.
    void aRepeatedDcChannelKeepsItsParameters_data()
    {
        QTest::addColumn<bool>("ownEntry"); // the .hdr names the row DC12 too
        QTest::newRow("the channel's name only") << false;
        QTest::newRow("an entry for the row's name") << true;
    }

    void aRepeatedDcChannelKeepsItsParameters()
    {
        QFETCH(bool, ownEntry);
        // Raw values: DC1 10, 11, 12; the second DC1 20, 21, 22.
        Record r = record({"DC1", "DC1", "IA"});
        const DcParameter first{1, 40, 8};
        const DcParameter second{0, 30, 4};
        r.config.dcParameters.insert("DC1", first);
        if (ownEntry)
            r.config.dcParameters.insert("DC12", second);
        const DcParameter expected = ownEntry ? second : first;
        const ComtradeData data = build(r, ALGO_DCFILTERING);
        QCOMPARE(data.channelNames.mid(0, 2), QStringList({"DC1", "DC12"}));
        // The renamed row gets its own entry keyed by its row name, so the cursor computation
        // below finds it through data.dcParameters.
        QCOMPARE(data.dcParameters.keys(), QStringList({"DC1", "DC12"}));
        const DcParameter got = data.dcParameters.value("DC12");
        QCOMPARE(QVector<double>({got.p0, got.p1, got.p2}), QVector<double>({expected.p0, expected.p1, expected.p2}));

        const auto instant = [](double x, const DcParameter& p) { return dcFilteringInstant(x, p.p1, p.p2, p.p0); };
        ChannelRow row = data.rows.at(1);
        // The maximum comes from the smallest raw value (20) and the minimum from the largest
        // (22).
        QCOMPARE(row.maxValue, instant(20, expected));
        QCOMPARE(row.minValue, instant(22, expected));
        computeCursorValues(row, 0, 2, data.processedSamples.value("DC12"), data.rawSamples.value("DC12"),
                            allValueKinds(), PlotAlgorithmDcFiltering, data.dcParameters);
        QCOMPARE(row.t1Values.value("Instant Value"), instant(20, expected));
        QCOMPARE(row.t2Values.value("Instant Value"), instant(22, expected));
        QCOMPARE(row.t2Values.value("RMS"), dcFilteringRms(21, 22, expected.p1, expected.p2, expected.p0));
        // A positive RMS shows the row's parameters were used, not the zeros that a row without
        // parameters gets.
        QVERIFY(row.t2Values.value("RMS") > 0);
        // The first keeps its own; a channel without a DC name gets none.
        QCOMPARE(data.rows.at(0).maxValue, instant(10, first));
        QVERIFY(!data.dcParameters.contains("IA"));
    }

    void repeatedRowNames_data()
    {
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("distinct") << QStringList{"IA", "IB"} << QStringList{"IA", "IB"};
        QTest::newRow("twice") << QStringList{"DC1", "DC1"} << QStringList{"DC1", "DC12"};
        QTest::newRow("three times") << QStringList{"IA", "IA", "IA"} << QStringList{"IA", "IA2", "IA3"};
        // The name the row number gives is taken: the number again.
        QTest::newRow("taken") << QStringList{"DC1", "DC12", "DC1"} << QStringList{"DC1", "DC12", "DC13"};
        // The third A would be A3, which is taken, so the number is appended again: A33.
        QTest::newRow("taken twice") << QStringList{"A", "A3", "A"} << QStringList{"A", "A3", "A33"};
        // The second A becomes A2, so the recorded A2 at row 3 is now taken and becomes A23.
        QTest::newRow("a made name repeated") << QStringList{"A", "A", "A2"} << QStringList{"A", "A2", "A23"};
    }

    // What the rows are named, and what the .hdr writer names their lines.
    void repeatedRowNames()
    {
        QFETCH(QStringList, channels);
        QFETCH(QStringList, rows);
        // analogRowNames must give the same names as the first rows of the built data.
        QCOMPARE(analogRowNames(channels), rows);
        QCOMPARE(build(record(channels)).channelNames.mid(0, channels.size()), rows);
    }

    // The viewer scales its strips by the extremes: an infinite or undefined
    // value (a .dat field "inf" or "1e400", an infinite factor or DC
    // parameter) is not tracked.
    void nonFiniteValuesAreNotTracked_data()
    {
        const double inf = qInf();
        QTest::addColumn<QVector<double>>("values"); // raw, one per sample
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("min");
        QTest::newRow("inf") << QVector<double>{5, inf, -3} << 1.0 << 5.0 << -3.0;
        QTest::newRow("-inf") << QVector<double>{5, -inf, -3} << 1.0 << 5.0 << -3.0;
        QTest::newRow("nan, last") << QVector<double>{5, -3, qQNaN()} << 1.0 << 5.0 << -3.0;
        QTest::newRow("nan, first") << QVector<double>{qQNaN(), 5, -3} << 1.0 << 5.0 << -3.0;
        // The extremes start at -9999 and 9999 and move only when a finite value lies outside
        // them. With nothing finite, they stay put.
        QTest::newRow("only infinite") << QVector<double>{inf, -inf} << 1.0 << -9999.0 << 9999.0;
        // 1e300 * 1e10 overflows to infinity and is skipped; 2 * 1e10 raises the maximum, but the
        // minimum stays 9999 because 2e10 is above it.
        QTest::newRow("a scaled value beyond double") << QVector<double>{1e300, 2} << 1e10 << 2e10 << 9999.0;
        // An infinite factor makes 1 into infinity and 0 into NaN, so neither is tracked.
        QTest::newRow("infinite factor") << QVector<double>{1, 0} << inf << -9999.0 << 9999.0;
    }

    void nonFiniteValuesAreNotTracked()
    {
        QFETCH(QVector<double>, values);
        QFETCH(double, a);
        QFETCH(double, max);
        QFETCH(double, min);
        // UA carries the values; UB and UC are finite, so the derived rows
        // see them too.
        Record r = record({"UA", "UB", "UC"}, {}, values.size(), {a, 1.0, 1.0});
        // Only UA's values are replaced; UB and UC keep the helper's values.
        for (int n = 0; n < values.size(); ++n)
            r.samples[n].analogValues[0] = values.at(n);
        const ComtradeData data = build(r);
        QCOMPARE(data.rows.at(0).maxValue, max);
        QCOMPARE(data.rows.at(0).minValue, min);
        // The derived rows, which subtract UA, must stay finite as well.
        for (const ChannelRow& row : data.rows)
            QVERIFY2(std::isfinite(row.maxValue) && std::isfinite(row.minValue), qPrintable(row.name));
    }

    // The same read from files: "1e400" and "inf" in the .dat, an infinite
    // DC parameter in the .hdr.
    void nonFiniteValuesFromARecord()
    {
        // ComtradeReader::load also accepts open QIODevices, so these records are read from
        // QBuffers over the byte arrays.
        QByteArray cfg = "ZV,1\n2,2A,0D\n1,IA,A,XX,A,1,0,0,-32768,32767\n2,DC1,C,XX,,1,0,0,-32768,32767\n50\n1\n"
                         "1000,3\n1/31/24,14:23:05.047000\n1/31/24,14:23:5.007000\nASCII\n";
        QByteArray dat = "1,0,7,100\n2,1000,1e400,300\n3,2000,inf,nan\n4,3000,-2,-1e400\n";
        QByteArray hdr = "[DFR]\nComtradeAlgorithm=DCFiltering\n[DCParameter]\nDC1=1,200,inf\n";
        QBuffer cfgDevice(&cfg);
        QBuffer datDevice(&dat);
        QBuffer hdrDevice(&hdr);
        QVERIFY(cfgDevice.open(QIODevice::ReadOnly) && datDevice.open(QIODevice::ReadOnly)
                && hdrDevice.open(QIODevice::ReadOnly));
        ComtradeReader reader;
        QVERIFY(reader.load(&cfgDevice, &datDevice, &hdrDevice));
        QCOMPARE(reader.samples().size(), 4);
        // The reader keeps "1e400" as infinity instead of rejecting the sample.
        QVERIFY(std::isinf(reader.samples().at(1).analogValues.at(0)));
        for (const int code : {int(ALGO_DFT), int(ALGO_DCFILTERING)}) {
            const ComtradeData data = buildComtradeData(reader.config(), reader.samples(), code);
            // IA reads 7, inf, inf and -2, so only 7 and -2 are tracked.
            QCOMPARE(data.rows.at(0).maxValue, 7.0);
            QCOMPARE(data.rows.at(0).minValue, -2.0);
            const ChannelRow& dc = data.rows.at(1);
            QVERIFY(std::isfinite(dc.maxValue) && std::isfinite(dc.minValue));
            // DC formula: inf x (200 - 100) is not tracked, inf x (200 - 300) clips to 0.
            QCOMPARE(dc.maxValue, code == ALGO_DFT ? 300.0 : 0.0);
        }
    }

    void aRecordOfOurKind()
    {
        ComtradeReader reader;
        QVERIFY(reader.load(fixture("ours.cfg"), fixture("ours.dat"), fixture("ours.hdr")));
        const ComtradeData data = buildComtradeData(reader.config(), reader.samples(), ALGO_DCFILTERING4_DFT);
        // 10 recorded analog channels, 3 derived rows and 3 digital rows.
        QCOMPARE(data.rows.size(), 10 + 3 + 3);
        QCOMPARE(data.channelNames.mid(10, 3), QStringList({"UAB", "UBC", "UCA"}));
        QCOMPARE(data.times.size(), 36);
        // Times are kept as recorded: sample 35 sits at 35 * 1667.
        QCOMPARE(data.times.at(35), 35 * 1667.0);
        for (const QString& name : data.channelNames) {
            QCOMPARE(data.rawSamples.value(name).size(), 36);
            QCOMPARE(data.processedSamples.value(name).size(), 36);
        }
        // UA peaks at 8000 raw, 800 scaled.
        QCOMPARE(data.rows.at(4).maxValue, 800.0);
        QCOMPARE(data.rows.at(4).minValue, -800.0);
        // DC1 (p 1, 200, 8) tracked on DC4: its raw values 150 to 180 stay below 200.
        QCOMPARE(data.rows.at(7).maxValue, 0.0);
        for (int r = 13; r < 16; ++r)
            QVERIFY(data.rows.at(r).isDigital);
    }

    void anEmptyRecord()
    {
        // An empty config yields no rows and no times, but the 14 candidates are still listed, all
        // unmatched.
        const ComtradeData data = buildComtradeData(ComtradeConfig(), {}, ALGO_DFT);
        QVERIFY(data.rows.isEmpty());
        QVERIFY(data.times.isEmpty());
        QCOMPARE(data.phaseGroups.size(), 14);
    }
};

// Provides main with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestComtradeData)
#include "tst_comtradedata.moc"
