/*
 * Checks SettingsGroupModel, a six-column table model over a SettingsGroup, using Qt Test
 * functions that each build a fresh model, load a group through setSettingsGroup and read it back
 * through data, headerData, flags and setData. Data-driven functions pair a *_data table of inputs
 * and expected results with a body that QFETCHes one row at a time. Two pieces of global state are
 * pinned: init reloads the G_nfMaps option lists before every test function, and initTestCase sets
 * an English default locale, which the model takes up when constructed. Edits go only through
 * setData on the new-value column; the tests then read the highlight, flags, first modified and
 * first out-of-range index, and the groups rebuilt by modifiedSettingsGroup and settingsGroup.
 */
#include "DeviceTemplates.h"
#include "GuiTestMain.h"
#include "SettingsGroupModel.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// Used as a value, a range end and a step to check that non-finite numbers give bounded text and
// are never accepted as in-range new values.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Expected flags of a new-value cell that matches the uploaded value; once it differs,
// ItemIsSelectable is dropped, as in kEditableOnly.
constexpr int kSelectableEditable = int(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
constexpr int kEditableOnly = int(Qt::ItemIsEditable | Qt::ItemIsEnabled);
// Expected flags of every column other than the new-value one, whatever the new value holds.
constexpr int kReadOnly = int(Qt::ItemIsSelectable | Qt::ItemIsEnabled);

Setting makeSetting(int type, const QString& unit, double value, double min, double max, double step = 1.0,
                    const QString& desc = QStringLiteral("Setting"))
{
    // The constructor receives the maximum ahead of the minimum; every setting here shares the
    // same 7.
    return Setting(desc, unit, value, max, min, step, 7, type);
}

SettingsGroup groupOf(const QList<Setting>& settings)
{
    // Every test group carries the same description and id, so groupsBack can tell which of them
    // the model keeps.
    return SettingsGroup(QStringLiteral("Group"), 5, true, settings);
}

// Turns a background role value into a short word so a failed QCOMPARE prints "red" or "yellow"
// rather than a colour object; an absent value reads "none" and any other colour its hex name.
QString colourName(const QVariant& background)
{
    if (!background.isValid())
        return QStringLiteral("none");
    const QColor colour = qvariant_cast<QColor>(background);
    if (colour == QColor(Qt::red))
        return QStringLiteral("red");
    if (colour == QColor(Qt::yellow))
        return QStringLiteral("yellow");
    return colour.name();
}

// Renders the icon at 16x16 and forces ARGB32, so it can be compared pixel for pixel with the
// resource image converted to the same format.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Test functions run in declaration order, with init before each one; each function builds its own
// model, so no model state carries between them.
class TestSettingsGroupModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Number text expected below uses '.' as the decimal point; decimalComma switches the
        // locale only around the model's construction and sets this one back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init()
    {
        // Cleared and refilled before every test function so no test sees entries added or changed
        // by an earlier one.
        G_nfMaps.clear();
        // Enumerated settings whose unit is "NF_SW" show the matching "number:text" entry, as in
        // "1:On".
        G_nfMaps.insert(QStringLiteral("NF_SW"), {QStringLiteral("0:Off"), QStringLiteral("1:On")});
        // Only the last entry has the plain "number:text" shape; the row "enum skips malformed
        // options" expects 2 to show "2:Two", so the three entries before it must not match.
        G_nfMaps.insert(QStringLiteral("NF_ODD"),
                        {QStringLiteral("x:1"), QStringLiteral("2:a:b"), QStringLiteral("2"), QStringLiteral("2:Two")});
    }

    // Leaves no option lists behind for whatever runs after this test class.
    void cleanupTestCase() { G_nfMaps.clear(); }

    void emptyGroup()
    {
        SettingsGroupModel model;
        model.setSettingsGroup(groupOf({}));
        QCOMPARE(model.rowCount(), 0);
        // The column count stays six with no rows, so the header and view layout do not depend on
        // the group's size.
        QCOMPARE(model.columnCount(), 6);
        // With no rows there is nothing to report, so both lookups return an invalid index instead
        // of row 0.
        QVERIFY(!model.firstModifiedIndex().isValid());
        QVERIFY(!model.firstOutOfRangeIndex().isValid());
        QVERIFY(model.modifiedSettingsGroup().settings().isEmpty());
        QVERIFY(model.settingsGroup().settings().isEmpty());
    }

    void childrenOfACell()
    {
        SettingsGroupModel model;
        model.setSettingsGroup(groupOf({makeSetting(Setting::Float, "V", 1, 0, 2)}));
        const QModelIndex cell = model.index(0, 0);
        // The model is a flat table: a valid cell as parent has neither rows nor columns under it.
        QCOMPARE(model.rowCount(cell), 0);
        QCOMPARE(model.columnCount(cell), 0);
    }

    void headers_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");

        const int h = Qt::Horizontal;
        const int v = Qt::Vertical;
        QTest::newRow("name") << h << 0 << int(Qt::DisplayRole) << QVariant("Name");
        QTest::newRow("value") << h << 1 << int(Qt::DisplayRole) << QVariant("Value");
        QTest::newRow("new value") << h << 2 << int(Qt::DisplayRole) << QVariant("New Value");
        QTest::newRow("unit") << h << 3 << int(Qt::DisplayRole) << QVariant("Unit");
        QTest::newRow("precision") << h << 4 << int(Qt::DisplayRole) << QVariant("Precision");
        QTest::newRow("range") << h << 5 << int(Qt::DisplayRole) << QVariant("Value Range");
        // Only sections 0 to 5 have titles; 6 and -1 fall outside and give an invalid variant.
        QTest::newRow("past the columns") << h << 6 << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("negative section") << h << -1 << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("other role") << h << 0 << int(Qt::ToolTipRole) << QVariant();
        QTest::newRow("first row number") << v << 0 << int(Qt::DisplayRole) << QVariant(1);
        // Vertical headers number rows from 1, so section 2 shows 3.
        QTest::newRow("last row number") << v << 2 << int(Qt::DisplayRole) << QVariant(3);
        // Row numbers do not depend on the rows there are.
        QTest::newRow("past the rows") << v << 3 << int(Qt::DisplayRole) << QVariant(4);
        QTest::newRow("far past the rows") << v << 1000 << int(Qt::DisplayRole) << QVariant(1001);
        // Section -1 still gives section + 1, which is 0.
        QTest::newRow("negative row number") << v << -1 << int(Qt::DisplayRole) << QVariant(0);
        // Adding 1 to the largest int would overflow, so this section is expected to give an
        // invalid variant rather than a wrapped number.
        QTest::newRow("largest section") << v << std::numeric_limits<int>::max() << int(Qt::DisplayRole)
                                         << QVariant();
        QTest::newRow("vertical other role") << v << 0 << int(Qt::DecorationRole) << QVariant();
    }

    void headers()
    {
        QFETCH(int, orientation);
        QFETCH(int, section);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        SettingsGroupModel model;
        const Setting s = makeSetting(Setting::Float, "V", 1, 0, 2);
        // Three rows, so sections 0 to 2 are real rows and 3 onward lie past them.
        model.setSettingsGroup(groupOf({s, s, s}));
        const QVariant header = model.headerData(section, Qt::Orientation(orientation), role);
        QCOMPARE(header, expected);
        // QVariant equality may convert between types, so the type is checked as well: a row
        // number has to come back as an int, not as text.
        if (expected.isValid())
            QCOMPARE(header.userType(), expected.userType());
    }

    void texts_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QStringList>("extendedKeys");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");

        const QStringList none;
        const QStringList ext{"DO", "LED"};
        using S = Setting;
        const int name = SettingsGroupModel::NameColumn;
        const int value = SettingsGroupModel::ValueColumn;
        const int newValue = SettingsGroupModel::NewValueColumn;
        const int unit = SettingsGroupModel::UnitColumn;
        const int precision = SettingsGroupModel::PrecisionColumn;
        const int range = SettingsGroupModel::RangeColumn;

        QTest::newRow("name") << makeSetting(S::Float, "V", 1, 0, 2, 1, "Overcurrent") << none << name
                              << "Overcurrent";

        // Step 3 gives three decimals, so 1.5 reads "1.500".
        QTest::newRow("float with step decimals") << makeSetting(S::Float, "A", 1.5, 0, 10, 3) << none << value
                                                  << "1.500";
        // Large values are written without group separators: 1234567.5 with two decimals is
        // "1234567.50".
        QTest::newRow("no group separator") << makeSetting(S::Float, "A", 1234567.5, 0, 1e8, 2) << none << value
                                            << "1234567.50";
        // Step 1.9 is cut to one decimal, so 2.46 rounds to "2.5".
        QTest::newRow("step truncated") << makeSetting(S::Float, "A", 2.46, 0, 10, 1.9) << none << value << "2.5";
        QTest::newRow("integer") << makeSetting(S::Integer, "s", 5, 0, 10, 0) << none << value << "5";
        // A NaN value shows "-" for floats, enumerations and control words alike.
        QTest::newRow("NaN value") << makeSetting(S::Float, "A", kNaN, 0, 10, 2) << none << value << "-";
        QTest::newRow("NaN enumerated value") << makeSetting(S::EnumType, "NF_SW", kNaN, 0, 1) << none << value
                                              << "-";
        QTest::newRow("NaN control word") << makeSetting(S::Bitmask, "BO", kNaN, 0, 65535) << none << value << "-";
        // The enumeration value 1 selects the "1:On" entry from the list named by the unit.
        QTest::newRow("enum option") << makeSetting(S::EnumType, "NF_SW", 1, 0, 1) << none << value << "1:On";
        // With no matching entry, or no list for the unit as in "NF_NONE", the bare integer is
        // shown.
        QTest::newRow("enum without matching option")
            << makeSetting(S::EnumType, "NF_SW", 7, 0, 9) << none << value << "7";
        QTest::newRow("enum without options") << makeSetting(S::EnumType, "NF_NONE", 3, 0, 9) << none << value
                                              << "3";
        QTest::newRow("enum skips malformed options")
            << makeSetting(S::EnumType, "NF_ODD", 2, 0, 9) << none << value << "2:Two";
        // An infinite enumeration value is clamped to the largest int, 2147483647, before its
        // entry is looked up.
        QTest::newRow("enum infinite value clamped")
            << makeSetting(S::EnumType, "NF_SW", kInf, 0, 1) << none << value << "2147483647";
        // Control words show as four upper-case hex digits: 10 is "000A" and 4660 is 0x1234, so
        // "1234".
        QTest::newRow("control word") << makeSetting(S::Bitmask, "BO", 10, 0, 65535) << none << value << "000A";
        QTest::newRow("control word 4660") << makeSetting(S::Bitmask, "BO", 4660, 0, 65535) << none << value
                                           << "1234";
        QTest::newRow("control word all bits") << makeSetting(S::Bitmask, "BO", 65535, 0, 65535) << none << value
                                               << "FFFF";
        // 1e300 is clamped to the largest int first, so it shows as "7FFFFFFF" rather than
        // overflowing.
        QTest::newRow("control word beyond int clamped")
            << makeSetting(S::Bitmask, "BO", 1e300, 0, 65535) << none << value << "7FFFFFFF";

        // Loading a group fills the new-value column from the current values, so both columns show
        // the same text until an edit.
        QTest::newRow("new value after a fill") << makeSetting(S::Float, "A", 1.5, 0, 10, 3) << none << newValue
                                                << "1.500";
        QTest::newRow("new control word after a fill")
            << makeSetting(S::Bitmask, "BO", 10, 0, 65535) << none << newValue << "000A";
        QTest::newRow("new enum value after a fill")
            << makeSetting(S::EnumType, "NF_SW", 0, 0, 1) << none << newValue << "0:Off";

        // The precision column shows the smallest step for the decimal count: 0 gives "1", 2 gives
        // "0.01".
        QTest::newRow("precision 0") << makeSetting(S::Float, "A", 1, 0, 10, 0) << none << precision << "1";
        QTest::newRow("precision 2") << makeSetting(S::Float, "A", 1, 0, 10, 2) << none << precision << "0.01";
        QTest::newRow("precision 3") << makeSetting(S::Float, "A", 1, 0, 10, 3) << none << precision << "0.001";
        // A NaN or negative decimal count falls back to zero decimals, so the column reads "1".
        QTest::newRow("precision NaN") << makeSetting(S::Float, "A", 1, 0, 10, kNaN) << none << precision << "1";
        QTest::newRow("precision negative") << makeSetting(S::Float, "A", 1, 0, 10, -2) << none << precision << "1";
        QTest::newRow("negative step gives no decimals")
            << makeSetting(S::Float, "A", 1.5, 0, 10, -2) << none << value << "2";

        // The range is written as "[min, max]" with the setting's decimals: 0.5 and 10 at two
        // decimals give "[0.50, 10.00]".
        QTest::newRow("range") << makeSetting(S::Float, "A", 1, 0.5, 10, 2) << none << range << "[0.50, 10.00]";
        // 99999999 is shown as a plain number and not replaced by any unbounded mark.
        QTest::newRow("range without an upper bound")
            << makeSetting(S::Float, "A", 1, 0, 99999999, 2) << none << range << "[0.00, 99999999.00]";
        QTest::newRow("integer range") << makeSetting(S::Integer, "s", 1, -10, 10, 0) << none << range
                                       << "[-10, 10]";
        // A control word's range ends use the same four-digit hex as its value; NaN ends turn into
        // "0000".
        QTest::newRow("control word range") << makeSetting(S::Bitmask, "BO", 1, 0, 65535) << none << range
                                            << "[0000, FFFF]";
        QTest::newRow("control word range NaN ends")
            << makeSetting(S::Bitmask, "BO", 1, kNaN, kNaN) << none << range << "[0000, 0000]";

        QTest::newRow("unit") << makeSetting(S::Float, "kV", 1, 0, 2) << none << unit << "kV";
        // "@" in a unit is written as the degree sign, alone or with a letter after it.
        QTest::newRow("unit @") << makeSetting(S::Float, "@", 1, 0, 2) << none << unit << "\u00B0";
        QTest::newRow("unit @C") << makeSetting(S::Float, "@C", 1, 0, 2) << none << unit << "\u00B0C";
        // Control word units are blanked only on an exact, case-sensitive match, so "bi" stays
        // visible while "BI" does not.
        QTest::newRow("unit BI") << makeSetting(S::Bitmask, "BI", 1, 0, 2) << none << unit << "";
        QTest::newRow("unit bi is shown") << makeSetting(S::Bitmask, "bi", 1, 0, 2) << none << unit << "bi";
        QTest::newRow("unit BO") << makeSetting(S::Bitmask, "BO", 1, 0, 2) << none << unit << "";
        QTest::newRow("unit LED") << makeSetting(S::Bitmask, "LED", 1, 0, 2) << none << unit << "";
        QTest::newRow("unit FUNC") << makeSetting(S::Bitmask, "FUNC", 1, 0, 2) << none << unit << "";
        QTest::newRow("unit COMM") << makeSetting(S::Bitmask, "COMM", 1, 0, 2) << none << unit << "";
        // The unit of an enumerated setting names its option list, not a unit of measure, so it is
        // not shown.
        QTest::newRow("unit NF key") << makeSetting(S::EnumType, "NF_SW", 1, 0, 1) << none << unit << "";
        // "DO1" and "LED5" are blanked only when a key from setExtendedControlWordKeys begins
        // them; with no keys they show as they stand.
        QTest::newRow("unit DO1 without keys") << makeSetting(S::Bitmask, "DO1", 1, 0, 2) << none << unit << "DO1";
        QTest::newRow("unit DO1 with keys") << makeSetting(S::Bitmask, "DO1", 1, 0, 2) << ext << unit << "";
        QTest::newRow("unit LED5 with keys") << makeSetting(S::Bitmask, "LED5", 1, 0, 2) << ext << unit << "";
        QTest::newRow("unit LED5 without keys") << makeSetting(S::Bitmask, "LED5", 1, 0, 2) << none << unit
                                                << "LED5";
    }

    void texts()
    {
        QFETCH(Setting, setting);
        QFETCH(QStringList, extendedKeys);
        QFETCH(int, column);
        QFETCH(QString, text);
        SettingsGroupModel model;
        // Keys are set before the group is loaded; the resets test shows they also take effect
        // afterwards.
        model.setExtendedControlWordKeys(extendedKeys);
        model.setSettingsGroup(groupOf({setting}));
        QCOMPARE(model.data(model.index(0, column), Qt::DisplayRole).toString(), text);
    }

    void hugeStepStaysBounded()
    {
        SettingsGroupModel model;
        // A step of 1e12 and an infinite step both have to yield a bounded number of decimals.
        model.setSettingsGroup(groupOf({makeSetting(Setting::Float, "A", 1.5, 0, 10, 1e12),
                                        makeSetting(Setting::Float, "A", 1.5, 0, 10, kInf)}));
        for (int row = 0; row < 2; ++row) {
            const QString text = model.data(model.index(row, SettingsGroupModel::ValueColumn)).toString();
            // The value must still start with 1.5 followed by zeros, yet stay short; on failure
            // only its first 40 characters are printed.
            QVERIFY2(text.startsWith("1.5000") && text.size() < 400, qPrintable(text.left(40)));
            QVERIFY(!model.data(model.index(row, SettingsGroupModel::PrecisionColumn)).toString().isEmpty());
        }
    }

    void decimalComma()
    {
        // The German locale is in force only while the model is constructed; restoring English
        // before loading the group shows the model kept the locale it saw then.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        SettingsGroupModel model;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        model.setSettingsGroup(groupOf({makeSetting(Setting::Float, "A", 1234567.5, 0, 1e8, 3)}));
        // A decimal comma with no group separator: 1234567.5 at three decimals gives
        // "1234567,500", and the range ends follow suit.
        QCOMPARE(model.data(model.index(0, SettingsGroupModel::ValueColumn)).toString(), QString("1234567,500"));
        QCOMPARE(model.data(model.index(0, SettingsGroupModel::RangeColumn)).toString(),
                 QString("[0,000, 100000000,000]"));
    }

    void icons_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("icon");

        // Icon matching ignores case, unlike unit blanking: "BI" and "bi" both get the same icon.
        QTest::newRow("BI") << "BI" << ":/icon/word-bi.png";
        QTest::newRow("bi") << "bi" << ":/icon/word-bi.png";
        QTest::newRow("BO") << "BO" << ":/icon/word-bo.png";
        // "DO" anywhere in the unit picks the output icon and is tested ahead of "LED", so "DOLED"
        // gets it too.
        QTest::newRow("DO1") << "DO1" << ":/icon/word-bo.png";
        QTest::newRow("do1") << "do1" << ":/icon/word-bo.png";
        QTest::newRow("DOLED: DO before LED") << "DOLED" << ":/icon/word-bo.png";
        // "BO" picks its icon only as the whole unit, so "BOLED" falls through to the "LED" match,
        // which may appear anywhere, as in "xLEDx".
        QTest::newRow("BOLED: not BO itself") << "BOLED" << ":/icon/word-led.png";
        QTest::newRow("LED") << "LED" << ":/icon/word-led.png";
        QTest::newRow("led2") << "led2" << ":/icon/word-led.png";
        QTest::newRow("xLEDx") << "xLEDx" << ":/icon/word-led.png";
        QTest::newRow("FUNC") << "FUNC" << ":/icon/word-func.png";
        QTest::newRow("func") << "func" << ":/icon/word-func.png";
        QTest::newRow("COMM") << "COMM" << ":/icon/word-comm.png";
        // "BI" must be the whole unit too: "BIx", an ordinary unit and an empty one get no icon.
        QTest::newRow("BIx") << "BIx" << "";
        QTest::newRow("kV") << "kV" << "";
        QTest::newRow("empty") << "" << "";
    }

    void icons()
    {
        QFETCH(QString, unit);
        QFETCH(QString, icon);
        SettingsGroupModel model;
        model.setSettingsGroup(groupOf({makeSetting(Setting::Bitmask, unit, 1, 0, 65535)}));
        const QVariant decoration = model.data(model.index(0, SettingsGroupModel::NameColumn), Qt::DecorationRole);
        // Only the name column carries a decoration; every other column must return none.
        for (int column = 1; column < model.columnCount(); ++column)
            QVERIFY(!model.data(model.index(0, column), Qt::DecorationRole).isValid());
        if (icon.isEmpty()) {
            QVERIFY(!decoration.isValid());
            return;
        }
        const QImage expected(icon);
        // Loading the expected image from the resource path fails when the resources are absent,
        // which would otherwise look like an icon mismatch.
        QVERIFY2(!expected.isNull(), "the icon resources are not linked in");
        QCOMPARE(imageOf(qvariant_cast<QIcon>(decoration)), expected.convertToFormat(QImage::Format_ARGB32));
    }

    void alignment_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("alignment");

        // The alignment role is compared as a raw integer; value, new value and precision share
        // one setting, unit and range another.
        QTest::newRow("name") << 0 << 0x81;
        QTest::newRow("value") << 1 << 0x82;
        QTest::newRow("new value") << 2 << 0x82;
        QTest::newRow("unit") << 3 << 0x84;
        QTest::newRow("precision") << 4 << 0x82;
        QTest::newRow("range") << 5 << 0x84;
    }

    void alignment()
    {
        QFETCH(int, column);
        QFETCH(int, alignment);
        SettingsGroupModel model;
        model.setSettingsGroup(groupOf({makeSetting(Setting::Float, "A", 1, 0, 2)}));
        QCOMPARE(model.data(model.index(0, column), Qt::TextAlignmentRole).toInt(), alignment);
    }

    void unlistedRoles()
    {
        SettingsGroupModel model;
        const Setting s = makeSetting(Setting::Float, "A", 1.5, 0, 2, 2, "Delay");
        model.setSettingsGroup(groupOf({s}));
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex cell = model.index(0, column);
            // Roles the model does not handle give an invalid variant in every column.
            QVERIFY(!model.data(cell, Qt::EditRole).isValid());
            QVERIFY(!model.data(cell, Qt::ToolTipRole).isValid());
            QVERIFY(!model.data(cell, Qt::ForegroundRole).isValid());
            // Only the new-value column answers the background role, even when it holds no
            // highlight.
            if (column != SettingsGroupModel::NewValueColumn)
                QVERIFY(!model.data(cell, Qt::BackgroundRole).isValid());
            // The user role carries the whole row's setting on every column; it is compared
            // through toString because the test compares no Setting objects directly.
            const Setting carried = model.data(cell, Qt::UserRole).value<Setting>();
            QCOMPARE(carried.toString(), s.toString());
        }
    }

    void backgroundsAndFlags_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QVariant>("newValue");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("outOfRange");

        using S = Setting;
        const Setting f = makeSetting(S::Float, "A", 1.5, 0, 10, 2);
        // 0.1 stored as a float and read back as a double is not exactly 0.1, so this setting
        // checks the comparison made in single precision.
        const Setting tenth = makeSetting(S::Float, "A", 0.1, 0, 10, 2);
        const Setting zero = makeSetting(S::Float, "A", 0, 0, 10, 2);
        const Setting word = makeSetting(S::Bitmask, "BO", 10, 0, 65535);
        const Setting choice = makeSetting(S::EnumType, "NF_SW", 1, 0, 1);
        const Setting integer = makeSetting(S::Integer, "s", 5, 0, 10, 0);
        const Setting unbounded = makeSetting(S::Float, "A", 1, 0, 99999999, 2);
        const Setting nanRange = makeSetting(S::Float, "A", 1.5, kNaN, kNaN, 2);

        // Each row gives the expected highlight, flags of the new-value cell, and whether that
        // cell becomes the first modified and first out-of-range index.
        QTest::newRow("unchanged") << f << QVariant(1.5) << "none" << kSelectableEditable << false << false;
        // Converted to float, 0.1 and double(0.1f) are the same number, so there is no highlight
        // and no change.
        QTest::newRow("same in single precision")
            << tenth << QVariant(double(0.1f)) << "none" << kSelectableEditable << false << false;
        // Yellow by the exact single-precision comparison, yet not changed
        // by the fuzzy one: 1.500001 is a few float steps from 1.5.
        QTest::newRow("within the fuzzy comparison")
            << f << QVariant(1.500001) << "yellow" << kEditableOnly << false << false;
        // Compared as 1 and 1.0000001: without the added 1 every difference
        // from 0 would count.
        QTest::newRow("tiny change from zero")
            << zero << QVariant(1e-7) << "yellow" << kEditableOnly << false << false;
        // 1 against 1.0001 is outside the fuzzy tolerance, so this counts as a change.
        QTest::newRow("small change from zero")
            << zero << QVariant(1e-4) << "yellow" << kEditableOnly << true << false;
        QTest::newRow("changed") << f << QVariant(2.0) << "yellow" << kEditableOnly << true << false;
        // The range is inclusive: exactly 10 or 0 is yellow, while 10.5 or -0.5 is red and out of
        // range.
        QTest::newRow("at the maximum") << f << QVariant(10.0) << "yellow" << kEditableOnly << true << false;
        QTest::newRow("at the minimum") << f << QVariant(0.0) << "yellow" << kEditableOnly << true << false;
        QTest::newRow("below the minimum") << f << QVariant(-0.5) << "red" << kEditableOnly << true << true;
        QTest::newRow("above the maximum") << f << QVariant(10.5) << "red" << kEditableOnly << true << true;
        // An invalid variant puts the cell back to no highlight and no change.
        QTest::newRow("no new value") << f << QVariant() << "none" << kSelectableEditable << false << false;
        QTest::newRow("integer changed") << integer << QVariant(6) << "yellow" << kEditableOnly << true << false;
        QTest::newRow("integer same") << integer << QVariant(5) << "none" << kSelectableEditable << false << false;
        QTest::newRow("control word same") << word << QVariant(10u) << "none" << kSelectableEditable << false
                                           << false;
        QTest::newRow("control word changed") << word << QVariant(11u) << "yellow" << kEditableOnly << true
                                              << false;
        // 70000 is above the control word's 65535 maximum, so it is red.
        QTest::newRow("control word above range") << word << QVariant(70000u) << "red" << kEditableOnly << true
                                                  << true;
        QTest::newRow("enum same") << choice << QVariant(1) << "none" << kSelectableEditable << false << false;
        QTest::newRow("enum changed") << choice << QVariant(0) << "yellow" << kEditableOnly << true << false;
        QTest::newRow("no upper bound") << unbounded << QVariant(12345678.0) << "yellow" << kEditableOnly << true
                                        << false;
        // 1e300 is red, while 12345678 under the same 99999999 bound is only yellow.
        QTest::newRow("beyond the float range") << unbounded << QVariant(1e300) << "red" << kEditableOnly << true
                                                << true;
        // A NaN never counts as in range, and infinity is red even when the maximum is itself
        // infinite.
        QTest::newRow("NaN new value") << f << QVariant(kNaN) << "red" << kEditableOnly << true << true;
        QTest::newRow("infinite new value, no upper bound")
            << makeSetting(S::Float, "A", 1, 0, kInf, 2) << QVariant(kInf) << "red" << kEditableOnly << true << true;
        // Text is parsed on the way in: "1,5x" names no number and is red, "2.5" reads as 2.5 and
        // is yellow.
        QTest::newRow("text that names no number") << f << QVariant("1,5x") << "red" << kEditableOnly << true << true;
        QTest::newRow("text of a number") << f << QVariant("2.5") << "yellow" << kEditableOnly << true << false;
        // "00FG" is not hex, so the control word cannot be read and is red.
        QTest::newRow("unconvertible control word") << word << QVariant("00FG") << "red" << kEditableOnly << true
                                                    << true;
        // With NaN range ends, 2.0 is yellow and not red, so the range test rejects nothing here.
        QTest::newRow("NaN range") << nanRange << QVariant(2.0) << "yellow" << kEditableOnly << true << false;
    }

    void backgroundsAndFlags()
    {
        QFETCH(Setting, setting);
        QFETCH(QVariant, newValue);
        QFETCH(QString, colour);
        QFETCH(int, flags);
        QFETCH(bool, modified);
        QFETCH(bool, outOfRange);

        SettingsGroupModel model;
        // A plain row comes first so the tested cell is row 1; an index lookup that only ever
        // answered row 0 would fail.
        model.setSettingsGroup(groupOf({makeSetting(Setting::Float, "A", 1, 0, 2), setting}));
        const QModelIndex cell = model.index(1, SettingsGroupModel::NewValueColumn);
        // setData accepts the value even when it is out of range or cannot be read; such values
        // are reported through the highlight instead.
        QVERIFY(model.setData(cell, newValue, Qt::EditRole));

        QCOMPARE(colourName(model.data(cell, Qt::BackgroundRole)), colour);
        QCOMPARE(int(model.flags(cell)), flags);
        QCOMPARE(model.firstModifiedIndex(), modified ? cell : QModelIndex());
        QCOMPARE(model.firstOutOfRangeIndex(), outOfRange ? cell : QModelIndex());
        // The flags of the other columns must stay read-only whatever the new value holds.
        for (int column = 0; column < model.columnCount(); ++column) {
            if (column != SettingsGroupModel::NewValueColumn)
                QCOMPARE(int(model.flags(model.index(1, column))), kReadOnly);
        }
        // Clearing the new value leaves an empty cell, not the uploaded value or "-".
        if (!newValue.isValid())
            QCOMPARE(model.data(cell).toString(), QString());
    }

    void invalidNewValueTexts_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QVariant>("newValue");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        using S = Setting;
        QTest::newRow("text as it stands") << makeSetting(S::Float, "A", 1, 0, 10, 2) << QVariant("abc") << "abc"
                                           << true;
        // A NaN or infinite new value is written as "nan" or "-inf" rather than the "-" used for a
        // NaN current value.
        QTest::newRow("NaN") << makeSetting(S::Float, "A", 1, 0, 10, 2) << QVariant(kNaN) << "nan" << true;
        QTest::newRow("infinity") << makeSetting(S::Integer, "s", 1, 0, 10, 0) << QVariant(-kInf) << "-inf" << true;
        QTest::newRow("enumeration text") << makeSetting(S::EnumType, "NF_SW", 1, 0, 1) << QVariant("x: On")
                                          << "x: On" << true;
        QTest::newRow("control word text") << makeSetting(S::Bitmask, "BO", 1, 0, 65535) << QVariant("00FG")
                                           << "00FG" << true;
        // Text that reads as a number is shown formatted with the setting's decimals, "2.50", and
        // is not red.
        QTest::newRow("text of a number") << makeSetting(S::Float, "A", 1, 0, 10, 2) << QVariant("2.5") << "2.50"
                                          << false;
        // An InvalidNewValue stays red even though -3 lies within this setting's range of -5 to 1;
        // its text is shown as given.
        QTest::newRow("number kept as an invalid text")
            << makeSetting(S::EnumType, "NF_SW", 1, -5, 1) << QVariant::fromValue(InvalidNewValue{"-3"}) << "-3"
            << true;
        QTest::newRow("control word kept as an invalid text")
            << makeSetting(S::Bitmask, "BO", 1, 0, 65535) << QVariant::fromValue(InvalidNewValue{"-1"}) << "-1"
            << true;
    }

    void invalidNewValueTexts()
    {
        QFETCH(Setting, setting);
        QFETCH(QVariant, newValue);
        QFETCH(QString, text);
        QFETCH(bool, red);
        SettingsGroupModel model;
        model.setSettingsGroup(groupOf({setting}));
        const QModelIndex cell = model.index(0, SettingsGroupModel::NewValueColumn);
        QVERIFY(model.setData(cell, newValue, Qt::EditRole));
        QCOMPARE(model.data(cell).toString(), text);
        // Red, so Download refuses it; a changed value either way.
        QCOMPARE(model.firstOutOfRangeIndex(), red ? cell : QModelIndex());
        QCOMPARE(model.firstModifiedIndex(), cell);
    }

    void firstOfSeveral()
    {
        SettingsGroupModel model;
        const Setting f = makeSetting(Setting::Float, "A", 1.5, 0, 10, 2);
        model.setSettingsGroup(groupOf({f, f, f, f, f}));
        const auto cell = [&model](int row) { return model.index(row, SettingsGroupModel::NewValueColumn); };
        // Rows 1, 3 and 4 change; 3 and 4 are also out of range.
        model.setData(cell(1), 2.0, Qt::EditRole); // yellow
        model.setData(cell(3), 11.0, Qt::EditRole); // red
        model.setData(cell(4), -1.0, Qt::EditRole); // red
        QCOMPARE(model.firstModifiedIndex(), cell(1));
        QCOMPARE(model.firstOutOfRangeIndex(), cell(3));

        // Putting row 1 back to its uploaded 1.5 makes it unmodified, so the first modified index
        // moves on to row 3.
        model.setData(cell(1), 1.5, Qt::EditRole);
        QCOMPARE(model.firstModifiedIndex(), cell(3));
        // Row 3 back in range leaves row 4 as the first out-of-range index.
        model.setData(cell(3), 1.5, Qt::EditRole);
        QCOMPARE(model.firstOutOfRangeIndex(), cell(4));
    }

    void setDataNotifies()
    {
        SettingsGroupModel model;
        model.setSettingsGroup(groupOf({makeSetting(Setting::Float, "A", 1.5, 0, 10, 2)}));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex cell = model.index(0, SettingsGroupModel::NewValueColumn);
        QVERIFY(model.setData(cell, QVariant(QStringLiteral("7.25")), Qt::EditRole));
        // One edit gives exactly one dataChanged, limited to that cell and to the display and
        // background roles.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), cell);
        QCOMPARE(changed.at(0).at(1).toModelIndex(), cell);
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), (QVector<int>{Qt::DisplayRole, Qt::BackgroundRole}));
        // Stored as given: the text is read as a number only when shown.
        QCOMPARE(model.data(cell).toString(), QString("7.25"));
        // modifiedSettingsGroup reads the stored text as a number, so "7.25" returns as 7.25.
        QCOMPARE(model.modifiedSettingsGroup().settings().at(0).value(), 7.25);
    }

    void setDataRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");

        // setData accepts only the edit role on the new-value column; these rows try other roles
        // and other columns.
        QTest::newRow("display role") << int(SettingsGroupModel::NewValueColumn) << int(Qt::DisplayRole);
        QTest::newRow("user role") << int(SettingsGroupModel::NewValueColumn) << int(Qt::UserRole);
        QTest::newRow("name column") << int(SettingsGroupModel::NameColumn) << int(Qt::EditRole);
        QTest::newRow("value column") << int(SettingsGroupModel::ValueColumn) << int(Qt::EditRole);
        QTest::newRow("range column") << int(SettingsGroupModel::RangeColumn) << int(Qt::EditRole);
    }

    void setDataRefused()
    {
        QFETCH(int, column);
        QFETCH(int, role);
        SettingsGroupModel model;
        model.setSettingsGroup(groupOf({makeSetting(Setting::Float, "A", 1.5, 0, 10, 2)}));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // A refused edit returns false, emits nothing and leaves the new value at its loaded text
        // "1.50".
        QVERIFY(!model.setData(model.index(0, column), 3.0, role));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!model.firstModifiedIndex().isValid());
        QCOMPARE(model.data(model.index(0, SettingsGroupModel::NewValueColumn)).toString(), QString("1.50"));
    }

    void foreignAndStaleIndexes()
    {
        SettingsGroupModel other;
        const Setting f = makeSetting(Setting::Float, "A", 1.5, 0, 10, 2);
        other.setSettingsGroup(groupOf({f, f, f, f}));
        SettingsGroupModel model;
        model.setSettingsGroup(groupOf({f}));
        // Taken while the row exists, then left pointing at a row that clear removes.
        const QModelIndex stale = model.index(0, SettingsGroupModel::NewValueColumn);
        model.clear();

        // Row 3 of the other model does not exist in this one; with the stale and the invalid
        // index each must give no data, no flags and a refused edit.
        const QList<QModelIndex> indexes{other.index(3, SettingsGroupModel::NewValueColumn), stale, QModelIndex()};
        for (const QModelIndex& index : indexes) {
            for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::BackgroundRole),
                             int(Qt::TextAlignmentRole), int(Qt::UserRole)})
                QVERIFY(!model.data(index, role).isValid());
            QCOMPARE(int(model.flags(index)), 0);
            QVERIFY(!model.setData(index, 2.0, Qt::EditRole));
        }
        // Refused edits must not add rows to the cleared model.
        QCOMPARE(model.rowCount(), 0);
    }

    void groupsBack()
    {
        SettingsGroupModel model;
        const Setting f = makeSetting(Setting::Float, "A", 1.5, 0, 10, 2, "Delay");
        const Setting word = makeSetting(Setting::Bitmask, "BO", 10, 0, 65535, 1, "Outputs");
        const Setting choice = makeSetting(Setting::EnumType, "NF_SW", 1, 0, 1, 1, "Switch");
        const Setting same = makeSetting(Setting::Integer, "s", 4, 0, 9, 0, "Count");
        model.setSettingsGroup(groupOf({f, word, choice, same}));
        // Rows 0 and 1 get new values; row 2 has its new value cleared and row 3 is left as
        // loaded.
        model.setData(model.index(0, 2), 2.5, Qt::EditRole);
        model.setData(model.index(1, 2), 255u, Qt::EditRole);
        model.setData(model.index(2, 2), QVariant(), Qt::EditRole);

        const SettingsGroup modified = model.modifiedSettingsGroup();
        // The rebuilt group drops the loaded description, id and id flag: empty text, 0 and false.
        QCOMPARE(modified.desc(), QString());
        QCOMPARE(modified.groupId(), quint16(0));
        QVERIFY(!modified.idChangable());
        const QList<Setting> settings = modified.settings();
        QCOMPARE(settings.size(), 4);
        QCOMPARE(settings.at(0).value(), 2.5);
        QCOMPARE(settings.at(1).value(), 255.0);
        // A cleared new value returns as 0.0 in the rebuilt group, not as the uploaded 1.
        QCOMPARE(settings.at(2).value(), 0.0);
        QCOMPARE(settings.at(3).value(), 4.0);
        Setting expected = f;
        expected.setValue(2.5);
        // Only the value changes; every other field of the setting is carried over.
        QCOMPARE(settings.at(0).toString(), expected.toString());

        // settingsGroup returns the values as loaded, untouched by edits, though its id is also 0.
        const SettingsGroup uploaded = model.settingsGroup();
        QCOMPARE(uploaded.groupId(), quint16(0));
        QCOMPARE(uploaded.settings().size(), 4);
        QCOMPARE(uploaded.settings().at(0).toString(), f.toString());
        QCOMPARE(uploaded.settings().at(1).toString(), word.toString());
        QCOMPARE(uploaded.settings().at(2).value(), 1.0);
    }

    void resets()
    {
        SettingsGroupModel model;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        const Setting f = makeSetting(Setting::Float, "DO1", 1.5, 0, 10, 2);
        model.setSettingsGroup(groupOf({f, f}));
        // Loading a group resets the model once.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 2);

        // The keys take effect on the next look, without a reset.
        model.setExtendedControlWordKeys({"DO"});
        QCOMPARE(reset.count(), 1);
        // The unit "DO1" is blanked even though the setting is a float, so the key match applies
        // regardless of type.
        QCOMPARE(model.data(model.index(0, SettingsGroupModel::UnitColumn)).toString(), QString());

        // clear resets the model a second time and leaves no rows.
        model.clear();
        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.rowCount(), 0);
    }
};

// The class is declared in this source file, so its moc output is included right after.
ZEVO_GUI_TEST_MAIN(TestSettingsGroupModel)
#include "tst_settingsgroupmodel.moc"
