#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

class QIODevice;

// What the fault-record page collects while a record is uploaded, as the
// engine's texts give it, with the device state at the time of the save.
struct FaultRecord
{
    QString deviceModel; // deviceModel() when the record is saved
    int algorithmCode = 1; // comtradeAlgorithm() when the record is saved
    int faultNumber = 0; // FAN picked in the list
    QString faultTime; // "yyyy/MM/dd hh:mm:ss.zzz" of the list row
    uchar faultHour = 0;
    uchar faultMinute = 0;
    ushort faultMsecond = 0; // seconds * 1000 + milliseconds
    ushort channelCount = 0; // NOC of the selection answer
    ushort sampleInterval = 0; // microseconds between two samples
    QStringList digitalChannelOriginalValues;
    QStringList waveIds; // sample positions of the digital state changes
    QStringList digitalIds; // digital channel numbers (from 1) of the changes
    QStringList newStates;
    QList<float> channelFactors; // the multiplier of each analog channel
    QList<QStringList> analogChannelValues; // per channel, the samples as decimal texts
    QStringList analogChannelNames;
    QStringList digitalChannelNames;
    QMap<QString, QString> dcParameters; // DC channel name to "p0,p1,p2"
};

// One digital state change, read from the change lists at one index.
struct DigitalChange
{
    int channel = 0; // digital channel number from 1
    int position = 0; // sample index from 0 at which the new state starts
    int state = 0;
};

inline bool operator<(const DigitalChange& l, const DigitalChange& r)
{
    if (l.channel != r.channel)
        return l.channel < r.channel;
    if (l.position != r.position)
        return l.position < r.position;
    return l.state < r.state;
}

// A device text as one field of a .cfg or .hdr line: commas, line breaks
// and control characters dropped, blanks around it trimmed.
QString comtradeFieldText(const QString& text);

// The channel's phase: "A" (A or R), "B" (B or S), "C" (C or T), "0" (X or
// 0) or "", the first that the name contains, letter case ignored.
QString phaseOfChannel(const QString& name);
// "A" when the name contains I, else "V" when it contains U, else "".
QString unitOfChannel(const QString& name);
// The .hdr name of the device's algorithm code; "DFT" for unknown codes.
QString hdrAlgorithmName(int algorithmCode);

// The number of samples written: that of the longest analog channel.
int comtradeSampleCount(const FaultRecord& record);
// The changes of the three lists (as far as all three reach), sorted by
// channel, position and state.
QVector<DigitalChange> digitalChanges(const FaultRecord& record);
// Per digital channel (one per name) its state at each sample: the
// original state, then the changes from their positions on. Changes for a
// channel outside 1 to the channel count, or at or past the last sample,
// are ignored. The .dat holds these states minus 1.
QVector<QVector<int>> digitalChannelStates(const FaultRecord& record);

// The three files' texts. Lines end with "\n".
QString comtradeCfgText(const FaultRecord& record);
QString comtradeDatText(const FaultRecord& record);
QString comtradeHdrText(const FaultRecord& record);
// The .dat, written to an open device in blocks (it may be large); false
// when a write fails.
bool writeComtradeDat(const FaultRecord& record, QIODevice* device);
// The same with the digital states digitalChannelStates gave.
bool writeComtradeDat(const FaultRecord& record, const QVector<QVector<int>>& states, QIODevice* device);

// "%1/%2@[%3]@%4.cfg": the directory, the device model as a valid file
// name (what it refuses becomes "_"), the fault number and the fault time
// as "yyyyMMdd-hhmmss-zzz".
QString comtradeCfgPath(const QString& directory, const FaultRecord& record);
// The .cfg path with its last four characters (".cfg") replaced.
QString comtradeDatPath(const QString& cfgPath);
QString comtradeHdrPath(const QString& cfgPath);
