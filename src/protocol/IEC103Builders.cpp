/*
 * Builds the byte frames the dispatcher sends to the device. Almost every builder fills a fixed
 * hex template through fromTemplate, which stamps in the current m_address; the time sync
 * assembles its bytes directly. buildSelectSettingGroupCommand records its group in
 * m_pendingSettingGroup, and the five setting read builders accept only that group through
 * isPendingSettingGroup. A selection must therefore precede the reads of its group, or those
 * builders log a warning and return an empty array. setAddress changes the address of every frame
 * built after it.
 */
#include "IEC103MessageDispatcher.h"

#include <QDebug>

// Every request is a hex template with 01 as common address in byte 3; the
// device address replaces it. Placeholders take two hex digits each.
QByteArray IEC103MessageDispatcher::fromTemplate(const char* hexTemplate,
                                                 std::initializer_list<int> args) const
{
    // Each arg() call fills the lowest-numbered placeholder still left, so the args fill %1, %2
    // and %3 in order. With width 2, base 16 and zero fill, 5 becomes 05 and 171 becomes ab, in
    // lower case.
    QString text = QString::fromLatin1(hexTemplate);
    for (int arg : args)
        text = text.arg(arg, 2, 16, QLatin1Char('0'));
    return withAddress(fromHexString(text), m_address);
}

bool IEC103MessageDispatcher::isPendingSettingGroup(uchar group) const
{
    // Any mismatch logs both groups and returns false, and the setting read then builds an empty
    // array instead of a frame.
    if (group == m_pendingSettingGroup)
        return true;
    qWarning().noquote() << QStringLiteral("Invalid setting group: %1, expected group: %2")
                                .arg(group)
                                .arg(m_pendingSettingGroup);
    return false;
}

void IEC103MessageDispatcher::setAddress(uchar address)
{
    // The address is stored before resetStream runs, and every frame built afterwards carries it.
    m_address = address;
    resetStream();
}

// --- generic reads (ASDU 21) ---

QByteArray IEC103MessageDispatcher::buildReadProtectDescRequest() const
{
    // The generic reads are fixed apart from the address. Only the report-name read takes an
    // argument, and only the setting reads depend on the selected group.
    return fromTemplate("15 81 2A 01 FE F1 00 01 04 00 0A");
}

QByteArray IEC103MessageDispatcher::buildReadAlarmDescRequest() const
{
    return fromTemplate("15 81 2A 01 FE F1 01 01 05 00 0A");
}

QByteArray IEC103MessageDispatcher::buildReadYaoCeNamesRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 80 01 f1 00 0a");
}

QByteArray IEC103MessageDispatcher::buildReadYaoCeFactorsRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 00 01 f1 00 06");
}

QByteArray IEC103MessageDispatcher::buildReadYaoCeUnitsRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 00 01 f1 00 09");
}

QByteArray IEC103MessageDispatcher::buildReadYaoXinNamesRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 00 01 f2 00 0a");
}

QByteArray IEC103MessageDispatcher::buildReadYaoKongNamesRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 00 01 f3 00 0a");
}

QByteArray IEC103MessageDispatcher::buildReadPulseNamesRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 00 01 f4 00 0a");
}

QByteArray IEC103MessageDispatcher::buildReadPulseFactorsRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 00 01 f4 00 06");
}

QByteArray IEC103MessageDispatcher::buildReadPulseUnitsRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 00 01 f4 00 09");
}

QByteArray IEC103MessageDispatcher::buildReadReportNamesRequest(uchar group) const
{
    // The group fills the template's single placeholder as two hex digits.
    return fromTemplate("15 81 2A 01 FE F1 00 01 %1 00 0A", {group});
}

QByteArray IEC103MessageDispatcher::buildReadProtectNamesRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 07 01 06 00 0a");
}

QByteArray IEC103MessageDispatcher::buildReadProtectValuesRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 07 01 06 00 01");
}

QByteArray IEC103MessageDispatcher::buildReadProtectFactorsRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 07 01 06 00 06");
}

QByteArray IEC103MessageDispatcher::buildReadProtectUnitsRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 07 01 06 00 09");
}

QByteArray IEC103MessageDispatcher::buildReadPulseValuesRequest() const
{
    return fromTemplate("15 81 2A 01 FE F1 07 01 0A 00 01");
}

QByteArray IEC103MessageDispatcher::buildReadYaBanNamesRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 06 01 0e 00 0a");
}

