/*
 * Tests the receive path of IEC103MessageDispatcher by feeding it raw ASDUs and comparing the
 * signals it emits and the warnings it logs. Each row of routes_data() holds an input frame, the
 * expected signal texts and warnings, a common address, a pending setting group, and optional
 * setup frames. routes() builds a fresh dispatcher for each row, applies the address and the
 * pending group, feeds the setup frames, and only then starts recording for the single input
 * frame. The remaining slots check debug logging, when the report type changes, how device times
 * are rendered under a daylight-saving gap, and the short overloads of deviceInfoReady.
 */
#include "HexText.h"
#include "IEC103MessageDispatcher.h"
#include "LogCapture.h"
#include "SignalRecorder.h"

#include <QTest>

#include <ctime>

// Every route of the receive path: one ASDU in, the signals and warnings
// that come out. Frames are literal bytes; "%frame" in a warning stands for
// the input in hex text.
namespace {

// Report record of 2026-12-14 15:40:20.384, occurred, phase AB, 12.34 kV, 0.123 s.
const QString kRecord = QStringLiteral("EA 07 0C 0E 0F 28 A0 4F FF 03 0C 00 22 6B 56 7B 00 00 00");
// An ASDU 26 that starts a new fault record (and its tag phases).
const QString kSelection = QStringLiteral("1A 81 1F 01 FE 00 00 01 02 00 03 00 04 10 27 64 00 A0 4F 28 0F");

// Rows whose answer has no items list this warning twice, so the dispatcher logs it once per pass;
// routes() swaps "%frame" for hexText() of that row's input.
const QString kInvalidAsdu = QStringLiteral("Invalid asdu, hex: %frame");

} // namespace

// A data-driven test: routes_data() fills one table row per route, and routes() runs each row
// against a new dispatcher, so no state carries over from one row to the next.
class TestIec103Routing : public QObject
{
    Q_OBJECT

private:
    // One table row. The emissions are SignalRecorder texts and the warnings are QtWarningMsg
    // texts; each list is compared in full and in order, so an extra or reordered signal or
    // warning fails the row.
    struct Row
    {
        // The add() calls build a Row from a brace list in this parameter order. Address 1 and
        // pending group 2 match most frames, so only rows that need something else pass those two
        // numbers.
        Row(const QString& input, const QStringList& emissions, const QStringList& warnings, int address = 1,
            int pendingGroup = 2, const QStringList& setup = {})
            : input(input), emissions(emissions), warnings(warnings), address(address),
              pendingGroup(pendingGroup), setup(setup)
        {
        }
        QString input;
        QStringList emissions;
        QStringList warnings;
        int address = 1;
        int pendingGroup = 2;
        QStringList setup; // fed before recording starts
    };

    // Converts the row's hex text to bytes when the table is built. The values must be streamed in
    // the same order as the columns declared in routes_data(), because QTest pairs them by
    // position.
    static void add(const char* name, const Row& row)
    {
        QTest::newRow(name) << hex(row.input) << row.emissions << row.warnings << row.address
                            << row.pendingGroup << row.setup;
    }

private slots:
    // Declares six columns that add() fills in the same order; routes() then fetches them by name.
    void routes_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("emissions");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("pendingGroup");
        QTest::addColumn<QStringList>("setup");

        // --- identification, ASDU 5, from any common address ---
        add("ident, 19 bytes", {"05 81 03 07 FE 04 02 | 41 42 43 00 00 | 56 31 2E 30 00 | 34 12",
                                {"deviceInfoReady(ABC;V1.0;4660;-1;-1)"}, {}});
        // Cause 5 on its own does not choose the length-prefixed layout: this 19-byte frame is
        // still read with the fixed layout, and its last two bytes, low byte first, give 48879.
        add("ident, 19 bytes with cause 5", {"05 81 05 01 FE 04 02 | 5A 52 33 30 31 | 56 32 2E 31 30 | EF BE",
                                             {"deviceInfoReady(ZR301;V2.10;48879;-1;-1)"}, {}});
        // Length-prefixed layout: each field starts with a two-byte length that counts itself. "06
        // 00" covers itself plus four name bytes, and "03 00 02" holds a single byte, 2. Here both
        // trailing fields are present, so they replace the -1 defaults.
        add("ident, cause 5 fields",
            {"05 81 05 09 FE 04 02 | 06 00 5A 52 33 30 | 06 00 56 32 2E 31 | 04 00 EF BE | 03 00 02 | 03 00 01",
             {"deviceInfoReady(ZR30;V2.1;48879;2;1)"}, {}});
        // The third field has length 6, so it holds a four-byte number, 305419896. The name bytes
        // are compared against a UTF-8 literal, so they must be converted to that text on the way
        // in.
        add("ident, cause 5, 4-byte numbers and GB2312 name",
            {"05 81 05 01 FE 04 02 | 06 00 B1 A3 BB A4 | 04 00 56 33 | 06 00 78 56 34 12 | 06 00 03 00 00 00 | 03 00 02",
             {QString::fromUtf8("deviceInfoReady(保护;V3;305419896;3;2)")}, {}});
        // The fourth field claims 5 bytes but only 3 remain. That field and the fifth fall back to
        // -1, while the earlier fields are kept and no warning is logged.
        add("ident, cause 5, fourth field runs past the end",
            {"05 81 05 01 FE 04 02 | 06 00 5A 52 33 30 | 06 00 56 32 2E 31 | 04 00 EF BE | 05 00 02",
             {"deviceInfoReady(ZR30;V2.1;48879;-1;-1)"}, {}});
        // Only the fifth field overruns, so the fourth keeps its value 2 and the fifth alone
        // becomes -1.
        add("ident, cause 5, fifth field runs past the end",
            {"05 81 05 01 FE 04 02 | 06 00 5A 52 33 30 | 06 00 56 32 2E 31 | 04 00 EF BE | 03 00 02 | 04 00 01",
             {"deviceInfoReady(ZR30;V2.1;48879;2;-1)"}, {}});
        // With no fourth or fifth field at all, both report -1 and nothing is logged.
        add("ident, cause 5, no fourth field",
            {"05 81 05 01 FE 04 02 | 06 00 5A 52 33 30 | 06 00 56 32 2E 31 | 04 00 EF BE",
             {"deviceInfoReady(ZR30;V2.1;48879;-1;-1)"}, {}});
        // An overrun in the version, unlike one in the optional trailing fields, rejects the whole
        // answer: a warning is logged and no signal is emitted.
        add("ident, cause 5, version runs past the end",
            {"05 81 05 01 FE 04 02 | 06 00 5A 52 33 30 | 20 00 56 32 2E 31 00", {},
             {"Invalid identification answer, hex: %frame"}});
        // A length of 1 is shorter than the two-byte length field itself, so the answer is
        // rejected.
        add("ident, cause 5, name length 1",
            {"05 81 05 01 FE 04 02 | 01 00 5A 52 33 30 06 00 56 32 2E 31 00", {},
             {"Invalid identification answer, hex: %frame"}});
        // With a cause other than 5, the layout depends on the frame size: at 20 bytes the name
        // takes six bytes instead of five.
        add("ident, other cause, 20 bytes", {"05 81 03 01 FE 04 02 | 5A 52 2D 33 30 31 | 56 32 2E 31 30 | 01 02",
                                             {"deviceInfoReady(ZR-301;V2.10;513;-1;-1)"}, {}});
        // At 23 bytes, the three extra bytes after the number are appended to the name after a
        // hyphen.
        add("ident, other cause, 23 bytes",
            {"05 81 03 01 FE 04 02 | 5A 52 2D 33 30 31 | 56 32 2E 31 30 | 01 02 | 41 42 43",
             {"deviceInfoReady(ZR-301-ABC;V2.10;513;-1;-1)"}, {}});
        // At 26 bytes, the six extra bytes are not appended, so the result matches the 20-byte
        // form.
        add("ident, other cause, 26 bytes",
            {"05 81 03 01 FE 04 02 | 5A 52 2D 33 30 31 | 56 32 2E 31 30 | 01 02 | 41 42 43 44 45 46",
             {"deviceInfoReady(ZR-301;V2.10;513;-1;-1)"}, {}});
        // One byte below the 19-byte minimum, so the answer is rejected even with cause 5.
        add("ident, 18 bytes", {"05 81 05 01 FE 04 02 41 42 43 00 00 56 31 2E 30 00 34", {},
                                {"Invalid identification answer, hex: %frame"}});

