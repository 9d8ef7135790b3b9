/*
 * Holds one device link's protocol state next to static codec helpers that use none of it. Bytes
 * enter through processData: serial data is taken as one whole ASDU, while TCP data goes through
 * splitAsduStream first. Each ASDU then reaches processAsdu, which drops ASDUs for other addresses
 * (identification excepted). It passes type 10 to routeGenericData and types 23 and 26 to 31 to
 * routeDisturbanceData, and these route by cause, group, RII or type to a handler that emits a
 * signal. Builders are const except buildSelectSettingGroupCommand, whose stored group the setting
 * reads and setting acknowledgements use, so it must come first.
 */
#pragma once

#include "ParsedAsdu.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// The IEC 60870-5-103 engine of one device link: builds the request ASDUs,
// reassembles and decodes what the device sends and reports every answer as
// a signal. The codec (static members) uses no engine state.
//
// The class spans several files, one concern each: IEC103Codec.cpp (ASDU
// records, hex and value decoders), IEC103Builders.cpp (requests),
// IEC103Receive.cpp (reassembly, address check, routing, acknowledgements)
// and IEC103Handlers.cpp (decoding of the answers).
class IEC103MessageDispatcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // --- codec ---
    static ParsedAsdu parseAsdu(const QByteArray& frame);
    // The record derives nothing, so the caller sets ngd and each item's GDD type, size and number
    // to match the data it sends.
    static QByteArray serializeAsdu(const ParsedAsdu& asdu);
    // Where the item headers start, for highlighting a received frame.
    static QSet<int> itemStartOffsets(const ParsedAsdu& asdu);
    static QString decodeItemValues(const AsduItem& item);
    static QString describeAsduValues(const ParsedAsdu& asdu);
    static QString formatAsduHex(const ParsedAsdu& asdu);
    static QList<ParsedAsdu> parseAsduSequence(const QByteArray& data);
    static QByteArray withAddress(const QByteArray& frame, uchar address);
    static QString toHexString(const QByteArray& bytes);
    static QByteArray fromHexString(const QString& text);
    static int bytesToInt(const QByteArray& bytes);
    static QString fromGb2312(const QByteArray& bytes);

    // Value decoders, one element each, keyed by GDD data type.
    static QString decodeText(const QByteArray& element);
    static QString decodeUnsigned(const QByteArray& element);
    static QString decodeInt32(const QByteArray& element);
    static QString decodeFloat(const QByteArray& element);
    static QString decodeDoublePoint(const QByteArray& element);
    static QString decodeQualityValue(const QByteArray& element);
    static QString decodeReportRecord(const QByteArray& element);
    static QString decodeUnknownType(const QByteArray& element, uchar gddType);

    // --- engine state ---
    uchar address() const { return m_address; }
    // The main window sets the address each time a link has come up, so a
    // new address also starts a new stream (see resetStream).
    void setAddress(uchar address);
    uchar reportType() const { return m_reportType; }
    uchar pendingSettingGroup() const { return m_pendingSettingGroup; }

    // --- requests ---
    QByteArray buildReadProtectDescRequest() const;
    QByteArray buildReadAlarmDescRequest() const;
    QByteArray buildReadYaoCeNamesRequest() const;
    QByteArray buildReadYaoCeFactorsRequest() const;
    QByteArray buildReadYaoCeUnitsRequest() const;
    QByteArray buildReadYaoXinNamesRequest() const;
    QByteArray buildReadYaoKongNamesRequest() const;
    QByteArray buildReadPulseNamesRequest() const;
    QByteArray buildReadPulseFactorsRequest() const;
    QByteArray buildReadPulseUnitsRequest() const;
    QByteArray buildReadReportNamesRequest(uchar group) const;
    QByteArray buildReadProtectNamesRequest() const;
    QByteArray buildReadProtectValuesRequest() const;
    QByteArray buildReadProtectFactorsRequest() const;
    QByteArray buildReadProtectUnitsRequest() const;
    QByteArray buildReadPulseValuesRequest() const;
    QByteArray buildReadYaBanNamesRequest() const;
    QByteArray buildReadYaBanValuesRequest() const;
    QByteArray buildReadReportPageRequest() const;
    QByteArray buildReadKaiRuNamesRequest() const;
    QByteArray buildReadActiveSettingGroupRequest() const;
    // Built only for the pending setting group; any other gives an empty frame.
    QByteArray buildReadSettingNamesRequest(uchar group) const;
    QByteArray buildReadSettingUnitsRequest(uchar group) const;
    QByteArray buildReadSettingPrecisionRequest(uchar group) const;
    QByteArray buildReadSettingRangesRequest(uchar group) const;
    QByteArray buildReadSettingValuesRequest(uchar group) const;
    QByteArray buildReadFaultRecordAnalogChannelNamesRequest() const;
    QByteArray buildReadFaultRecordDigitalChannelNamesRequest() const;

    QByteArray buildResetCommand() const;
    QByteArray buildFactoryResetCommand() const;
    QByteArray buildPulseFreezeCommand() const;
    QByteArray buildPulseUnfreezeCommand() const;
    QByteArray buildYaBanToggleCommand(uchar entry, uchar dpi) const;
    QByteArray buildBOControlCommand(uchar entry, uchar dpi) const;
    QByteArray buildReportPageSelectCommand(uchar reportType, uchar pageIndex) const;
    QByteArray buildClearReportsCommand() const;
    QByteArray buildSetDeviceLanguageCommand(const QString& language) const;
    QByteArray buildSwitchActiveSettingGroupCommand(uchar group) const;
    // Remembers the group: setting reads and answers refer to it.
    QByteArray buildSelectSettingGroupCommand(uchar group);

    QByteArray buildFaultRecordListRequest() const;
    QByteArray buildSelectFaultRecordCommand(int fan) const;
    QByteArray buildRequestFaultRecordDataCommand(int fan) const;
    QByteArray buildRequestFaultRecordTagsCommand(int fan) const;
    QByteArray buildRequestChannelCommand(int fan, int acc) const;
    QByteArray buildFaultRecordAckCommand(int fan, int acc) const;

    QByteArray buildDeviceInfoRequest() const;
    QByteArray buildGeneralInterrogationCommand() const;
    // The default is evaluated at each call, so without an argument the frame carries the current
    // local time at the moment it is built.
    QByteArray buildTimeSyncCommand(const QDateTime& time = QDateTime::currentDateTime()) const;

    // --- receive path ---
    // complete: data is one whole ASDU (serial); otherwise a piece of a stream (TCP).
    void processData(const QByteArray& data, bool complete);
    // Appends data to the held buffer, returns every ASDU it can cut off the front and keeps the
    // rest for the next call. Generic data (type 0x0A, VSQ 0x81) is 8 header bytes plus, per item,
    // 6 bytes and size times number: one item of 4-byte elements times 2 is 8 + 6 + 8 = 22 bytes.
    // A front ASDU held longer than the stream time-out is dropped with a warning before the new
    // data are added.
    QList<QByteArray> splitAsduStream(const QByteArray& data);
    // Drops the bytes of an unfinished ASDU left over from a link that went down.
    void resetStream()
    {
        m_streamBuffer.clear();
        // Invalidating the timer too keeps splitAsduStream from measuring the next wait from a
        // start time that belonged to the dropped bytes.
        m_streamWaiting.invalidate();
    }
    // How long the ASDU at the front of the stream waits for the rest of its
    // bytes: older, it is dropped when the next data arrive, so a short
    // frame whose own bytes promise more cannot hold back what follows.
    static constexpr int kStreamTimeoutMs = 3000;
    // Checked only when new data arrive through splitAsduStream, so a stale front ASDU stays in
    // the buffer until the next stream data come.
    int streamTimeout() const { return m_streamTimeoutMs; }
    // The new value applies from the next arriving data on, also to an ASDU already waiting,
    // because the timer keeps its earlier start.
    void setStreamTimeout(int milliseconds) { m_streamTimeoutMs = milliseconds; }