QByteArray IEC103MessageDispatcher::buildReadYaBanValuesRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 07 01 0e 00 01");
}

QByteArray IEC103MessageDispatcher::buildReadReportPageRequest() const
{
    return fromTemplate("15 81 2a 01 fe f4 06 01 11 00 0a");
}

QByteArray IEC103MessageDispatcher::buildReadKaiRuNamesRequest() const
{
    return fromTemplate("15 81 2A 01 FE F1 01 01 31 00 0A");
}

QByteArray IEC103MessageDispatcher::buildReadActiveSettingGroupRequest() const
{
    return fromTemplate("15 81 2a 01 fe f1 12 01 00 03 01");
}

// The group never enters a setting read: the device reads the group that
// the preceding selection wrote.
QByteArray IEC103MessageDispatcher::buildReadSettingNamesRequest(uchar group) const
{
    // An empty array, not a frame, comes back when the group differs from the last one selected.
    return isPendingSettingGroup(group) ? fromTemplate("15 81 2a 01 fe f1 06 01 03 00 0a") : QByteArray();
}

QByteArray IEC103MessageDispatcher::buildReadSettingUnitsRequest(uchar group) const
{
    return isPendingSettingGroup(group) ? fromTemplate("15 81 2a 01 fe f1 07 01 03 00 09") : QByteArray();
}

QByteArray IEC103MessageDispatcher::buildReadSettingPrecisionRequest(uchar group) const
{
    return isPendingSettingGroup(group) ? fromTemplate("15 81 2a 01 fe f1 09 01 03 00 05") : QByteArray();
}

QByteArray IEC103MessageDispatcher::buildReadSettingRangesRequest(uchar group) const
{
    return isPendingSettingGroup(group) ? fromTemplate("15 81 2a 01 fe f1 08 01 03 00 03") : QByteArray();
}

QByteArray IEC103MessageDispatcher::buildReadSettingValuesRequest(uchar group) const
{
    return isPendingSettingGroup(group) ? fromTemplate("15 81 2a 01 fe f1 0b 01 03 00 01") : QByteArray();
}

QByteArray IEC103MessageDispatcher::buildReadFaultRecordAnalogChannelNamesRequest() const
{
    return fromTemplate("15 81 2A 01 FE F1 01 01 10 00 0A");
}

QByteArray IEC103MessageDispatcher::buildReadFaultRecordDigitalChannelNamesRequest() const
{
    return fromTemplate("15 81 2A 01 FE F1 02 01 11 00 0A");
}

// --- generic writes (ASDU 10) ---

