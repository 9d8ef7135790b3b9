/*
 * Qt Test suite for the cursor-value analysis functions. It covers the name lookups for value
 * kinds, DC channel names and plot algorithms, and the DFT amplitude and phase over a 12-sample
 * window. It also covers the 90-degree sample, amplitude and divisor, the four DC-filtering
 * formulas, and the functions that fill a row's t1Values and t2Values maps for two cursor
 * positions. Many checks are exact (== or bit patterns) rather than QCOMPARE's fuzzy double
 * comparison. Local helpers redo the expected arithmetic step by step, so any change in precision
 * or in the order of operations shows up.
 */
#include "ComtradeAnalysis.h"
#include "ContextTranslator.h"

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <cstring>

namespace {

// Used to turn a sine's peak into its RMS value, peak / sqrt(2).
const double kSqrt2 = std::sqrt(2.0);

// With 12 samples per cycle, each sample advances 30 degrees. For example, sine(1000, 12, 90)[3]
// is 1000 * sin(180°), about 0.
QVector<double> sine(double peak, int count, double phaseDegrees)
{
    QVector<double> x;
    for (int n = 0; n < count; ++n)
        x << peak * std::sin(2 * M_PI * n / 12 + phaseDegrees * M_PI / 180);
    return x;
}

// Only name and a are set; every other field keeps ChannelRow's defaults.
ChannelRow analogRow(const QString& name, double a = 1.0)
{
    ChannelRow row;
    row.name = name;
    row.a = a;
    return row;
}

// sqrt(C^2 + S^2) of the single-precision sums of the fundamental over the
// 12 samples from x[n] on, positions outside x counting 0.
double rootOfSums(const QVector<double>& x, int n)
{
    // The sums stay in float and theta is rounded to float before cos and sin. The tests compare
    // the result exactly, so each of these rounding steps must match the function under test.
    float c = 0;
    float s = 0;
    for (int i = 0; i < 12; ++i) {
        // For n = -6, only i = 6..11 read real samples; the first six terms add 0.
        const float sample = n + i >= 0 && n + i < x.size() ? float(x[n + i]) : 0.0f;
        const float theta = float(double(i) * (1 * 6.283185307179586) / 12);
        const float cx = float(std::cos(double(theta))) * sample;
        const float sx = float(std::sin(double(theta))) * sample;
        c += cx;
        s += sx;
    }
    // The products are formed in double, so the squares are not rounded to float before the root.
    return std::sqrt(double(c) * c + double(s) * s);
}

// Comparing bit patterns makes the check exact, where QCOMPARE on floats would accept a nearby
// value.
quint32 bits(float value)
{
    quint32 b;
    std::memcpy(&b, &value, sizeof(b));
    return b;
}

// The map's keys are sorted.
QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

// The untranslated value-kind names, which are also the keys of t1Values and t2Values.
const QString kRms = "RMS";
const QString kPhase = "Phase";
const QString kInstant = "Instant Value";
const QString kRaw = "Raw Value";
const QString kFirst = "1st Harmonic";

} // namespace

class TestComtradeAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void valueKindNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        // Kinds 0 to 12 map to these names in this order; -1 and 13, just outside the range, give
        // "Unknown".
        const char* expected[] = {"RMS", "Phase", "Instant Value", "1st Harmonic", "2nd Harmonic",
                                  "3rd Harmonic", "4th Harmonic", "5th Harmonic", "6th Harmonic",
                                  "7th Harmonic", "8th Harmonic", "9th Harmonic", "Raw Value"};
        for (int k = 0; k < 13; ++k)
            QTest::newRow(expected[k]) << k << expected[k];
        QTest::newRow("-1") << -1 << "Unknown";
        QTest::newRow("13") << 13 << "Unknown";
    }

    void valueKindNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QCOMPARE(valueKindName(kind), name);
        // With this translator installed, each name comes back as "[QObject]name", which shows the
        // lookup uses the QObject context. Removing it afterwards keeps the other data rows
        // untranslated.
        ContextTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(valueKindName(kind), "[QObject]" + name);
        QCoreApplication::removeTranslator(&translator);
    }

    void dcChannelNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dc");
        // The rows show a DC prefix or an Iz/UZ prefix matching in any letter case. "XDC1", a
        // blank between the letters, and empty text do not match.
        QTest::newRow("DC1") << "DC1" << true;
        QTest::newRow("dc1") << "dc1" << true;
        QTest::newRow("Iz2") << "Iz2" << true;
        QTest::newRow("UZ") << "UZ" << true;
        QTest::newRow("uz_a") << "uz_a" << true;
        QTest::newRow("XDC1") << "XDC1" << false;
        QTest::newRow("I z") << "I z" << false;
        QTest::newRow("empty") << "" << false;
    }

    void dcChannelNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, dc);
        QCOMPARE(isDcChannelName(name), dc);
        // Ia and Ub around the tested name are not DC names, so the list result follows the tested
        // name alone.
        QCOMPARE(hasDcChannel({"Ia", name, "Ub"}), dc);
    }

    void plotAlgorithms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("DFT") << "DFT" << 0;
        QTest::newRow("90-Degree") << "90-Degree" << 1;
        QTest::newRow("DCFiltering") << "DCFiltering" << 2;
        QTest::newRow("DCFiltering,DFT") << "DCFiltering,DFT" << 3;
        QTest::newRow("DCFiltering,90-Degree") << "DCFiltering,90-Degree" << 4;
        QTest::newRow("DCFiltering4") << "DCFiltering4" << 5;
        QTest::newRow("DCFiltering4,DFT") << "DCFiltering4,DFT" << 6;
        QTest::newRow("DCFiltering4,90-Degree") << "DCFiltering4,90-Degree" << 7;
        // The names must match exactly: a different letter case, a trailing blank or a log-style
        // spelling finds nothing.
        QTest::newRow("letter case") << "dft" << -1;
        QTest::newRow("blank") << "DFT " << -1;
        QTest::newRow("log name") << "ALGO_DFT" << -1;
    }

    void plotAlgorithms()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        // An unmatched name returns the fallback given as the second argument, 5 here, so the -1
        // rows expect 5.
        QCOMPARE(plotAlgorithmFromName(name, 5), index < 0 ? 5 : index);
    }

    // A pure sine with 12 samples per cycle.
    void sineRmsAndPhase_data()
    {
        QTest::addColumn<double>("peak");
        QTest::addColumn<double>("phase");
        QTest::newRow("sine") << 1000.0 << 0.0;
        QTest::newRow("cosine") << 1000.0 << 90.0;
        QTest::newRow("-120") << 8000.0 << -120.0;
        QTest::newRow("small") << 1.5 << 45.0;
        // This row starts next to the 360-degree wrap, so the expected phase for later windows
        // must be taken modulo 360.
        QTest::newRow("just below 360") << 100.0 << 359.99;
    }

    void sineRmsAndPhase()
    {
        QFETCH(double, peak);
        QFETCH(double, phase);
        const QVector<double> x = sine(peak, 48, phase);
        // Every window that lies fully inside the 48 samples, n = 0..36.
        for (int n = 0; n + 12 <= x.size(); ++n) {
            const double rms = dftAmplitude(x, n, 12, 1, 1.0f);
            // The tolerance is relative to the peak: for peak 1000, the RMS must be within 0.01 of
            // 707.107.
            QVERIFY2(std::abs(rms - peak / kSqrt2) <= peak * 1e-5, qPrintable(QString::number(rms)));
            // Moving the window one sample on adds 30 degrees. The +720 keeps fmod's argument
            // positive: for -120 at n = 0, fmod(600, 360) = 240.
            const double expected = std::fmod(phase + 30.0 * n + 720.0, 360.0);
            const double got = dftPhase(x, n, 12, 1);
            QVERIFY(got >= 0.0 && got < 360.0);
            const double difference = std::abs(got - expected);
            // The distance is measured around the circle, so 359.9995 against 0 counts as close.
            QVERIFY2(std::min(difference, 360.0 - difference) < 1e-3, qPrintable(QString::number(got)));
            // A pure fundamental leaves harmonics 2 to 9 near zero.
            for (ushort h = 2; h <= 9; ++h)
                QVERIFY(dftAmplitude(x, n, 12, h, 1.0f) < peak * 1e-5);
        }
        // The last argument scales the amplitude linearly.
        QCOMPARE(dftAmplitude(x, 0, 12, 1, 2.0f), 2 * dftAmplitude(x, 0, 12, 1, 1.0f));
    }

    void aCosineReads90()
    {
        const QVector<double> x = sine(1000, 12, 90);
        // A cosine must read exactly 90, with no rounding left over.
        QCOMPARE(dftPhase(x, 0, 12, 1), 90.0);
    }

    // The window runs forward from the cursor: past the end it counts 0.
    void theWindowAtTheLastSample()
    {
        const QVector<double> x = sine(1000, 36, 90);
        // The window at 35 covers 35..46, and only x[35] is a real sample. x[35] is 1000 *
        // sin(1140°) = 866, and 866 / 12 * 1.414 is about 102, below the 141 bound.
        QVERIFY(dftAmplitude(x, 35, 12, 1, 1.0f) < 0.2 * 1000 / kSqrt2);
        QCOMPARE(dftAmplitude(x, 35, 12, 1, 1.0f), std::abs(double(float(x[35]))) / 12 * double(1.4142135f));
        // A window of -12..-1 lies wholly before the start, and a window of 0 samples is empty;
        // both give 0.
        QCOMPARE(dftAmplitude(x, -12, 12, 1, 1.0f), 0.0);
        QCOMPARE(dftAmplitude(x, 0, 0, 1, 1.0f), 0.0);
    }

    // Single-precision sums: the result is that of float steps, not of
    // double ones.
    void singlePrecisionSteps()
    {
        // 16777217 is 2^24 + 1, which float cannot hold, so float steps visibly lose the low bit
        // that double keeps.
        QVector<double> x;
        for (int i = 0; i < 12; ++i)
            x << 16777217.0 + i; // not a float
        float c = 0;
        float s = 0;
        for (int i = 0; i < 12; ++i) {
            const float theta = float(double(i) * (1 * 6.283185307179586) / 12);
            const float cx = float(std::cos(double(theta))) * float(x[i]);
            const float sx = float(std::sin(double(theta))) * float(x[i]);
            c += cx;
            s += sx;
        }
        // The division by 12 and the multiplication by a widened float root of 2 follow the vector
        // overload's steps, so double sums would fail the exact compare.
        const double expected = std::sqrt(double(c) * c + double(s) * s) / 12 * double(1.4142135f);
        QCOMPARE(dftAmplitude(x, 0, 12, 1, 1.0f), expected);
    }

    // Both overloads to the bit: the vector one multiplies by the float
    // nearest to the root of 2, the float-array one by the double one and
    // rounds to float. The cases include some where the two differ.
    void floatArrayOverloads()
    {
        // This records whether any case separates the two overloads' results. Asserting it at the
        // end makes sure the data really exercises the difference.
        bool told = false;
        for (const double peak : {1000.0, 977.0, 31.7, 8191.0}) {
            const QVector<double> x = sine(peak, 24, 30);
            QVector<float> f;
            for (double v : x)
                f << float(v);
            // These cursor values cover three windows. At -6 the window starts before the data. At
            // 0 and 5 it lies inside. At 12 it ends on the last of the 24 samples.
            for (qint16 n : {qint16(-6), qint16(0), qint16(5), qint16(12)}) {
                const double root = rootOfSums(x, n) / 12;
                const float withDouble = float(root * 1.4142135623730951);
                QCOMPARE(bits(dftAmplitude(f.constData(), n, 12, 1, 1.0f)), bits(withDouble));
                const double withFloat = root * double(1.4142135f);
                QVERIFY2(dftAmplitude(x, n, 12, 1, 1.0f) == withFloat,
                         qPrintable(QString::number(withFloat, 'g', 17)));
                told = told || float(withFloat) != withDouble;
                // Both overloads must give the same phase, after widening the float result.
                QVERIFY(double(dftPhase(f.constData(), n, 12, 1)) == dftPhase(x, n, 12, 1));
            }
        }
        QVERIFY(told);
    }

    void ninetyDegreeOrderOfOperations()
    {
        // y(n) is x[n-2] + x[n] - x[n-6] - x[n-8]. Added left to right, (1e16 + 1 - 1e16) - 1 is 0
        // - 1 = -1, because 1e16 + 1 rounds to 1e16. Another order, for example x[n] - x[n-8]
        // first, would give 0.
        QVector<double> x(9, 0.0);
        x[0] = 1; // n - 8
        x[2] = 1e16; // n - 6
        x[6] = 1e16; // n - 2
        x[8] = 1; // n
        QCOMPARE(ninetyDegreeSample(x, 8), -1.0);
        // n = 7 would need x[-1], and n = 9 would need x[9]; both give 0 instead of reading out of
        // range.
        QCOMPARE(ninetyDegreeSample(x, 7), 0.0); // would reach before the start
        QCOMPARE(ninetyDegreeSample(x, 9), 0.0); // past the end
    }

    void ninetyDegreeAmplitude()
    {
        QVector<double> x;
        for (int i = 0; i < 20; ++i)
            x << (i * 7 % 13) - 6;
        const auto y = [&x](int n) { return x[n - 2] + x[n] - x[n - 6] - x[n - 8]; };
        // The amplitude combines y(n) with y(n-3). At n = 10, y(7) would need x[-1] and counts as
        // 0, leaving |y(10)|. At n = 7 nothing can be computed, so the result is 0.
        QCOMPARE(::ninetyDegreeAmplitude(x, 11), std::sqrt(y(11) * y(11) + y(8) * y(8)));
        QCOMPARE(::ninetyDegreeAmplitude(x, 10), std::abs(y(10)));
        QCOMPARE(::ninetyDegreeAmplitude(x, 7), 0.0);
    }

    void ninetyDegreeDivisors_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<int>("divisor"); // 0: none
        QTest::newRow("5") << 5.0 << 1;
        // The rows pin the mapping only by example. A divisor that would round to 0, a zero,
        // negative, NaN or infinite a, or a value beyond int range all give false.
        QTest::newRow("1") << 1.0 << 5;
        QTest::newRow("0.1") << 0.1 << 50;
        QTest::newRow("10.08") << 10.08 << 1;
        QTest::newRow("10.09: rounds to 0") << 10.09 << 0;
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("negative") << -1.0 << 0;
        QTest::newRow("2.4e-9: within int") << 2.4e-9 << 2101774169;
        QTest::newRow("2.3e-9: beyond int") << 2.3e-9 << 0;
        QTest::newRow("nan") << qQNaN() << 0;
        QTest::newRow("inf") << qInf() << 0;
    }

    void ninetyDegreeDivisors()
    {
        QFETCH(double, a);
        QFETCH(int, divisor);
        // d is preset to -7 to show that a failed call leaves the output untouched.
        int d = -7;
        QCOMPARE(ninetyDegreeDivisor(a, &d), divisor > 0);
        QCOMPARE(d, divisor > 0 ? divisor : -7);
    }

    void dcFormulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QVector<double>>("x"); // oldest first
        QTest::addColumn<double>("p0");
        QTest::addColumn<double>("p1");
        QTest::addColumn<double>("p2");
        QTest::addColumn<double>("value");
        // The argument order is x, p1, p2, p0. The rows with p0 0 and 1 give different results for
        // the same sample; other p0 values, a NaN p2 or a sample above p1 give 0.
        QTest::newRow("instant, p0 1") << "instant" << QVector<double>{100} << 1.0 << 200.0 << 8.0 << 1.0;
        QTest::newRow("instant, clipped") << "instant" << QVector<double>{300} << 1.0 << 200.0 << 8.0 << 0.0;
        QTest::newRow("instant, p0 0") << "instant" << QVector<double>{100} << 0.0 << 200.0 << 8.0 << 0.2;
        QTest::newRow("instant, p0 2") << "instant" << QVector<double>{100} << 2.0 << 200.0 << 8.0 << 0.0;
        QTest::newRow("instant, nan") << "instant" << QVector<double>{100} << 1.0 << 200.0 << qQNaN() << 0.0;
        QTest::newRow("rms, p0 1") << "rms" << QVector<double>{100, 100} << 1.0 << 200.0 << 8.0 << 1.0;
        QTest::newRow("rms, p0 0") << "rms" << QVector<double>{100, 100} << 0.0 << 200.0 << 8.0 << 0.2;
        QTest::newRow("rms, mixed") << "rms" << QVector<double>{0, 300} << 1.0 << 200.0 << 8.0 << 0.5;
        QTest::newRow("rms, clipped") << "rms" << QVector<double>{300, 300} << 1.0 << 200.0 << 8.0 << 0.0;
        QTest::newRow("instant4, p0 1") << "instant4" << QVector<double>{520} << 1.0 << 200.0 << 1.0 << 2.0;
        QTest::newRow("instant4, below") << "instant4" << QVector<double>{100} << 1.0 << 200.0 << 1.0 << 0.0;
        QTest::newRow("instant4, p0 0") << "instant4" << QVector<double>{520} << 0.0 << 200.0 << 1.0 << 0.4;
        QTest::newRow("instant4, p0 3") << "instant4" << QVector<double>{520} << 3.0 << 200.0 << 1.0 << 0.0;
        QTest::newRow("rms4, p0 0") << "rms4" << QVector<double>{100, 300, 300, 100} << 0.0 << 200.0 << 1.0
                                    << 0.0625;
        QTest::newRow("rms4, p0 1") << "rms4" << QVector<double>{100, 300, 300, 100} << 1.0 << 200.0 << 1.0
                                    << 0.3125;
        // A negative p2 gives 0, like the clipped rows.
        QTest::newRow("rms4, negative p2") << "rms4" << QVector<double>{300, 300, 300, 300} << 1.0 << 200.0
                                           << -1.0 << 0.0;
        // Added as ((x[n-1] + x[n]) + x[n-2]) + x[n-3]: the small terms are lost.
        QTest::newRow("rms4, order") << "rms4" << QVector<double>{1, 1, 1e16, 1} << 1.0 << 0.0 << 1.0
                                     << 1e16 / 320 * 0.5;
    }

    // In the order row, 1e16 + 1 rounds back to 1e16, since neighbouring doubles there are 2
    // apart. The sum therefore stays 1e16, and the expected value is 1e16 / 320 * 0.5.
    void dcFormulas()
    {
        QFETCH(QString, formula);
        QFETCH(QVector<double>, x);
        QFETCH(double, p0);
        QFETCH(double, p1);
        QFETCH(double, p2);
        QFETCH(double, value);
        double got = -1;
        // Any formula name other than the three tested here goes to dcFiltering4Rms. The x column
        // supplies the arguments oldest first.
        if (formula == "instant")
            got = dcFilteringInstant(x[0], p1, p2, p0);
        else if (formula == "rms")
            got = dcFilteringRms(x[0], x[1], p1, p2, p0);
        else if (formula == "instant4")
            got = dcFiltering4Instant(x[0], p1, p2, p0);
        else
            got = dcFiltering4Rms(x[0], x[1], x[2], x[3], p1, p2, p0);
        // Exactly: the order of the operations shows only in the last bits.
        QVERIFY2(got == value, qPrintable(QString::number(got, 'g', 17)));
    }

    void dftRowValues()
    {
        // processed is raw halved, matching row.a = 0.5. Instant Value comes from processed, Raw
        // Value from raw.
        const QVector<double> raw = sine(1000, 36, 0);
        QVector<double> processed;
        for (double v : raw)
            processed << v * 0.5;
        ChannelRow row = analogRow("Ia", 0.5);
        // The first cursor at 0 takes its DFT window over samples 0..11; the second at 35 is the
        // last sample.
        computeCursorValues(row, 0, 35, processed, raw, allValueKinds(), PlotAlgorithmDft, {});
        // All 13 kinds are requested, so each map holds 13 entries, and RMS equals the 1st
        // harmonic.
        QCOMPARE(row.t1Values.size(), 13);
        QCOMPARE(row.t1Values.value(kRms), dftAmplitude(processed, 0, 12, 1, 1.0f));
        QCOMPARE(row.t1Values.value(kFirst), row.t1Values.value(kRms));
        QCOMPARE(row.t1Values.value("3rd Harmonic"), dftAmplitude(processed, 0, 12, 3, 1.0f));
        QCOMPARE(row.t1Values.value(kPhase), dftPhase(processed, 0, 12, 1));
        QCOMPARE(row.t2Values.value(kInstant), processed[35]);
        QCOMPARE(row.t2Values.value(kRaw), raw[35]);
        QCOMPARE(row.t2Values.size(), 13);

        // Only the kinds asked for, and 0 under the name of an unknown kind.
        computeCursorValues(row, 3, 4, processed, raw, {ValueKindRaw, ComtradeValueKind(13)}, PlotAlgorithmDcFilteringDft,
                            {});
        // The earlier 13 entries are gone, so each call replaces the maps rather than adding to
        // them.
        QCOMPARE(row.t1Values.keys(), sorted({kRaw, "Unknown"}));
        QCOMPARE(row.t1Values.value("Unknown"), 0.0);
        QCOMPARE(row.t2Values.value(kRaw), raw[4]);
    }

    void ninetyDegreeRowValues_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::newRow("90-Degree") << int(PlotAlgorithm90Degree);
        QTest::newRow("DCFiltering,90-Degree") << int(PlotAlgorithmDcFiltering90Degree);
        QTest::newRow("DCFiltering4,90-Degree") << int(PlotAlgorithmDcFiltering4_90Degree);
    }

    void ninetyDegreeRowValues()
    {
        QFETCH(int, algorithm);
        const QVector<double> raw = sine(100, 24, 10);
        QVector<double> processed;
        for (double v : raw)
            processed << v * 5;
        ChannelRow row = analogRow("Ub", 1.0); // D = 5
        // The first cursor at sample 10 gets no entries; the second at 11 gets the five 90-degree
        // kinds.
        computeCursorValues(row, 10, 11, processed, raw, allValueKinds(), algorithm, {});
        QVERIFY(row.t1Values.isEmpty());
        QCOMPARE(row.t2Values.keys(), sorted({kFirst, kInstant, kPhase, kRaw, kRms}));
        // The RMS is the 90-degree amplitude of the raw samples divided by the divisor for a = 1,
        // which is 5. The phase still comes from a DFT over the processed samples.
        QCOMPARE(row.t2Values.value(kRms), ::ninetyDegreeAmplitude(raw, 11) / 5);
        QCOMPARE(row.t2Values.value(kFirst), row.t2Values.value(kRms));
        QCOMPARE(row.t2Values.value(kPhase), dftPhase(processed, 11, 12, 1));
        QCOMPARE(row.t2Values.value(kInstant), processed[11]);
        QCOMPARE(row.t2Values.value(kRaw), raw[11]);

        // No divisor: no RMS, the rest as before.
        row.a = 20;
        // With a = 20 there is no divisor, so RMS and the 1st harmonic drop out. The first cursor,
        // now at the last sample 23, still gets Instant, Phase and Raw.
        computeCursorValues(row, 23, 11, processed, raw, allValueKinds(), algorithm, {});
        QCOMPARE(row.t1Values.keys(), sorted({kInstant, kPhase, kRaw}));
        QCOMPARE(row.t2Values.keys(), sorted({kInstant, kPhase, kRaw}));
    }

    void dcRowValues_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("t");
        QTest::addColumn<QStringList>("keys");
        const QStringList withRms = sorted({kInstant, kRaw, kRms});
        const QStringList withoutRms = sorted({kInstant, kRaw});
        // Plain DC filtering needs sample t-1 for RMS, so at 0 there is none. The 4-sample
        // variants need t-3, so RMS first appears at 3. The DFT and 90-degree algorithms give a DC
        // row no entries at all.
        QTest::newRow("DCFiltering at 0") << int(PlotAlgorithmDcFiltering) << 0 << withoutRms;
        QTest::newRow("DCFiltering at 1") << int(PlotAlgorithmDcFiltering) << 1 << withRms;
        QTest::newRow("DCFiltering,DFT at 5") << int(PlotAlgorithmDcFilteringDft) << 5 << withRms;
        QTest::newRow("DCFiltering,90-Degree at 5") << int(PlotAlgorithmDcFiltering90Degree) << 5 << withRms;
        QTest::newRow("DCFiltering4 at 2") << int(PlotAlgorithmDcFiltering4) << 2 << withoutRms;
        QTest::newRow("DCFiltering4 at 3") << int(PlotAlgorithmDcFiltering4) << 3 << withRms;
        QTest::newRow("DCFiltering4,DFT at 5") << int(PlotAlgorithmDcFiltering4Dft) << 5 << withRms;
        QTest::newRow("DCFiltering4,90-Degree at 0") << int(PlotAlgorithmDcFiltering4_90Degree) << 0 << withoutRms;
        QTest::newRow("DFT") << int(PlotAlgorithmDft) << 5 << QStringList();
        QTest::newRow("90-Degree") << int(PlotAlgorithm90Degree) << 5 << QStringList();
    }

    void dcRowValues()
    {
        QFETCH(int, algorithm);
        QFETCH(int, t);
        QFETCH(QStringList, keys);
        const QVector<double> raw{100, 150, 520, 300, 100, 250, 400};
        const QVector<double> processed{1, 2, 3, 4, 5, 6, 7};
        const QMap<QString, DcParameter> parameters{{"Iz1", DcParameter{1, 200, 8}}};
        ChannelRow row = analogRow("Iz1");
        // Only Phase is requested, yet a DC row gets Instant, Raw and RMS. The requested kinds do
        // not govern DC rows.
        computeCursorValues(row, t, t, processed, raw, {ValueKindPhase}, algorithm, parameters);
        QCOMPARE(row.t1Values.keys(), keys);
        QCOMPARE(row.t2Values.keys(), keys);
        if (keys.isEmpty())
            return;
        // This relies on the enum order: every algorithm from DcFiltering4 on uses the 4-sample
        // formulas.
        const bool four = algorithm >= PlotAlgorithmDcFiltering4;
        // The DC values are computed from raw with the row's parameters; processed (1 to 7) plays
        // no part.
        QCOMPARE(row.t1Values.value(kInstant),
                 four ? dcFiltering4Instant(raw[t], 200, 8, 1) : dcFilteringInstant(raw[t], 200, 8, 1));
        QCOMPARE(row.t1Values.value(kRaw), raw[t]);
        if (keys.contains(kRms)) {
            QCOMPARE(row.t1Values.value(kRms),
                     four ? dcFiltering4Rms(raw[t - 3], raw[t - 2], raw[t - 1], raw[t], 200, 8, 1)
                          : dcFilteringRms(raw[t - 1], raw[t], 200, 8, 1));
        }

        // A DC row without parameters reads p0 = p1 = p2 = 0.
        ChannelRow other = analogRow("DC7");
        computeCursorValues(other, t, t, processed, raw, {}, algorithm, parameters);
        QCOMPARE(other.t1Values.value(kInstant), 0.0);
        QCOMPARE(other.t1Values.value(kRaw), raw[t]);
        // Computing a row without an entry adds nothing to the parameter map.
        QCOMPARE(parameters.size(), 1);
    }

    void analogRowsUnderDcOnlyAlgorithmsGetNothing()
    {
        const QVector<double> raw = sine(100, 24, 0);
        // The DC-only algorithms, and the unknown value 99, give a non-DC analog row nothing. The
        // stale entry inserted below must also be cleared.
        for (int algorithm : {int(PlotAlgorithmDcFiltering), int(PlotAlgorithmDcFiltering4), 99}) {
            ChannelRow row = analogRow("Ia");
            row.t1Values.insert("stale", 1);
            computeCursorValues(row, 12, 13, raw, raw, allValueKinds(), algorithm, {});
            QVERIFY(row.t1Values.isEmpty());
            QVERIFY(row.t2Values.isEmpty());
        }
    }

    void aDigitalRowGetsItsInstantValueOnly()
    {
        const QVector<double> states{0, 1, 1, 0};
        // For all eight algorithms, a digital row gets only its state: states[1] is 1 and
        // states[3] is 0.
        for (int algorithm = 0; algorithm < 8; ++algorithm) {
            ChannelRow row;
            row.name = "DC trip"; // a digital row, whatever its name
            row.isDigital = true;
            updateCursorValues(row, 1, 3, states, states, allValueKinds(), algorithm, {});
            QCOMPARE(row.t1Values.keys(), QStringList({kInstant}));
            QCOMPARE(row.t1Values.value(kInstant), 1.0);
            QCOMPARE(row.t2Values.value(kInstant), 0.0);
        }
    }

    // Cursors outside the samples, or a row without them: no entry, no read.
    void nothingOutsideTheSamples_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("digital");
        QTest::addColumn<int>("algorithm");
        QTest::newRow("DFT") << "Ia" << false << int(PlotAlgorithmDft);
        QTest::newRow("90-Degree") << "Ia" << false << int(PlotAlgorithm90Degree);
        QTest::newRow("DC") << "DC1" << false << int(PlotAlgorithmDcFiltering4);
        QTest::newRow("digital") << "BI1" << true << int(PlotAlgorithmDft);
    }

    void nothingOutsideTheSamples()
    {
        QFETCH(QString, name);
        QFETCH(bool, digital);
        QFETCH(int, algorithm);
        const QVector<double> x = sine(100, 24, 0);
        ChannelRow row = analogRow(name);
        row.isDigital = digital;
        // Cursors -1 and 24 are both outside the 24 samples.
        updateCursorValues(row, -1, 24, x, x, allValueKinds(), algorithm, {});
        QVERIFY(row.t1Values.isEmpty());
        QVERIFY(row.t2Values.isEmpty());
        // Empty sample vectors must not be read, even with cursors that would be valid.
        updateCursorValues(row, 0, 23, {}, {}, allValueKinds(), algorithm, {});
        QVERIFY(row.t1Values.isEmpty());
        QVERIFY(row.t2Values.isEmpty());
        // The same row with valid cursors fills again, so the earlier calls left it usable.
        updateCursorValues(row, 12, 23, x, x, allValueKinds(), algorithm, {});
        QVERIFY(!row.t1Values.isEmpty());
    }
};

// Provides main with a QCoreApplication, which the translator test needs.
QTEST_GUILESS_MAIN(TestComtradeAnalysis)
#include "tst_comtradeanalysis.moc"
