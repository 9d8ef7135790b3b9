/*
 * Defines the program-wide template tables. All start empty except the constant sheet keywords and
 * the two lists that take their defaults.
 */
#include "DeviceTemplates.h"

QStringList defaultSettingsPagesToShow()
{
    return {QStringLiteral("Device"), QStringLiteral("System"), QStringLiteral("Factory")};
}

QStringList defaultControlWordKeyListExtended()
{
    return {QStringLiteral("DO"), QStringLiteral("LED")};
}

QList<Analogue> G_protectConfigs;
QList<Analogue> G_analogueConfigs;
QList<Digital> G_digitalConfigs;
QList<Relay> G_relayConfigs;
QList<Pulse> G_pulseConfigs;
QList<Record> G_recordConfigs;

const QStringList G_controlWordSheets{QStringLiteral("BO"), QStringLiteral("BI"), QStringLiteral("LED"),
                                      QStringLiteral("FUNC"), QStringLiteral("COMM")};
QMap<QString, QStringList> G_controlWordColumnHeaders;
QMap<QString, QStringList> G_controlWordRowHeaders;
QMap<QString, QStringList> G_nfMaps;
// Both start from the default functions that clearing restores, so a fresh start and a cleared
// state hold the same lists.
QStringList G_settingsPageToShow = defaultSettingsPagesToShow();
QStringList G_controlWordKeyListExtended = defaultControlWordKeyListExtended();
QMap<QString, QStringList> G_controlWordColumnHeadersForExtended;
