#pragma once

#include "ChannelRow.h"
#include "ComtradeRecord.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// What the channel table can show at a cursor.
enum ComtradeValueKind {
    ValueKindRms = 0,
    ValueKindPhase = 1,
    ValueKindInstant = 2,
    ValueKindHarmonic1 = 3, // 3 to 11: harmonic kind - 2
    ValueKindHarmonic2,
    ValueKindHarmonic3,
    ValueKindHarmonic4,
    ValueKindHarmonic5,
    ValueKindHarmonic6,
    ValueKindHarmonic7,
    ValueKindHarmonic8,
    ValueKindHarmonic9,
    ValueKindRaw = 12,
};

// The viewer's analysis, from the algorithm name of the record's .hdr.
enum ComtradePlotAlgorithm {
    PlotAlgorithmDft = 0, // "DFT"
    PlotAlgorithm90Degree = 1, // "90-Degree"
    PlotAlgorithmDcFiltering = 2, // "DCFiltering"
    PlotAlgorithmDcFilteringDft = 3, // "DCFiltering,DFT"
    PlotAlgorithmDcFiltering90Degree = 4, // "DCFiltering,90-Degree"
    PlotAlgorithmDcFiltering4 = 5, // "DCFiltering4"
    PlotAlgorithmDcFiltering4Dft = 6, // "DCFiltering4,DFT"
    PlotAlgorithmDcFiltering4_90Degree = 7, // "DCFiltering4,90-Degree"
};

// The translated display name of a kind (context "QObject"), "Unknown"
// outside 0 to 12. These names key the value maps of a ChannelRow.
QString valueKindName(int kind);
// Kinds 0 to 12 in order.
QList<ComtradeValueKind> allValueKinds();

// The index whose .hdr name equals name exactly; previous when none does.
int plotAlgorithmFromName(const QString& name, int previous);

// "DC", "Iz" or "Uz" at the start, in any letter case.
bool isDcChannelName(const QString& name);
bool hasDcChannel(const QStringList& names);

// RMS value of harmonic h over the N samples from x[n] on, in single
// precision steps; samples outside the vector count as 0. N = 0 gives 0.
double dftAmplitude(const QVector<double>& x, int n, uchar N, ushort h, float scale);
// Phase of harmonic h over the same window, degrees in [0, 360).
double dftPhase(const QVector<double>& x, int n, uchar N, ushort h);
// The same over a plain array: only positions below 0 count as 0, the
// caller guarantees the window ends inside the array.
float dftAmplitude(const float* x, qint16 n, uchar N, ushort h, float scale);
float dftPhase(const float* x, qint16 n, uchar N, ushort h);

// x[n - 2] + x[n] - x[n - 6] - x[n - 8]; 0 when that reaches outside x.
double ninetyDegreeSample(const QVector<double>& x, int n);
// sqrt(y(n)^2 + y(n - 3)^2), y(n) taken as 0 for n <= 7.
double ninetyDegreeAmplitude(const QVector<double>& x, int n);
// D = qRound(65535 / (203 * a * 64)) for the multiplier a; false when D is
// not an integer of at least 1 (a <= 0, a above about 10.0885, a quotient
// beyond int), where the 90-degree RMS has no value.
bool ninetyDegreeDivisor(double a, int* divisor);

double dcFilteringInstant(double x, double p1, double p2, double p0);
double dcFilteringRms(double xPrevious, double x, double p1, double p2, double p0);
double dcFiltering4Instant(double x, double p1, double p2, double p0);
// x3 = x[n - 3], ..., x0 = x[n].
double dcFiltering4Rms(double x3, double x2, double x1, double x0, double p1, double p2, double p0);

// Fills t1Values and t2Values of an analog row with the kinds the
// algorithm gives at samples t1 and t2. A cursor outside the samples (of
// either vector) gets no entry. dcParameters are the record's, by name.
void computeCursorValues(ChannelRow& row, int t1, int t2, const QVector<double>& processed,
                         const QVector<double>& raw, const QList<ComtradeValueKind>& kinds, int algorithm,
                         const QMap<QString, DcParameter>& dcParameters);
// One row's values at both cursors: a digital row gets only its
// "Instant Value", any other row computeCursorValues.
void updateCursorValues(ChannelRow& row, int t1, int t2, const QVector<double>& processed,
                        const QVector<double>& raw, const QList<ComtradeValueKind>& kinds, int algorithm,
                        const QMap<QString, DcParameter>& dcParameters);
