/*
 * Turns the template tables into lists of short strings, so a test can check a whole table with
 * one QCOMPARE and read the difference when it fails. The analogue and pulse helpers take the list
 * to convert. The digital, relay and record helpers read the global tables directly.
 */
#pragma once

#include "DeviceTemplates.h"

#include <QStringList>

// The template tables as short texts, for comparing in tests:
// "name|unit|factor|x" (multiplied) or "/" (divided), "name1|name2".
inline QStringList analogueTexts(const QList<Analogue>& items)
{
    QStringList texts;
    for (const Analogue& item : items)
        texts << QStringLiteral("%1|%2|%3|%4").arg(item.name, item.unit, QString::number(item.cc2),
                                                  item.useMultiply ? "x" : "/");
    return texts;
}

inline QStringList pulseTexts(const QList<Pulse>& items)
{
    QStringList texts;
    for (const Pulse& item : items)
        texts << QStringLiteral("%1|%2|%3").arg(item.name, item.unit, QString::number(item.cc2));
    return texts;
}

inline QStringList digitalNames()
{
    QStringList names;
    for (const Digital& item : qAsConst(G_digitalConfigs))
        names << item.name;
    return names;
}

inline QStringList relayTexts()
{
    QStringList texts;
    for (const Relay& item : qAsConst(G_relayConfigs))
        texts << item.name1 + "|" + item.name2;
    return texts;
}

inline QStringList recordNames()
{
    QStringList names;
    for (const Record& item : qAsConst(G_recordConfigs))
        names << item.name;
    return names;
}
