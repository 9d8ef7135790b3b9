/*
 * A record is described by the structs below and flattened by recordJson into one JSON object.
 * writeRecord saves that object as base.json in the target directory, runs the fixture writer on
 * it and returns the .cfg path the writer prints. Analog channels become three parallel arrays
 * (names, factors, values as integer texts), and digital changes become three more, so entry i of
 * each array belongs to the same channel or change. sineSamples supplies analog values already
 * rounded, so writing them as whole numbers loses nothing.
 */
#pragma once

#include "Patience.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <tuple>

// Records for the viewer tests: described here, written as COMTRADE triples
// by the independent fixture writer of the COMTRADE tests
// (tests/comtrade/fixtures/comtrade_writer.py, run with PYTHON).

struct RecordChannel
{
    QString name;
    double factor = 1.0;
    QVector<double> values; // raw, written as whole numbers
};

struct RecordDescription
{
    int algorithmCode = 1; // 1 "DFT", 5 "DCFiltering,DFT", ...
    int sampleInterval = 1000; // microseconds
    QVector<RecordChannel> analog;
    QStringList digital;
    QStringList digitalOriginals; // "1" is state 0, "2" state 1
    // (digital channel from 1, sample position, new state "1" or "2")
    QVector<std::tuple<int, int, int>> digitalChanges;
    QMap<QString, QString> dcParameters; // name to "p0,p1,p2"
};

// Only the algorithm code, sample interval, channels, digital data and DC parameters come from the
// description; every other header field is the same for each record.
inline QJsonObject recordJson(const RecordDescription& d)
{
    QJsonArray names;
    QJsonArray factors;
    QJsonArray values;
    for (const RecordChannel& channel : d.analog) {
        names.append(channel.name);
        factors.append(channel.factor);
        QJsonArray texts;
        // std::llround rounds half away from zero, so 7.6 is written as "8" and -2.5 as "-3".
        for (const double v : channel.values)
            texts.append(QString::number(qint64(std::llround(v))));
        values.append(texts);
    }
    QJsonArray waveIds;
    QJsonArray digitalIds;
    QJsonArray newStates;
    // Each tuple is split across digitalIds, waveIds and newStates at the same index, in the order
    // the changes were given.
    for (const auto& change : d.digitalChanges) {
        digitalIds.append(QString::number(std::get<0>(change)));
        waveIds.append(QString::number(std::get<1>(change)));
        newStates.append(QString::number(std::get<2>(change)));
    }
    QJsonObject dc;
    // QMap iterates in sorted key order, so DC parameters are inserted alphabetically by name.
    for (auto it = d.dcParameters.begin(); it != d.dcParameters.end(); ++it)
        dc.insert(it.key(), it.value());
    return QJsonObject{
        {"deviceModel", "ZV-301"},
        {"algorithmCode", d.algorithmCode},
        {"faultNumber", 3},
        {"faultTime", "2024/01/31 14:23:05.007"},
        {"faultHour", 14},
        {"faultMinute", 23},
        {"faultMsecond", 5007},
        {"sampleInterval", d.sampleInterval},
        {"digitalChannelOriginalValues", QJsonArray::fromStringList(d.digitalOriginals)},
        {"waveIds", waveIds},
        {"digitalIds", digitalIds},
        {"newStates", newStates},
        {"channelFactors", factors},
        {"analogChannelValues", values},
        {"analogChannelNames", names},
        {"digitalChannelNames", QJsonArray::fromStringList(d.digital)},
        {"dcParameters", dc},
    };
}

// Writes base.cfg, .dat and .hdr into dir; the .cfg path, or an empty text
// when the writer failed.
inline QString writeRecord(const RecordDescription& description, const QString& dir, const QString& base)
{
    // The JSON file is written into the output directory itself and is not removed afterwards.
    const QString json = dir + QLatin1Char('/') + base + QStringLiteral(".json");
    QFile file(json);
    // A failed open, a negative write result or a failed flush ends here with an empty path,
    // before the writer is started.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(recordJson(description)).toJson()) < 0 || !file.flush())
        return QString();
    file.close();
    QProcess writer;
    // PYTHON and FIXTURE_WRITER are string macros; the writer gets the JSON path, the output
    // directory and the base name after --base.
    writer.start(QStringLiteral(PYTHON), {QStringLiteral(FIXTURE_WRITER), json, dir, QStringLiteral("--base"), base});
    // A writer that does not finish within kPatienceMs, or that exits with a nonzero code, gives
    // an empty path.
    if (!writer.waitForFinished(kPatienceMs) || writer.exitCode() != 0)
        return QString();
    // The writer's standard output, trimmed of surrounding whitespace such as a final newline, is
    // taken as the .cfg path.
    return QString::fromUtf8(writer.readAllStandardOutput()).trimmed();
}

inline QVector<double> sineSamples(double peak, int count, double phaseDegrees = 0.0)
{
    QVector<double> v;
    for (int n = 0; n < count; ++n)
        v << std::round(peak * std::sin(2 * M_PI * n / 12 + phaseDegrees * M_PI / 180));
    return v;
}