        // --- checks before routing ---
        add("wrong common address", {"0A 81 2A 07 FE F1 07 01 | 06 01 01 07 04 01 00 00 C0 3F", {},
                                     {"Unexpected addr: 0x07, expected: 0x01"}});
        // ASDU 23 is also checked against the configured address. The row passes 0xFE as that
        // address, and the warning shows it as "expected", in lowercase hex with two digits.
        add("wrong common address, ASDU 23", {"17 00 1F 10 FE 00", {}, {"Unexpected addr: 0x10, expected: 0xfe"}, 0xFE});
        // This check comes before the frame is printed as %frame, so the row spells out the four
        // bytes in the same spaced form that hexText() gives.
        add("4 bytes", {"0A 81 2A 01", {}, {"Frame too short to process: 0A 81 2A 01"}});
        add("unknown type", {"15 81 2A 01 FE F1 00 01 04 00 0A", {}, {"Unknown frame type: 0x15 Frame: %frame"}});
        // The header announces two items but only one follows. The parser's reason is logged first
        // and the generic invalid-ASDU warning second.
        add("type 10 that does not parse", {"0A 81 2A 01 FE F1 00 02 | 06 01 01 07 04 01 00 00 C0 3F", {},
                                            {"ASDU parse failed: insufficient item header", "Invalid ASDU: %frame"}});
        // The cause is checked after the item parses. 0x2D is not among the causes used in the
        // rows below.
        add("unknown cause", {"0A 81 2D 01 FE F1 00 01 | 06 01 01 03 01 01 05", {},
                              {"Unknown COT: 0x2d Frame: %frame"}});
        // An unknown cause is reported even when there are no items, so it wins over the
        // empty-ASDU warning.
        add("unknown cause, no items", {"0A 81 14 01 FE F1 00 00", {}, {"Unknown COT: 0x14 Frame: %frame"}});

        // --- general interrogation and spontaneous data ---
        add("GI, binary inputs and measured values",
            {"0A 81 09 01 FE F1 00 04 | 08 01 01 09 01 01 02 | 07 03 01 07 04 01 00 00 C0 3F | 08 02 01 09 01 01 01 | 05 01 01 03 01 01 09",
             {"yaoXinValuesReady([1|2];[2|1])", "yaoCeValuesReady([3];[1.5])"}, {}});
        // Items of group 7 feed yaoCeValuesReady and those of group 8 feed yaoXinValuesReady; the
        // group 5 item in the row above is dropped. Both signals are emitted, binary inputs first,
        // even when one list is empty.
        add("GI, measured values only", {"0A 81 09 01 FE F1 00 01 | 07 03 01 0C 02 01 05 10",
                                         {"yaoXinValuesReady([];[])", "yaoCeValuesReady([3];[-5])"}, {}});
        add("spontaneous", {"0A 81 01 01 FE F4 00 01 | 08 07 01 09 01 01 01",
                            {"yaoXinValuesReady([7];[1])", "yaoCeValuesReady([];[])"}, {}});
        // Items of group 6 under cyclic cause match neither signal, yet both are still emitted
        // with empty lists.
        add("cyclic, other groups only", {"0A 81 02 01 FE F4 00 01 | 06 07 01 09 01 01 01",
                                          {"yaoXinValuesReady([];[])", "yaoCeValuesReady([];[])"}, {}});
        // Unlike a GI that carries only foreign items, a GI with zero items emits nothing and logs
        // a warning.
        add("GI without items", {"0A 81 09 01 FE F1 00 00", {}, {kInvalidAsdu}});

