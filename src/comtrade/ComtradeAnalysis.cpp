/*
 * Computes the values a waveform viewer row shows at its two cursors. Digital rows get the plain
 * sample. Analog rows named as DC channels go to the DC-filtering formulas; the rest go to a
 * 12-sample DFT or the 90-degree estimate, as the plot algorithm selects. Results are keyed in
 * t1Values and t2Values by the translated kind name, and the DFT sums are kept in single
 * precision.
 */
#include "ComtradeAnalysis.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// valueKindName indexes this array by kind number, so its order must follow the kind numbering,
// and allValueKinds yields one kind per entry; the names are marked here and translated at lookup.
const char* const kKindNames[] = {
    QT_TRANSLATE_NOOP("QObject", "RMS"),
    QT_TRANSLATE_NOOP("QObject", "Phase"),
    QT_TRANSLATE_NOOP("QObject", "Instant Value"),
    QT_TRANSLATE_NOOP("QObject", "1st Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "2nd Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "3rd Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "4th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "5th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "6th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "7th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "8th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "9th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "Raw Value"),
};
constexpr int kKindCount = int(sizeof(kKindNames) / sizeof(kKindNames[0]));

// plotAlgorithmFromName returns the index of the matching name, so each entry's position is its
// algorithm number.
const char* const kAlgorithmNames[] = {
    "DFT",
    "90-Degree",
    "DCFiltering",
    "DCFiltering,DFT",
    "DCFiltering,90-Degree",
    "DCFiltering4",
    "DCFiltering4,DFT",
    "DCFiltering4,90-Degree",
};

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

struct DftSums
{
    float c = 0.0f;
    float s = 0.0f;
};

// The running single-precision sums of the cosine and sine terms. Each
// product is its own statement so that no compiler fuses it into the sum.
template <typename SampleAt>
DftSums dftSums(SampleAt sampleAt, uchar N, ushort h)
{
    DftSums sums;
    const double step = double(h) * kTwoPi;
    // Sums x(i)·cos and x(i)·sin over i = 0..N-1 at angle i·h·2π/N, rounding the angle, cosine and
    // sine each to float; for N = 12 and h = 1 the angle steps by 30 degrees.
    for (int i = 0; i < N; ++i) {
        const float x = sampleAt(i);
        const float theta = float(double(i) * step / double(N));
        const float c = float(std::cos(double(theta)));
        const float s = float(std::sin(double(theta)));
        const float cx = c * x;
        const float sx = s * x;
        sums.c += cx;
        sums.s += sx;
    }
    return sums;
}

double phaseDegrees(const DftSums& sums)
{
    // atan2 gets the cosine sum as its first argument, so a pure cosine (c > 0, s = 0) gives 90
    // and a pure sine gives 0.
    float phi = float(std::atan2(double(sums.c), double(sums.s)) * double(180.0f) / kPi);
    if (phi < 0.0f)
        phi += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360.0f in float; this folds it back to
    // 0, keeping the result in [0, 360).
    if (phi >= 360.0f)
        phi -= 360.0f;
    return phi;
}

inline double clipped(double v)
{
    return v > 0.0 ? v : 0.0; // NaN gives 0 as well
}

inline double abovePedestal(double x, double p1)
{
    return x > p1 ? x - p1 : 0.0;
}

bool isDcFilteringAlgorithm(int algorithm)
{
    return algorithm == PlotAlgorithmDcFiltering || algorithm == PlotAlgorithmDcFilteringDft
        || algorithm == PlotAlgorithmDcFiltering90Degree;
}

bool isDcFiltering4Algorithm(int algorithm)
{
    return algorithm == PlotAlgorithmDcFiltering4 || algorithm == PlotAlgorithmDcFiltering4Dft
        || algorithm == PlotAlgorithmDcFiltering4_90Degree;
}

bool isDftAlgorithm(int algorithm)
{
    return algorithm == PlotAlgorithmDft || algorithm == PlotAlgorithmDcFilteringDft
        || algorithm == PlotAlgorithmDcFiltering4Dft;
}

bool isNinetyDegreeAlgorithm(int algorithm)
{
    return algorithm == PlotAlgorithm90Degree || algorithm == PlotAlgorithmDcFiltering90Degree
        || algorithm == PlotAlgorithmDcFiltering4_90Degree;
}

void dcValues(QMap<QString, double>& values, int t, const QVector<double>& raw, int algorithm, const DcParameter& p)
{
    if (isDcFilteringAlgorithm(algorithm)) {
        // The kinds list is not consulted for DC channels: they get the instant and raw values,
        // and the RMS once enough earlier samples exist; other algorithms insert nothing.
        values.insert(valueKindName(ValueKindInstant), dcFilteringInstant(raw[t], p.p1, p.p2, p.p0));
        if (t > 0)
            values.insert(valueKindName(ValueKindRms), dcFilteringRms(raw[t - 1], raw[t], p.p1, p.p2, p.p0));
        values.insert(valueKindName(ValueKindRaw), raw[t]);
    } else if (isDcFiltering4Algorithm(algorithm)) {
        values.insert(valueKindName(ValueKindInstant), dcFiltering4Instant(raw[t], p.p1, p.p2, p.p0));
        // The four-sample RMS needs samples t-3 to t, so cursors at 0, 1 or 2 get no RMS.
        if (t > 2) {
            values.insert(valueKindName(ValueKindRms),
                          dcFiltering4Rms(raw[t - 3], raw[t - 2], raw[t - 1], raw[t], p.p1, p.p2, p.p0));
        }
        values.insert(valueKindName(ValueKindRaw), raw[t]);
    }
}

void dftValues(QMap<QString, double>& values, int t, const QVector<double>& processed, const QVector<double>& raw,
               const QList<ComtradeValueKind>& kinds)
{
    for (const ComtradeValueKind kind : kinds) {
        double value = 0.0;
        // The window starts at the cursor and runs 12 samples forward, with samples past the end
        // counting as zero. Harmonic kinds use kind - 2 as the order, which is 1 for the 1st
        // Harmonic entry at index 3. A kind that matches no branch is stored as 0.
        if (kind == ValueKindRms)
            value = dftAmplitude(processed, t, 12, 1, 1.0f);
        else if (kind == ValueKindPhase)
            value = dftPhase(processed, t, 12, 1);
        else if (kind == ValueKindInstant)
            value = processed[t];
        else if (kind >= ValueKindHarmonic1 && kind <= ValueKindHarmonic9)
            value = dftAmplitude(processed, t, 12, ushort(kind - 2), 1.0f);
        else if (kind == ValueKindRaw)
            value = raw[t];
        values.insert(valueKindName(kind), value);
    }
}

// Samples 0 to 10 have no full 90-degree window.
void ninetyDegreeValues(QMap<QString, double>& values, int t, const QVector<double>& processed,
                        const QVector<double>& raw, const QList<ComtradeValueKind>& kinds, bool hasDivisor,
                        int divisor)
{
    if (t <= 10)
        return;
    for (const ComtradeValueKind kind : kinds) {
        if (kind == ValueKindRms || kind == ValueKindHarmonic1) {
            // RMS and 1st Harmonic both take the 90-degree amplitude divided by the row's divisor
            // and are left out when there is no divisor; higher harmonics are never set.
            if (hasDivisor)
                values.insert(valueKindName(kind), ninetyDegreeAmplitude(raw, t) / divisor);
        } else if (kind == ValueKindPhase) {
            values.insert(valueKindName(kind), dftPhase(processed, t, 12, 1));
        } else if (kind == ValueKindInstant) {
            values.insert(valueKindName(kind), processed[t]);
        } else if (kind == ValueKindRaw) {
            values.insert(valueKindName(kind), raw[t]);
        }
    }
}

} // namespace

