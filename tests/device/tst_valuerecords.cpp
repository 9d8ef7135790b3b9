/*
 * Qt Test suite that pins down the behaviour of the device value records and their groups. It
 * checks defaults, constructor argument order, how Analog scales its raw value, and the numbering
 * of the type enums. It checks the exact text each toString builds, how groups append and replace
 * items, and passing a Setting through a QVariant in an item model. Each slot ending in _data
 * fills named rows, and QTest then runs the slot of the same name once per row, reading the
 * columns with QFETCH.
 */
#include "Analog.h"
#include "BOControl.h"
#include "Report.h"
#include "Setting.h"
#include "Status.h"

#include <QStandardItemModel>
#include <QTest>

#include <cmath>
#include <limits>

namespace {
// NaN never compares equal to itself, so rows expecting it are checked with std::isnan rather than
// QCOMPARE.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Fixed UTC instant with 120 ms, so the texts come out the same on every machine: Analog and
// Status print it in ISO form without milliseconds, while Report prints a space-separated form
// that keeps the .120.
const QDateTime kTime(QDate(2024, 3, 5), QTime(7, 8, 9, 120), Qt::UTC);
} // namespace

class TestValueRecords : public QObject
{
    Q_OBJECT

private slots:
    // A default-constructed record multiplies by 1, so its value equals its raw value of 0.
    void defaults()
    {
        const Analog analog;
        QCOMPARE(analog.factor(), 1.0);
        QVERIFY(analog.mode());
        QCOMPARE(analog.value(), 0.0);
        QVERIFY(analog.time().isNull());

        const Status status;
        QVERIFY(!status.value());
        QCOMPARE(status.ioa(), 0);

        const Report report;
        QVERIFY(report.occurred());
        QCOMPARE(report.relTime(), 0.0f);
        // The occurred flag is printed as the last word of a Report text, and a default Report has
        // it set.
        QVERIFY(report.toString().endsWith(QLatin1String(", occurred)")));

        const Setting setting;
        QCOMPARE(setting.type(), int(Setting::Float));
        QCOMPARE(setting.step(), 1.0);
        QCOMPARE(setting.value(), 0.0);
        QCOMPARE(setting.min(), 0.0);
        QCOMPARE(setting.max(), 0.0);
        // A default Setting still prints every field, with empty texts and the Float type name.
        QCOMPARE(setting.toString(),
                 QString("Setting(desc: , unit: , value: 0, range: [0, 0], step: 1, ioa: 0, type: Float)"));

        const SettingsGroup group;
        QCOMPARE(group.groupId(), quint16(0));
        QVERIFY(!group.idChangable());
        QVERIFY(group.settings().isEmpty());
    }

    // Mode true gives raw * factor and false gives raw / factor, as in 10 / 4 = 2.5. Dividing by a
    // zero factor returns the raw value unchanged instead of an infinity, and a NaN factor gives
    // NaN in both modes.
    void analogValue_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("mode");
        QTest::addColumn<double>("value");

