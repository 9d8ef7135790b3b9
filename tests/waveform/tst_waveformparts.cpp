/*
 * Unit tests for the waveform viewer's building blocks: the nearest-sample search, the value tag
 * on a plot strip, the value and time tickers, the text placement helpers and the viewer's cursor
 * and time texts. Each slot builds a small QCustomPlot or ComtradePlotWidget, calls one helper or
 * viewer method directly, and compares the result with expected keys, pixel positions or strings.
 * The default locale is US English from initTestCase on, and a test that changes it sets it back
 * before comparing, because tags, tickers and time texts format numbers by locale. Small
 * subclasses make the tickers' protected getTickLabel callable, and TagPlot and bindOne supply a
 * prepared plot or a one-channel viewer.
 */
#include "AxisTag.h"
#include "AxisTickers.h"
#include "ComtradeModel.h"
#include "ComtradePlotWidget.h"
#include "GuiTestMain.h"
#include "NearestSample.h"
#include "Patience.h"
#include "TextPlacement.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <iterator>
#include <limits>

// The pieces under the viewer: the nearest-sample search, the value tag,
// the two axis tickers, the time texts, and a viewer fed keys no record of
// ours holds.

namespace {

// Brings in the base constructor and the protected getTickLabel, so valueLabels can build the
// ticker with a locale, format and precision and read labels without an axis.
class NumberLabels : public LocaleNumberTicker
{
public:
    using LocaleNumberTicker::LocaleNumberTicker;
    using LocaleNumberTicker::getTickLabel;
};

// Only getTickLabel is exposed; the ticker is default-constructed and given its base time later,
// as timeLabels does.
class TimeLabels : public MicrosecondTimeTicker
{
public:
    using MicrosecondTimeTicker::getTickLabel;
};

// A plot with one strip and a graph of the keys with values key / 1000.
struct TagPlot
{
    // Values are key / 1000, so the key 2000 gives 2.0, read by the tag as "2.000"; the x range 0
    // to 5000 covers every key the tests pass.
    explicit TagPlot(const QVector<double>& keys)
    {
        // A fixed size gives the axis rect a definite pixel extent once replot lays it out, which
        // the pixel comparisons in the tag tests rely on.
        plot.resize(600, 200);
        QVector<double> values;
        for (const double key : keys)
            values << key / 1000;
        graph = plot.addGraph();
        graph->setData(keys, values);
        plot.xAxis->setRange(0, 5000);
        plot.yAxis->setRange(-10, 10);
        // Replotting lays out the axis rect, so coordToPixel and item pixel positions are valid
        // before any tag is built on it.
        plot.replot();
    }

    QCustomPlot plot;
    // Created and owned by plot through addGraph.
    QCPGraph* graph = nullptr;
};

// Collects the texts of every QCPItemText on the time axis plot in item order and returns the one
// at index; an index past the end gives an empty string through QStringList::value.
QString cursorText(ComtradePlotWidget* viewer, int index)
{
    QStringList texts;
    QCustomPlot* timePlot = viewer->timeAxisPlot();
    for (int i = 0; i < timePlot->itemCount(); ++i) {
        if (auto* text = qobject_cast<QCPItemText*>(timePlot->item(i)))
            texts << text->text();
    }
    return texts.value(index);
}

// A viewer bound to one channel with these keys and values.
void bindOne(ComtradePlotWidget* viewer, ComtradeModel* model, const QVector<double>& keys,
             const QVector<double>& values)
{
    // One analog row with a symmetric range of -10 to 10.
    ChannelRow row;
    row.name = QStringLiteral("IA");
    row.unit = QStringLiteral("A");
    row.maxValue = 10;
    row.minValue = -10;
    model->setRows({row});
    // The name passed to bind is the key of both sample maps, which get the same values.
    viewer->bind(model, {QStringLiteral("IA")}, QStringLiteral("DFT"));
    viewer->setSamples(keys, {{QStringLiteral("IA"), values}}, {{QStringLiteral("IA"), values}});
}

} // namespace

