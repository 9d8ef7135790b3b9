#pragma once

#include "FaultRecordScript.h"
#include "PeerAsdu.h"
#include "RelayPeer.h"
#include "ScriptedRelayRecords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>

// A small scripted relay: what it answers to identification, general
// interrogation, generic reads and writes and the disturbance-data orders.
// Its answers come from PeerAsdu, never from the program's code. Requests
// for another common address, and requests it does not know, get no answer.
class ScriptedRelay
{
public:
    struct Point
    {
        uchar entry = 0;
        QString name;
        QString unit;
        float factor = 1;
        float value = 0;
    };
    struct SettingPoint
    {
        uchar entry = 0;
        QString name;
        QString unit;
        quint32 precision = 0;
        float min = 0;
        float max = 0;
        float step = 0;
        float value = 0;
        // Settings pages (ScriptedRelaySettings.cpp). width 0: the value goes
        // out as a float; 1 to 8: word as an unsigned of that many bytes.
        uchar width = 0;
        quint32 word = 0;
        int precisionLead = -1;      // >= 0: two precision numbers, this one first
        QString precisionText = {};  // not empty: the precision as this text
        bool malformedRange = false; // a range of two numbers
        bool valueOnly = false;      // in the values answer alone
        bool noValue = false;        // left out of the values answer
    };
    // One item of a group 3 write as the device read it by its GDD.
    struct SettingWrite
    {
        uchar inf = 0;
        uchar entry = 0;
        uchar type = 0;
        uchar size = 0;
        QByteArray data;
        bool readable = false; // a float (GDD 6 or 7, 4 bytes) or an unsigned of 1 to 4 bytes
        double value = 0;
    };
    // Acknowledge: 0x28 to either step, as if executed, applying nothing.
    enum class WriteAnswer { Accept, Refuse, Silent, Acknowledge };

    static constexpr uchar kAddress = 3;
    static constexpr quint16 kFan = 0x0102;

    ScriptedRelay();

    // Generic reads named by group and KOD, for silentReads and lateReadsMs.
    static quint16 readKey(uchar group, uchar kod) { return quint16(group << 8 | kod); }

    // The answers to one request, in order; empty: no answer.
    QList<QByteArray> answers(const QByteArray& request);
    // How long the peer waits before its answer to the request.
    int answerDelayMs(const QByteArray& request);
    // Each answer in a write of its own, gapMs after the one before: more than
    // the TCP link's gathering time, so every answer is a block of its own
    // unless the link's thread is held up longer than the gap; then several
    // come in one block.
    RelayPeer::Responder responder(int gapMs = 40);
    // Changes the script under the lock, while the peer may be answering.
    void update(const std::function<void(ScriptedRelay&)>& change);

    uchar address = kAddress;
    // The identification answer.
    QString model = QStringLiteral("ZR301");
    QString version = QStringLiteral("V2.10");
    quint16 crc = 0xBEEF;
    // By group: 6, 7 (GI), 10 (pulses), 0xF1, 0xF4, 14 (links); name lists also 0xF2
    // (binary inputs), 0xF3 (binary outputs) and 0xE1 to 0xEF (report
    // names). A group with an empty list answers with no items.
    QMap<uchar, QList<Point>> points;
    QList<QPair<uchar, uchar>> binaryInputs;      // entry, double point (GI, group 8)
    QMap<uchar, QList<SettingPoint>> settingGroups;
    QList<PeerAsdu::ReportRecord> reports;        // one page of the selected type
    QList<uchar> boEntries = {1, 2, 3, 4};        // binary outputs that can be tested
    QSet<quint16> silentReads;                    // reads that get no answer
    QMap<quint16, int> lateReadsMs;               // reads answered after a delay
    RecordsScript records;                        // reports, binary input names, links
    RecordsSeen recordsSeen();                    // what the relay saw of them
    // Group 3 writes: confirmed, acknowledged (and applied), refused or not answered.
    WriteAnswer confirmAnswer = WriteAnswer::Accept; // write with confirmation
    WriteAnswer executeAnswer = WriteAnswer::Accept; // write with execution
    uchar activeGroupCause = 0x2A;                   // of the active-group answer
    QList<SettingWrite> settingWrites();             // every item written, in order
    void setActiveSettingGroup(uchar group);
    // Measurement and binary output pages (ScriptedRelayMeasure.cpp).
    QList<PeerAsdu::Item> interrogationExtras;    // appended to every GI answer as they stand
    // The GI answer in several ASDUs: the item count of each but the last,
    // over the binary inputs, the measured values and the extras in that
    // order; the rest goes in the last. Empty: one ASDU.
    QList<int> interrogationSplit;
    bool pulseFreezeAnswered = true;              // false: freezes get no answer
    QSet<uchar> silentBoEntries;                  // binary outputs whose writes get no answer
    // Device actions (ScriptedRelayActions.cpp): reset and factory reset
    // answered as accepted or refused, or not at all.
    bool resetAccepted = true;
    bool factoryResetAccepted = true;
    bool actionsAnswered = true;
    // The fault-record page (ScriptedRelayFault.cpp).
    FaultRecordScript faultRecord;

private:
    bool answerRecords(const QByteArray& request, QList<QByteArray>* answers);
    QList<QByteArray> answerRead(const QByteArray& request, uchar rii, const PeerAsdu::Item& what);
    QList<QByteArray> answerWrite(const QByteArray& request, uchar inf, uchar rii, const QList<PeerAsdu::Item>& items);
    QList<QByteArray> answerDisturbance(const QByteArray& request);
    QList<PeerAsdu::Item> settingItems(uchar kod) const;
    QList<QByteArray> answerSettingWrite(uchar inf, uchar rii, const QList<PeerAsdu::Item>& items);
    QList<QByteArray> answerActiveGroupRead(uchar inf, uchar rii);
    QList<QByteArray> answerPulseWrite(uchar inf, uchar rii, const QList<PeerAsdu::Item>& items);
    QList<QByteArray> answerBinaryOutput(uchar inf, uchar rii, const QList<PeerAsdu::Item>& items);
    QList<QByteArray> answerDeviceAction(uchar inf, uchar rii, const QList<PeerAsdu::Item>& items);
    bool answerFaultRecord(const QByteArray& request, QList<QByteArray>* answers);
    bool takeLinkDrop();

    QMutex m_mutex;
    uchar m_selectedSettingGroup = 0;
    uchar m_activeSettingGroup = 1;
    uchar m_reportType = 0;
    RecordsSeen m_recordsSeen;
    QList<SettingWrite> m_settingWrites;
    FaultRecordScript::Progress m_faultProgress;
};
