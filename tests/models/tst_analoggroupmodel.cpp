/*
 * Tests of AnalogGroupModel: values are shown with three decimals and no digit grouping under the
 * default locale in force when the model is built, NaN is shown as "-", and the test checks cells,
 * headers, flags and the roles that answer. Replacing or clearing the group must go through a
 * model reset. Each model test also runs under QAbstractItemModelTester, which reports any broken
 * model contract as a QtTest failure. DefaultLocale switches the application default locale for
 * one scope and restores it afterwards.
 */
#include "AnalogGroupModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// Every value gets factor 1.0, so the displayed value is the value itself.
AnalogGroup groupOf(const QList<double>& values)
{
    AnalogGroup group(QStringLiteral("Measured values"), {});
    int ioa = 1;
    for (double value : values)
        group.append(Analog(QStringLiteral("U%1").arg(ioa), QStringLiteral("kV"), value, 1.0, true, ioa, {}));
    return group;
}

// Makes the locale the default while it lives.
class DefaultLocale
{
public:
    // m_previous is built before the body runs, so it holds the default locale in force before the
    // switch, and the destructor puts that back.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace

class TestAnalogGroupModel : public QObject
{
    Q_OBJECT

private slots:
    void valuesHaveThreeDecimalsWithoutGrouping_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale french(QLocale::French, QLocale::France);
        // No locale adds group separators; French, for example, shows 1234567.5 as "1234567,500"
        // with no blank.
        QTest::newRow("English") << english << 1234.5 << "1234.500";
        QTest::newRow("English, millions") << english << 1234567.891 << "1234567.891";
        QTest::newRow("English, negative") << english << -12.25 << "-12.250";
        QTest::newRow("English, rounded") << english << 0.12345 << "0.123";
        QTest::newRow("decimal comma") << german << 1234.5 << "1234,500";
        QTest::newRow("decimal comma, millions") << german << 1234567.891 << "1234567,891";
        QTest::newRow("blank as group separator") << french << 1234567.5 << "1234567,500";
        // NaN is shown as "-" rather than formatted as a number.
        QTest::newRow("NaN") << english << std::numeric_limits<double>::quiet_NaN() << "-";
    }

    void valuesHaveThreeDecimalsWithoutGrouping()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        DefaultLocale useLocale(locale);
        AnalogGroupModel model;
        model.setGroup(groupOf({value}));
        QCOMPARE(model.data(model.index(0, 1)), QVariant(text));
    }

    void theLocaleIsTheDefaultAtConstruction()
    {
        // The model is built while German is the default and filled after English becomes the
        // default; "2,500" shows that the locale is taken at construction.
        std::unique_ptr<AnalogGroupModel> model;
        {
            DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
            model = std::make_unique<AnalogGroupModel>();
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        model->setGroup(groupOf({2.5}));
        QCOMPARE(model->data(model->index(0, 1)), QVariant("2,500"));
        // This test sets the default outside a DefaultLocale, so it resets it to the system locale
        // itself.
        QLocale::setDefault(QLocale::system());
    }

    void cellsAndHeaders()
    {
        DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        AnalogGroupModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        AnalogGroup group(QStringLiteral("Measured values"), {});
        // Displayed value: raw divided by the factor.
        group.append(Analog(QStringLiteral("Ia"), QStringLiteral("A"), 300.0, 2.0, false, 7, {}));
        group.append(Analog(QStringLiteral("f"), QStringLiteral("Hz"), 50.0, 1.0, true, 8, {}));
        model.setGroup(group);

        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.data(model.index(0, 0)), QVariant("Ia"));
        QCOMPARE(model.data(model.index(0, 1)), QVariant("150.000"));
        QCOMPARE(model.data(model.index(0, 2)), QVariant("A"));
        QCOMPARE(model.data(model.index(1, 2)), QVariant("Hz"));
        QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant("Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant("Value"));
        QCOMPARE(model.headerData(2, Qt::Horizontal), QVariant("Unit"));
        QCOMPARE(model.headerData(3, Qt::Horizontal), QVariant());
        // The vertical header numbers rows from 1, so section 1 reads 2.
        QCOMPARE(model.headerData(1, Qt::Vertical), QVariant(2));
        // Only three flags are compared, so the value column must be selectable and enabled but
        // not editable.
        QCOMPARE(model.flags(model.index(0, 1)) & (Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable),
                 Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // Only the display role.
        for (int role : {int(Qt::EditRole), int(Qt::ToolTipRole), int(Qt::BackgroundRole), int(Qt::UserRole + 1)})
            QCOMPARE(model.data(model.index(0, 0), role), QVariant());
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
        // Rows and columns only under the root.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.columnCount(model.index(0, 0)), 0);
    }

    void contentIsReplacedInAReset()
    {
        AnalogGroupModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setGroup(groupOf({1, 2, 3}));
        QCOMPARE(model.rowCount(), 3);
        model.setGroup(groupOf({4}));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 0)), QVariant("U1"));
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        // The two setGroup calls and clear each emit one aboutToBeReset and one reset, three of
        // each.
        QCOMPARE(aboutToReset.count(), 3);
        QCOMPARE(reset.count(), 3);
    }
};

QTEST_GUILESS_MAIN(TestAnalogGroupModel)
#include "tst_analoggroupmodel.moc"