// Every slot builds its own plot or viewer, so no state passes between tests except the default
// locale.
class TestWaveformParts : public QObject
{
    Q_OBJECT

private slots:
    // Sets the locale that expected texts such as "2.000" and "1,234,567.890 ms" are written for.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void nearestSample_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("index");
        // Keys 0, 1000, 2000, 2000, 3000.
        QTest::newRow("nearest") << 0.0 << 3000.0 << 1400.0 << 1;
        // 1500 is 500 from both 1000 and 2000; the earlier, index 1, is expected.
        QTest::newRow("halfway: the earlier") << 0.0 << 3000.0 << 1500.0 << 1;
        // 2400 is nearest to 2000, held at indices 2 and 3; the first, 2, is expected.
        QTest::newRow("a repeated key: its first sample") << 0.0 << 3000.0 << 2400.0 << 2;
        QTest::newRow("left of all") << 0.0 << 3000.0 << -500.0 << 0;
        QTest::newRow("right of all") << 0.0 << 3000.0 << 9000.0 << 4;
        // With lo 1500 only keys 2000, 2000 and 3000 count, so x = 0 falls to index 2, not 0.
        QTest::newRow("only samples in range") << 1500.0 << 3000.0 << 0.0 << 2;
        QTest::newRow("none in range") << 1100.0 << 1900.0 << 1500.0 << -1;
        // lo above hi leaves no range at all.
        QTest::newRow("empty range") << 2500.0 << 1500.0 << 2000.0 << -1;
    }

    void nearestSample()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, x);
        // The container keeps both samples of key 2000, at indices 2 and 3.
        QCPGraphDataContainer data;
        for (const double key : {0.0, 1000.0, 2000.0, 2000.0, 3000.0})
            data.add(QCPGraphData(key, key));
        // QTEST compares against the "index" column of the current row.
        QTEST(nearestSampleIndex(data, lo, hi, x), "index");
    }

    void axisTagSnapsToTheNearestVisibleSample()
    {
        TagPlot p({0, 1000, 2000, 3000, 4000, 5000});
        // The second argument places the label on the right of the sample, as
        // axisTagKeepsInsideItsStrip uses it.
        AxisTag tag(p.plot.axisRect(), true);
        QVERIFY(!tag.labelItem()->visible());
        // No graph: nothing happens.
        tag.updatePosition(1000);
        QVERIFY(!tag.labelItem()->visible());
        tag.setGraph(p.graph);

        // 2500 is halfway between 2000 and 3000; the tracer goes to 2000, whose value 2.0 reads
        // "2.000".
        tag.updatePosition(2500); // halfway: the earlier sample
        QVERIFY(tag.labelItem()->visible());
        QVERIFY(tag.arrowItem()->visible());
        QCOMPARE(tag.tracerItem()->position->key(), 2000.0);
        QCOMPARE(tag.tracerItem()->position->value(), 2.0);
        QCOMPARE(tag.labelItem()->text(), QStringLiteral("2.000"));

        // Left of the visible range: hidden, nothing else changes.
        p.plot.xAxis->setRange(1200, 5000);
        // 500 lies left of the new range 1200 to 5000, so the tag hides and its tracer stays at
        // 2000.
        tag.updatePosition(500);
        QVERIFY(!tag.labelItem()->visible());
        QVERIFY(!tag.arrowItem()->visible());
        QCOMPARE(tag.tracerItem()->position->key(), 2000.0);

        // In range, but no sample in view: the graph's first sample.
        p.plot.xAxis->setRange(1200, 1800);
        // No key lies between 1200 and 1800, so the tag falls back to key 0, value 0.0.
        tag.updatePosition(1500);
        QVERIFY(tag.labelItem()->visible());
        QCOMPARE(tag.tracerItem()->position->key(), 0.0);
        QCOMPARE(tag.labelItem()->text(), QStringLiteral("0.000"));
    }

    void axisTagLooks()
    {
        // The tags are built under a German locale and the default is restored before they are
        // updated, so the label shows 1500 / 1000 as "1,500" in the locale of construction.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TagPlot p({0, 1500, 3000});
        AxisTag right(p.plot.axisRect(), true);
        AxisTag left(p.plot.axisRect(), false);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        right.setGraph(p.graph);
        left.setGraph(p.graph);
        right.setPen(QPen(Qt::red));
        right.updatePosition(1500);
        left.updatePosition(1500);
        // Replotting places the items, so their pixel positions below are current.
        p.plot.replot();
        // The value in the locale of the tag's construction.
        QCOMPARE(right.labelItem()->text(), QStringLiteral("1,500"));
        QCOMPARE(right.labelItem()->pen().color(), QColor(Qt::red));
        QCOMPARE(right.arrowItem()->pen().color(), QColor(Qt::red));
        QCOMPARE(right.labelItem()->brush().color(), QColor(Qt::white));
        QCOMPARE(right.labelItem()->font().pointSize(), 9);
        QCOMPARE(right.labelItem()->layer()->name(), QStringLiteral("overlay"));
        QCOMPARE(right.arrowItem()->head().style(), QCPLineEnding::esSpikeArrow);
        // The arrow points at the sample from 15 pixels to its right (left).
        const QPointF at = right.tracerItem()->position->pixelPosition();
        QCOMPARE(right.arrowItem()->end->pixelPosition(), at);
        QCOMPARE(right.arrowItem()->start->pixelPosition(), at + QPointF(15, 0));
        QCOMPARE(left.arrowItem()->start->pixelPosition(), at + QPointF(-15, 0));
        QCOMPARE(right.labelItem()->positionAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(left.labelItem()->positionAlignment(), Qt::AlignRight | Qt::AlignVCenter);
        right.setText(QStringLiteral("x"));
        right.setBrush(QBrush(Qt::yellow));
        QCOMPARE(right.labelItem()->text(), QStringLiteral("x"));
        QCOMPARE(right.labelItem()->brush().color(), QColor(Qt::yellow));
    }

    void axisTagKeepsInsideItsStrip_data()
    {
        QTest::addColumn<bool>("onRight");
        QTest::addColumn<double>("key");
        QTest::addColumn<QPointF>("valueRange"); // (lower, upper)
        QTest::addColumn<bool>("drawnRight");
        const QPointF wide(-10, 10);
        QTest::newRow("left, inside: stays left") << false << 2000.0 << wide << false;
        QTest::newRow("right, inside: stays right") << true << 2000.0 << wide << true;
        // Key 0 sits at the left edge of the x range 0 to 5000, so a label asked for on the left
        // has no room and is drawn on the right.
        QTest::newRow("left, at the first sample: turns right") << false << 0.0 << wide << true;
        QTest::newRow("right, at the last sample: turns left") << true << 5000.0 << wide << false;
        // Key 4000 has value 4.0, just under the top of the range -4.05 to 4.05, so a label
        // centred on it would cross the top edge.
        QTest::newRow("at the top: moves down") << true << 4000.0 << QPointF(-4.05, 4.05) << true;
        // Key 1000 has value 1.0, just over the bottom of the range 0.95 to 10.
        QTest::newRow("at the bottom: moves up") << false << 1000.0 << QPointF(0.95, 10) << false;
    }

    // The label whole inside the strip, on the side asked for where it fits
    // there, its arrow from the sample to it.
    void axisTagKeepsInsideItsStrip()
    {
        QFETCH(bool, onRight);
        QFETCH(double, key);
        QFETCH(QPointF, valueRange);
        QFETCH(bool, drawnRight);
        TagPlot p({0, 1000, 2000, 3000, 4000, 5000});
        // The value range is set and laid out before the tag is built, so its first layout already
        // sees the edge.
        p.plot.yAxis->setRange(valueRange.x(), valueRange.y());
        p.plot.replot();
        AxisTag tag(p.plot.axisRect(), onRight);
        tag.setGraph(p.graph);
        tag.updatePosition(key);
        QVERIFY(tag.labelItem()->visible());
        const QRectF strip(p.plot.axisRect()->rect());
        const QRectF box(tag.labelItem()->topLeft->pixelPosition(), tag.labelItem()->bottomRight->pixelPosition());
        const QString where =
            QStringLiteral("(%1, %2)-(%3, %4)").arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom());
        QVERIFY2(strip.contains(box), qPrintable(where));
        const QPointF sample = tag.tracerItem()->position->pixelPosition();
        QCOMPARE(tag.arrowItem()->end->pixelPosition(), sample);
        const QPointF tail = tag.arrowItem()->start->pixelPosition();
        // The arrow tail is 15 pixels to the side the label is drawn on.
        QCOMPARE(tail, sample + QPointF(drawnRight ? 15 : -15, 0));
        // The label's near edge touches the arrow tail.
        QCOMPARE(drawnRight ? box.left() : box.right(), tail.x());
        // Moved no further up or down than the edge asks.
        QVERIFY(box.top() == strip.top() || box.bottom() == strip.bottom() || qAbs(box.center().y() - sample.y()) < 1);
    }

    // The move that brings a text inside its bounds; one larger than them
    // keeps its left or top edge there, so its start stays readable.
    void shiftInsideKeepsTheStartOfALargeText_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QPointF>("shift");
        // Bounds (10, 20) to (110, 70).
        QTest::newRow("inside") << QRectF(20, 30, 40, 10) << QPointF(0, 0);
        // The box spans 90 to 130 across and 65 to 75 down, 20 past the right bound 110 and 5 past
        // the bottom 70, so the shift is (-20, -5).
        QTest::newRow("past the right and the bottom") << QRectF(90, 65, 40, 10) << QPointF(-20, -5);
        // Left 0 and top 15 lie 10 and 5 short of 10 and 20.
        QTest::newRow("past the left and the top") << QRectF(0, 15, 40, 10) << QPointF(10, 5);
        // 150 wide against bounds 100 wide: the left edge goes from 50 to 10, a shift of -40, and
        // the right stays outside.
        QTest::newRow("wider, past the right") << QRectF(50, 30, 150, 10) << QPointF(-40, 0);
        QTest::newRow("wider, past the left") << QRectF(-30, 30, 150, 10) << QPointF(40, 0);
        // 80 tall against 50: the top goes from 40 to 20, a shift of -20.
        QTest::newRow("taller, past the bottom") << QRectF(20, 40, 40, 80) << QPointF(0, -20);
        QTest::newRow("taller, past the top") << QRectF(20, 0, 40, 80) << QPointF(0, 20);
        // Left 60 goes to 10 and top 50 to 20, giving (-50, -30).
        QTest::newRow("larger both ways") << QRectF(60, 50, 300, 200) << QPointF(-50, -30);
    }

    void shiftInsideKeepsTheStartOfALargeText()
    {
        QFETCH(QRectF, box);
        QFETCH(QPointF, shift);
        const QRectF bounds(10, 20, 100, 50);
        const QPointF by = shiftInside(box, bounds);
        QCOMPARE(by, shift);
        const QRectF moved = box.translated(by);
        QVERIFY(moved.left() >= bounds.left() && moved.top() >= bounds.top());
        // The right and bottom bounds are checked only for a box that fits in that direction.
        if (box.width() <= bounds.width())
            QVERIFY(moved.right() <= bounds.right());
        if (box.height() <= bounds.height())
            QVERIFY(moved.bottom() <= bounds.bottom());
    }

    // A strip lower and narrower than the tag's label ("2.000"): the label
    // starts at the strip's top and left edge.
    void axisTagLargerThanItsStrip()
    {
        TagPlot p({0, 1000, 2000, 3000, 4000, 5000});
        // No margins and a 30 by 8 viewport make the axis rect the whole tiny viewport, smaller
        // than the label in both directions.
        p.plot.axisRect()->setAutoMargins(QCP::msNone);
        p.plot.axisRect()->setMargins(QMargins(0, 0, 0, 0));
        p.plot.setViewport(QRect(0, 0, 30, 8));
        p.plot.replot();
        AxisTag tag(p.plot.axisRect(), true);
        tag.setGraph(p.graph);
        tag.updatePosition(2000);
        p.plot.replot();
        const QRectF strip(p.plot.axisRect()->rect());
        const QRectF box = textBox(tag.labelItem());
        QVERIFY(box.width() > strip.width() && box.height() > strip.height());
        QCOMPARE(box.top(), strip.top());
        QCOMPARE(box.left(), strip.left());
    }

    // A cursor text larger than its plot, placed from its anchor: the start
    // of the text at the plot's top left.
    void cursorTextLargerThanItsPlot()
    {
        QCustomPlot plot;
        plot.setViewport(QRect(0, 0, 40, 10));
        plot.xAxis->setRange(0, 100);
        plot.replot();
        // The tracer at x 90 of 0 to 100 lies near the right end of a 40-pixel plot, so the text
        // anchored to it starts off the plot.
        auto* tracer = new QCPItemTracer(&plot);
        tracer->position->setCoords(90, 0);
        auto* text = new QCPItemText(&plot);
        text->position->setParentAnchor(tracer->position);
        text->setPadding(QMargins(4, 4, 4, 4));
        text->setText(QStringLiteral("T1: 123.456 ms, far wider than the plot"));
        plot.replot();
        const QRectF bounds(plot.viewport());
        placeTextInside(text, bounds);
        plot.replot();
        const QRectF box = textBox(text);
        QVERIFY(box.width() > bounds.width() && box.height() > bounds.height());
        QCOMPARE(box.topLeft(), bounds.topLeft());
    }

    // A change of the view moves no tag by itself; the next layout puts a
    // tag that the view brought to its edge on the side where it fits.
    void axisTagTurnsWhenTheViewBringsItToTheEdge()
    {
        TagPlot p({0, 1000, 2000, 3000, 4000, 5000});
        AxisTag tag(p.plot.axisRect(), false);
        tag.setGraph(p.graph);
        tag.updatePosition(2000);
        // Before the view changes, the tail of a left-hand tag is 15 pixels left of the sample.
        const QPointF left = tag.arrowItem()->start->pixelPosition() - tag.tracerItem()->position->pixelPosition();
        QCOMPARE(left, QPointF(-15, 0));
        // The new range puts key 2000 at the left edge, so after the replot the tag is on the
        // right.
        p.plot.xAxis->setRange(2000, 7000);
        p.plot.replot();
        const QPointF turned = tag.arrowItem()->start->pixelPosition() - tag.tracerItem()->position->pixelPosition();
        QCOMPARE(turned, QPointF(15, 0));
        const QRectF box(tag.labelItem()->topLeft->pixelPosition(), tag.labelItem()->bottomRight->pixelPosition());
        QVERIFY(QRectF(p.plot.axisRect()->rect()).contains(box));
    }

    void axisTagFollowsTheMouseOnlyWhenAsked()
    {
        TagPlot p({0, 1000, 2000, 3000, 4000, 5000});
        AxisTag tag(p.plot.axisRect(), true);
        tag.setGraph(p.graph);
        // Sends a synthetic mouse move at the key's pixel on the axis rect's vertical centre.
        const auto moveTo = [&p](double key) {
            const QPoint pos(qRound(p.plot.xAxis->coordToPixel(key)), p.plot.axisRect()->center().y());
            QMouseEvent move(QEvent::MouseMove, pos, p.plot.mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&p.plot, &move);
        };
        // Before setFollowMouse, a move leaves the tag hidden.
        moveTo(4100);
        QVERIFY(!tag.labelItem()->visible());
        tag.setFollowMouse(true);
        // Calling it twice in a row is part of the test; one move to 3900 then puts the tracer on
        // the nearest key, 4000.
        tag.setFollowMouse(true);
        moveTo(3900);
        QCOMPARE(tag.tracerItem()->position->key(), 4000.0);
        QVERIFY(tag.labelItem()->visible());
        tag.setFollowMouse(false);
        // With following off, a move to 1100 leaves the tracer at 4000.
        moveTo(1100);
        QCOMPARE(tag.tracerItem()->position->key(), 4000.0);
    }

    void valueLabels()
    {
        // German locale, fixed format with two decimals: 1.5 reads "1,50" and -1234.5 "-1.234,50",
        // with a dot grouping the thousands.
        NumberLabels ticker(QLocale(QLocale::German, QLocale::Germany), 'f', 2);
        // The axis's locale, format and precision are not consulted.
        QCOMPARE(ticker.getTickLabel(1.5, QLocale::c(), 'g', 6), QStringLiteral("1,50"));
        QCOMPARE(ticker.getTickLabel(-1234.5, QLocale::c(), 'g', 6), QStringLiteral("-1.234,50"));
        // Exponent format with one decimal, still German: "1,5e+00".
        ticker.setFormat('e', 1);
        QCOMPARE(ticker.getTickLabel(1.5, QLocale::c(), 'f', 2), QStringLiteral("1,5e+00"));
        ticker.setLocale(QLocale::c());
        QCOMPARE(ticker.getTickLabel(1.5, QLocale(QLocale::German), 'f', 2), QStringLiteral("1.5e+00"));
    }

    void timeLabels_data()
    {
        QTest::addColumn<double>("tick");
        QTest::addColumn<QString>("label");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        const QDateTime base(QDate(2024, 1, 31), QTime(14, 23, 5, 7), Qt::UTC);
        const QString format = QStringLiteral("yyyy-MM-dd\nhh:mm:ss.zzz");
        // The tick counts microseconds after the base time, cut to whole milliseconds in the
        // label.
        QTest::newRow("0") << 0.0 << "2024-01-31\n14:23:05.007";
        QTest::newRow("999") << 999.0 << "2024-01-31\n14:23:05.007";
        // 1234567 µs is 1.234567 s, so 05.007 becomes 06.241.
        QTest::newRow("1234567") << 1234567.0 << "2024-01-31\n14:23:06.241";
        // A negative tick or NaN gives no label.
        QTest::newRow("below 0") << -0.5 << "";
        QTest::newRow("-1") << -1.0 << "";
        QTest::newRow("NaN") << nan << "";
        // Far beyond qint64: clamped before the conversion.
        const QString far = base.addMSecs(std::numeric_limits<qint64>::max() / 1000).toString(format);
        // 1e300 and infinity are clamped to the qint64 maximum in microseconds, so the base time
        // is moved by max / 1000 milliseconds.
        QTest::newRow("1e300") << 1e300 << far;
        QTest::newRow("infinity") << infinity << far;
    }

    void timeLabels()
    {
        QFETCH(double, tick);
        TimeLabels ticker;
        // Before setBaseTime is called, even tick 0 gives an empty label.
        QCOMPARE(ticker.getTickLabel(0, QLocale(), 'g', 6), QString());
        ticker.setBaseTime(QDateTime(QDate(2024, 1, 31), QTime(14, 23, 5, 7), Qt::UTC));
        QTEST(ticker.getTickLabel(tick, QLocale(), 'g', 6), "label");
    }

    void timeTexts()
    {
        ComtradePlotWidget viewer;
        viewer.setStartTime(QDateTime(QDate(2024, 1, 31), QTime(10, 0), Qt::UTC));
        // The argument is in microseconds after the start time, shown as seconds, milliseconds and
        // microseconds: 1234567 gives 01.234.567.
        QCOMPARE(viewer.formatAbsoluteTime(1234567), QStringLiteral("10:00:01.234.567"));
        QCOMPARE(viewer.formatAbsoluteTime(5), QStringLiteral("10:00:00.000.005"));
        QCOMPARE(viewer.formatAbsoluteTime(-1), QString());
        // 1500 µs reads "1.500 ms"; larger values take the US group separator, and a negative time
        // gives an empty text.
        QCOMPARE(viewer.formatRelativeTime(1500), QStringLiteral("1.500 ms"));
        QCOMPARE(viewer.formatRelativeTime(1234567890), QStringLiteral("1,234,567.890 ms"));
        QCOMPARE(viewer.formatRelativeTime(-1), QString());
    }

    // Units by their letters, in either case: "kV" is a voltage, "VA"
    // takes the voltage range (both letters, the voltage wins), "mA" is a
    // current; a unit of neither letter and a digital row get no scale.
    void bindScalesTheRowsByUnit()
    {
        const struct {
            const char* name;
            const char* unit;
            bool digital;
            double extreme;
            double scale;
        } rows[] = {{"IA", "A", false, 120, 240},   {"I2", "mA", false, -200, 240}, {"U1", "kV", false, 70, 90},
                    {"P1", "VA", false, -90, 90},   {"UB", "v", false, 30, 90},     {"F1", "Hz", false, 500, -1},
                    {"BI1", "", true, 1, -1},       {"IC", "a", false, 240, 240}};
        ComtradePlotWidget viewer;
        auto* model = new ComtradeModel(&viewer);
        QVector<ChannelRow> given;
        QStringList names;
        for (const auto& r : rows) {
            ChannelRow row;
            row.name = QString::fromLatin1(r.name);
            row.unit = QString::fromLatin1(r.unit);
            row.isDigital = r.digital;
            // A digital row spans -1 to 1; an analog row spans from its extreme to 0, whichever
            // side that is.
            row.maxValue = r.digital ? 1 : qMax(r.extreme, 0.0);
            row.minValue = r.digital ? -1 : qMin(r.extreme, 0.0);
            given << row;
            names << row.name;
        }
        model->setRows(given);
        viewer.bind(model, names, QStringLiteral("DFT"));
        // std::size gives the eight entries of rows.
        QCOMPARE(model->rowCount(), int(std::size(rows)));
        for (int i = 0; i < model->rowCount(); ++i)
            QVERIFY2(model->rows().at(i).scale == rows[i].scale,
                     qPrintable(QStringLiteral("%1: %2").arg(rows[i].name).arg(model->rows().at(i).scale)));
    }

    void tdIsTheDistanceOfTheCursors()
    {
        ComtradePlotWidget viewer;
        auto* model = new ComtradeModel(&viewer);
        bindOne(&viewer, model, {0, 250, 500, 750, 1000}, {1, 2, 3, 4, 5});
        viewer.setStartTime(QDateTime(QDate(2024, 1, 31), QTime(10, 0), Qt::UTC));
        // Four steps move T1 from key 0 to key 1000; one step moves T2 to 250, so Td is 1000 - 250
        // = 750 µs, "0.750 ms".
        for (int i = 0; i < 4; ++i)
            viewer.onMoveT1Right();
        viewer.onMoveT2Right();
        QCOMPARE(viewer.t1CursorKey(), 1000.0);
        QCOMPARE(viewer.t2CursorKey(), 250.0);
        QCOMPARE(viewer.tdLabelText(), QStringLiteral("Td: 0.750 ms"));
        QCOMPARE(cursorText(&viewer, 2), QStringLiteral("Td: 0.750 ms"));
        QCOMPARE(viewer.t1LabelText(), QStringLiteral("T1: 10:00:00.001.000"));
        QCOMPARE(viewer.t2LabelText(), QStringLiteral("T2: 10:00:00.000.250"));
    }

    // A .dat of other origin may hold any time: no time names no text, a
    // time beyond qint64 is clamped, nothing converts out of range.
    void keysOfAnyValue()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        ComtradePlotWidget viewer;
        auto* model = new ComtradeModel(&viewer);
        // Keys NaN, 1000, 1e300 and -1e300: two ends of no valid time and one out of qint64 range
        // each way.
        bindOne(&viewer, model, {nan, 1000, 1e300, -1e300}, {1, 2, 3, 4});
        viewer.setStartTime(QDateTime(QDate(2024, 1, 31), QTime(10, 0), Qt::UTC));
        viewer.resize(800, 400);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer, kPatienceMs));
        const qint64 max = std::numeric_limits<qint64>::max();
        // Neither end of the range has a time, so the range label shows only its brackets.
        QCOMPARE(viewer.findChild<QLabel*>("rangeLabel")->text(), QStringLiteral("[, ]"));
        QCOMPARE(viewer.findChild<QLabel*>("durationLabel")->text(), QString());
        QCOMPARE(viewer.t1SampleIndex(), 0);
        // Two steps put T1 on 1e300, clamped to the qint64 maximum.
        viewer.onMoveT1Right();
        viewer.onMoveT1Right();
        QCOMPARE(viewer.t1LabelText(), QStringLiteral("T1: ") + viewer.formatAbsoluteTime(max));
        QVERIFY(viewer.formatAbsoluteTime(max).size() > 12);
        // Three steps put T2 on -1e300, which gives no text, while Td is still shown as the
        // clamped difference.
        viewer.onMoveT2Right();
        viewer.onMoveT2Right();
        viewer.onMoveT2Right();
        QCOMPARE(viewer.t2LabelText(), QStringLiteral("T2: "));
        QCOMPARE(viewer.tdLabelText(), QStringLiteral("Td: ") + viewer.formatRelativeTime(max));
        // Back on the NaN key, T1's text is empty.
        viewer.onMoveT1Left();
        viewer.onMoveT1Left();
        QCOMPARE(viewer.t1LabelText(), QStringLiteral("T1: "));
        // These calls have no comparison: zoom, move to the end and replot must run through with
        // such keys.
        viewer.onInitialState();
        viewer.onZoomIn();
        viewer.onMoveToEnd();
        QApplication::processEvents();
        viewer.channelPlot()->replot();
        viewer.timeAxisPlot()->replot();
    }

    // Without samples no cursor index is stored and the step keys do nothing.
    void aViewerWithoutSamples()
    {
        ComtradePlotWidget viewer;
        // These handlers are called before any model is bound.
        viewer.onZoomIn();
        viewer.onMoveT1Right();
        viewer.onInitialState();
        viewer.onUpdateTValues();
        QCOMPARE(viewer.t1SampleIndex(), -1);
        auto* model = new ComtradeModel(&viewer);
        // A bound model with no samples keeps both cursor indices at -1 and the range label empty.
        bindOne(&viewer, model, {}, {});
        viewer.setStartTime(QDateTime(QDate(2024, 1, 31), QTime(10, 0), Qt::UTC));
        viewer.onMoveT1Right();
        viewer.onMoveT2Left();
        viewer.onInitialState();
        QCOMPARE(viewer.t1SampleIndex(), -1);
        QCOMPARE(viewer.t2SampleIndex(), -1);
        QCOMPARE(viewer.findChild<QLabel*>("rangeLabel")->text(), QString());
        // With no sample, the mouse lookup gives index -1 and x 0.0.
        QCOMPARE(viewer.getMousePositionIndexAndX(QPoint(100, 50)), qMakePair(-1, 0.0));
        QCOMPARE(viewer.getMousePositionX(QPoint(100, 50)), 0.0);
    }
};

ZEVO_GUI_TEST_MAIN(TestWaveformParts)
#include "tst_waveformparts.moc"
