/*
 * Checks the frames returned by IEC103MessageDispatcher's build methods, byte for byte as hex
 * text, for several station addresses, along with the little state the dispatcher keeps between
 * calls. The data-driven test stores each builder as a std::function taking the dispatcher. One
 * test body can then set the address, call any builder and compare D::toHexString of the frame
 * with the expected text, while LogCapture checks that no warning was logged. Setting reads depend
 * on an earlier buildSelectSettingGroupCommand, which records a pending group. The remaining tests
 * cover the start state, the refusal of mismatched reads, the calls that leave the state
 * unchanged, and the default time of a time sync.
 */
#include "IEC103MessageDispatcher.h"
#include "LogCapture.h"

#include <QTest>

#include <functional>

using Build = std::function<QByteArray(IEC103MessageDispatcher&)>;
// Lets a std::function be stored in a QTest data column.
Q_DECLARE_METATYPE(Build)

using D = IEC103MessageDispatcher;

class TestIec103Builders : public QObject
{
    Q_OBJECT

private:
    // One row per builder and address. The expected frames are written out
    // from the request layouts, not from the templates in the code.
    static void row(const char* name, int address, const char* expected, Build build)
    {
        // Joins the builder name and the address, as in "buildReadProtectDescRequest @5", so one
        // builder at two addresses gives two distinct rows; the values follow the column order
        // build, address, expected.
        QTest::newRow(QStringLiteral("%1 @%2").arg(QLatin1String(name)).arg(address).toLatin1().constData())
            << build << address << QString::fromLatin1(expected);
    }

private slots:
    void buildsRequests_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("expected");