        // --- write acknowledgements, group 0 ---
        add("group selection confirmed", {"0A 81 28 01 FE FA 05 01 | 00 02 01 03 01 01 02", {"settingGroupCheckReady(2)"}, {}});
        // The confirmed group is compared with the pending group set in routes() (2 by default).
        // Group 3 does not match, so a warning is logged and no signal is emitted.
        add("group selection for another group", {"0A 81 28 01 FE FA 05 01 | 00 02 01 03 01 01 03", {},
                                                  {"Setting group check error, expected group: 2, given group: 3"}});
        // A group selection with no value ends silently, with neither a signal nor a warning.
        add("group selection without a value", {"0A 81 28 01 FE FA 05 01 | 00 02 01 03 00 00", {}, {}});
        // RII 0x1E with entry 3 reports the switched group from the item's value, 4.
        add("active group switched", {"0A 81 28 01 FE FA 1E 01 | 00 03 01 03 01 01 04", {"activeSettingGroupDownloadReady(4)"}, {}});
        // A refusal (cause 0x29) on the same route reports -1 instead of the value.
        add("active group switch refused", {"0A 81 29 01 FE FA 1E 01 | 00 03 01 03 01 01 04", {"activeSettingGroupDownloadReady(-1)"}, {}});
        // The pulse freeze is recognised by RII 6 together with a value of 1.
        add("pulse counters frozen", {"0A 81 28 01 FE FA 06 01 | 00 05 01 03 01 01 01", {"pulseFreezed()"}, {}});
        // RII 8 with value 0 matches no route and ends silently.
        add("pulse counters released", {"0A 81 28 01 FE FA 08 01 | 00 05 01 03 01 01 00", {}, {}});
        // With value 0, RII 6 alone does not report a freeze.
        add("RII 6 with value 0", {"0A 81 28 01 FE FA 06 01 | 00 05 01 03 01 01 00", {}, {}});
        // The RII and the entry number are tested separately, so one item can start two routes.
        // The freeze comes first, then the reset for entry 6.
        add("RII 6 and entry 6", {"0A 81 28 01 FE FA 06 01 | 00 06 01 03 01 01 01", {"pulseFreezed()", "actionResetReady(true)"}, {}});
        // Entry 6 reports a reset whatever the RII, here 0x18.
        add("reset", {"0A 81 28 01 FE FA 18 01 | 00 06 01 03 01 01 01", {"actionResetReady(true)"}, {}});
        add("reset refused", {"0A 81 29 01 FE FA 18 01 | 00 06 01 03 01 01 01", {"actionResetReady(false)"}, {}});
        // Entry 0x10 is the factory reset; acceptance or refusal follows the cause, 0x28 or 0x29.
        add("factory reset", {"0A 81 28 01 FE FA 18 01 | 00 10 01 03 01 01 01", {"actionFactoryResetReady(true)"}, {}});
        add("factory reset refused", {"0A 81 29 01 FE FA 18 01 | 00 10 01 03 01 01 01", {"actionFactoryResetReady(false)"}, {}});
        // Entry 0x31 acknowledges the device language only when accepted; the refusal below ends
        // silently.
        add("device language", {"0A 81 28 01 FE FA 00 01 | 00 31 01 03 01 01 01", {"deviceLanguageReady()"}, {}});
        add("device language refused", {"0A 81 29 01 FE FA 00 01 | 00 31 01 03 01 01 01", {}, {}});
        // RII 0x1E reports its value 1 as the active group, and entry 0x10 also reports a factory
        // reset, in that order.
        add("RII 30 and entry 16", {"0A 81 28 01 FE FA 1E 01 | 00 10 01 03 01 01 01",
                                    {"activeSettingGroupDownloadReady(1)", "actionFactoryResetReady(true)"}, {}});

        // --- write acknowledgements, other groups ---
        add("settings written, group 3", {"0A 81 28 01 FE FA 20 01 | 03 05 01 07 04 01 00 00 C0 3F", {"settingDownloadReady(2;true)"}, {}});
        // The group number reported is the pending group, not the frame's own group: here the row
        // passes 7.
        add("settings written, group 1", {"0A 81 28 01 FE FA 20 01 | 01 05 01 07 04 01 00 00 C0 3F", {"settingDownloadReady(7;true)"}, {}, 1, 7});
        // A refused write of group 3 still names the pending group, 2.
        add("settings refused, group 3", {"0A 81 29 01 FE FA 20 01 | 03 05 01 07 04 01 00 00 C0 3F", {"settingDownloadReady(2;false)"}, {}});
        // Under cause 0x29, group 1 is not handled, unlike under 0x28.
        add("settings refused, group 1", {"0A 81 29 01 FE FA 20 01 | 01 05 01 07 04 01 00 00 C0 3F", {},
                                          {"Unknown group in 0x29: %frame"}});
        // The check answer names the pending group for both group 3 and group 1.
        add("settings confirmed, group 3", {"0A 81 2C 01 FE F9 20 01 | 03 05 01 07 04 01 00 00 C0 3F", {"settingDownloadCheckReady(2)"}, {}});
        add("settings confirmed, group 1", {"0A 81 2C 01 FE F9 20 01 | 01 05 01 07 04 01 00 00 C0 3F", {"settingDownloadCheckReady(2)"}, {}});
        // Group 0x0B acknowledgements report binary output control under causes 0x28 and 0x29
        // only; the 0x2C case below warns.
        add("binary output tested", {"0A 81 28 01 FE FA 11 01 | 0B 0C 01 09 01 01 01", {"boControlReady(true)"}, {}});
        add("binary output refused", {"0A 81 29 01 FE FA 11 01 | 0B 0C 01 09 01 01 01", {"boControlReady(false)"}, {}});
        add("binary output confirmed", {"0A 81 2C 01 FE FA 11 01 | 0B 0C 01 09 01 01 01", {}, {"Unknown group in 0x2C: %frame"}});
        // Link switching reports the item's entry number: 0x03 gives 3, and 0x21 in the next row
        // gives 33.
        add("link switched", {"0A 81 28 01 FE FA 07 01 | 0E 03 01 09 01 01 02", {"yaBanToggleReady(3;true)"}, {}});
        add("link refused", {"0A 81 29 01 FE FA 07 01 | 0E 21 01 09 01 01 02", {"yaBanToggleReady(33;false)"}, {}});
        // Group 0x31 input names: the write, the refusal and the check each have their own signal.
        add("input names written", {"0A 81 28 01 FE FA 00 01 | 31 01 0A 01 02 01 41 42", {"deviceKaiRuNameDownloadReady(true)"}, {}});
        add("input names refused", {"0A 81 29 01 FE FA 00 01 | 31 01 0A 01 02 01 41 42", {"deviceKaiRuNameDownloadReady(false)"}, {}});
        add("input names confirmed", {"0A 81 2C 01 FE F9 00 01 | 31 01 0A 01 02 01 41 42", {"deviceKaiRuNameDownloadCheckReady()"}, {}});
        // Group 5 has no route under 0x28.
        add("unknown group in 0x28", {"0A 81 28 01 FE FA 00 01 | 05 01 01 03 01 01 01", {}, {"Unknown group in 0x28: %frame"}});
        // Unlike GI, write acknowledgements with zero items end silently under all three causes.
        add("0x28 without items", {"0A 81 28 01 FE FA 00 00", {}, {}});
        add("0x29 without items", {"0A 81 29 01 FE FA 00 00", {}, {}});
        add("0x2C without items", {"0A 81 2C 01 FE FA 00 00", {}, {}});

