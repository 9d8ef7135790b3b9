/*
 * Checks ReportGroupModel, a read-only table over the reports of one ReportGroup, whose columns
 * depend on the report type passed to the constructor. setGroup loads a group together with a page
 * number and resets the model. Cells come back as display text, except the status, which is a
 * bool. Rows are numbered across pages of 100. A QAbstractItemModelTester watches some tests so
 * that the model's signals and counts stay consistent while it changes.
 */
#include "ReportGroupModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// A fixed time, so the absolute-time column can be compared as text down to the milliseconds.
const QDateTime kTime(QDate(2026, 12, 14), QTime(15, 40, 20, 384));

// Builds a trip report named "Overcurrent" with status true and phase "AB"; only the value, unit
// and relative time vary between tests.
Report trip(double value, const QString& unit, float relative = 0.02f)
{
    return Report(QStringLiteral("Overcurrent"), Report::Trip, 1, kTime, relative, value, true, QStringLiteral("AB"),
                  unit);
}

ReportGroup groupOf(const QList<Report>& reports)
{
    return ReportGroup(QStringLiteral("Reports"), reports);
}

} // namespace

// Lets QTest data columns and QFETCH carry the report type enum.
Q_DECLARE_METATYPE(Report::ReportType)

class TestReportGroupModel : public QObject
{
    Q_OBJECT

private slots:
    void columnsByType_data()
    {
        QTest::addColumn<Report::ReportType>("type");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QVariantList>("cells");

        const QString time = QStringLiteral("2026-12-14 15:40:20.384");
        // A trip report shows six columns, supervision and SOE reports show the first three, and
        // operation records leave out the status.
        QTest::newRow("trip report") << Report::Trip
                                     << QStringList{"Name",          "Status",       "Absolute Time",
                                                    "Relative Time", "Action Value", "Phase"}
                                     << QVariantList{"Overcurrent", true, time, "0.02 s", "12.5 kV", "AB"};
        QTest::newRow("supervision report") << Report::Supervision << QStringList{"Name", "Status", "Absolute Time"}
                                            << QVariantList{"Overcurrent", true, time};
        QTest::newRow("SOE report") << Report::Soe << QStringList{"Name", "Status", "Absolute Time"}
                                    << QVariantList{"Overcurrent", true, time};
        QTest::newRow("operation record") << Report::Operation << QStringList{"Name", "Absolute Time"}
                                          << QVariantList{"Overcurrent", time};
    }

    void columnsByType()
    {
        QFETCH(Report::ReportType, type);
        QFETCH(QStringList, headers);
        QFETCH(QVariantList, cells);
        // The type is fixed when the model is built; the report's own type is set to match it.
        ReportGroupModel model(type);
        // The tester turns any inconsistency in the model's signals or counts into a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        Report report = trip(12.5, QStringLiteral("kV"));
        report.setType(type);
        model.setGroup(groupOf({report}), 1);

        QCOMPARE(model.columnCount(), headers.size());
        QCOMPARE(model.rowCount(), 1);
        for (int column = 0; column < headers.size(); ++column) {
            QCOMPARE(model.headerData(column, Qt::Horizontal), QVariant(headers.at(column)));
            QCOMPARE(model.data(model.index(0, column)), cells.at(column));
            // The status must come back as a bool, not as text, so the variant types are compared
            // too.
            QCOMPARE(model.data(model.index(0, column)).userType(), cells.at(column).userType());
            // Cells answer only the display role and are never editable: 33 is
            // Qt::ItemIsSelectable | Qt::ItemIsEnabled.
            QCOMPARE(model.data(model.index(0, column), Qt::EditRole), QVariant());
            QCOMPARE(int(model.flags(model.index(0, column))), 33);
        }
        QCOMPARE(model.headerData(headers.size(), Qt::Horizontal), QVariant());
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    }

    void tripReportValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<float>("relative");
        QTest::addColumn<QVariant>("actionValue");
        QTest::addColumn<QString>("relativeTime");