QByteArray IEC103MessageDispatcher::buildResetCommand() const
{
    return fromTemplate("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
}

QByteArray IEC103MessageDispatcher::buildFactoryResetCommand() const
{
    return fromTemplate("0A 81 28 01 FE FA 18 01 00 10 01 03 01 01 01");
}

QByteArray IEC103MessageDispatcher::buildPulseFreezeCommand() const
{
    return fromTemplate("0A 81 28 01 FE FA 06 01 00 05 01 03 01 01 01");
}

QByteArray IEC103MessageDispatcher::buildPulseUnfreezeCommand() const
{
    return fromTemplate("0A 81 28 01 FE FA 08 01 00 05 01 03 01 01 00");
}

QByteArray IEC103MessageDispatcher::buildYaBanToggleCommand(uchar entry, uchar dpi) const
{
    // entry fills %1 and dpi fills %2, each as two hex digits.
    return fromTemplate("0A 81 28 01 FE FA 07 01 0E %1 01 09 01 01 %2", {entry, dpi});
}

QByteArray IEC103MessageDispatcher::buildBOControlCommand(uchar entry, uchar dpi) const
{
    return fromTemplate("0A 81 28 01 FE FA 11 01 0B %1 01 09 01 01 %2", {entry, dpi});
}

QByteArray IEC103MessageDispatcher::buildReportPageSelectCommand(uchar reportType, uchar pageIndex) const
{
    // reportType fills the first placeholder and pageIndex the second.
    return fromTemplate("0A 81 28 01 FE F9 6B 01 11 %1 01 03 01 01 %2", {reportType, pageIndex});
}

QByteArray IEC103MessageDispatcher::buildClearReportsCommand() const
{
    return fromTemplate("0A 81 28 01 FE F9 6D 01 11 FF 01 09 01 01 02");
}

QByteArray IEC103MessageDispatcher::buildSetDeviceLanguageCommand(const QString& language) const
{
    int code = 0;
    // Russian gives 2 and English gives 1; any other name, an empty one included, gives 0.
    if (language == QLatin1String("Russian"))
        code = 2;
    else if (language == QLatin1String("English"))
        code = 1;
    return fromTemplate("0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 %1", {code});
}

QByteArray IEC103MessageDispatcher::buildSwitchActiveSettingGroupCommand(uchar group) const
{
    return fromTemplate("0A 81 28 01 FE FA 1E 01 00 03 01 03 01 01 %1", {group});
}

QByteArray IEC103MessageDispatcher::buildSelectSettingGroupCommand(uchar group)
{
    // The group is stored before the frame is built, so the setting read builders accept it from
    // now on, whether or not the device answers the selection.
    m_pendingSettingGroup = group;
    return fromTemplate("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 %1", {group});
}

// --- disturbance data (ASDU 24 and 25); the FAN goes low byte first ---

QByteArray IEC103MessageDispatcher::buildFaultRecordListRequest() const
{
    return fromTemplate("18 81 1f 01 fe 00 18 01 00 00 00");
}

QByteArray IEC103MessageDispatcher::buildSelectFaultRecordCommand(int fan) const
{
    // The FAN is split into two bytes, low byte first: 291 (0x0123) gives 23 then 01, and bits
    // above the sixteenth are dropped.
    return fromTemplate("18 81 1f 01 fe 00 01 01 %1 %2 00", {fan & 0xFF, (fan >> 8) & 0xFF});
}

QByteArray IEC103MessageDispatcher::buildRequestFaultRecordDataCommand(int fan) const
{
    return fromTemplate("18 81 1f 01 fe 00 02 01 %1 %2 00", {fan & 0xFF, (fan >> 8) & 0xFF});
}

QByteArray IEC103MessageDispatcher::buildRequestFaultRecordTagsCommand(int fan) const
{
    return fromTemplate("18 81 1f 01 fe 00 10 01 %1 %2 00", {fan & 0xFF, (fan >> 8) & 0xFF});
}

// The caller keeps the channel number within 0 to 255.
QByteArray IEC103MessageDispatcher::buildRequestChannelCommand(int fan, int acc) const
{
    // acc fills the last byte as it is, after the two FAN bytes.
    return fromTemplate("18 81 1f 01 fe 00 08 01 %1 %2 %3", {fan & 0xFF, (fan >> 8) & 0xFF, acc});
}

QByteArray IEC103MessageDispatcher::buildFaultRecordAckCommand(int fan, int acc) const
{
    return fromTemplate("19 81 1f 01 fe 00 44 01 %1 %2 %3", {fan & 0xFF, (fan >> 8) & 0xFF, acc});
}

// --- other requests ---

QByteArray IEC103MessageDispatcher::buildDeviceInfoRequest() const
{
    return fromTemplate("14 81 05 01 FE 04 01 00");
}

QByteArray IEC103MessageDispatcher::buildGeneralInterrogationCommand() const
{
    return fromTemplate("07 81 09 01 fe 00 04");
}

// ASDU 6 with the wall-clock time: no invalid or summer-time bits, no day of the week.
QByteArray IEC103MessageDispatcher::buildTimeSyncCommand(const QDateTime& time) const
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Seconds and milliseconds share one 16-bit count: 12 s and 345 ms give 12345, or 0x3039, sent
    // as 39 then 30. Even 60 s and 999 ms gives 60999, which fits in 16 bits.
    const int milliseconds = clock.second() * 1000 + clock.msec();
    QByteArray frame;
    // Thirteen bytes: the six leading bytes including the address, two for milliseconds, and one
    // each for minute, hour, day, month and year.
    frame.reserve(13);
    // The address goes straight into the fourth byte here, because this frame is not built from a
    // template.
    frame.append(char(0x06)).append(char(0x81)).append(char(0x08)).append(char(m_address));
    frame.append(char(0xFE)).append(char(0x00));
    frame.append(char(milliseconds & 0xFF)).append(char((milliseconds >> 8) & 0xFF));
    frame.append(char(clock.minute())).append(char(clock.hour()));
    frame.append(char(date.day())).append(char(date.month()));
    // Only the year within the century is sent: a year of 2000 + n sends n, kept to one byte.
    frame.append(char((date.year() - 2000) & 0xFF));
    return frame;
}
