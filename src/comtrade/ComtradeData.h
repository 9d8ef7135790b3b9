#pragma once

#include "ChannelRow.h"
#include "ComtradeRecord.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// One candidate three-phase voltage group, found by channel names.
struct PhaseGroup
{
    PhaseGroup() = default;
    PhaseGroup(int indexA, const QString& nameA, int indexB, const QString& nameB, int indexC, const QString& nameC)
        : indexA(indexA)
        , nameA(nameA)
        , indexB(indexB)
        , nameB(nameB)
        , indexC(indexC)
        , nameC(nameC)
    {
    }

    bool isComplete() const { return indexA >= 0 && indexB >= 0 && indexC >= 0; }
    // The line-to-line channels: "UA" + "UB" without its first letter gives
    // "UAB", and so on.
    QString nameAB() const { return nameA.left(2) + nameB.mid(1); }
    QString nameBC() const { return nameB.left(2) + nameC.mid(1); }
    QString nameCA() const { return nameC.left(2) + nameA.mid(1); }

    int indexA = -1; // analog channel index of nameA, -1 until found
    QString nameA; // upper case
    int indexB = -1;
    QString nameB;
    int indexC = -1;
    QString nameC;
    int rowAB = -1; // row of the derived channel, -1 unless added
    int rowBC = -1;
    int rowCA = -1;
};

// The names the analog rows of a record get, in channel order: a name that
// an earlier row has gets its row number (from 1) appended until it is new.
QStringList analogRowNames(const QStringList& channelNames);

// The 14 groups looked for, in order: UA/UB/UC, its H and L forms and
// 1 to 4, then the same for UR/US/UT.
QVector<PhaseGroup> phaseGroupCandidates();

// What the waveform viewer binds for one record.
struct ComtradeData
{
    // Analog rows, the derived rows of every complete group, digital rows.
    QVector<ChannelRow> rows;
    QStringList channelNames; // the rows' names, unique, in row order
    QVector<double> times; // sample times in microseconds
    QMap<QString, QVector<double>> rawSamples; // by row name, one per sample
    QMap<QString, QVector<double>> processedSamples; // a x raw, b not added
    QVector<PhaseGroup> phaseGroups; // the candidates with what was found
    // By row name, the DC parameters of each analog row that has some: the
    // record's entry for the row's name, else for the channel's own name
    // (so a repeated channel shares them). The viewer's DC parameters.
    QMap<QString, DcParameter> dcParameters;
};

// Rows, samples and running extremes of a loaded record. dcCode is the
// connected device's algorithm code (a ComtradeAlgorithmCode): it picks
// the DC formula on which DC channels are tracked; under a code without one
// they are tracked on their scaled values like every other channel.
// A repeated name gets its row number appended; a derived channel that a
// recorded channel already names is not added. Each DC channel is tracked
// with the parameters that dcParameters gives its row.
ComtradeData buildComtradeData(const ComtradeConfig& config, const QVector<ComtradeSample>& samples, int dcCode);