        // --- generic reads ---
        add("active group", {"0A 81 2A 01 FE F1 12 01 | 00 03 01 03 01 01 02", {"activeSettingGroupReady(2)"}, {}});
        // Cause 0x2B (data not valid) reports -1 for the active group.
        add("active group, data not valid", {"0A 81 2B 01 FE F1 12 01 | 00 03 01 03 01 01 03", {"activeSettingGroupReady(-1)"}, {}});
        // Under both causes, only KOD 1 is accepted for group 0; KOD 10 logs "No such kod." and
        // emits nothing.
        add("active group, data not valid, KOD 10", {"0A 81 2B 01 FE F1 12 01 | 00 03 0A 03 01 01 03", {}, {"No such kod."}});
        // A value that is not numeric also reports -1 rather than a warning.
        add("active group, not a number", {"0A 81 2A 01 FE F1 12 01 | 00 03 01 01 01 01 41", {"activeSettingGroupReady(-1)"}, {}});
        add("active group, KOD 10", {"0A 81 2A 01 FE F1 12 01 | 00 03 0A 03 01 01 02", {}, {"No such kod."}});
        // Data-not-valid answers for other groups end silently.
        add("data not valid, group 5", {"0A 81 2B 01 FE F1 00 01 | 05 01 0A 01 01 01 41", {}, {}});
        add("data not valid, no items", {"0A 81 2B 01 FE F1 00 00", {}, {}});
        // Groups 4 and 5 emit their description signals without passing any values.
        add("protection descriptions", {"0A 81 2A 01 FE F1 00 01 | 04 01 0A 01 01 01 41", {"protectDescReady()"}, {}});
        add("alarm descriptions", {"0A 81 2A 01 FE F1 01 01 | 05 01 0A 01 01 01 41", {"alarmDescReady()"}, {}});