        // Generic reads, ASDU 21: 15 81 2A addr FE INF RII 01 group entry KOD.
        row("buildReadProtectDescRequest", 5, "15 81 2A 05 FE F1 00 01 04 00 0A", [](D& d) { return d.buildReadProtectDescRequest(); });
        // The same request as above at address 0: only the fourth byte, the address, changes.
        row("buildReadProtectDescRequest", 0, "15 81 2A 00 FE F1 00 01 04 00 0A", [](D& d) { return d.buildReadProtectDescRequest(); });
        row("buildReadAlarmDescRequest", 1, "15 81 2A 01 FE F1 01 01 05 00 0A", [](D& d) { return d.buildReadAlarmDescRequest(); });
        row("buildReadYaoCeNamesRequest", 9, "15 81 2A 09 FE F1 80 01 F1 00 0A", [](D& d) { return d.buildReadYaoCeNamesRequest(); });
        row("buildReadYaoCeFactorsRequest", 9, "15 81 2A 09 FE F1 00 01 F1 00 06", [](D& d) { return d.buildReadYaoCeFactorsRequest(); });
        row("buildReadYaoCeUnitsRequest", 9, "15 81 2A 09 FE F1 00 01 F1 00 09", [](D& d) { return d.buildReadYaoCeUnitsRequest(); });
        row("buildReadYaoXinNamesRequest", 9, "15 81 2A 09 FE F1 00 01 F2 00 0A", [](D& d) { return d.buildReadYaoXinNamesRequest(); });
        row("buildReadYaoKongNamesRequest", 9, "15 81 2A 09 FE F1 00 01 F3 00 0A", [](D& d) { return d.buildReadYaoKongNamesRequest(); });
        row("buildReadPulseNamesRequest", 9, "15 81 2A 09 FE F1 00 01 F4 00 0A", [](D& d) { return d.buildReadPulseNamesRequest(); });
        row("buildReadPulseFactorsRequest", 9, "15 81 2A 09 FE F1 00 01 F4 00 06", [](D& d) { return d.buildReadPulseFactorsRequest(); });
        row("buildReadPulseUnitsRequest", 9, "15 81 2A 09 FE F1 00 01 F4 00 09", [](D& d) { return d.buildReadPulseUnitsRequest(); });
        // The report type argument is written as the group byte, giving E1, EF or 05 in these
        // three rows.
        row("buildReadReportNamesRequest(0xE1)", 3, "15 81 2A 03 FE F1 00 01 E1 00 0A", [](D& d) { return d.buildReadReportNamesRequest(0xE1); });
        row("buildReadReportNamesRequest(0xEF)", 3, "15 81 2A 03 FE F1 00 01 EF 00 0A", [](D& d) { return d.buildReadReportNamesRequest(0xEF); });
        row("buildReadReportNamesRequest(0x05)", 3, "15 81 2A 03 FE F1 00 01 05 00 0A", [](D& d) { return d.buildReadReportNamesRequest(0x05); });
        row("buildReadProtectNamesRequest", 0xFE, "15 81 2A FE FE F1 07 01 06 00 0A", [](D& d) { return d.buildReadProtectNamesRequest(); });
        row("buildReadProtectValuesRequest", 2, "15 81 2A 02 FE F1 07 01 06 00 01", [](D& d) { return d.buildReadProtectValuesRequest(); });
        row("buildReadProtectFactorsRequest", 2, "15 81 2A 02 FE F1 07 01 06 00 06", [](D& d) { return d.buildReadProtectFactorsRequest(); });
        row("buildReadProtectUnitsRequest", 2, "15 81 2A 02 FE F1 07 01 06 00 09", [](D& d) { return d.buildReadProtectUnitsRequest(); });
        row("buildReadPulseValuesRequest", 2, "15 81 2A 02 FE F1 07 01 0A 00 01", [](D& d) { return d.buildReadPulseValuesRequest(); });
        row("buildReadYaBanNamesRequest", 2, "15 81 2A 02 FE F1 06 01 0E 00 0A", [](D& d) { return d.buildReadYaBanNamesRequest(); });
        row("buildReadYaBanValuesRequest", 2, "15 81 2A 02 FE F1 07 01 0E 00 01", [](D& d) { return d.buildReadYaBanValuesRequest(); });
        row("buildReadReportPageRequest", 2, "15 81 2A 02 FE F4 06 01 11 00 0A", [](D& d) { return d.buildReadReportPageRequest(); });
        row("buildReadKaiRuNamesRequest", 2, "15 81 2A 02 FE F1 01 01 31 00 0A", [](D& d) { return d.buildReadKaiRuNamesRequest(); });
        row("buildReadActiveSettingGroupRequest", 2, "15 81 2A 02 FE F1 12 01 00 03 01", [](D& d) { return d.buildReadActiveSettingGroupRequest(); });
        row("buildReadFaultRecordAnalogChannelNamesRequest", 2, "15 81 2A 02 FE F1 01 01 10 00 0A", [](D& d) { return d.buildReadFaultRecordAnalogChannelNamesRequest(); });
        row("buildReadFaultRecordDigitalChannelNamesRequest", 2, "15 81 2A 02 FE F1 02 01 11 00 0A", [](D& d) { return d.buildReadFaultRecordDigitalChannelNamesRequest(); });
        // Setting reads for the group just selected: the group itself is not in the frame.
        row("buildReadSettingNamesRequest(2)", 4, "15 81 2A 04 FE F1 06 01 03 00 0A", [](D& d) { d.buildSelectSettingGroupCommand(2); return d.buildReadSettingNamesRequest(2); });
        row("buildReadSettingUnitsRequest(2)", 4, "15 81 2A 04 FE F1 07 01 03 00 09", [](D& d) { d.buildSelectSettingGroupCommand(2); return d.buildReadSettingUnitsRequest(2); });
        row("buildReadSettingPrecisionRequest(2)", 4, "15 81 2A 04 FE F1 09 01 03 00 05", [](D& d) { d.buildSelectSettingGroupCommand(2); return d.buildReadSettingPrecisionRequest(2); });
        row("buildReadSettingRangesRequest(2)", 4, "15 81 2A 04 FE F1 08 01 03 00 03", [](D& d) { d.buildSelectSettingGroupCommand(2); return d.buildReadSettingRangesRequest(2); });
        // Group 80 is selected and read the same way; since the frame carries no group, it is
        // identical to the read of group 0 below.
        row("buildReadSettingValuesRequest(80)", 4, "15 81 2A 04 FE F1 0B 01 03 00 01", [](D& d) { d.buildSelectSettingGroupCommand(80); return d.buildReadSettingValuesRequest(80); });
        // A fresh dispatcher has pending group 0, so reading group 0 needs no selection.
        row("buildReadSettingValuesRequest(0), nothing selected", 4, "15 81 2A 04 FE F1 0B 01 03 00 01", [](D& d) { return d.buildReadSettingValuesRequest(0); });

