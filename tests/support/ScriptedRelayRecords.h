#pragma once

#include "PeerAsdu.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <optional>

// What the scripted relay keeps of its event reports, its binary input
// names (group 49) and its links beyond ScriptedRelay's own points, and how
// it answers about them. Answered in ScriptedRelayRecords.cpp.
struct RecordsScript
{
    static quint16 pageKey(uchar type, uchar index) { return quint16(type << 8 | index); }
    // A write named by the group of its first item and its RII.
    static quint16 writeKey(uchar group, uchar rii) { return quint16(group << 8 | rii); }

    // The report pages by pageKey, as the items of their answers
    // (PeerAsdu::report). Once any is set, a page that is not answers with
    // no items; while none is, ScriptedRelay::reports answers every page.
    QMap<quint16, QList<PeerAsdu::Item>> reportPages;
    bool refuseReportClear = false;

    // The binary input names, entries 1 to n. A name write that is executed
    // stores its fields, without the blanks that pad them.
    QStringList inputNames;
    enum class NameWrite { Accept, RefuseConfirm, RefuseExecute };
    NameWrite nameWrite = NameWrite::Accept;

    // Link names answered in place of those of points[14], entries 1 to n,
    // so a device may name fewer links than it has states for.
    std::optional<QStringList> linkNames;
    // Known links whose switch the device refuses.
    QSet<uchar> refusedLinks;

    // Writes that get no answer, by writeKey; the general interrogation too.
    QSet<quint16> silentWrites;
    bool silentInterrogation = false;
};

// What the scripted relay saw of them, in the order the requests came.
struct RecordsSeen
{
    struct NameWrite
    {
        uchar inf = 0;
        QList<PeerAsdu::Item> items;
    };
    QList<QPair<uchar, uchar>> reportSelections; // report type, page index
    int reportClears = 0;
    QList<uchar> languages;                       // device language writes
    QList<NameWrite> nameWrites;
    QList<QPair<uchar, uchar>> linkSwitches;      // entry, double point
};