        QTest::newRow("multiply") << 2.5 << 4.0 << true << 10.0;
        QTest::newRow("multiply by 0") << 2.5 << 0.0 << true << 0.0;
        QTest::newRow("divide") << 10.0 << 4.0 << false << 2.5;
        QTest::newRow("divide by 0 keeps the raw value") << 7.0 << 0.0 << false << 7.0;
        // -0.0 equals 0.0 under ==, so a zero check also catches the negative zero and keeps 7.
        QTest::newRow("divide by -0 keeps the raw value") << 7.0 << -0.0 << false << 7.0;
        QTest::newRow("divide by NaN") << 7.0 << kNaN << false << kNaN;
        QTest::newRow("multiply by NaN") << 7.0 << kNaN << true << kNaN;
    }

    // value() is read only after raw, factor and mode are all set, so it is derived from the
    // current fields rather than from the constructor.
    void analogValue()
    {
        QFETCH(double, raw);
        QFETCH(double, factor);
        QFETCH(bool, mode);
        QFETCH(double, value);
        Analog analog;
        analog.setRaw(raw);
        analog.setFactor(factor);
        analog.setMode(mode);
        if (std::isnan(value))
            QVERIFY(std::isnan(analog.value()));
        else
            QCOMPARE(analog.value(), value);
    }

    void constructorsTakeFieldsInOrder()
    {
        // Analog takes desc, unit, raw, factor, mode, ioa and time, in that order.
        const Analog analog("Ia", "A", 1.5, 2.0, false, 7, kTime);
        QCOMPARE(analog.desc(), QString("Ia"));
        QCOMPARE(analog.unit(), QString("A"));
        QCOMPARE(analog.raw(), 1.5);
        QCOMPARE(analog.factor(), 2.0);
        QVERIFY(!analog.mode());
        QCOMPARE(analog.ioa(), 7);
        QCOMPARE(analog.time(), kTime);

        // The upper end of the range comes before the lower end.
        const Setting setting("I>", "A", 5.0, 100.0, 0.5, 2.0, 3, Setting::Integer);
        QCOMPARE(setting.max(), 100.0);
        QCOMPARE(setting.min(), 0.5);
        QCOMPARE(setting.step(), 2.0);
        QCOMPARE(setting.ioa(), 3);
        QCOMPARE(setting.type(), int(Setting::Integer));

        // Report takes desc, type, ioa, absolute time, relative time, value, occurred, phase and
        // unit, in that order.
        const Report report("Trip", Report::Soe, 4, kTime, 0.25f, 12.5, false, "AB", "A");
        QCOMPARE(report.type(), Report::Soe);
        QCOMPARE(report.relTime(), 0.25f);
        QCOMPARE(report.val(), 12.5);
        QVERIFY(!report.occurred());
        QCOMPARE(report.phase(), QString("AB"));

        // SettingsGroup takes desc, group id, the id-changeable flag and the list of settings.
        const SettingsGroup group("Protection", 3, true, {setting});
        QCOMPARE(group.groupId(), quint16(3));
        QVERIFY(group.idChangable());
        QCOMPARE(group.settings().size(), 1);
    }

    // Report types start at 1 and Setting types at 0, and the setting texts below print names only
    // for 0 through 3.
    void reportTypesAreEntryNumbers()
    {
        QCOMPARE(int(Report::Trip), 1);
        QCOMPARE(int(Report::Supervision), 2);
        QCOMPARE(int(Report::Soe), 3);
        QCOMPARE(int(Report::Operation), 4);
        QCOMPARE(int(Setting::EnumType), 0);
        QCOMPARE(int(Setting::Integer), 1);
        QCOMPARE(int(Setting::Float), 2);
        QCOMPARE(int(Setting::Bitmask), 3);
    }

    void debugTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // 1234.5678 * 0.001 = 1.2345678 is printed with six significant digits as 1.23457, raw
        // likewise as 1234.57. Multiply mode is shown as ×.
        QTest::newRow("analog, multiply")
            << Analog("Ia", "A", 1234.5678, 0.001, true, 3, kTime).toString()
            << QString::fromUtf8("Analog(Ia = 1.23457 A, raw = 1234.57, factor = 0.001, mode = ×, ioa = 3, "
                                 "time = 2024-03-05T07:08:09Z)");
        // 50 / 4 = 12.5 with divide mode shown as ÷. A null time prints as an empty field.
        QTest::newRow("analog, divide, no time")
            << Analog("P", "kW", 50.0, 4.0, false, 0, QDateTime()).toString()
            << QString::fromUtf8("Analog(P = 12.5 kW, raw = 50, factor = 4, mode = ÷, ioa = 0, time = )");
        QTest::newRow("status") << Status("BI 1", true, 5, kTime).toString()
                                << QString("Status(desc: BI 1, value: true, ioa: 5, time: 2024-03-05T07:08:09Z)");
        // The relative time gets an ms suffix, and the value is cut to six significant digits
        // before the unit. A false occurred flag prints as disappeared.
        QTest::newRow("report")
            << Report("Trip", Report::Trip, 2, kTime, 20.5f, 0.000123456789, false, "ABC", "A").toString()
            << QString("Report(desc: Trip, ioa: 2, absTime: 2024-03-05 07:08:09.120, relTime: 20.5ms, "
                       "val: 0.000123457 A, phase: ABC, disappeared)");
        // The constructor takes max 20 before min 0.1, but the text always shows the range as
        // [min, max].
        QTest::newRow("setting")
            << Setting("I>", "A", 1.25, 20.0, 0.1, 2.0, 9, Setting::Bitmask).toString()
            << QString("Setting(desc: I>, unit: A, value: 1.25, range: [0.1, 20], step: 2, ioa: 9, type: Bitmask)");
        QTest::newRow("setting, enumerated")
            << Setting("Mode", "NF1", 1, 1, 0, 0, 1, Setting::EnumType).toString()
            << QString("Setting(desc: Mode, unit: NF1, value: 1, range: [0, 1], step: 0, ioa: 1, type: EnumType)");
        QTest::newRow("setting, integer")
            << Setting("N", "", 3, 9, 1, 0, 2, Setting::Integer).toString()
            << QString("Setting(desc: N, unit: , value: 3, range: [1, 9], step: 0, ioa: 2, type: Integer)");
        // Type numbers outside the enum, above or below it, leave the type name empty instead of
        // failing.
        QTest::newRow("setting, unknown type")
            << Setting("X", "", 0, 0, 0, 1, 0, 7).toString()
            << QString("Setting(desc: X, unit: , value: 0, range: [0, 0], step: 1, ioa: 0, type: )");
        QTest::newRow("setting, negative type")
            << Setting("X", "", 0, 0, 0, 1, 0, -1).toString()
            << QString("Setting(desc: X, unit: , value: 0, range: [0, 0], step: 1, ioa: 0, type: )");
        // A SettingsGroup text gives only the count of its settings, never the settings
        // themselves.
        QTest::newRow("settings group")
            << SettingsGroup("Group 1", 2, true, {Setting(), Setting()}).toString()
            << QString("SettingsGroup(desc: Group 1, groupId: 2, idChangable: true, settings count: 2)");
        QTest::newRow("empty analog group") << AnalogGroup("Measured", {}).toString()
                                            << QString("AnalogGroup(desc: Measured, count: 0)");
        QTest::newRow("empty status group") << StatusGroup().toString() << QString("StatusGroup(desc: , count: 0)");
        QTest::newRow("empty report group") << ReportGroup("Trips", {}).toString()
                                            << QString("ReportGroup(desc: Trips, count: 0)");
        // Status and BOControl groups follow their header with one line per item, each begun by a
        // newline and two spaces. Empty groups print the header alone.
        QTest::newRow("status group with items")
            << StatusGroup("Inputs", {Status("BI 1", true, 1, QDateTime()), Status("BI 2", false, 2, QDateTime())})
                   .toString()
            << QString("StatusGroup(desc: Inputs, count: 2)\n"
                       "  Status(desc: BI 1, value: true, ioa: 1, time: )\n"
                       "  Status(desc: BI 2, value: false, ioa: 2, time: )");
        QTest::newRow("bo control") << BOControl("BO 3", 5, 1).toString()
                                    << QString("BOControl(desc: BO 3, obj: 5, val: 1)");
        QTest::newRow("bo control group") << BOControlGroup("BO", {BOControl("BO 1", 1, 0)}).toString()
                                          << QString("BOControlGroup(desc: BO, count: 1)\n"
                                                     "  BOControl(desc: BO 1, obj: 1, val: 0)");
        // Texts from the device may hold '%': they are never read as
        // placeholders of the texts after them.
        QTest::newRow("percent in a text") << Status("%2 load", false, 1, QDateTime()).toString()
                                           << QString("Status(desc: %2 load, value: false, ioa: 1, time: )");
        // Both the description and the unit of an Analog are copied literally, so %8 and %1
        // survive.
        QTest::newRow("percent in a unit") << Analog("%8", "%1", 1, 1, true, 0, QDateTime()).toString()
                                           << QString::fromUtf8("Analog(%8 = 1 %1, raw = 1, factor = 1, "
                                                                "mode = ×, ioa = 0, time = )");
    }

    // The texts are built in the data slot, so a mismatch is reported under the name of its row.
    void debugTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void groupsAppendAndReplace()
    {
        AnalogGroup analogs;
        // append adds at the end, so the second item, b, sits at index 1.
        analogs.append(Analog("a", "", 1, 1, true, 1, QDateTime()));
        analogs.append(Analog("b", "", 2, 1, true, 2, QDateTime()));
        QCOMPARE(analogs.items().size(), 2);
        QCOMPARE(analogs.items().at(1).desc(), QString("b"));
        // setItems replaces the whole list rather than adding to it.
        analogs.setItems({Analog()});
        QCOMPARE(analogs.items().size(), 1);

        ReportGroup reports;
        reports.append(Report());
        QCOMPARE(reports.items().size(), 1);

        SettingsGroup settings;
        settings.append(Setting("s", "", 0, 0, 0, 1, 1, Setting::Float));
        settings.setGroupId(80);
        settings.setIdChangable(true);
        QCOMPARE(settings.settings().size(), 1);
        // Clearing the settings list leaves the group id and flag untouched, as the next check
        // shows for 80.
        settings.setSettings({});
        QVERIFY(settings.settings().isEmpty());
        QCOMPARE(settings.groupId(), quint16(80));
    }

    void settingTravelsInModelRoles()
    {
        const Setting setting("Mode", "NF1", 1, 2, 0, 0, 12, Setting::EnumType);
        QStandardItemModel model(1, 1);
        // Setting must be a registered metatype for QVariant::fromValue to store it under a custom
        // role.
        QVERIFY(model.setData(model.index(0, 0), QVariant::fromValue(setting), Qt::UserRole));
        const QVariant stored = model.data(model.index(0, 0), Qt::UserRole);
        QVERIFY(stored.canConvert<Setting>());
        const Setting back = stored.value<Setting>();
        // The texts are compared because they show every constructor argument of a Setting.
        QCOMPARE(back.toString(), setting.toString());

        const int id = QMetaType::type("Setting");
        QVERIFY(id != QMetaType::UnknownType);
        // Looking the type up by its name must give the same id as the template lookup.
        QCOMPARE(id, qMetaTypeId<Setting>());
        const QMetaType::TypeFlags flags = QMetaType::typeFlags(id);
        // These flags show that QMetaType treats Setting as movable but with non-trivial
        // construction and destruction.
        QVERIFY(flags.testFlag(QMetaType::MovableType));
        QVERIFY(flags.testFlag(QMetaType::NeedsConstruction));
        QVERIFY(flags.testFlag(QMetaType::NeedsDestruction));

        // A role without a Setting gives a default one.
        const Setting none = model.data(model.index(0, 0), Qt::DisplayRole).value<Setting>();
        // Reading a role that holds no value gives an invalid QVariant, which converts to a
        // default-constructed Setting.
        QCOMPARE(none.toString(), Setting().toString());
    }
};

// Runs every private slot in declaration order under a QCoreApplication, so no window system is
// needed. The moc include is required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestValueRecords)
#include "tst_valuerecords.moc"