        // Generic writes, ASDU 10: 0A 81 28 addr FE INF RII 01 group entry 01 type 01 01 value.
        row("buildResetCommand", 5, "0A 81 28 05 FE FA 18 01 00 06 01 03 01 01 01", [](D& d) { return d.buildResetCommand(); });
        row("buildFactoryResetCommand", 5, "0A 81 28 05 FE FA 18 01 00 10 01 03 01 01 01", [](D& d) { return d.buildFactoryResetCommand(); });
        row("buildPulseFreezeCommand", 5, "0A 81 28 05 FE FA 06 01 00 05 01 03 01 01 01", [](D& d) { return d.buildPulseFreezeCommand(); });
        // Unfreeze differs from freeze only in the RII byte, 08 instead of 06, and in the value,
        // 00 instead of 01.
        row("buildPulseUnfreezeCommand", 5, "0A 81 28 05 FE FA 08 01 00 05 01 03 01 01 00", [](D& d) { return d.buildPulseUnfreezeCommand(); });
        // The first argument becomes the entry byte and the second the value, with type byte 09:
        // (3, 2) gives entry 03 and value 02.
        row("buildYaBanToggleCommand(3, 2)", 5, "0A 81 28 05 FE FA 07 01 0E 03 01 09 01 01 02", [](D& d) { return d.buildYaBanToggleCommand(3, 2); });
        row("buildYaBanToggleCommand(0xFF, 1)", 5, "0A 81 28 05 FE FA 07 01 0E FF 01 09 01 01 01", [](D& d) { return d.buildYaBanToggleCommand(0xFF, 1); });
        // Output 12 becomes entry 0C, and the second argument is the value.
        row("buildBOControlCommand(12, 1)", 5, "0A 81 28 05 FE FA 11 01 0B 0C 01 09 01 01 01", [](D& d) { return d.buildBOControlCommand(12, 1); });
        row("buildBOControlCommand(1, 2)", 5, "0A 81 28 05 FE FA 11 01 0B 01 01 09 01 01 02", [](D& d) { return d.buildBOControlCommand(1, 2); });
        row("buildReportPageSelectCommand(3, 0)", 5, "0A 81 28 05 FE F9 6B 01 11 03 01 03 01 01 00", [](D& d) { return d.buildReportPageSelectCommand(3, 0); });
        // 200 fits the single value byte as C8, while the first argument fills the entry byte.
        row("buildReportPageSelectCommand(1, 200)", 5, "0A 81 28 05 FE F9 6B 01 11 01 01 03 01 01 C8", [](D& d) { return d.buildReportPageSelectCommand(1, 200); });
        row("buildClearReportsCommand", 5, "0A 81 28 05 FE F9 6D 01 11 FF 01 09 01 01 02", [](D& d) { return d.buildClearReportsCommand(); });
        // Only the exact texts English and Russian give 01 and 02; lower case and an empty text
        // give 00, like Chinese.
        row("buildSetDeviceLanguageCommand(Chinese)", 5, "0A 81 28 05 FE FA 00 01 00 31 01 03 01 01 00", [](D& d) { return d.buildSetDeviceLanguageCommand("Chinese"); });
        row("buildSetDeviceLanguageCommand(English)", 5, "0A 81 28 05 FE FA 00 01 00 31 01 03 01 01 01", [](D& d) { return d.buildSetDeviceLanguageCommand("English"); });
        row("buildSetDeviceLanguageCommand(Russian)", 5, "0A 81 28 05 FE FA 00 01 00 31 01 03 01 01 02", [](D& d) { return d.buildSetDeviceLanguageCommand("Russian"); });
        row("buildSetDeviceLanguageCommand(english)", 5, "0A 81 28 05 FE FA 00 01 00 31 01 03 01 01 00", [](D& d) { return d.buildSetDeviceLanguageCommand("english"); });
        row("buildSetDeviceLanguageCommand(empty)", 5, "0A 81 28 05 FE FA 00 01 00 31 01 03 01 01 00", [](D& d) { return d.buildSetDeviceLanguageCommand(QString()); });
        // The group number is the value byte, so group 4 gives 04.
        row("buildSwitchActiveSettingGroupCommand(4)", 5, "0A 81 28 05 FE FA 1E 01 00 03 01 03 01 01 04", [](D& d) { return d.buildSwitchActiveSettingGroupCommand(4); });
        row("buildSelectSettingGroupCommand(1)", 5, "0A 81 28 05 FE FA 05 01 00 02 01 03 01 01 01", [](D& d) { return d.buildSelectSettingGroupCommand(1); });
        // Group 80 gives the value byte 50 in hex.
        row("buildSelectSettingGroupCommand(80)", 5, "0A 81 28 05 FE FA 05 01 00 02 01 03 01 01 50", [](D& d) { return d.buildSelectSettingGroupCommand(80); });