        // For group 6, the KOD of the item picks the signal: 0x0A names, 1 values, 6 factors, 9
        // units. A trailing zero byte is dropped from a name, as in "Ua".
        add("protection names", {"0A 81 2A 01 FE F1 07 02 | 06 01 0A 01 02 01 49 61 | 06 02 0A 01 03 01 55 61 00",
                                 {"protectNameReady([1|2];[Ia|Ua])"}, {}});
        // Values of different data types are gathered into one list: a float gives 1.5 and a
        // two-byte integer gives 4660.
        add("protection values", {"0A 81 2A 01 FE F1 07 02 | 06 01 01 07 04 01 00 00 C0 3F | 06 02 01 03 02 01 34 12",
                                  {"protectValueReady([1|2];[1.5|4660])"}, {}});
        add("protection factors", {"0A 81 2A 01 FE F1 07 01 | 06 01 06 07 04 01 00 00 20 41", {"protectFactorReady([1];[10])"}, {}});
        // The second item belongs to group 7 with KOD 10, yet its text "A" joins the unit list.
        // Only the first item chooses the route; later items are not checked.
        add("protection units, second item of group 7",
            {"0A 81 2A 01 FE F1 07 02 | 06 01 09 01 02 01 6B 56 | 07 02 0A 01 01 01 41",
             {"protectUnitReady([1|2];[kV|A])"}, {}});
        // KOD 3 is not among the KODs routed for group 6.
        add("protection, KOD 3", {"0A 81 2A 01 FE F1 07 01 | 06 01 03 07 04 01 00 00 C0 3F", {}, {"No such kod."}});
        // Group 0x0A reports pulse values whatever the KOD, here 3 and 1.
        add("pulse values, any KOD", {"0A 81 2A 01 FE F1 07 02 | 0A 01 03 03 04 01 10 27 00 00 | 0A 02 01 03 04 01 01 00 00 00",
                                      {"pulseValueReady([1|2];[10000|1])"}, {}});
        // Group 0x0E gives link states for KOD 1 and link names for KOD 0x0A; KOD 9 is rejected.
        add("link states", {"0A 81 2A 01 FE F1 07 02 | 0E 01 01 09 01 01 01 | 0E 02 01 09 01 01 02",
                            {"yaBanValueReady([1|2];[1|2])"}, {}});
        add("link names", {"0A 81 2A 01 FE F1 06 01 | 0E 01 0A 01 03 01 4C 31 00", {"yaBanNameReady([1];[L1])"}, {}});
        add("links, KOD 9", {"0A 81 2A 01 FE F1 06 01 | 0E 01 09 01 03 01 4C 31 00", {}, {"No such kod."}});
        // Channel names are passed without their entry numbers.
        add("analogue channel names", {"0A 81 2A 01 FE F1 01 02 | 10 01 0A 01 02 01 49 61 | 10 02 0A 01 02 01 49 62",
                                       {"faultRecordAnalogChannelNameReady([Ia|Ib])"}, {}});
        // Group 0x11 answers give digital channel names here with RII 2; the next row shows that
        // RII 9 produces nothing at all.
        add("digital channel names", {"0A 81 2A 01 FE F1 02 01 | 11 01 0A 01 03 01 54 52 50", {"faultRecordDigitalChannelNameReady([TRP])"}, {}});
        add("group 17, other RII", {"0A 81 2A 01 FE F1 09 01 | 11 01 0A 01 03 01 54 52 50", {}, {}});
        // Input names keep their entry numbers, so gaps such as 1 and 5 stay visible; KOD 1 is
        // rejected.
        add("input names held by the device", {"0A 81 2A 01 FE F1 01 02 | 31 01 0A 01 02 01 42 31 | 31 05 0A 01 02 01 42 35",
                                               {"deviceKaiRuNameReady([1|5];[B1|B5])"}, {}});
        add("input names, KOD 1", {"0A 81 2A 01 FE F1 01 01 | 31 01 01 01 02 01 42 31", {}, {"No such kod."}});
        // Groups 0xE1 and 0xEF both give report names without entry numbers; 0xE3 with KOD 9 still
        // reaches the KOD check, which fails.
        add("report names, 0xE1", {"0A 81 2A 01 FE F1 00 02 | E1 01 0A 01 03 01 54 72 31 | E1 02 0A 01 03 01 54 72 32",
                                   {"reportNameReady([Tr1|Tr2])"}, {}});
        add("report names, 0xEF", {"0A 81 2A 01 FE F1 00 01 | EF 01 0A 01 01 01 58", {"reportNameReady([X])"}, {}});
        add("report names, KOD 9", {"0A 81 2A 01 FE F1 00 01 | E3 01 09 01 01 01 58", {}, {"No such kod."}});
        // Group 0xF1 gives measured names, factors or units depending on the KOD, without entry
        // numbers.
        add("measured names", {"0A 81 2A 01 FE F1 80 02 | F1 01 0A 01 02 01 49 61 | F1 02 0A 01 02 01 49 62",
                               {"yaoCeNameReady([Ia|Ib])"}, {}});
        add("measured factors", {"0A 81 2A 01 FE F1 00 01 | F1 01 06 07 04 01 00 00 80 3F", {"yaoCeFactorReady([1])"}, {}});
        add("measured units", {"0A 81 2A 01 FE F1 00 01 | F1 01 09 01 01 01 41", {"yaoCeUnitReady([A])"}, {}});
        add("measured, KOD 1", {"0A 81 2A 01 FE F1 00 01 | F1 01 01 01 01 01 41", {}, {"No such kod."}});
        // Binary input names drop the entry numbers; control names (0xF3) keep them.
        add("binary input names", {"0A 81 2A 01 FE F1 00 01 | F2 04 0A 01 02 01 42 34", {"yaoXinNameReady([B4])"}, {}});
        add("binary input names, KOD 9", {"0A 81 2A 01 FE F1 00 01 | F2 04 09 01 02 01 42 34", {}, {"No such kod."}});
        add("control names", {"0A 81 2A 01 FE F1 00 02 | F3 04 0A 01 02 01 4B 34 | F3 09 0A 01 02 01 4B 39",
                              {"yaoKongNameReady([4|9];[K4|K9])"}, {}});
        // Group 0xF4 gives pulse names, factors and units; KOD 5 is rejected.
        add("pulse names", {"0A 81 2A 01 FE F1 00 01 | F4 01 0A 01 02 01 50 31", {"pulseNameReady([P1])"}, {}});
        add("pulse factors", {"0A 81 2A 01 FE F1 00 01 | F4 01 06 07 04 01 00 00 00 3F", {"pulseFactorReady([0.5])"}, {}});
        add("pulse units", {"0A 81 2A 01 FE F1 00 01 | F4 01 09 01 03 01 6B 57 68", {"pulseUnitReady([kWh])"}, {}});
        add("pulse, KOD 5", {"0A 81 2A 01 FE F1 00 01 | F4 01 05 01 03 01 6B 57 68", {}, {"No such kod."}});
        // Each of these groups lies outside every handled group or range (0xE0 and 0xF0 sit just
        // before 0xE1 and 0xF1, 0xF5 just after 0xF4), so each logs the unknown-group warning.
        for (const char* group : {"01", "02", "E0", "F0", "F5", "FF"}) {
            const QString name = QStringLiteral("unknown group 0x%1 in 0x2A").arg(QLatin1String(group));
            add(name.toLatin1().constData(),
                {QStringLiteral("0A 81 2A 01 FE F1 00 01 | %1 01 0A 01 01 01 41").arg(QLatin1String(group)), {},
                 {"Unknown group in 0x2A: %frame"}});
        }
        // With no items, the RII alone decides what is emitted: RII 7 gives empty protection names
        // and RII 0x80 empty measured names. The invalid-ASDU warning is still logged twice.
        add("answer without items, RII 7", {"0A 81 2A 01 FE F1 07 00", {"protectNameReady([];[])"}, {kInvalidAsdu, kInvalidAsdu}});
        add("answer without items, RII 0x80", {"0A 81 2A 01 FE F1 80 00", {"yaoCeNameReady([])"}, {kInvalidAsdu, kInvalidAsdu}});
        // An empty report page reports report type 0, because no page selection has been confirmed
        // on this dispatcher.
        add("answer without items, RII 6", {"0A 81 2A 01 FE F4 06 00", {"reportReady(0;[];[];[];[];[];[];[])"}, {kInvalidAsdu, kInvalidAsdu}});
        // RII 9 has no route for an empty answer, so only the two warnings appear.
        add("answer without items, RII 9", {"0A 81 2A 01 FE F1 09 00", {}, {kInvalidAsdu, kInvalidAsdu}});