signals:
    // A 19-byte answer gives name, version and CRC at fixed offsets. A longer one with COT 5 uses
    // length-prefixed fields that may add the algorithm and then the language. Both stay -1 when
    // not sent, and the language never comes without the algorithm.
    void deviceInfoReady(QString name, QString version, uint crc, int comtradeAlgo = -1,
                         int devLang = -1);
    // This and actionFactoryResetReady come from group 0 answers, picked by the first item's
    // entry, 6 or 16: true for a write acknowledgement, false for a negative one.
    void actionResetReady(bool success);
    void actionFactoryResetReady(bool success);
    void protectDescReady();
    void alarmDescReady();
    void yaoCeNameReady(QStringList names);
    void yaoCeFactorReady(QStringList factors);
    void yaoCeUnitReady(QStringList units);
    void yaoXinNameReady(QStringList names);
    void yaoKongNameReady(QStringList indexs, QStringList names);
    void pulseNameReady(QStringList names);
    void pulseFactorReady(QStringList factors);
    void pulseUnitReady(QStringList units);
    void reportNameReady(QStringList names);
    void yaoXinValuesReady(QStringList indexes, QStringList values);
    void yaoCeValuesReady(QStringList indexes, QStringList values);
    void protectNameReady(QStringList indexes, QStringList values);
    void protectValueReady(QStringList indexes, QStringList values);
    void protectFactorReady(QStringList indexes, QStringList values);
    void protectUnitReady(QStringList indexes, QStringList values);
    // Emitted only for a group 0 write acknowledgement with RII 6 whose first data byte is 1.
    void pulseFreezed();
    void pulseValueReady(QStringList indexes, QStringList values);
    void pulseUnfreezed();
    void yaBanNameReady(QStringList indexes, QStringList values);
    void yaBanValueReady(QStringList indexes, QStringList values);
    // id is the entry of the answer's first item; success is true only for a write
    // acknowledgement, and a negative one gives false.
    void yaBanToggleReady(uchar id, bool success);
    // True only when the group 11 answer is a write acknowledgement.
    void boControlReady(bool success);
    void reportCheckPageReady();
    void reportReady(uchar type, QStringList nameIdx, QStringList status, QStringList absoluteTime,
                     QStringList relativeTime, QStringList phases, QStringList values,
                     QStringList units);
    void reportClearAllReady(bool success);
    // Comes from a group 0 write acknowledgement whose first entry is 49; a negative one emits
    // nothing here.
    void deviceLanguageReady();
    void deviceKaiRuNameReady(QStringList indexes, QStringList names);
    // Group 49 answers: a confirmed write gives this check signal, while an acknowledgement gives
    // deviceKaiRuNameDownloadReady(true) and a negative one false.
    void deviceKaiRuNameDownloadCheckReady();
    void deviceKaiRuNameDownloadReady(bool success);
    void activeSettingGroupReady(int group);
    // Carries the group the device echoes in the first data byte of an RII 30 acknowledgement, or
    // -1 for an RII 30 negative acknowledgement.
    void activeSettingGroupDownloadReady(int group);
    // Emitted only when the echoed group equals the pending one; a different group is only logged.
    void settingGroupCheckReady(uchar group);
    void settingNameReady(uchar group, QStringList indexes, QStringList values);
    void settingValueReady(uchar group, QStringList indexes, QStringList values, uchar widthForUInt);
    void settingUnitReady(uchar group, QStringList indexes, QStringList values);
    void settingPrecisionReady(uchar group, QStringList indexes, QStringList values);
    void settingRangeReady(uchar group, QStringList indexes, QStringList mins, QStringList maxs);
    // The group in this and settingDownloadReady is the pending one, not a value read from the
    // answer.
    void settingDownloadCheckReady(uchar group);
    void settingDownloadReady(uchar group, bool success);
    void faultRecordAnalogChannelNameReady(QStringList channelNames);
    void faultRecordDigitalChannelNameReady(QStringList channelNames);
    void faultRecordListReady(QStringList fans, QStringList datetimes);
    void faultRecordSelectionReady(uchar TOV, ushort FAN, ushort NOF, ushort NOC, ushort NOE,
                                   ushort INT, uchar hour, uchar minute, ushort msecond);
    void faultRecordDigitalChannelValueRequestReady();
    void faultRecordDigitalChannelOriginalValueReady(QStringList originalStates);
    void faultRecordDigitalChannelModifiedValueReady(QStringList waveIds, QStringList digitalIds,
                                                     QStringList newStates);
    void faultRecordDigitalChannelValueReady();
    void faultRecordAnalogChannelValueRequestReady(float fFull1, float fFull2, float cc2);
    void faultRecordAnalogChannelNewArrivedValueReady(QStringList values);
    void faultRecordAnalogChannelValueReady();