QString valueKindName(int kind)
{
    if (kind < 0 || kind >= kKindCount)
        return QCoreApplication::translate("QObject", "Unknown");
    return QCoreApplication::translate("QObject", kKindNames[kind]);
}

QList<ComtradeValueKind> allValueKinds()
{
    QList<ComtradeValueKind> kinds;
    for (int k = 0; k < kKindCount; ++k)
        kinds << ComtradeValueKind(k);
    return kinds;
}

int plotAlgorithmFromName(const QString& name, int previous)
{
    for (int i = 0; i < int(sizeof(kAlgorithmNames) / sizeof(kAlgorithmNames[0])); ++i) {
        if (name == QLatin1String(kAlgorithmNames[i]))
            return i;
    }
    // An unknown name, compared case-sensitively, keeps the previous algorithm.
    return previous;
}

bool isDcChannelName(const QString& name)
{
    return name.startsWith(QLatin1String("DC"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("Iz"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("Uz"), Qt::CaseInsensitive);
}

bool hasDcChannel(const QStringList& names)
{
    for (const QString& name : names) {
        if (isDcChannelName(name))
            return true;
    }
    return false;
}

double dftAmplitude(const QVector<double>& x, int n, uchar N, ushort h, float scale)
{
    if (N == 0)
        return 0.0;
    const qint64 size = x.size();
    const DftSums sums = dftSums(
        [&x, n, size](int i) {
            // Positions are formed in 64 bits so n + i cannot overflow, and positions before or
            // after the vector read as zero.
            const qint64 at = qint64(n) + i;
            return at >= 0 && at < size ? float(x[int(at)]) : 0.0f;
        },
        N, h);
    // Example: for x(i) = A·cos(30°·i), N = 12 and h = 1, the cosine sum is 6A and the sine sum 0,
    // so the result is 6A/12·√2 = A/√2, the RMS of that wave. √2 here is the float 1.4142135f,
    // unlike the pointer overload.
    return std::sqrt(double(sums.c) * double(sums.c) + double(sums.s) * double(sums.s)) / double(N)
        * double(1.4142135f) * double(scale);
}

double dftPhase(const QVector<double>& x, int n, uchar N, ushort h)
{
    if (N == 0)
        return 0.0;
    const qint64 size = x.size();
    return phaseDegrees(dftSums(
        [&x, n, size](int i) {
            const qint64 at = qint64(n) + i;
            return at >= 0 && at < size ? float(x[int(at)]) : 0.0f;
        },
        N, h));
}

float dftAmplitude(const float* x, qint16 n, uchar N, ushort h, float scale)
{
    if (N == 0)
        return 0.0f;
    const DftSums sums = dftSums(
        [x, n](int i) {
            // Only negative positions read as zero, so the caller must keep x[n + N - 1] inside
            // its buffer.
            const int at = n + i;
            return at >= 0 ? x[at] : 0.0f;
        },
        N, h);
    return float(std::sqrt(double(sums.c) * double(sums.c) + double(sums.s) * double(sums.s)) / double(N)
                 * 1.4142135623730951 * double(scale));
}

float dftPhase(const float* x, qint16 n, uchar N, ushort h)
{
    if (N == 0)
        return 0.0f;
    return float(phaseDegrees(dftSums(
        [x, n](int i) {
            const int at = n + i;
            return at >= 0 ? x[at] : 0.0f;
        },
        N, h)));
}

double ninetyDegreeSample(const QVector<double>& x, int n)
{
    if (n < 8 || n >= x.size())
        return 0.0;
    // Combines the samples 0, 2, 6 and 8 back from n, and gives 0 when n is below 8 or past the
    // end.
    return x[n - 2] + x[n] - x[n - 6] - x[n - 8];
}

double ninetyDegreeAmplitude(const QVector<double>& x, int n)
{
    const double y0 = n <= 7 ? 0.0 : ninetyDegreeSample(x, n);
    // The second term reaches sample n - 11, so below n = 11 only the current combination counts.
    const double y3 = n <= 10 ? 0.0 : ninetyDegreeSample(x, n - 3);
    return std::sqrt(y0 * y0 + y3 * y3);
}

bool ninetyDegreeDivisor(double a, int* divisor)
{
    if (!(a > 0.0))
        return false;
    // Zero, negative and NaN multipliers were rejected above. Example: a = 1 gives 65535/12992 ≈
    // 5.04, rounded to 5; a = 10 gives ≈ 0.50, rounded to 1; a = 11 gives ≈ 0.46, which rounds to
    // 0 and is rejected.
    const long double quotient = (long double)(65535.0f) / (((long double)(203.0f) * a) * (long double)(64.0f));
    // qRound for a quotient >= 0; beyond int (or not finite) there is none.
    if (!(quotient + 0.5L < 2147483648.0L))
        return false;
    const int d = int(quotient + 0.5L);
    if (d < 1)
        return false;
    *divisor = d;
    return true;
}

double dcFilteringInstant(double x, double p1, double p2, double p0)
{
    // p0 picks the scale: 1 divides by 800, 0 by 4000, and any other value gives 0. Example: p1 =
    // 1000, x = 600, p2 = 2, p0 = 1 gives 2·400/800 = 1; a sample above p1 goes negative and is
    // clipped to 0.
    if (p0 == 1.0)
        return clipped(p2 * (p1 - x) / 800.0f);
    if (p0 == 0.0)
        return clipped(p2 * (p1 - x) / 4000.0f);
    return 0.0;
}

double dcFilteringRms(double xPrevious, double x, double p1, double p2, double p0)
{
    // This is the mean of the two samples' instant values, with the same p0 scales.
    if (p0 == 1.0)
        return clipped(p2 * ((p1 - x) + (p1 - xPrevious)) / 1600.0f);
    if (p0 == 0.0)
        return clipped(p2 * ((p1 - x) + (p1 - xPrevious)) / 8000.0f);
    return 0.0;
}

double dcFiltering4Instant(double x, double p1, double p2, double p0)
{
    const double d = abovePedestal(x, p1);
    // Here the sample counts above the pedestal, the reverse of dcFilteringInstant. With p0 = 1
    // this works out to p2·d/160; for example p1 = 100, x = 420 and p2 = 1 give 2.
    if (p0 == 1.0)
        return clipped(p2 * d / 320.0f * 0.5f * 4.0f);
    if (p0 == 0.0)
        return clipped(p2 * d / 1600.0f * 0.5f * 4.0f);
    return 0.0;
}

double dcFiltering4Rms(double x3, double x2, double x1, double x0, double p1, double p2, double p0)
{
    const double sum = ((abovePedestal(x1, p1) + abovePedestal(x0, p1)) + abovePedestal(x2, p1)) + abovePedestal(x3, p1);
    // This is p2·sum/640, which equals the mean of the four dcFiltering4Instant values.
    if (p0 == 1.0)
        return clipped(p2 * sum / 320.0f * 0.5f);
    if (p0 == 0.0)
        return clipped(p2 * sum / 1600.0f * 0.5f);
    return 0.0;
}

void computeCursorValues(ChannelRow& row, int t1, int t2, const QVector<double>& processed,
                         const QVector<double>& raw, const QList<ComtradeValueKind>& kinds, int algorithm,
                         const QMap<QString, DcParameter>& dcParameters)
{
    // Both maps are emptied first, so a cursor outside the samples leaves an empty map rather than
    // stale values.
    row.t1Values.clear();
    row.t2Values.clear();
    const int count = qMin(processed.size(), raw.size());
    const struct {
        int t;
        QMap<QString, double>* values;
    } cursors[] = {{t1, &row.t1Values}, {t2, &row.t2Values}};

    if (isDcChannelName(row.name)) {
        // A name with no parameters gets a default-constructed DcParameter.
        const DcParameter p = dcParameters.value(row.name);
        for (const auto& cursor : cursors) {
            if (cursor.t >= 0 && cursor.t < count)
                dcValues(*cursor.values, cursor.t, raw, algorithm, p);
        }
        return;
    }

    int divisor = 0;
    // The divisor depends only on the row's multiplier, so it is worked out once for both cursors.
    const bool hasDivisor = ninetyDegreeDivisor(row.a, &divisor);
    for (const auto& cursor : cursors) {
        if (cursor.t < 0 || cursor.t >= count)
            continue;
        // An algorithm that is neither DFT nor 90-degree, such as plain DCFiltering on a non-DC
        // channel, leaves both maps empty.
        if (isDftAlgorithm(algorithm))
            dftValues(*cursor.values, cursor.t, processed, raw, kinds);
        else if (isNinetyDegreeAlgorithm(algorithm))
            ninetyDegreeValues(*cursor.values, cursor.t, processed, raw, kinds, hasDivisor, divisor);
    }
}

void updateCursorValues(ChannelRow& row, int t1, int t2, const QVector<double>& processed,
                        const QVector<double>& raw, const QList<ComtradeValueKind>& kinds, int algorithm,
                        const QMap<QString, DcParameter>& dcParameters)
{
    if (!row.isDigital) {
        computeCursorValues(row, t1, t2, processed, raw, kinds, algorithm, dcParameters);
        return;
    }
    row.t1Values.clear();
    row.t2Values.clear();
    // Digital rows get only the instant value, read from processed alone and bounded by its size,
    // whatever kinds were asked for.
    const QString key = valueKindName(ValueKindInstant);
    if (t1 >= 0 && t1 < processed.size())
        row.t1Values.insert(key, processed[t1]);
    if (t2 >= 0 && t2 < processed.size())
        row.t2Values.insert(key, processed[t2]);
}