        // Disturbance data, ASDU 24 and 25: 18 81 1F addr FE 00 TOO 01 FAN-lo FAN-hi ACC.
        row("buildFaultRecordListRequest", 7, "18 81 1F 07 FE 00 18 01 00 00 00", [](D& d) { return d.buildFaultRecordListRequest(); });
        // The 16-bit fault number is sent low byte first, so 0x0102 gives 02 01.
        row("buildSelectFaultRecordCommand(0x0102)", 7, "18 81 1F 07 FE 00 01 01 02 01 00", [](D& d) { return d.buildSelectFaultRecordCommand(0x0102); });
        row("buildSelectFaultRecordCommand(65535)", 7, "18 81 1F 07 FE 00 01 01 FF FF 00", [](D& d) { return d.buildSelectFaultRecordCommand(65535); });
        // 300 is 0x012C, sent as 2C 01.
        row("buildRequestFaultRecordDataCommand(300)", 7, "18 81 1F 07 FE 00 02 01 2C 01 00", [](D& d) { return d.buildRequestFaultRecordDataCommand(300); });
        row("buildRequestFaultRecordTagsCommand(7)", 7, "18 81 1F 07 FE 00 10 01 07 00 00", [](D& d) { return d.buildRequestFaultRecordTagsCommand(7); });
        // The last argument fills the ACC byte: 3 here and 255 (FF) in the next row.
        row("buildRequestChannelCommand(0x0A0B, 3)", 7, "18 81 1F 07 FE 00 08 01 0B 0A 03", [](D& d) { return d.buildRequestChannelCommand(0x0A0B, 3); });
        row("buildRequestChannelCommand(1, 255)", 7, "18 81 1F 07 FE 00 08 01 01 00 FF", [](D& d) { return d.buildRequestChannelCommand(1, 255); });
        // The acknowledgement starts with 19, ASDU 25 in the comment above, where the other
        // disturbance requests start with 18, ASDU 24.
        row("buildFaultRecordAckCommand(0x0A0B, 3)", 7, "19 81 1F 07 FE 00 44 01 0B 0A 03", [](D& d) { return d.buildFaultRecordAckCommand(0x0A0B, 3); });
        row("buildFaultRecordAckCommand(2, 0)", 7, "19 81 1F 07 FE 00 44 01 02 00 00", [](D& d) { return d.buildFaultRecordAckCommand(2, 0); });

        // A shorter, eight-byte layout in which the address is again the fourth byte.
        row("buildDeviceInfoRequest", 1, "14 81 05 01 FE 04 01 00", [](D& d) { return d.buildDeviceInfoRequest(); });
        row("buildDeviceInfoRequest", 0x33, "14 81 05 33 FE 04 01 00", [](D& d) { return d.buildDeviceInfoRequest(); });
        // Seven bytes; at address 0x33 the fourth byte reads 33.
        row("buildGeneralInterrogationCommand", 0x33, "07 81 09 33 FE 00 04", [](D& d) { return d.buildGeneralInterrogationCommand(); });

