#pragma once

#include <QMap>
#include <QString>

// One row of the waveform viewer's channel table and plots.
struct ChannelRow
{
    QString name; // unique within a record: the key of its samples
    QString unit; // "" for digital rows
    QString phase;
    bool isDigital = false;
    double maxValue = -9999.0; // running maximum; digital rows carry 1
    double minValue = 9999.0; // running minimum; digital rows carry -1
    double scale = -1.0; // set by the viewer when it binds the rows
    // Values at the cursors, keyed by valueKindName of the kind.
    QMap<QString, double> t1Values;
    QMap<QString, double> t2Values;
    double a = 1.0; // multiplier of the .cfg line
    double b = 0.0; // offset of the .cfg line
};

Q_DECLARE_TYPEINFO(ChannelRow, Q_MOVABLE_TYPE);