        // --- settings, always passed with the pending group ---
        add("setting names", {"0A 81 2A 01 FE F1 06 02 | 03 01 0A 01 03 01 49 3E 31 | 03 02 0A 01 03 01 54 3E 31",
                              {"settingNameReady(2;[1|2];[I>1|T>1])"}, {}});
        // The first argument is the pending group from routes(), 80 here, never a value taken from
        // the frame.
        add("setting names, group from the engine", {"0A 81 2A 01 FE F1 06 01 | 03 01 0A 01 03 01 49 3E 31",
                                                     {"settingNameReady(80;[1];[I>1])"}, {}, 1, 80});
        // The last argument is the byte width of the last unsigned item with KOD 1: the widths run
        // 4, 4, 2, so 2 is reported.
        add("setting values, last unsigned width",
            {"0A 81 2A 01 FE F1 0B 03 | 03 01 01 03 04 01 05 00 00 00 | 03 02 01 03 04 01 06 00 00 00 | 03 03 01 03 02 01 07 00",
             {"settingValueReady(2;[1|2|3];[5|6|7];2)"}, {}});
        // The single unsigned item has width 4, and the float item does not change it.
        add("setting values, unsigned width 4",
            {"0A 81 2A 01 FE F1 0B 02 | 03 01 01 07 04 01 00 00 C0 3F | 03 02 01 03 04 01 06 00 00 00",
             {"settingValueReady(2;[1|2];[1.5|6];4)"}, {}});
        // A one-byte unsigned item reports width 1.
        add("setting values, width 1", {"0A 81 2A 01 FE F1 0B 01 | 03 01 01 03 01 01 05",
                                        {"settingValueReady(2;[1];[5];1)"}, {}});
        // With no unsigned item, the width falls back to 2.
        add("setting values, no unsigned", {"0A 81 2A 01 FE F1 0B 01 | 03 01 01 07 04 01 00 00 C0 3F",
                                            {"settingValueReady(2;[1];[1.5];2)"}, {}});
        // The KOD 9 item still adds its value 6 to the list, but its width 4 is not used, so the
        // fallback of 2 remains.
        add("setting values, unsigned item of another KOD",
            {"0A 81 2A 01 FE F1 0B 02 | 03 01 01 07 04 01 00 00 C0 3F | 03 02 09 03 04 01 06 00 00 00",
             {"settingValueReady(2;[1|2];[1.5|6];2)"}, {}});
        // Units come from KOD 9 and precisions from KOD 5, each with the pending group first.
        add("setting units", {"0A 81 2A 01 FE F1 07 01 | 03 01 09 01 01 01 41", {"settingUnitReady(2;[1];[A])"}, {}});
        add("setting precisions", {"0A 81 2A 01 FE F1 09 01 | 03 01 05 03 01 01 02", {"settingPrecisionReady(2;[1];[2])"}, {}});
        // Each range item needs three values; the first two become the minimum and maximum lists.
        // The second item has only two values, so it is skipped with a warning and the entries
        // left are 1 and 3.
        add("setting ranges",
            {"0A 81 2A 01 FE F1 08 03 | 03 01 03 07 04 03 00 00 00 3F 00 00 C8 42 0A D7 23 3C"
             " | 03 02 03 07 04 02 00 00 80 3F 00 00 00 40 | 03 03 03 03 01 03 00 0A 01",
             {"settingRangeReady(2;[1|3];[0.5|0];[ 100| 10])"}, {"Invalid entry (skipped): 1, 2"}});
        // KOD 2 is not routed for settings.
        add("setting, KOD 2", {"0A 81 2A 01 FE F1 08 01 | 03 01 02 03 01 01 02", {}, {"No such kod."}});

        // --- reports ---
        add("page selection confirmed", {"0A 81 2C 01 FE F9 6B 01 | 11 03 01 03 01 01 00", {"reportCheckPageReady()"}, {}});
        // The setup confirms a page selection with entry 3, which sets the report type shown
        // first. The record item declares width 0x13, which is 19 bytes, the length of kRecord.
        add("report page after a selection",
            {"0A 81 2A 01 FE F4 06 01 | 11 05 01 12 13 01 " + kRecord,
             {"reportReady(3;[5];[1];[2026/12/14 15:40:20.384];[0.123];[AB];[12.34];[kV])"}, {}, 1, 2,
             {"0A 81 2C 01 FE F9 6B 01 | 11 03 01 03 01 01 00"}});
        // Only items with width 19 and exactly one record are kept. Entry 6 declares 18 bytes and
        // entry 7 holds two records, so both are dropped without a warning, leaving entries 5 and
        // 8.
        add("report page, bad records skipped",
            {"0A 81 2A 01 FE F4 06 04 | 11 05 01 12 13 01 " + kRecord
                 + " | 11 06 01 12 12 01 EA 07 0C 0E 0F 28 A0 4F FF 03 0C 00 22 6B 56 7B 00 00"
                   " | 11 07 01 12 13 02 " + kRecord + kRecord
                 + " | 11 08 01 12 13 01 EA 07 01 02 03 04 05 00 00 00 00 00 05 41 00 E8 03 00 00",
             {"reportReady(0;[5|8];[1|0];[2026/12/14 15:40:20.384|2026/01/02 03:04:00.005];[0.123|1];[AB| ];[12.34|0.05];[kV|A])"},
             {}});
        // Even when every record is skipped, reportReady is emitted with empty lists.
        add("report page, every record skipped",
            {"0A 81 2A 01 FE F4 06 01 | 11 05 01 12 12 01 EA 07 0C 0E 0F 28 A0 4F FF 03 0C 00 22 6B 56 7B 00 00",
             {"reportReady(0;[];[];[];[];[];[];[])"}, {}});
        // Confirming RII 0x6D reports that the clear succeeded; a refusal reports false.
        add("reports cleared", {"0A 81 2C 01 FE F9 6D 01 | 11 FF 01 09 01 01 02", {"reportClearAllReady(true)"}, {}});
        add("report clearing refused", {"0A 81 29 01 FE F9 6D 01 | 11 FF 01 09 01 01 02", {"reportClearAllReady(false)"}, {}});
        // A refused page selection (RII 0x6B) is also reported through reportClearAllReady(false).
        add("report selection refused", {"0A 81 29 01 FE F9 6B 01 | 11 03 01 03 01 01 00", {"reportClearAllReady(false)"}, {}});
        // A confirmation with any other RII ends silently.
        add("report confirmation, other RII", {"0A 81 2C 01 FE F9 10 01 | 11 03 01 03 01 01 00", {}, {}});

