#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

class QDebug;

// The parsed content of a fault record: the .cfg and .hdr in
// ComtradeConfig, the .dat as a list of ComtradeSample. Plain values.

struct AnalogChannel
{
    int index = 0;
    QString name;
    QString phase;
    QString unit;
    double a = 0.0; // multiplier
    double b = 0.0; // offset
};

struct DigitalChannel
{
    int index = 0;
    QString name;
};

// The three numbers of a [DCParameter] line, in order.
struct DcParameter
{
    double p0 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
};

struct ComtradeConfig
{
    QString recordingDevice;
    int totalChannels = 0;
    int analogChannelCount = 0;
    int digitalChannelCount = 0;
    QVector<AnalogChannel> analogChannels;
    QVector<DigitalChannel> digitalChannels;
    // First number of the sampling line; in the files this program writes it
    // is the sampling interval in microseconds.
    int sampleRate = 0;
    int sampleCount = 0;
    QDateTime datetime; // trigger time, UTC; invalid when the line does not parse
    QString dataFileType;
    QString algorithm = QStringLiteral("DFT");
    QMap<QString, DcParameter> dcParameters;
};

struct ComtradeSample
{
    int index = 0;
    double timestamp = 0.0; // microseconds
    QVector<double> analogValues;
    QVector<int> digitalValues;
};

Q_DECLARE_TYPEINFO(AnalogChannel, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(DigitalChannel, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(DcParameter, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(ComtradeSample, Q_MOVABLE_TYPE);

QDebug operator<<(QDebug debug, const ComtradeConfig& config);
QDebug operator<<(QDebug debug, const ComtradeSample& sample);
