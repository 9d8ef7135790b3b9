#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QtGlobal>

// One generic data item: generic identification number, kind of description,
// GDD and the value bytes.
struct AsduItem
{
    uchar group = 0;
    uchar entry = 0;
    uchar kod = 0;
    uchar gddType = 0;
    uchar gddSize = 0;
    uchar gddNumber = 0;
    QByteArray data; // gddSize * gddNumber bytes after a parse
};

// One generic-data ASDU as a record. Nothing in it is derived: pages that
// assemble a write fill ngd and the GDD fields themselves.
struct ParsedAsdu
{
    uchar typ = 0;
    uchar vsq = 0;
    uchar cot = 0;
    uchar addr = 0;
    uchar fun = 0;
    uchar inf = 0;
    uchar rii = 0;
    uchar ngd = 0;
    QList<AsduItem> items;
    bool valid = false; // all ngd items were read completely
};

Q_DECLARE_METATYPE(AsduItem)
Q_DECLARE_METATYPE(ParsedAsdu)
