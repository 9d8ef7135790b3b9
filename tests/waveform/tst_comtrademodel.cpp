/*
 * Tests ComtradeModel's four columns (channel, category, T1, T2) and its extra roles, then the
 * ChannelComboDelegate editor and TValuesDelegate painting. Rows are built by analogRow and
 * digitalRow; t1Values and t2Values map a kind name to a value. The category and T columns follow
 * the order given by setValueKinds: at most three kinds are shown, and later kinds appear only in
 * the tooltip. The model formats numbers in the locale that was the default when it was built, so
 * initTestCase fixes US English before any model exists. Painting is checked through a
 * PaintRecorder, which records each text drawn with its origin, and each fill.
 */
#include "ChannelComboDelegate.h"
#include "ComtradeModel.h"
#include "GuiTestMain.h"
#include "PaintRecorder.h"
#include "Patience.h"
#include "TValuesDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

// The channel table's model and its two delegates, on rows made here.

Q_DECLARE_METATYPE(ComtradeValueKind)

namespace {

// Kind names exactly as the model expects them as keys of t1Values and t2Values.
const QString kRms = QStringLiteral("RMS");
const QString kPhase = QStringLiteral("Phase");
const QString kInstant = QStringLiteral("Instant Value");
const QString kRaw = QStringLiteral("Raw Value");

// The unit is always A, and the default phase A gives the yellow brush checked in phaseColours.
ChannelRow analogRow(const QString& name, const QString& phase = QStringLiteral("A"))
{
    ChannelRow row;
    row.name = name;
    row.unit = QStringLiteral("A");
    row.phase = phase;
    return row;
}

// Digital rows get isDigital set and a range of -1 to 1; they have no unit or phase.
ChannelRow digitalRow(const QString& name)
{
    ChannelRow row;
    row.name = name;
    row.isDigital = true;
    row.maxValue = 1;
    row.minValue = -1;
    return row;
}

// The DisplayRole value of one cell, as text.
QString display(const ComtradeModel& model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

} // namespace

class TestComtradeModel : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so models built later format numbers with US grouping and a
    // decimal point.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void headersAndFlags()
    {
        ComtradeModel model;
        model.setRows({analogRow("IA")});
        QCOMPARE(model.columnCount(), 4);
        // The vertical header is the row number counted from 1.
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Channel"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Category"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("T1"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("T2"));
        // Column 4 is past the last column, and headers have no tooltip.
        QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(3, Qt::Horizontal, Qt::ToolTipRole).isValid());
        // Only the channel column carries the editable flag, yet setData refuses the new name.
        // Names change through the combo delegate's signal instead, as
        // comboEditorCommitsThroughTheView shows.
        QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        for (int column = 1; column < 4; ++column)
            QCOMPARE(model.flags(model.index(0, column)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("IB")));
        QCOMPARE(display(model, 0, 0), QStringLiteral("IA"));
    }

    // With the default order an analog row shows three kinds; a kind that
    // t1Values lacks is a line of five blanks while T2 may have it.
    void analogRowTexts()
    {
        ComtradeModel model;
        model.setValueKinds(allValueKinds());
        ChannelRow row = analogRow("IA");
        // T1 lacks Phase, and T2 lacks Raw Value.
        row.t1Values = {{kRms, 7.0711}, {kInstant, -2.5}, {kRaw, 1234567.0}};
        row.t2Values = {{kRms, 1.5}, {kPhase, 90.0}, {kInstant, 0.0}};
        model.setRows({row});

        QCOMPARE(display(model, 0, 1), QStringLiteral("RMS\nPhase\nInstant Value"));
        // Three decimals, so 7.0711 shows as 7.071; Phase, absent from T1, is the blank line.
        QCOMPARE(display(model, 0, 2), QStringLiteral("7.071\n     \n-2.500"));
        QCOMPARE(display(model, 0, 3), QStringLiteral("1.500\n90.000\n0.000"));
        // Every kind t1Values holds, in the order; T2 0 when it lacks one.
        const QString tip = QStringLiteral("RMS: T1=7.071 \u2022 T2=1.500\nInstant Value: T1=-2.500 \u2022 T2=0.000\n"
                                           "Raw Value: T1=1,234,567.000 \u2022 T2=0.000");
        // All three value columns carry the same tooltip. Phase is left out even though T2 holds
        // 90, because only T1's kinds are listed; Raw Value is listed although it is not among the
        // three lines shown.
        for (int column = 1; column < 4; ++column)
            QCOMPARE(model.data(model.index(0, column), Qt::ToolTipRole).toString(), tip);
        // The channel column has no tooltip.
        QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());

        // Kinds in the map's key order, right-justified to 7; a longer text stays whole.
        const QVariantMap values = model.data(model.index(0, 2), Qt::UserRole).toMap();
        // QVariantMap sorts keys by UTF-16 code, and "RMS" comes before "Raw Value" because 'M' is
        // lower than 'a'. Phase is missing because T1 lacks it.
        QCOMPARE(values.keys(), QStringList({kInstant, kRms, kRaw}));
        // 7.071 is five characters, so it is padded with two spaces; -2.500 gets one space, and
        // 1,234,567.000 is longer than seven, so it is not cut.
        QCOMPARE(values.value(kRms).toString(), QStringLiteral("T1=  7.071 \u2022 T2=  1.500"));
        QCOMPARE(values.value(kInstant).toString(), QStringLiteral("T1= -2.500 \u2022 T2=  0.000"));
        QCOMPARE(values.value(kRaw).toString(), QStringLiteral("T1=1,234,567.000 \u2022 T2=  0.000"));

        // 0x81 is Qt::AlignLeft (0x1) together with Qt::AlignVCenter (0x80), for both T columns;
        // the category column gives no alignment.
        QCOMPARE(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), 0x81);
        QCOMPARE(model.data(model.index(0, 3), Qt::TextAlignmentRole).toInt(), 0x81);
        QVERIFY(!model.data(model.index(0, 1), Qt::TextAlignmentRole).isValid());
        // UserRole + 1 is false for this analog row, while the digital row in digitalRowTexts
        // gives true.
        QCOMPARE(model.data(model.index(0, 1), Qt::UserRole + 1).toBool(), false);
        for (int column = 0; column < 4; ++column) {
            const QBrush brush = model.data(model.index(0, column), Qt::BackgroundRole).value<QBrush>();
            // Every column of an analog row has the same solid background.
            QCOMPARE(brush.color(), QColor(0xCC, 0xE8, 0xCF));
            QCOMPARE(brush.style(), Qt::SolidPattern);
        }
    }

    // Each row gives a kind order, plus the category text, T1 text and tooltip that order must
    // produce.
    void valueKindOrders_data()
    {
        QTest::addColumn<QList<ComtradeValueKind>>("kinds");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("t1");
        QTest::addColumn<QString>("tip");
        QTest::newRow("two kinds") << QList<ComtradeValueKind>{ValueKindInstant, ValueKindRms}
                                   << "Instant Value\nRMS" << "1.000\n2.000"
                                   << "Instant Value: T1=1.000 \u2022 T2=0.000\nRMS: T1=2.000 \u2022 T2=0.000";
        // With no order set, the category, the T1 text and the tooltip are all empty.
        QTest::newRow("none set") << QList<ComtradeValueKind>{} << "" << "" << "";
        // "Raw Value" moved to the top: the fourth kind on is in the tooltip only.
        QTest::newRow("raw value first")
            << QList<ComtradeValueKind>{ValueKindRaw, ValueKindRms, ValueKindPhase, ValueKindInstant}
            << "Raw Value\nRMS\nPhase" << "3.000\n2.000\n     "
            << "Raw Value: T1=3.000 \u2022 T2=0.000\nRMS: T1=2.000 \u2022 T2=0.000\n"
               "Instant Value: T1=1.000 \u2022 T2=0.000";
    }

    void valueKindOrders()
    {
        QFETCH(QList<ComtradeValueKind>, kinds);
        ComtradeModel model;
        ChannelRow row = analogRow("IA");
        row.t1Values = {{kInstant, 1.0}, {kRms, 2.0}, {kRaw, 3.0}};
        model.setRows({row});
        // The order is set after the rows here, and the texts still follow it.
        model.setValueKinds(kinds);
        QTEST(display(model, 0, 1), "category");
        QTEST(display(model, 0, 2), "t1");
        QTEST(model.data(model.index(0, 3), Qt::ToolTipRole).toString(), "tip");
    }

    void digitalRowTexts()
    {
        ComtradeModel model;
        model.setValueKinds(allValueKinds());
        ChannelRow row = digitalRow("BI1");
        row.t1Values = {{kInstant, 1.0}};
        ChannelRow empty = digitalRow("BI2");
        model.setRows({row, empty});
        // Even with every kind in the order, a digital row's category shows only Instant Value.
        QCOMPARE(display(model, 0, 1), kInstant);
        const QVariant t1 = model.data(model.index(0, 2));
        // A digital row's T cells return a double, not formatted text; a missing kind or an empty
        // map reads back as 0.0.
        QCOMPARE(t1.userType(), int(QMetaType::Double));
        QCOMPARE(t1.toDouble(), 1.0);
        QCOMPARE(model.data(model.index(0, 3)).toDouble(), 0.0);
        QCOMPARE(model.data(model.index(1, 2)).toDouble(), 0.0);
        QCOMPARE(model.data(model.index(0, 2), Qt::ToolTipRole).toString(),
                 QStringLiteral("Instant Value: T1=1.000 \u2022 T2=0.000"));
        QCOMPARE(model.data(model.index(0, 0), Qt::UserRole + 1).toBool(), true);
    }

    // A, R and a give yellow, B, S and b give green, and C, T and c give red, so lower case
    // matches too. An empty or unknown phase gives blue.
    void phaseColours_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QColor>("colour");
        const QColor yellow("#FFFF00");
        const QColor green("#00FF00");
        const QColor red("#FF0000");
        QTest::newRow("A") << "A" << yellow;
        QTest::newRow("R") << "R" << yellow;
        QTest::newRow("a") << "a" << yellow;
        QTest::newRow("B") << "B" << green;
        QTest::newRow("S") << "S" << green;
        QTest::newRow("b") << "b" << green;
        QTest::newRow("C") << "C" << red;
        QTest::newRow("T") << "T" << red;
        QTest::newRow("c") << "c" << red;
        QTest::newRow("empty") << "" << QColor(Qt::blue);
        QTest::newRow("X") << "X" << QColor(Qt::blue);
    }

    void phaseColours()
    {
        QFETCH(QString, phase);
        ComtradeModel model;
        model.setRows({analogRow("I1", phase)});
        // UserRole + 2 on the channel column holds the phase brush.
        const QBrush brush = model.data(model.index(0, 0), Qt::UserRole + 2).value<QBrush>();
        QTEST(brush.color(), "colour");
        QCOMPARE(brush.style(), Qt::SolidPattern);
    }

    // Numbers in the locale the model was made in, grouping included.
    void systemLocaleAtConstruction()
    {
        // The model is built while German is the default; setting US English again right after
        // does not change how this model formats numbers.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ComtradeModel german;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ChannelRow row = analogRow("IA");
        row.t1Values = {{kRms, 1234.5}};
        german.setRows({row});
        german.setValueKinds({ValueKindRms});
        // 1234.5 appears with German grouping (a dot) and a decimal comma, to three decimals.
        QCOMPARE(display(german, 0, 2), QStringLiteral("1.234,500"));
        QCOMPARE(german.data(german.index(0, 1), Qt::ToolTipRole).toString(),
                 QStringLiteral("RMS: T1=1.234,500 \u2022 T2=0,000"));
    }

    void invalidIndexes()
    {
        ComtradeModel model;
        model.setRows({analogRow("IA")});
        QVERIFY(!model.data(QModelIndex()).isValid());
        // Row 1 lies past the single row, so the index is invalid and gives no data.
        QVERIFY(!model.data(model.index(1, 0)).isValid());
        // No role outside those tested here has data, DecorationRole included.
        QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).isValid());
        QCOMPARE(model.rowCount(), 1);
    }

    void setRowReplacesOneRow()
    {
        ComtradeModel model;
        model.setRows({analogRow("IA"), analogRow("IB")});
        QSignalSpy changed(&model, &ComtradeModel::dataChanged);
        QSignalSpy reset(&model, &ComtradeModel::modelReset);
        ChannelRow other = digitalRow("BI1");
        other.t1Values = {{kInstant, 1.0}};
        // Row -1 and row 2, the row count, are out of range; both calls are ignored and emit
        // nothing.
        model.setRow(-1, other);
        model.setRow(2, other);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(display(model, 0, 0), QStringLiteral("IA"));
        // A valid row gives a single dataChanged from column 0 to column 3 of that row, with an
        // empty roles list, and no model reset.
        model.setRow(0, other);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(0, 3));
        QVERIFY(changed.at(0).at(2).value<QVector<int>>().isEmpty());
        QCOMPARE(reset.count(), 0);
        QCOMPARE(model.rows().at(0).name, QStringLiteral("BI1"));
        QVERIFY(model.rows().at(0).isDigital);
        QCOMPARE(model.rows().at(0).t1Values, other.t1Values);
        QCOMPARE(model.rows().at(1).name, QStringLiteral("IB"));
    }

    // The row changes only when the owner reacts to the signal, which
    // comes before the model's setData.
    void comboEditorCommitsThroughTheView()
    {
        ComtradeModel model;
        model.setRows({analogRow("IA"), analogRow("IB"), analogRow("IC")});
        QTableView view;
        view.setModel(&model);
        // The view is the delegate's parent, so the view deletes it. The names include UA, which
        // no row uses.
        auto* delegate = new ChannelComboDelegate({"IA", "IB", "IC", "UA"}, &view);
        view.setItemDelegateForColumn(0, delegate);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view, kPatienceMs));

        QStringList events;
        connect(delegate, &ChannelComboDelegate::channelNameChanged, this, [&](int row, const QString& name) {
            // Each event records the row, the chosen name and the name the model holds at that
            // moment.
            events << QStringLiteral("%1 %2 %3").arg(row).arg(name, model.rows().at(row).name);
        });
        // The editor is looked up as a child of the view after edit() opens it on row 2.
        view.edit(model.index(2, 0));
        auto* combo = view.findChild<QComboBox*>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->currentText(), QStringLiteral("IC"));
        // The combo's popup list is at least 200 pixels wide.
        QCOMPARE(combo->view()->minimumWidth(), 200);
        combo->setCurrentIndex(3);
        // Return commits the editor; QTRY_COMPARE keeps processing events until the signal arrives
        // or kPatienceMs runs out.
        QTest::keyClick(combo, Qt::Key_Return);
        // "2 UA IC" means the model still held IC when the signal fired.
        QTRY_COMPARE_WITH_TIMEOUT(events, QStringList({"2 UA IC"}), kPatienceMs);
        // No slot writes the chosen name back, so the model keeps IC after the commit.
        QCOMPARE(display(model, 2, 0), QStringLiteral("IC"));
    }

    void comboStartsOnTheFirstNameWhenTheCellHasNone()
    {
        ComtradeModel model;
        // "ia" matches no entry of {"IA", "IB"}, so the combo falls back to index 0.
        model.setRows({analogRow("ia")});
        ChannelComboDelegate delegate({"IA", "IB"});
        QWidget parent;
        // editor is declared after parent, so the unique_ptr deletes it first, and a deleted child
        // leaves its parent's list of children.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        delegate.setEditorData(editor.get(), model.index(0, 0));
        QCOMPARE(qobject_cast<QComboBox*>(editor.get())->currentText(), QStringLiteral("IA"));
    }

    // Up to three name and value lines, centred in the cell, names from
    // x = left + 2, values right-aligned before right - 3.
    void tValuesDelegatePaintsThreeLinesOfItsOrder()
    {
        ComtradeModel model;
        ChannelRow row = analogRow("IA");
        // T1 has five kinds, but only the first three of the delegate's order are painted.
        row.t1Values = {{kRms, 1.0}, {kPhase, 2.0}, {kInstant, 3.0}, {kRaw, 4.0},
                        {QStringLiteral("1st Harmonic"), 5.0}};
        model.setRows({row});
        TValuesDelegate delegate;
        // Raw Value and 1st Harmonic come first, so RMS is the third and last painted; Phase and
        // Instant Value are not drawn.
        delegate.setValueKinds({ValueKindRaw, ValueKindHarmonic1, ValueKindRms, ValueKindPhase, ValueKindInstant});
        PaintRecorder recorder(QSize(400, 200));
        QPainter painter(&recorder);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 20, 300, 100);
        delegate.paint(&painter, option, model.index(0, 2));
        painter.end();

        QStringList texts;
        for (const PaintRecorder::Text& text : recorder.texts)
            texts << text.text;
        QCOMPARE(texts, QStringList({"Raw Value", "T1=  4.000 \u2022 T2=  0.000", "1st Harmonic",
                                     "T1=  5.000 \u2022 T2=  0.000", "RMS", "T1=  1.000 \u2022 T2=  0.000"}));
        // The expected positions use option.font with its family set to Courier New, the font the
        // values are expected to be painted in.
        QFont courier = option.font;
        courier.setFamily(QStringLiteral("Courier New"));
        const QFontMetrics metrics(courier);
        // A line is the font height plus 4. For a font 16 pixels high, lineHeight is 20 and y0 =
        // 20 + (100 - 60) / 2 = 40.
        const int lineHeight = metrics.height() + 4;
        const int y0 = 20 + (100 - 3 * lineHeight) / 2;
        for (int i = 0; i < 3; ++i) {
            const PaintRecorder::Text& name = recorder.texts.at(2 * i);
            const PaintRecorder::Text& value = recorder.texts.at(2 * i + 1);
            // 12 is the rect's left edge, 10, plus 2.
            QCOMPARE(name.origin.x(), 12.0);
            // Vertically centred in its line of lineHeight pixels.
            const double baseline = y0 + i * lineHeight + (lineHeight - metrics.height()) / 2.0 + metrics.ascent();
            QVERIFY2(qAbs(name.origin.y() - baseline) <= 1.0, qPrintable(QString::number(name.origin.y())));
            QCOMPARE(value.origin.y(), name.origin.y());
            // Right-aligned: the text ends at the last pixel, right - 3.
            const double end = value.origin.x() + metrics.horizontalAdvance(value.text);
            // QRect::right() is 10 + 300 - 1 = 309, so the last pixel is 306 and the text's
            // advance must end at 307.
            QVERIFY2(qAbs(end - (option.rect.right() - 3 + 1)) <= 1.0, qPrintable(QString::number(end)));
        }
        // sizeHint keeps the cell's width and allows three lines of option.font itself, without
        // the extra 4 pixels per line used for painting.
        QCOMPARE(delegate.sizeHint(option, model.index(0, 2)), QSize(300, 3 * QFontMetrics(option.font).height()));
    }

    void tValuesDelegateEdgeCases()
    {
        ComtradeModel model;
        ChannelRow row = analogRow("IA");
        row.t1Values = {{kRms, 1.0}};
        model.setRows({row, analogRow("IB")});
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 10); // lower than one line

        // An order never set: nothing at all.
        TValuesDelegate unset;
        PaintRecorder nothing(QSize(300, 100));
        QPainter painter(&nothing);
        // With no order set, paint draws nothing: no texts and no fills.
        unset.paint(&painter, option, model.index(0, 2));
        painter.end();
        QVERIFY(nothing.texts.isEmpty());
        QVERIFY(nothing.fills.isEmpty());

        // A cell lower than its line: the line starts above the cell.
        TValuesDelegate delegate;
        delegate.setValueKinds({ValueKindRms});
        PaintRecorder above(QSize(300, 100));
        painter.begin(&above);
        delegate.paint(&painter, option, model.index(0, 2));
        painter.end();
        // The single RMS line is still drawn as a name and a value, even though the cell is only
        // 10 pixels high.
        QCOMPARE(above.texts.size(), 2);
        QCOMPARE(above.texts.at(0).text, kRms);

        // An empty map paints as the standard delegate: the display text.
        PaintRecorder plain(QSize(300, 100));
        painter.begin(&plain);
        option.rect = QRect(0, 0, 200, 60);
        // Row 1, IB, has an empty T1 map; on column 0 the only text painted is the channel name.
        delegate.paint(&painter, option, model.index(1, 0));
        painter.end();
        QCOMPARE(plain.texts.size(), 1);
        QCOMPARE(plain.texts.at(0).text, QStringLiteral("IB"));
    }
};

ZEVO_GUI_TEST_MAIN(TestComtradeModel)
#include "tst_comtrademodel.moc"