        // Time synchronisation, ASDU 6: ms within the minute (lo, hi), minute, hour, day, month, year - 2000.
        row("buildTimeSyncCommand(2026-12-14 15:40:20.250)", 5, "06 81 08 05 FE 00 1A 4F 28 0F 0E 0C 1A",
            [](D& d) { return d.buildTimeSyncCommand(QDateTime(QDate(2026, 12, 14), QTime(15, 40, 20, 250))); });
        // Here every field is zero except day and month, which are 1. In the row above, 20.250 s
        // is 20250 ms = 0x4F1A, sent as 1A 4F, followed by minute 40 = 28, hour 15 = 0F, day 0E,
        // month 0C and year 26 = 1A.
        row("buildTimeSyncCommand(2000-01-01 00:00:00.000)", 5, "06 81 08 05 FE 00 00 00 00 00 01 01 00",
            [](D& d) { return d.buildTimeSyncCommand(QDateTime(QDate(2000, 1, 1), QTime(0, 0))); });
        // 59.999 s is 59999 ms = 0xEA5F, sent as 5F EA; hour 23 is 17 and year 99 is 63, and at
        // address FE the address byte equals the FE after it.
        row("buildTimeSyncCommand(2099-02-28 23:59:59.999)", 0xFE, "06 81 08 FE FE 00 5F EA 3B 17 1C 02 63",
            [](D& d) { return d.buildTimeSyncCommand(QDateTime(QDate(2099, 2, 28), QTime(23, 59, 59, 999))); });
    }

    void buildsRequests()
    {
        QFETCH(Build, build);
        QFETCH(int, address);
        QFETCH(QString, expected);
        // Captures log messages for the whole test, so the check at the end sees any warning the
        // builder logs.
        LogCapture log;
        IEC103MessageDispatcher engine;
        // The address is cast to uchar, and every row's address fits in one byte.
        engine.setAddress(uchar(address));
        QCOMPARE(D::toHexString(build(engine)), expected);
        QVERIFY(log.messages(QtWarningMsg).isEmpty());
    }

    void startsAtAddressZero()
    {
        IEC103MessageDispatcher engine;
        QCOMPARE(int(engine.address()), 0);
        QCOMPARE(int(engine.reportType()), 0);
        QCOMPARE(int(engine.pendingSettingGroup()), 0);
        // With no setAddress call, the address byte is 00.
        QCOMPARE(D::toHexString(engine.buildResetCommand()), QStringLiteral("0A 81 28 00 FE FA 18 01 00 06 01 03 01 01 01"));
    }

    void settingReadsOnlyForThePendingGroup_data()
    {
        QTest::addColumn<Build>("read");
        QTest::newRow("names") << Build([](D& d) { return d.buildReadSettingNamesRequest(1); });
        QTest::newRow("units") << Build([](D& d) { return d.buildReadSettingUnitsRequest(1); });
        QTest::newRow("precisions") << Build([](D& d) { return d.buildReadSettingPrecisionRequest(1); });
        QTest::newRow("ranges") << Build([](D& d) { return d.buildReadSettingRangesRequest(1); });
        QTest::newRow("values") << Build([](D& d) { return d.buildReadSettingValuesRequest(1); });
    }

    void settingReadsOnlyForThePendingGroup()
    {
        QFETCH(Build, read);
        LogCapture log;
        IEC103MessageDispatcher engine;
        engine.setAddress(3);
        QCOMPARE(D::toHexString(engine.buildSelectSettingGroupCommand(1)),
                 QStringLiteral("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 01"));
        // A read for the group just selected gives a frame.
        QVERIFY(!read(engine).isEmpty());
        // Another page selects group 2: the last selection wins.
        engine.buildSelectSettingGroupCommand(2);
        QCOMPARE(int(engine.pendingSettingGroup()), 2);
        // A read for a group other than the pending one returns an empty array, logs a warning
        // naming both groups, and leaves the pending group as it was.
        QCOMPARE(read(engine), QByteArray());
        QCOMPARE(log.messages(QtWarningMsg), QStringList{"Invalid setting group: 1, expected group: 2"});
        QCOMPARE(int(engine.pendingSettingGroup()), 2);
    }

    void onlyTheGroupSelectionChangesTheEngine()
    {
        IEC103MessageDispatcher engine;
        engine.setAddress(9);
        // Switching the active group is a different command from selecting one, and it does not
        // set the pending group.
        engine.buildSwitchActiveSettingGroupCommand(4);
        engine.buildReportPageSelectCommand(3, 1);
        // A mismatched setting read, group 7 against pending group 0, returns an empty frame
        // without touching the state.
        engine.buildReadSettingNamesRequest(7);
        QCOMPARE(int(engine.pendingSettingGroup()), 0);
        QCOMPARE(int(engine.reportType()), 0);
        QCOMPARE(int(engine.address()), 9);
    }

    void timeSyncDefaultsToNow()
    {
        IEC103MessageDispatcher engine;
        const QDateTime before = QDateTime::currentDateTime();
        const QByteArray frame = engine.buildTimeSyncCommand();
        // No address is set, so the six header bytes are fixed; day, month and year sit in bytes
        // 10 to 12, following the layout of the time sync rows above.
        QCOMPARE(frame.size(), 13);
        QCOMPARE(D::toHexString(frame.left(6)), QStringLiteral("06 81 08 00 FE 00"));
        const int year = 2000 + uchar(frame.at(12));
        const int month = uchar(frame.at(11));
        const int day = uchar(frame.at(10));
        // Allowing one day either way covers a date that changes between currentDateTime and the
        // build, for example around midnight.
        QVERIFY(qAbs(QDate(year, month, day).daysTo(before.date())) <= 1);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestIec103Builders)
#include "tst_iec103builders.moc"