        // --- disturbance data ---
        add("fault list, two records",
            {"17 02 1F 01 FE 00 | 01 00 00 A0 4F 28 0F 0E 0C 1A | 02 01 00 00 00 00 00 01 01 00",
             {"faultRecordListReady([1|258];[2026/12/14 15:40:20.384|2000/01/01 00:00:00.000])"}, {}});
        // Records take 10 bytes each; the first two bytes, low byte first, give the number, so "02
        // 01" is 258. A record cut to 9 bytes is dropped without a warning.
        add("fault list, second record cut",
            {"17 02 1F 01 FE 00 | 01 00 00 A0 4F 28 0F 0E 0C 1A | 02 01 00 00 00 00 00 01 01",
             {"faultRecordListReady([1];[2026/12/14 15:40:20.384])"}, {}});
        // The count byte limits the output to one record, even though bytes for a second follow.
        add("fault list, more bytes than records",
            {"17 01 1F 01 FE 00 | 01 00 00 A0 4F 28 0F 0E 0C 1A | 02 01 00 00 00 00 00 01 01 00",
             {"faultRecordListReady([1];[2026/12/14 15:40:20.384])"}, {}});
        // A record with an invalid time keeps its number but adds no time, so the two lists differ
        // in length.
        add("fault list, invalid time",
            {"17 01 1F 01 FE 00 | 09 00 00 A0 4F 88 0F 0E 0C 1A", {"faultRecordListReady([9];[])"}, {}});
        add("fault list, empty", {"17 00 1F 01 FE 00", {"faultRecordListReady([];[])"}, {}});
        // When not even one full record follows the header, a warning is logged instead of a
        // signal.
        add("fault list, 15 bytes", {"17 01 1F 01 FE 00 | 01 00 00 A0 4F 28 0F 0E 0C", {},
                                     {"Invalid data size for fault list parsing. %frame"}});
        // A valid selection is 21 bytes long; the next row shows that 20 bytes are rejected. A
        // selection also restarts the tag phases tested at the end.
        add("fault selected", {kSelection, {"faultRecordSelectionReady(1;2;3;4;10000;100;15;40;20384)"}, {}});
        add("fault selection, 20 bytes", {"1A 81 1F 01 FE 00 00 01 02 00 03 00 04 10 27 64 00 A0 4F 28", {},
                                          {"Invalid data length for SelectFaultRecord. %frame"}});
        // The last float, 0.5 here, is reported inverted, giving 2. When it is zero, the next row
        // reports 0 and logs a warning.
        add("channel ready", {"1B 81 1F 01 FE 00 00 01 02 00 03 | 00 00 C8 42 | 33 33 E7 42 | 00 00 00 3F",
                              {"faultRecordAnalogChannelValueRequestReady(100;115.6;2)"}, {}});
        add("channel ready, reference 0", {"1B 81 1F 01 FE 00 00 01 02 00 03 | 00 00 C8 42 | 33 33 E7 42 | 00 00 00 00",
                                           {"faultRecordAnalogChannelValueRequestReady(100;115.6;0)"},
                                           {"cc2 is zero, division by zero avoided."}});
        // 22 bytes is one short of the three floats the answer needs.
        add("channel ready, 22 bytes", {"1B 81 1F 01 FE 00 00 01 02 00 03 | 00 00 C8 42 | 33 33 E7 42 | 00 00 00", {},
                                        {"Data too short for analog channel value parsing. %frame"}});
        // This route has no length check, so even a 5-byte frame emits the signal.
        add("tags ready", {"1C 81 1F 01 FE 00 00 00 02 00", {"faultRecordDigitalChannelValueRequestReady()"}, {}});
        add("tags ready, 5 bytes", {"1C 81 1F 01 FE", {"faultRecordDigitalChannelValueRequestReady()"}, {}});
        // The count of values is followed by two bytes, then the values as signed 16-bit numbers,
        // low byte first: "FF FF" gives -1 and "00 80" gives -32768.
        add("channel values", {"1E 81 1F 01 FE 00 00 00 02 00 03 | 03 00 | 00 00 | 01 00 FF FF 00 80",
                               {"faultRecordAnalogChannelNewArrivedValueReady([1|-1|-32768])"}, {}});
        add("channel values, none", {"1E 81 1F 01 FE 00 00 00 02 00 03 | 00 00 | 00 00", {"faultRecordAnalogChannelNewArrivedValueReady([])"}, {}});
        // The required size is 15 plus two bytes per value: a count of 2 needs 19 bytes. With no
        // count present, the next row requires 15.
        add("channel values, one short", {"1E 81 1F 01 FE 00 00 00 02 00 03 | 02 00 | 00 00 | 01 00 02", {},
                                          {"Data too short for expected analog values, expected size: 19 %frame"}});
        add("channel values, no count", {"1E 81 1F 01 FE 00 00 00 02 00", {},
                                         {"Data too short for expected analog values, expected size: 15 %frame"}});
        // A 6-byte frame fails the general length check before any ASDU 30 parsing.
        add("channel values, 6 bytes", {"1E 81 1F 01 FE 00", {}, {"Frame too short to process: %frame"}});
        // The byte after the common address selects the action: 0x25 ends the analogue channel for
        // both ASDU 30 and ASDU 31.
        add("channel end, ASDU 30", {"1E 81 1F 01 FE 00 25 00 02 00 03", {"faultRecordAnalogChannelValueReady()"}, {}});
        // ASDU 30 warns about any other value of that byte, while ASDU 31 in the next row ignores
        // it silently.
        add("channel values, other order", {"1E 81 1F 01 FE 00 23 00 02 00 03", {}, {"Unknown analog channel message type: 0x23"}});
        add("channel end, ASDU 31", {"1F 81 1F 01 FE 00 25 00 02 00 03", {"faultRecordAnalogChannelValueReady()"}, {}});
        add("ASDU 31, other order", {"1F 81 1F 01 FE 00 23 00 02 00 03", {}, {}});
        add("ASDU 31, 6 bytes", {"1F 81 1F 01 FE 00", {}, {"Frame too short to process: %frame"}});