private:
    // --- requests ---
    QByteArray fromTemplate(const char* hexTemplate, std::initializer_list<int> args = {}) const;
    bool isPendingSettingGroup(uchar group) const;

    // --- receive path ---
    void processAsdu(const QByteArray& asdu);
    // Drops an ASDU that does not parse completely. A read answer without items names no group, so
    // the protection data, measurand description and report handlers each get it and decide by the
    // RII.
    void routeGenericData(const QByteArray& asdu);
    // Routes by type. Type 31 goes by byte 6: 0x28 to the tag handler, 0x25 to the channel data
    // handler, anything else to nothing.
    void routeDisturbanceData(const QByteArray& asdu);
    // Checks the RII and the first item's entry independently, so one acknowledgement may emit
    // several signals.
    void handleGroup0Ack(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleGroup0Nak(const ParsedAsdu& parsed);
    void handleSettingGroupCheck(const ParsedAsdu& parsed);
    void handleSettingWriteAck(const ParsedAsdu& parsed);
    void handleBOControlAck(const ParsedAsdu& parsed);
    void handleYaBanToggleAck(const ParsedAsdu& parsed);
    void handleKaiRuNameWriteAck(const ParsedAsdu& parsed);
    // Skips the address check. A frame under 19 bytes, or a longer COT 5 frame lacking any of its
    // first three fields, is refused with a warning.
    void handleIdentification(const QByteArray& asdu);

    // --- answer handlers ---
    void handleProtectData(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleYaoCeDescriptions(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleYaoXinNames(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleYaoKongNames(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handlePulseDescriptions(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleReportNames(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handlePulseValues(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleYaBanData(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleKaiRuNames(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleFaultRecordAnalogChannelNames(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleFaultRecordDigitalChannelNames(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleActiveSettingGroup(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleGenericValues(const QByteArray& asdu, const ParsedAsdu& parsed);
    void handleSettingData(const QByteArray& asdu, const ParsedAsdu& parsed);
    // Reached from a group 17 read answer with RII 6, a read answer without items, and group 17
    // negative or confirmed writes.
    void handleReports(const ParsedAsdu& parsed);
    void handleFaultRecordList(const QByteArray& asdu);
    void handleFaultRecordSelection(const QByteArray& asdu);
    void handleChannelTransmissionReady(const QByteArray& asdu);
    void handleDigitalChannelValueRequest();
    void handleTagData(const QByteArray& asdu);
    void handleChannelData(const QByteArray& asdu);

    // Compared with byte 3 of each ASDU other than identification; a mismatch drops the ASDU with
    // a warning.
    uchar m_address = 0;
    uchar m_reportType = 0;
    // Written by buildSelectSettingGroupCommand; setting check and write answers are reported
    // under this group.
    uchar m_pendingSettingGroup = 0;
    // Holds the unfinished tail of a TCP stream; its first byte is always read as the type of the
    // next ASDU.
    QByteArray m_streamBuffer;
    QElapsedTimer m_streamWaiting; // since the ASDU at the front began to wait
    int m_streamTimeoutMs = kStreamTimeoutMs;
};
