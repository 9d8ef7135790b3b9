#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The device template configuration: program-wide tables filled from the
// template workbook and then from the device's own lists (see
// DeviceConfiguration), read directly by the pages. GUI thread only.

struct Analogue
{
    QString name;
    QString unit;
    double cc2 = 0.0; // scale factor
    bool useMultiply = true; // false: the raw value is divided by cc2
};

struct Digital
{
    QString name;
};

// The names of an odd-numbered binary output and the even-numbered one
// after it.
struct Relay
{
    QString name1;
    QString name2;
};

struct Pulse
{
    QString name;
    QString unit;
    double cc2 = 0.0;
};

struct Record
{
    QString name;
};

extern QList<Analogue> G_protectConfigs;
extern QList<Analogue> G_analogueConfigs;
extern QList<Digital> G_digitalConfigs;
extern QList<Relay> G_relayConfigs;
extern QList<Pulse> G_pulseConfigs;
extern QList<Record> G_recordConfigs;

// The control-word sheet keywords, in reading order; never changed.
extern const QStringList G_controlWordSheets;
extern QMap<QString, QStringList> G_controlWordColumnHeaders;
extern QMap<QString, QStringList> G_controlWordRowHeaders;
// Option lists of enumerated settings, keyed by the setting's unit.
extern QMap<QString, QStringList> G_nfMaps;
extern QStringList G_settingsPageToShow;
extern QStringList G_controlWordKeyListExtended;
extern QMap<QString, QStringList> G_controlWordColumnHeadersForExtended;

// The defaults that clearing restores.
QStringList defaultSettingsPagesToShow();
QStringList defaultControlWordKeyListExtended();
