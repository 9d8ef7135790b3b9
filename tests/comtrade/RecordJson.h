/*
 * Builds a FaultRecord from a JSON object whose keys match the record's fields, so a test can
 * rebuild the record a fixture script wrote. Any absent key leaves its field empty or zero, except
 * algorithmCode, which falls back to 1.
 */
#pragma once

#include "ComtradeWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A fault record as fixtures/comtrade_writer.py takes it (same keys, missing
// ones empty or zero), so a test can write the record the script wrote.
inline QStringList jsonStrings(const QJsonValue& value)
{
    // A value that is not an array gives an empty list, and an element that is not a string
    // becomes an empty string.
    QStringList texts;
    for (const QJsonValue& item : value.toArray())
        texts << item.toString();
    return texts;
}

inline FaultRecord faultRecordFromJson(const QJsonObject& o)
{
    FaultRecord r;
    r.deviceModel = o.value("deviceModel").toString();
    r.algorithmCode = o.value("algorithmCode").toInt(1);
    r.faultNumber = o.value("faultNumber").toInt();
    r.faultTime = o.value("faultTime").toString();
    // The narrowing casts keep only the low bits, so a faultHour of 256 becomes 0.
    r.faultHour = uchar(o.value("faultHour").toInt());
    r.faultMinute = uchar(o.value("faultMinute").toInt());
    r.faultMsecond = ushort(o.value("faultMsecond").toInt());
    r.sampleInterval = ushort(o.value("sampleInterval").toInt());
    r.digitalChannelOriginalValues = jsonStrings(o.value("digitalChannelOriginalValues"));
    r.waveIds = jsonStrings(o.value("waveIds"));
    r.digitalIds = jsonStrings(o.value("digitalIds"));
    r.newStates = jsonStrings(o.value("newStates"));
    for (const QJsonValue& factor : o.value("channelFactors").toArray())
        r.channelFactors << float(factor.toDouble());
    for (const QJsonValue& channel : o.value("analogChannelValues").toArray())
        r.analogChannelValues << jsonStrings(channel);
    r.analogChannelNames = jsonStrings(o.value("analogChannelNames"));
    r.digitalChannelNames = jsonStrings(o.value("digitalChannelNames"));
    const QJsonObject dc = o.value("dcParameters").toObject();
    for (auto it = dc.begin(); it != dc.end(); ++it)
        r.dcParameters.insert(it.key(), it.value().toString());
    return r;
}

inline FaultRecord faultRecordFromJsonFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a default record. Unparsable JSON gives an empty object,
    // and so the fallbacks above.
    if (!file.open(QIODevice::ReadOnly))
        return FaultRecord();
    return faultRecordFromJson(QJsonDocument::fromJson(file.readAll()).object());
}