        // --- tags: three phases from a new fault record on ---
        const QString tags = QStringLiteral("1D 81 1F 01 FE 00 00 00 | 02 | 0A 00 00 03 01 | 2C 01 00 07 00");
        // After a selection, the first tags frame is phase 0 and reports the last byte of each
        // 5-byte entry as the original value.
        add("tags, phase 0", {tags, {"faultRecordDigitalChannelOriginalValueReady([1|0])"}, {}, 1, 2, {kSelection}});
        // Phase 1 reports the first two bytes of each entry (low byte first, so "2C 01" is 300),
        // then the fourth byte and the last byte.
        add("tags, phase 1", {tags, {"faultRecordDigitalChannelModifiedValueReady([10|300];[3|7];[1|0])"}, {}, 1, 2,
                              {kSelection, tags}});
        // After two tags frames, ASDU 31 with 0x28 reports that the digital channel is done.
        add("tags, phase 2", {"1F 81 1F 01 FE 00 28 00 02 00 00", {"faultRecordDigitalChannelValueReady()"}, {}, 1, 2,
                              {kSelection, tags, tags}});
        // After three tags frames, the phases wrap round to phase 0.
        add("tags, phase 0 again", {tags, {"faultRecordDigitalChannelOriginalValueReady([1|0])"}, {}, 1, 2,
                                    {kSelection, tags, tags, tags}});
        // ASDU 31 with entries also counts as phase 0 data and reports the original values.
        add("tags, ASDU 31 in phase 0", {"1F 81 1F 01 FE 00 28 00 01 | 0A 00 00 03 01",
                                         {"faultRecordDigitalChannelOriginalValueReady([1])"}, {}, 1, 2, {kSelection}});
        // The count is 3 but the third entry has only two of its five bytes, so a warning is
        // logged and nothing is emitted.
        add("tags, entries run past the end", {"1D 81 1F 01 FE 00 00 00 | 03 | 0A 00 00 03 01 | 2C 01 00 07 00 | 01 00", {},
                                               {"Data too short for digital channel parsing %frame"}, 1, 2, {kSelection}});
        // A second selection partway through resets the phase to 0.
        add("tags, a new record restarts the phases", {tags, {"faultRecordDigitalChannelOriginalValueReady([1|0])"}, {}, 1, 2,
                                                       {kSelection, tags, kSelection}});
    }

    // Runs one row. The recorder and the log capture are created only after the setup frames, so
    // only the output of the input frame is compared.
    void routes()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, emissions);
        QFETCH(QStringList, warnings);
        QFETCH(int, address);
        QFETCH(int, pendingGroup);
        QFETCH(QStringList, setup);

        IEC103MessageDispatcher engine;
        // The address must be set before the setup frames are fed, because they pass the same
        // common-address check.
        engine.setAddress(uchar(address));
        // Building the selection command is how a pending group is stored. The command bytes
        // themselves are not used.
        engine.buildSelectSettingGroupCommand(uchar(pendingGroup));
        for (const QString& asdu : setup)
            engine.processData(hex(asdu), true);

        LogCapture log;
        SignalRecorder recorder(&engine);
        engine.processData(input, true);
        QCOMPARE(recorder.texts(), emissions);
        QStringList expected;
        // Each "%frame" in an expected warning becomes the input in hex text, so a row can quote
        // its own frame without spelling it out.
        for (const QString& warning : warnings)
            expected << QString(warning).replace(QLatin1String("%frame"), hexText(input));
        QCOMPARE(log.messages(QtWarningMsg), expected);
    }

    // The second item carries two one-byte values, so this one debug line holds three numbers for
    // two items.
    void logsEachGenericAsdu()
    {
        LogCapture log;
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        engine.processData(hex("0A 81 2A 01 FE F1 07 02 | 06 01 01 07 04 01 00 00 C0 3F | 06 02 01 03 01 02 03 04"), true);
        QCOMPARE(log.messages(QtDebugMsg), QStringList{"ASDU: 2:{1.5, 3, 4}"});
    }

    // The report type follows the entry number in the device's confirmation (0x04, then 0x01), not
    // the value byte, and not the command that was built.
    void reportTypeFollowsTheConfirmation()
    {
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        // Building the selection changes nothing: only the device's confirmation does.
        engine.buildReportPageSelectCommand(4, 0);
        QCOMPARE(int(engine.reportType()), 0);
        SignalRecorder recorder(&engine);
        // A receiver of the confirmation already sees the new type.
        QList<int> typeSeen;
        // The lambda reads the type while the confirmation signal is being emitted, which shows
        // that the type is stored before the signal fires.
        connect(&engine, &IEC103MessageDispatcher::reportCheckPageReady, this,
                [&] { typeSeen << int(engine.reportType()); });
        engine.processData(hex("0A 81 2C 01 FE F9 6B 01 | 11 04 01 03 01 01 00"), true);
        QCOMPARE(typeSeen, QList<int>{4});
        QCOMPARE(int(engine.reportType()), 4);
        // The empty page logs warnings that this test does not capture; only the report type
        // passed to reportReady is checked.
        engine.processData(hex("0A 81 2A 01 FE F4 06 00"), true);
        engine.processData(hex("0A 81 2C 01 FE F9 6B 01 | 11 01 01 03 01 01 02"), true);
        engine.processData(hex("0A 81 2A 01 FE F4 06 00"), true);
        QCOMPARE(recorder.texts(), QStringList({"reportCheckPageReady()", "reportReady(4;[];[];[];[];[];[];[])",
                                                "reportCheckPageReady()", "reportReady(1;[];[];[];[];[];[];[])"}));
    }

    // Both a report time and a fault-list time at 02:30 in the gap are rendered as received, not
    // moved to 03:30.
    void deviceTimesAreTheDevicesWallClock()
    {
        // 02:30 on the night the clocks of this zone jump from 02:00 to 03:00.
        const QByteArray zone = qgetenv("TZ");
        // The zone is changed for this process only, and tzset() makes the C time functions pick
        // it up.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        SignalRecorder recorder(&engine);
        engine.processData(hex("0A 81 2A 01 FE F4 06 01 | 11 05 01 12 13 01 EA 07 03 1D 02 1E 00 00 FF 03 0C 00 22 6B 56 7B 00 00 00"), true);
        engine.processData(hex("17 01 1F 01 FE 00 | 01 00 00 00 00 1E 02 1D 03 1A"), true);
        // qgetenv returns a null array when TZ was unset, so unsetting it restores that state. The
        // environment is restored before the comparison, so a failed QCOMPARE cannot leave the
        // zone changed.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        QCOMPARE(recorder.texts(), QStringList({"reportReady(0;[5];[1];[2026/03/29 02:30:00.000];[0.123];[AB];[12.34];[kV])",
                                                "faultRecordListReady([1];[2026/03/29 02:30:00.000])"}));
    }

    // The shorter signatures are registered with the meta-object, and a three-argument lambda
    // receives the first three values. No address is set here; the ASDU 5 answer is still
    // accepted.
    void deviceInfoHasShortForms()
    {
        // Receivers may connect the forms with three and four parameters.
        IEC103MessageDispatcher engine;
        QStringList got;
        connect(&engine, &IEC103MessageDispatcher::deviceInfoReady, this,
                [&](const QString& name, const QString& version, uint crc) { got << name << version << QString::number(crc); });
        const QMetaObject* meta = engine.metaObject();
        QVERIFY(meta->indexOfSignal("deviceInfoReady(QString,QString,uint)") >= 0);
        QVERIFY(meta->indexOfSignal("deviceInfoReady(QString,QString,uint,int)") >= 0);
        engine.processData(hex("05 81 03 07 FE 04 02 | 41 42 43 00 00 | 56 31 2E 30 00 | 34 12"), true);
        QCOMPARE(got, QStringList({"ABC", "V1.0", "4660"}));
    }
};

// Runs the test without a GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestIec103Routing)
#include "tst_iec103routing.moc"
