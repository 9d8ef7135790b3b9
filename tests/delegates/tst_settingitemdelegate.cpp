/*
 * Checks SettingItemDelegate on the settings table: which editor a double-click opens for each
 * setting type, what range and starting value that editor has, how typed input is filtered, and
 * what a commit writes back to SettingsGroupModel. SettingsTable builds a shown view with the
 * delegate on the Value and New Value columns and offers helpers to open an editor, commit it with
 * Enter or by clicking another cell, and read back the cell text and the modified settings group.
 * init refills the global G_nfMaps before every test, so enumeration options come from fixed
 * entries. Painted control-word buttons are read from the ButtonRecorder style set in
 * initTestCase.
 */
#include "ButtonRecorder.h"
#include "DeviceTemplates.h"
#include "GuiTestMain.h"
#include "PaintRecorder.h"
#include "Patience.h"
#include "SettingItemDelegate.h"
#include "SettingsGroupModel.h"
#include "UserInput.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <limits>
#include <memory>

namespace {

// NaN and infinity are passed as setting bounds to see how the delegate turns them into editor
// limits. The int limits are what it clamps to.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
const int kNewValue = SettingsGroupModel::NewValueColumn;

// Takes min before max but hands max to Setting ahead of min. The expected ranges, such as -5 to
// 10 from min -5 and max 10, rely on that order. For Float settings, step ends up as the number of
// decimals shown, as floatEditor checks.
Setting makeSetting(int type, const QString& unit, double value, double min, double max, double step = 1.0)
{
    return Setting(QStringLiteral("Setting"), unit, value, max, min, step, 1, type);
}

// The settings table as the settings page builds it: the delegate on the
// Value and New Value columns of a shown view.
class SettingsTable
{
public:
    // The constructor shows the view but does not wait for it. Each test calls ready() before
    // sending input.
    explicit SettingsTable(const QList<Setting>& settings)
    {
        model.setSettingsGroup(SettingsGroup(QStringLiteral("Group"), 1, false, settings));
        view.setModel(&model);
        view.setItemDelegateForColumn(SettingsGroupModel::ValueColumn, &delegate);
        view.setItemDelegateForColumn(kNewValue, &delegate);
        // The wider New Value column leaves room to click at x 80 in a bitmask cell, well right of
        // its button.
        view.horizontalHeader()->resizeSection(kNewValue, 160);
        view.resize(900, 400);
        view.show();
        QApplication::setActiveWindow(&view);
    }

    bool ready() { return QTest::qWaitForWindowActive(&view, kPatienceMs); }

    // Row helpers default to the New Value column, the one whose editor the tests open.
    QModelIndex cell(int row, int column = kNewValue) const { return model.index(row, column); }
    QRect rect(int row, int column = kNewValue) const { return view.visualRect(cell(row, column)); }

    // Double-clicks the cell and returns the editor that opened, if any.
    QWidget* openEditor(int row, int column = kNewValue)
    {
        doubleClick(view.viewport(), rect(row, column).center());
        // indexWidget returns the editor only while it is open, so null means the double-click
        // opened nothing.
        return view.indexWidget(cell(row, column));
    }

    // A click elsewhere in the table takes the focus from the editor,
    // which commits it.
    bool commitByClickingAway(int row, const QModelIndex& elsewhere)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(elsewhere).center());
        // Succeeds once the row's New Value editor is gone, which happens after the commit has
        // run.
        return QTest::qWaitFor([&] { return view.indexWidget(cell(row)) == nullptr; }, kPatienceMs);
    }

    // Enter, and the queued commit that follows it.
    bool commitWithEnter(QWidget* editor, int row)
    {
        QTest::keyClick(editor, Qt::Key_Enter);
        return QTest::qWaitFor([&] { return view.indexWidget(cell(row)) == nullptr; }, kPatienceMs);
    }

    void clickAt(const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view.viewport(), button, Qt::NoModifier, pos);
    }

    // The new value is read from the modified settings group, where commits end up. text() gives
    // the cell's display text instead.
    QVariant newValue(int row) const { return model.modifiedSettingsGroup().settings().at(row).value(); }
    QString text(int row, int column = kNewValue) const { return model.data(cell(row, column)).toString(); }

    // The view is declared last and destroyed first, so it never outlives the delegate or the
    // model.
    SettingsGroupModel model;
    SettingItemDelegate delegate;
    QTableView view;
};