        // A value of exactly zero shows no action value at all, while NaN is not zero and is
        // printed.
        QTest::newRow("no action value") << 0.0 << "A" << 0.02f << QVariant() << "0.02 s";
        // A unit of VA, in any case, is shown as Var; any other unit appears unchanged after a
        // blank, even when the unit is empty.
        QTest::newRow("VA shown as Var") << 12.5 << "VA" << 0.02f << QVariant("12.5 Var") << "0.02 s";
        QTest::newRow("va in lower case") << 12.5 << "va" << 1.5f << QVariant("12.5 Var") << "1.5 s";
        // Values and relative times are printed with six significant digits, switching to exponent
        // form for large values, so 1234567 gives 1.23457e+06.
        QTest::newRow("six significant digits") << 0.000123456789 << "kV" << 123.456789f << QVariant("0.000123457 kV")
                                                << "123.457 s";
        QTest::newRow("large value") << 1234567.0 << "A" << 0.0f << QVariant("1.23457e+06 A") << "0 s";
        QTest::newRow("negative value") << -3.25 << "A" << 0.0f << QVariant("-3.25 A") << "0 s";
        QTest::newRow("NaN is a value") << std::numeric_limits<double>::quiet_NaN() << "A" << 0.0f << QVariant("nan A")
                                        << "0 s";
        QTest::newRow("empty unit keeps the blank") << 12.5 << "" << 0.0f << QVariant("12.5 ") << "0 s";
        QTest::newRow("other unit as it is") << 2.0 << "vA2" << 0.0f << QVariant("2 vA2") << "0 s";
    }

    void tripReportValues()
    {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(float, relative);
        QFETCH(QVariant, actionValue);
        QFETCH(QString, relativeTime);
        ReportGroupModel model(Report::Trip);
        model.setGroup(groupOf({trip(value, unit, relative)}), 1);
        QCOMPARE(model.data(model.index(0, 4)), actionValue);
        QCOMPARE(model.data(model.index(0, 3)), QVariant(relativeTime));
    }

    void aDisappearedEventAndAnInvalidTime()
    {
        ReportGroupModel model(Report::Soe);
        // A report with status false and an invalid time: the status shows false and the time
        // shows an empty string.
        Report report(QStringLiteral("BI 3"), Report::Soe, 3, QDateTime(), 0, 0, false, {}, {});
        model.setGroup(groupOf({report}), 1);
        QCOMPARE(model.data(model.index(0, 1)), QVariant(false));
        QCOMPARE(model.data(model.index(0, 2)), QVariant(QString()));
    }

    void rowsAreNumberedAcrossPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("first");
        QTest::newRow("page 1") << 1 << 1;
        // The first row of page p is numbered (p - 1) * 100 + 1, so page 2 starts at 101 and its
        // second row is 102. The header is an int, not text.
        QTest::newRow("page 2") << 2 << 101;
        QTest::newRow("page 3") << 3 << 201;
    }

    void rowsAreNumberedAcrossPages()
    {
        QFETCH(int, page);
        QFETCH(int, first);
        ReportGroupModel model(Report::Supervision);
        model.setGroup(groupOf({trip(1, "A"), trip(2, "A")}), page);
        QCOMPARE(model.page(), page);
        QCOMPARE(model.headerData(0, Qt::Vertical), QVariant(first));
        QCOMPARE(model.headerData(1, Qt::Vertical), QVariant(first + 1));
    }

    void clearKeepsPageAndType()
    {
        ReportGroupModel model(Report::Operation);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setGroup(groupOf({trip(1, "A")}), 3);
        // setGroup and clear each reset the model once. clear removes the rows but keeps the page
        // and type, so two columns remain and the header for section 0 is still computed from page
        // 3 as 201.
        model.clear();
        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.page(), 3);
        QCOMPARE(model.type(), Report::Operation);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Vertical), QVariant(201));
    }
};

QTEST_GUILESS_MAIN(TestReportGroupModel)
#include "tst_reportgroupmodel.moc"