QStringList itemTexts(const QComboBox* comboBox)
{
    QStringList texts;
    for (int i = 0; i < comboBox->count(); ++i)
        texts.append(comboBox->itemText(i));
    return texts;
}

QList<int> itemValues(const QComboBox* comboBox)
{
    QList<int> values;
    for (int i = 0; i < comboBox->count(); ++i)
        values.append(comboBox->itemData(i).toInt());
    return values;
}

} // namespace

class TestSettingItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // US English makes '.' the decimal separator for the typed "3.25" and the shown "1.50".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_style = new ButtonRecorder(QApplication::style()->objectName());
        QApplication::setStyle(m_style);
    }

    // Runs before every test function. NF_SW holds two well-formed options, NF_ODD mixes entries
    // the delegate drops with ones it keeps, and NF_EMPTY is an empty list. Units that are not in
    // the map, such as NF_NONE, fall back to a range of integers.
    void init()
    {
        G_nfMaps.clear();
        G_nfMaps.insert("NF_SW", {"0:Off", "1:On"});
        G_nfMaps.insert("NF_ODD", {"2:a:b", "2", "2:Two", "x:1"});
        G_nfMaps.insert("NF_EMPTY", {});
    }

    // Leaves the global map empty once the tests are done.
    void cleanupTestCase() { G_nfMaps.clear(); }

    void enumOptions_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("values");

        // Only entries with exactly one colon become items: from NF_ODD, "2:a:b" and the bare "2"
        // are dropped.
        QTest::newRow("options of the unit") << "NF_SW" << 0.0 << 5.0 << QStringList{"0:Off", "1:On"}
                                             << QList<int>{0, 1};
        QTest::newRow("only value:label options") << "NF_ODD" << 0.0 << 5.0 << QStringList{"2:Two", "x:1"}
                                                  << QList<int>{2, 0};
        // Without options, each integer from min to max becomes an "n:n" item. A fractional
        // maximum stops at its integer part (2.5 gives 0 to 2), and min above max or a NaN maximum
        // gives no items.
        QTest::newRow("range without options")
            << "NF_NONE" << 2.0 << 5.0 << QStringList{"2:2", "3:3", "4:4", "5:5"} << QList<int>{2, 3, 4, 5};
        QTest::newRow("empty option list") << "NF_EMPTY" << 0.0 << 1.0 << QStringList{"0:0", "1:1"}
                                           << QList<int>{0, 1};
        QTest::newRow("negative range") << "NF_NONE" << -2.0 << 0.0 << QStringList{"-2:-2", "-1:-1", "0:0"}
                                        << QList<int>{-2, -1, 0};
        QTest::newRow("fractional maximum") << "NF_NONE" << 0.0 << 2.5 << QStringList{"0:0", "1:1", "2:2"}
                                            << QList<int>{0, 1, 2};
        QTest::newRow("minimum above maximum") << "NF_NONE" << 5.0 << 2.0 << QStringList() << QList<int>();
        QTest::newRow("NaN maximum") << "NF_NONE" << 0.0 << kNaN << QStringList() << QList<int>();
    }

    void enumOptions()
    {
        QFETCH(QString, unit);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, values);
        SettingsTable table({makeSetting(Setting::EnumType, unit, 0, min, max)});
        QVERIFY(table.ready());
        auto* comboBox = qobject_cast<QComboBox*>(table.openEditor(0));
        QVERIFY(comboBox);
        QCOMPARE(itemTexts(comboBox), texts);
        QCOMPARE(itemValues(comboBox), values);
        int widest = 0;
        for (const QString& text : texts)
            widest = qMax(widest, comboBox->fontMetrics().horizontalAdvance(text));
        // The popup list is made 40 pixels wider than the widest item text.
        QCOMPARE(comboBox->view()->minimumWidth(), widest + 40);
    }

    void pickAnOption()
    {
        SettingsTable table({makeSetting(Setting::EnumType, "NF_SW", 0, 0, 1)});
        QVERIFY(table.ready());
        auto* comboBox = qobject_cast<QComboBox*>(table.openEditor(0));
        QVERIFY(comboBox);
        QCOMPARE(comboBox->currentText(), QString("0:Off"));
        // Down moves from "0:Off" to "1:On", and Enter commits. The yellow background marks the
        // cell as modified, and the stored value is the option's number as a double.
        QTest::keyClick(comboBox, Qt::Key_Down);
        QVERIFY(table.commitWithEnter(comboBox, 0));

        QCOMPARE(table.model.data(table.cell(0), Qt::BackgroundRole), QVariant(QColor(Qt::yellow)));
        QCOMPARE(table.text(0), QString("1:On"));
        QCOMPARE(table.newValue(0), QVariant(1.0));

        // Opening it again starts from the chosen option.
        comboBox = qobject_cast<QComboBox*>(table.openEditor(0));
        QVERIFY(comboBox);
        QCOMPARE(comboBox->currentText(), QString("1:On"));
    }

    // A text without a matching item keeps whatever item was current.
    void enumEditorData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("selected");

        // Each row presets current before setEditorData, so an unchanged index shows that the text
        // matched nothing. "1:Other" still selects item 1 because only the number is compared,
        // while "7" and "1:On:x" leave the preset alone.
        QTest::newRow("bare number") << "0" << 1 << 0;
        QTest::newRow("option") << "1:On" << 0 << 1;
        QTest::newRow("option read by its number") << "1:Other" << 0 << 1;
        QTest::newRow("number without an item") << "7" << 1 << 1;
        QTest::newRow("option without an item") << "7:Seven" << 1 << 1;
        QTest::newRow("three parts") << "1:On:x" << 0 << 0;
        QTest::newRow("not a number") << "On" << 1 << 1;
        QTest::newRow("label not a number") << "x:On" << 1 << 1;
        QTest::newRow("empty text") << "" << 1 << 1;
    }

    void enumEditorData()
    {
        QFETCH(QString, text);
        QFETCH(int, current);
        QFETCH(int, selected);
        // Uses a plain model with the Setting in UserRole, calling createEditor and setEditorData
        // directly without a view.
        QStandardItemModel model(1, 3);
        auto* item = new QStandardItem(text);
        item->setData(QVariant::fromValue(makeSetting(Setting::EnumType, "NF_SW", 0, 0, 1)), Qt::UserRole);
        model.setItem(0, kNewValue, item);
        const QModelIndex index = model.index(0, kNewValue);
        SettingItemDelegate delegate;
        QWidget parent;
        // Declared after parent, so the editor is deleted first and removed from its parent's
        // children before the parent goes.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
        auto* comboBox = qobject_cast<QComboBox*>(editor.get());
        QVERIFY(comboBox);
        QCOMPARE(comboBox->count(), 2);
        comboBox->setCurrentIndex(current);
        delegate.setEditorData(comboBox, index);
        QCOMPARE(comboBox->currentIndex(), selected);
    }

    void rangeOptionStartsAtTheValue()
    {
        SettingsTable table({makeSetting(Setting::EnumType, "NF_NONE", 3, 0, 5)});
        QVERIFY(table.ready());
        // With no options, the cell shows the bare number, and the combo box starts at the "n:n"
        // item for that number.
        QCOMPARE(table.text(0), QString("3"));
        auto* comboBox = qobject_cast<QComboBox*>(table.openEditor(0));
        QVERIFY(comboBox);
        QCOMPARE(comboBox->currentText(), QString("3:3"));
    }

    void noOptionsStoresNothing()
    {
        // min 5 above max 2 gives an empty list. Enter then stores nothing: no text, no yellow
        // background, no modified index.
        SettingsTable table({makeSetting(Setting::EnumType, "NF_NONE", 3, 5, 2)});
        QVERIFY(table.ready());
        auto* comboBox = qobject_cast<QComboBox*>(table.openEditor(0));
        QVERIFY(comboBox);
        QVERIFY(table.commitWithEnter(comboBox, 0));
        QCOMPARE(table.text(0), QString());
        QVERIFY(!table.model.data(table.cell(0), Qt::BackgroundRole).isValid());
        QVERIFY(!table.model.firstModifiedIndex().isValid());
    }

    // Without a bound the list would need one item per integer of the range.
    void wideEnumRangesGetASpinBox_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("spinBox");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");

        // kMaxEnumItems is the cap. A range of 0 to kMaxEnumItems - 1 yields exactly that many
        // items and still gets a combo box, while one more integer gets a spin box.
        QTest::newRow("no upper bound") << 0.0 << 99999999.0 << true << 0 << 99999999;
        QTest::newRow("largest list") << 0.0 << double(SettingItemDelegate::kMaxEnumItems - 1) << false << 0 << 0;
        QTest::newRow("one past the largest list")
            << 0.0 << double(SettingItemDelegate::kMaxEnumItems) << true << 0 << SettingItemDelegate::kMaxEnumItems;
        // Infinite and out-of-int bounds clamp to the int limits, and a NaN minimum becomes 0. The
        // start value 7 is then clamped into the box's range.
        QTest::newRow("infinite range") << -kInf << kInf << true << kIntMin << kIntMax;
        QTest::newRow("whole int range") << -3e9 << 3e9 << true << kIntMin << kIntMax;
        QTest::newRow("NaN minimum") << kNaN << 1e12 << true << 0 << kIntMax;
    }

    void wideEnumRangesGetASpinBox()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(bool, spinBox);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        SettingsTable table({makeSetting(Setting::EnumType, "NF_NONE", 7, min, max)});
        QVERIFY(table.ready());
        QWidget* editor = table.openEditor(0);
        QVERIFY(editor);
        if (!spinBox) {
            auto* comboBox = qobject_cast<QComboBox*>(editor);
            QVERIFY(comboBox);
            QCOMPARE(comboBox->count(), SettingItemDelegate::kMaxEnumItems);
            QCOMPARE(comboBox->currentText(), QString("7:7"));
            return;
        }
        auto* box = qobject_cast<QSpinBox*>(editor);
        QVERIFY(box);
        QCOMPARE(box->minimum(), minimum);
        QCOMPARE(box->maximum(), maximum);
        QCOMPARE(box->value(), qBound(minimum, 7, maximum));
    }

    // Typed into the spin box of a wide enumeration or a float setting, and committed with Enter.
    void typeANumber_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("newValue");
        QTest::newRow("enumeration beyond the list cap")
            << makeSetting(Setting::EnumType, "NF_NONE", 7, 0, 99999999) << "12345" << QVariant(12345.0);
        // The float setting has step 2, so the box takes two decimals and "3.25" passes unchanged.
        QTest::newRow("float") << makeSetting(Setting::Float, "A", 1.5, -5, 10, 2) << "3.25" << QVariant(3.25);
    }

    void typeANumber()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, typed);
        QFETCH(QVariant, newValue);
        SettingsTable table({setting});
        QVERIFY(table.ready());
        auto* box = qobject_cast<QAbstractSpinBox*>(table.openEditor(0));
        QVERIFY(box);
        // Ctrl+A selects the current text so the typed characters replace it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
        QVERIFY(table.commitWithEnter(box, 0));
        // The cell shows the typed string, and the stored value is its number as a double.
        QCOMPARE(table.text(0), typed);
        QCOMPARE(table.newValue(0), newValue);
    }

    void integerEditor_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");

        // Bounds are truncated toward zero (-5.7 gives -5 and 10.9 gives 10), infinities go to the
        // int limits, and NaN gives 0. With step 0 the box starts at the value 5.
        QTest::newRow("range") << -5.0 << 10.0 << 0.0 << -5 << 10 << 5;
        QTest::newRow("fractional range truncated") << -5.7 << 10.9 << 0.0 << -5 << 10 << 5;
        QTest::newRow("infinite range") << -kInf << kInf << 0.0 << kIntMin << kIntMax << 5;
        QTest::newRow("NaN and huge bounds") << kNaN << 1e300 << 0.0 << 0 << kIntMax << 5;
        // "5.0" does not read as an integer.
        QTest::newRow("shown with decimals") << -5.0 << 10.0 << 1.0 << -5 << 10 << 0;
    }

    void integerEditor()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        SettingsTable table({makeSetting(Setting::Integer, "s", 5, min, max, step)});
        QVERIFY(table.ready());
        auto* box = qobject_cast<QSpinBox*>(table.openEditor(0));
        QVERIFY(box);
        QCOMPARE(box->minimum(), minimum);
        QCOMPARE(box->maximum(), maximum);
        QCOMPARE(box->value(), start);

        // Whatever the bounds and step, typing 7 and pressing Enter stores 7.0 and marks the cell
        // yellow.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "7");
        QVERIFY(table.commitWithEnter(box, 0));
        QCOMPARE(table.newValue(0), QVariant(7.0));
        QCOMPARE(table.model.data(table.cell(0), Qt::BackgroundRole), QVariant(QColor(Qt::yellow)));
    }

    void floatEditor_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("singleStep");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("start");

        // step sets the decimals, and singleStep is 10 to the power of minus step: step 2 gives
        // 0.01. A NaN step gives 0 decimals and 1.0, while step -1 gives 0 decimals yet a single
        // step of 10.
        QTest::newRow("two decimals") << 2.0 << 0.0 << 10.0 << 2 << 0.01 << 0.0 << 10.0 << 1.5;
        QTest::newRow("no decimals") << 0.0 << 0.0 << 100.0 << 0 << 1.0 << 0.0 << 100.0 << 2.0;
        QTest::newRow("NaN step") << kNaN << 0.0 << 100.0 << 0 << 1.0 << 0.0 << 100.0 << 2.0;
        QTest::newRow("negative step") << -1.0 << 0.0 << 100.0 << 0 << 10.0 << 0.0 << 100.0 << 2.0;
        // A NaN range becomes 0 to 0, and the start value 1.5 is clamped to 0.
        QTest::newRow("NaN range") << 2.0 << kNaN << kNaN << 2 << 0.01 << 0.0 << 0.0 << 0.0;
        // The bounds are rounded to the decimals: with 3 decimals, 0.0015 becomes 0.002 and 2.0004
        // becomes 2.0.
        QTest::newRow("bounds rounded to the decimals")
            << 3.0 << 0.0015 << 2.0004 << 3 << 0.001 << 0.002 << 2.0 << 1.5;
        // The maximum comes last and wins: set the other way round, the
        // range would be 5 to 5.
        QTest::newRow("minimum above maximum") << 3.0 << 5.0 << 2.0 << 3 << 0.001 << 2.0 << 2.0 << 2.0;
        // With 0 decimals, min 0.6 rounds to 1 and max 0.4 to 0. The maximum is set last, so the
        // range is 0 to 0 and 1.5 becomes 0. In the no-decimals rows, 1.5 rounds to 2.
        QTest::newRow("crossed bounds rounded")
            << 0.0 << 0.6 << 0.4 << 0 << 1.0 << 0.0 << 0.0 << 0.0;
    }

    void floatEditor()
    {
        QFETCH(double, step);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, decimals);
        QFETCH(double, singleStep);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, start);
        SettingsTable table({makeSetting(Setting::Float, "A", 1.5, min, max, step)});
        QVERIFY(table.ready());
        auto* box = qobject_cast<QDoubleSpinBox*>(table.openEditor(0));
        QVERIFY(box);
        QCOMPARE(box->decimals(), decimals);
        QCOMPARE(box->singleStep(), singleStep);
        QCOMPARE(box->minimum(), minimum);
        QCOMPARE(box->maximum(), maximum);
        QCOMPARE(box->value(), start);
    }


    void floatWithoutNewValueStartsAtZero()
    {
        SettingsTable table({makeSetting(Setting::Float, "A", 1.5, -5, 10, 2)});
        QVERIFY(table.ready());
        // Clearing the New Value makes the box start at 0, not at the setting's value 1.5.
        table.model.setData(table.cell(0), QVariant(), Qt::EditRole);
        auto* box = qobject_cast<QDoubleSpinBox*>(table.openEditor(0));
        QVERIFY(box);
        QCOMPARE(box->value(), 0.0);
    }

    void controlWordEditor()
    {
        SettingsTable table({makeSetting(Setting::Bitmask, "BO", 10, 0, 65535)});
        QVERIFY(table.ready());
        auto* edit = qobject_cast<QLineEdit*>(table.openEditor(0));
        QVERIFY(edit);
        // A bitmask value of 10 is shown as four uppercase hex digits.
        QCOMPARE(edit->text(), QString("000A"));

        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Only hex digits get through, up to four: from "G12x345" the G and the x are dropped and
        // the 5 no longer fits, leaving "1234".
        QTest::keyClicks(edit, "G12x345");
        QCOMPARE(edit->text(), QString("1234"));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "beef");
        QCOMPARE(edit->text(), QString("beef"));
        QVERIFY(table.commitWithEnter(edit, 0));
        // Lowercase input is accepted, stored in uppercase, and read as 0xBEEF = 48879.
        QCOMPARE(table.text(0), QString("BEEF"));
        QCOMPARE(table.newValue(0), QVariant(48879.0));
    }

    // The item view's own commits skip the validator that keeps the empty
    // text from a commit by focus-out, Enter or Tab.
    void emptyControlWordStoresNothing_data()
    {
        QTest::addColumn<bool>("moveCurrent");

        QTest::newRow("commit signal") << false;
        QTest::newRow("current cell moved") << true;
    }

    void emptyControlWordStoresNothing()
    {
        QFETCH(bool, moveCurrent);
        // The second row gives the current index somewhere to move to.
        SettingsTable table({makeSetting(Setting::Bitmask, "BO", 10, 0, 65535),
                             makeSetting(Setting::Float, "A", 1.5, 0, 10, 2)});
        QVERIFY(table.ready());
        auto* edit = qobject_cast<QLineEdit*>(table.openEditor(0));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString());
        QSignalSpy changed(&table.model, &QAbstractItemModel::dataChanged);
        // One path moves the current cell, which makes the view close the editor and commit it
        // itself. The other emits commitData and closeEditor directly. Neither may emit
        // dataChanged or replace "000A".
        if (moveCurrent) {
            table.view.setCurrentIndex(table.cell(1, SettingsGroupModel::NameColumn));
            QTRY_VERIFY_WITH_TIMEOUT(!table.view.indexWidget(table.cell(0)), kPatienceMs);
        } else {
            emit table.delegate.commitData(edit);
            emit table.delegate.closeEditor(edit);
        }
        QCOMPARE(changed.count(), 0);
        QCOMPARE(table.text(0), QString("000A"));
    }

    // Committed as a user leaves the editor, by clicking another cell; the
    // empty text does not get past the validator on this path.
    void controlWordCommittedByClickingAway_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("newValue");
        QTest::addColumn<int>("changes");

        // A typed word is stored and marks the row modified. An empty text leaves "000A", the
        // original value 10 and no modified index.
        QTest::newRow("a word") << "beef" << "BEEF" << 48879.0 << 1;
        QTest::newRow("empty: nothing stored") << "" << "000A" << 10.0 << 0;
    }

    void controlWordCommittedByClickingAway()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, newValue);
        QFETCH(int, changes);
        SettingsTable table({makeSetting(Setting::Bitmask, "BO", 10, 0, 65535),
                             makeSetting(Setting::Float, "A", 1.5, 0, 10, 2)});
        QVERIFY(table.ready());
        auto* edit = qobject_cast<QLineEdit*>(table.openEditor(0));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        QSignalSpy changed(&table.model, &QAbstractItemModel::dataChanged);

        // Clicks the Name cell of the second row and waits for the bitmask editor to close.
        QVERIFY(table.commitByClickingAway(0, table.cell(1, SettingsGroupModel::NameColumn)));
        QCOMPARE(changed.count(), changes);
        QCOMPARE(table.text(0), shown);
        QCOMPARE(table.newValue(0), QVariant(newValue));
        QCOMPARE(table.model.firstModifiedIndex().isValid(), changes > 0);
    }

    void valueColumnIsNotEditable()
    {
        SettingsTable table({makeSetting(Setting::Float, "A", 1.5, 0, 10, 2)});
        QVERIFY(table.ready());
        // The Value column uses the delegate too, but a double-click there opens no editor.
        QVERIFY(!table.openEditor(0, SettingsGroupModel::ValueColumn));
    }

    // With no Setting behind the cell, the delegate falls back to a double spin box with range 0
    // to 0 and one decimal.
    void withoutASetting()
    {
        QStandardItemModel model(1, 3);
        SettingItemDelegate delegate;
        QTableView view;
        view.setModel(&model);
        view.setItemDelegateForColumn(kNewValue, &delegate);
        view.show();
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view, kPatienceMs));
        doubleClick(view.viewport(), view.visualRect(model.index(0, kNewValue)).center());
        auto* box = qobject_cast<QDoubleSpinBox*>(view.indexWidget(model.index(0, kNewValue)));
        QVERIFY(box);
        QCOMPARE(box->minimum(), 0.0);
        QCOMPARE(box->maximum(), 0.0);
        QCOMPARE(box->decimals(), 1);
    }

    void bitmaskButton_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y"); // negative: counted from the bottom
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("clicked");

        // The row is 24 pixels tall, a 23-pixel cell. The button spans x 2 to 27 and y 2 to 20, so
        // -3 gives y 20, the last button row, and -2 gives y 21, just below it. Either mouse
        // button counts.
        QTest::newRow("middle") << 14 << 10 << int(Qt::LeftButton) << true;
        QTest::newRow("top left corner") << 2 << 2 << int(Qt::LeftButton) << true;
        QTest::newRow("bottom right corner") << 27 << -3 << int(Qt::LeftButton) << true;
        QTest::newRow("right button") << 14 << 10 << int(Qt::RightButton) << true;
        QTest::newRow("left of it") << 1 << 10 << int(Qt::LeftButton) << false;
        QTest::newRow("right of it") << 28 << 10 << int(Qt::LeftButton) << false;
        QTest::newRow("above it") << 14 << 1 << int(Qt::LeftButton) << false;
        QTest::newRow("below it") << 14 << -2 << int(Qt::LeftButton) << false;
        QTest::newRow("far right in the cell") << 80 << 10 << int(Qt::LeftButton) << false;
    }

    void bitmaskButton()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, button);
        QFETCH(bool, clicked);
        SettingsTable table({makeSetting(Setting::Float, "A", 1.5, 0, 10, 2),
                             makeSetting(Setting::Bitmask, "BO", 10, 0, 65535)});
        table.view.verticalHeader()->setMinimumSectionSize(1);
        table.view.verticalHeader()->resizeSection(1, 24);
        QVERIFY(table.ready());
        QSignalSpy spy(&table.delegate, &SettingItemDelegate::bitmaskButtonClicked);

        const auto at = [&](int row, int column) {
            const QRect cell = table.rect(row, column);
            // A negative y is counted from the cell's bottom edge, -1 being its last pixel.
            return QPoint(cell.left() + x, y >= 0 ? cell.top() + y : cell.bottom() + 1 + y);
        };
        table.clickAt(at(1, kNewValue), Qt::MouseButton(button));
        QCOMPARE(spy.count(), clicked ? 1 : 0);
        if (clicked)
            QCOMPARE(spy.at(0).at(0).toInt(), 1);
        // A click on the button must not open the editor.
        QVERIFY(!table.view.indexWidget(table.cell(1)));

        // The same offsets in the float row, which has no button, and in the Value column of the
        // bitmask row must emit nothing.
        spy.clear();
        table.clickAt(at(0, kNewValue), Qt::MouseButton(button));
        table.clickAt(at(1, SettingsGroupModel::ValueColumn), Qt::MouseButton(button));
        QCOMPARE(spy.count(), 0);
    }

    // Only the release position counts, as long as press and release fall
    // in the same cell (the view delivers a release elsewhere to no cell).
    void bitmaskButtonTakesTheRelease_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release"); // negative y: counted from the bottom
        QTest::addColumn<bool>("clicked");

        QTest::newRow("pressed beside, released on it") << QPoint(80, 10) << QPoint(14, 10) << true;
        QTest::newRow("pressed beside, released on its corner") << QPoint(80, 10) << QPoint(27, -3) << true;
        QTest::newRow("pressed on it, released beside") << QPoint(14, 10) << QPoint(80, 10) << false;
        QTest::newRow("pressed on it, released just past it") << QPoint(14, 10) << QPoint(28, 10) << false;
    }

    void bitmaskButtonTakesTheRelease()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(bool, clicked);
        SettingsTable table({makeSetting(Setting::Bitmask, "BO", 10, 0, 65535)});
        table.view.verticalHeader()->setMinimumSectionSize(1);
        // Row 0 gets the same 24 pixels as in bitmaskButton, so the offsets hit the same button
        // pixels.
        table.view.verticalHeader()->resizeSection(0, 24);
        QVERIFY(table.ready());
        QSignalSpy spy(&table.delegate, &SettingItemDelegate::bitmaskButtonClicked);
        const QRect cell = table.rect(0);
        const auto at = [&](const QPoint& offset) {
            return QPoint(cell.left() + offset.x(),
                          offset.y() >= 0 ? cell.top() + offset.y() : cell.bottom() + 1 + offset.y());
        };
        QTest::mousePress(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, at(press));
        QCOMPARE(spy.count(), 0);
        QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, at(release));
        QCOMPARE(spy.count(), clicked ? 1 : 0);
    }

    void buttonIsPaintedInControlWordRows()
    {
        SettingsTable table({makeSetting(Setting::Float, "A", 1.5, 0, 10, 2),
                             makeSetting(Setting::Bitmask, "BO", 10, 0, 65535)});
        QVERIFY(table.ready());
        PaintRecorder recorder(table.view.viewport()->size());
        m_style->buttons.clear();
        table.view.viewport()->render(&recorder);
        // The bitmask cell shows its hex text and the "..." button label.
        QCOMPARE(recorder.textStringsIn(table.rect(1)), (QStringList{"000A", "..."}));

        // 26 pixels wide from 2 pixels in, 2 pixels off the top and bottom.
        const QRect cell = table.rect(1);
        // Only one button is drawn in the whole table: none for the float row and none in the
        // Value column.
        QCOMPARE(m_style->buttons.size(), 1);
        const ButtonRecorder::Button& button = m_style->buttons.at(0);
        QCOMPARE(button.rect, QRect(cell.left() + 2, cell.top() + 2, 26, cell.height() - 4));
        QCOMPARE(button.text, QString("..."));
        QCOMPARE(button.state, QStyle::State(QStyle::State_Enabled));
        QVERIFY(!button.hasIcon);
        QVERIFY(!button.hasWidget);
        QCOMPARE(recorder.textStringsIn(table.rect(1, SettingsGroupModel::ValueColumn)), QStringList{"000A"});
        // The float setting with step 2 is shown with two decimals.
        QCOMPARE(recorder.textStringsIn(table.rect(0)), QStringList{"1.50"});
    }

private:
    ButtonRecorder* m_style = nullptr; // owned by the application
};

ZEVO_GUI_TEST_MAIN(TestSettingItemDelegate)
#include "tst_settingitemdelegate.moc"
