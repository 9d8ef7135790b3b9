/*
 * Drives the COMTRADE viewer end to end as a Qt GUI test. Records are written into a temporary
 * directory, either by the fixture writer or by hand for odd .dat and .hdr contents, then opened
 * and shown. Each slot works the viewer through clicks, drags, key presses, tool bar actions and
 * the modal sort and settings dialogs. It then checks cursor sample indexes and keys, the three
 * cursor texts, the strips' time and value ranges, the table's names, kinds and values, and the
 * axis tags against numbers traced from the record. initTestCase must run first, because its
 * records and its en_US locale underlie most expected strings.
 */
#include "AxisTag.h"
#include "ComtradeData.h"
#include "ComtradeModel.h"
#include "ComtradeReader.h"
#include "DeviceState.h"
#include "GuiTestMain.h"
#include "LogCapture.h"
#include "ModalWatch.h"
#include "Patience.h"
#include "ReorderDrop.h"
#include "ViewerDriving.h"
#include "WaveformRecords.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

// The viewer of a record opened from its .cfg, driven through its strips,
// tool bar, shortcuts, table and dialogs. The records come from the
// COMTRADE fixture writer.

namespace {

// Three whole cycles of 12 samples (the raw sine is round(1000·sin(2πn/12)), as
// theValuesOfEveryRowAtTwoCursors checks). At 1000 us apart, the keys run from 0 to 35000.
constexpr int kSineSamples = 36;

// Six samples, 1000 us apart (keys 0 to 5000): two currents, a small
// voltage, a channel of neither unit, a channel of zeros, a binary input.
RecordDescription rangesRecord()
{
    RecordDescription d;
    // Every scale is 1.0, so shown values equal the raw ones. The largest current magnitude is
    // IA's 120 at sample 2, giving ±132 for both currents. F1's largest magnitude is 51, giving 51
    // x 1.1. ZZ has no magnitude at all and takes the ±1 fallback checked in valueRangesByUnit.
    d.analog = {{"IA", 1.0, {0, 80, -120, 40, -30, 10}},
                {"IB", 1.0, {35, -60, 0, 10, 20, -5}},
                {"UA", 1.0, {30, -20, 0, 5, 10, 0}},
                {"F1", 1.0, {49, 50, 51, 50, 49, 50}},
                {"ZZ", 1.0, {0, 0, 0, 0, 0, 0}}};
    d.digital = QStringList{"BI1"};
    d.digitalOriginals = QStringList{"1"};
    // With this original state and change, BI1 reads 0 on samples 0 to 2 and 1 from sample 3 on.
    // sortChannels and stepKeysAtBothEnds check this, and it gives BI1 a range of 1 x 1.1.
    d.digitalChanges = {{1, 3, 2}};
    return d;
}

// 36 samples, 1000 us apart: a current of 10 A peak, a voltage group of
// 100 V peak, a DC channel with parameters, two binary inputs.
RecordDescription sineRecord(int algorithmCode)
{
    RecordDescription d;
    // The three sine files written in initTestCase differ only in this header algorithm, which the
    // viewer's analysis follows.
    d.algorithmCode = algorithmCode;
    // A ramp with a four-sample sawtooth: 100, 111, 122, 133, 104, 115, and so on, reaching 165 at
    // n = 35. It stays below 200 throughout, so the DCFiltering4 curve is zero for every sample.
    QVector<double> dc;
    for (int n = 0; n < kSineSamples; ++n)
        dc << 100 + (n % 4) * 10 + n;
    // IA's raw peak of 1000 x 0.01 gives 10 A, and the voltages' 1000 x 0.1 gives 100 V. UB and UC
    // are the same sine shifted by -120 and 120.
    d.analog = {{"IA", 0.01, sineSamples(1000, kSineSamples)},
                {"UA", 0.1, sineSamples(1000, kSineSamples)},
                {"UB", 0.1, sineSamples(1000, kSineSamples, -120)},
                {"UC", 0.1, sineSamples(1000, kSineSamples, 120)},
                {"DC1", 1.0, dc}};
    d.digital = QStringList{"BI1", "BI2"};
    d.digitalOriginals = QStringList{"1", "2"};
    d.digitalChanges = {{1, 10, 2}, {2, 20, 1}};
    // These parameters feed the DC formulas checked below. Under DCFiltering,DFT the instant value
    // is (200 - x) / 100, so x = 120 at sample 20 gives 0.8.
    d.dcParameters = {{"DC1", "1,200,8"}};
    return d;
}

// Table and strip order of a sine record: five analog channels, three line voltages derived from
// UA, UB and UC, then two binary inputs. Every per-row loop over a sine viewer runs over these
// ten.
const QStringList kSineRows = {"IA", "UA", "UB", "UC", "DC1", "UAB", "UBC", "UCA", "BI1", "BI2"};

// 36 samples whose first and last values are negative peaks or near them
// (IA -70.670 and -61.200 A), a voltage near its positive peak at both
// ends, and a binary input that is set throughout: tags at both edges of
// the strips and near their tops and bottoms.
RecordDescription edgeRecord()
{
    RecordDescription d;
    // The scale 0.07067 makes the first and last IA samples read -70.670 and -61.200 with three
    // decimals. The minus sign is what must stay inside the strip's left edge.
    d.analog = {{"IA", 0.07067, sineSamples(1000, kSineSamples, -90)},
                {"UA", 0.1, sineSamples(5700, kSineSamples, -90)},
                {"UB", 0.1, sineSamples(5700, kSineSamples, 80)}};
    d.digital = QStringList{"BI1"};
    d.digitalOriginals = QStringList{"2"};
    return d;
}

// The box a text item is drawn in, from the anchors of its corners.
QRectF drawnBox(QCPItemText* text)
{
    // pixelPosition turns each corner anchor into widget pixels. normalized() keeps the box valid
    // whichever corner comes out left of or above the other.
    return QRectF(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition()).normalized();
}

// Failure text for QVERIFY2: the drawn box and the bounds it was expected to lie within.
QString describe(const QRectF& box, const QRectF& bounds)
{
    return QStringLiteral("box (%1, %2)-(%3, %4) outside (%5, %6)-(%7, %8)")
        .arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())
        .arg(bounds.left()).arg(bounds.top()).arg(bounds.right()).arg(bounds.bottom());
}

// Every tag whole inside its strip, its arrow from the sample to the
// label; the three cursor texts whole inside the time axis plot, T1's and
// T2's over their markers.
void expectTagsAndTextsInside(ComtradePlotWidget* viewer)
{
    // One pass per strip. Tag lists are indexed like the strips, so entry i of t1AxisTags and
    // t2AxisTags belongs to strip i.
    QCustomPlot* plot = viewer->channelPlot();
    for (int i = 0; i < plot->axisRectCount(); ++i) {
        const QRectF bounds(strip(viewer, i)->rect());
        for (AxisTag* tag : {viewer->t1AxisTags().at(i), viewer->t2AxisTags().at(i)}) {
            QVERIFY(tag->labelItem()->visible());
            const QRectF box = drawnBox(tag->labelItem());
            QVERIFY2(bounds.contains(box), qPrintable(QStringLiteral("strip %1 ").arg(i) + describe(box, bounds)));
            // The arrow runs from its tail at the label to the tracer on the sample. It is exactly
            // 15 pixels across, and both of its ends stay between the strip's left and right
            // edges.
            const QPointF sample = tag->tracerItem()->position->pixelPosition();
            const QPointF tail = tag->arrowItem()->start->pixelPosition();
            QCOMPARE(tag->arrowItem()->end->pixelPosition(), sample);
            QCOMPARE(qAbs(tail.x() - sample.x()), 15.0);
            QVERIFY(bounds.left() <= qMin(tail.x(), sample.x()) && qMax(tail.x(), sample.x()) <= bounds.right());
            // The label begins where the arrow ends, on the arrow's side.
            QCOMPARE(tail.x() > sample.x() ? box.left() : box.right(), tail.x());
        }
    }
    // Second part: the time axis plot's cursor texts must lie whole inside its viewport.
    QCustomPlot* timePlot = viewer->timeAxisPlot();
    const QRectF visible(timePlot->viewport());
    QList<QCPItemText*> texts;
    QList<QCPItemLine*> markers;
    // Splits the items by type while keeping item order. texts[i] and markers[i] are then paired
    // for T1 and T2, and the third text (Td) has no marker.
    for (int i = 0; i < timePlot->itemCount(); ++i) {
        if (auto* text = qobject_cast<QCPItemText*>(timePlot->item(i)))
            texts << text;
        else if (auto* line = qobject_cast<QCPItemLine*>(timePlot->item(i)))
            markers << line;
    }
    // Exactly three texts and two markers. Any extra item of either type would break the pairing
    // by index below.
    QCOMPARE(texts.size(), 3);
    QCOMPARE(markers.size(), 2);
    for (int i = 0; i < texts.size(); ++i) {
        const QRectF box = drawnBox(texts.at(i));
        QVERIFY2(visible.contains(box), qPrintable(texts.at(i)->text() + " " + describe(box, visible)));
        // Only T1's and T2's texts have markers. The marker's x must fall within the text box, so
        // a text pushed inward to fit still covers its cursor.
        if (i < markers.size()) {
            const double x = markers.at(i)->end->pixelPosition().x();
            QVERIFY2(box.left() <= x && x <= box.right(), qPrintable(texts.at(i)->text()));
        }
    }
}

// A record of other origin: one current and one binary input whose .dat
// lines hold these times and values, in this order; no .hdr ("DFT").
QString writeTimedRecord(const QString& dir, const QVector<QPair<int, int>>& samples)
{
    // Written without the fixture writer so that the .dat times can be out of order and repeated,
    // which the fixture writer's records never are.
    const QString base = dir + QStringLiteral("/timed");
    QFile cfg(base + QStringLiteral(".cfg"));
    QFile dat(base + QStringLiteral(".dat"));
    // Returns an empty path on any open, write or flush failure. Callers check isEmpty before
    // opening the record.
    if (!cfg.open(QIODevice::WriteOnly) || !dat.open(QIODevice::WriteOnly))
        return QString();
    // The sample count in the rate line is taken from samples.size(), so the .dat below must hold
    // exactly one line per pair.
    QByteArray cfgText = "OTHER,1\n2,1A,1D\n1,IA,A,,A,1,0,0,-32768,32767\n2,BI1,0\n50\n1\n";
    cfgText += "1000," + QByteArray::number(samples.size()) + "\n";
    cfgText += "01/31/24,14:23:05.007000\n01/31/24,14:23:05.007000\nASCII\n1\n";
    QByteArray datText;
    // Each .dat line holds the 1-based sample number, the time, IA's value, and 0 for BI1. Times
    // are written in the order given, unsorted.
    for (int i = 0; i < samples.size(); ++i) {
        datText += QByteArray::number(i + 1) + ',' + QByteArray::number(samples.at(i).first) + ','
            + QByteArray::number(samples.at(i).second) + ",0\n";
    }
    // A short write counts as a failure. Both files are flushed before returning, and the QFile
    // objects close as they leave scope.
    if (cfg.write(cfgText) != cfgText.size() || dat.write(datText) != datText.size() || !cfg.flush()
        || !dat.flush())
        return QString();
    // The .cfg path is the handle openRecord takes, with the .dat beside it.
    return cfg.fileName();
}

// Reads the model's stored T1 value of one kind for a row. A kind the row lacks yields NaN, which
// fails against the finite expected values instead of passing as zero.
double t1Value(ComtradePlotWidget* viewer, int row, const QString& kind)
{
    auto* model = qobject_cast<ComtradeModel*>(viewer->channelTable()->model());
    return model->rows().at(row).t1Values.value(kind, std::numeric_limits<double>::quiet_NaN());
}

// Display text of one cell. The tests use column 0 for the channel name, column 1 for the shown
// value kinds, and column 2 for their values. Columns 1 and 2 hold one line per kind, in the same
// order.
QString tableText(ComtradePlotWidget* viewer, int row, int column)
{
    QAbstractItemModel* model = viewer->channelTable()->model();
    return model->data(model->index(row, column)).toString();
}

// Values in the graph's data container order, which is key order. Expected vectors therefore list
// them sample by sample: key 0, 1000, and so on.
QVector<double> graphValues(QCPGraph* graph)
{
    QVector<double> values;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
        values << it->value;
    return values;
}

// Sends separate key clicks to the viewer itself, so each one reaches the viewer's shortcuts as a
// single press would.
void pressKey(ComtradePlotWidget* viewer, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(viewer, key, modifiers);
}

// Returns the first button of the wanted role in the dialog's button box. Returns nullptr when no
// button has that role or the button is not a QPushButton.
QPushButton* dialogButton(QWidget* dialog, QDialogButtonBox::ButtonRole role)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == role)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

// Texts of the dialog's list view in row order, used to check the order in which a dialog opens.
QStringList listEntries(QWidget* dialog)
{
    auto* list = dialog->findChild<QListView*>();
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts << list->model()->index(row, 0).data().toString();
    return texts;
}

} // namespace

// Each private slot is one test case. The four record paths written in initTestCase are shared,
// while slots that need other records write them into the same temporary directory.
class TestComtradePlotWidget : public QObject
{
    Q_OBJECT

private:
    // Holds every record written during the run. QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_ranges;
    // The same sine record under three algorithm codes. aDcChannelWithAndWithoutDcFormulas picks
    // one by its code.
    QString m_sineDcFiltering;
    QString m_sineDft;
    QString m_sineDcFiltering4;

    // Builds the viewer's input data outside the viewer, for comparison. The .dat and .hdr paths
    // are the .cfg path with its last four characters replaced, and comtradeAlgorithm() supplies
    // the current global algorithm.
    ComtradeData dataOf(const QString& cfg)
    {
        ComtradeReader reader;
        reader.load(cfg, cfg.chopped(4) + ".dat", cfg.chopped(4) + ".hdr");
        return buildComtradeData(reader.config(), reader.samples(), comtradeAlgorithm());
    }

    // Reset View: every strip shows the whole record, both cursors on the
    // first sample.
    static void expectTheWholeRecordWithCursorsAtStart(ComtradePlotWidget* viewer)
    {
        // Only valid for sine records: ten strips, keys 0 to 35000.
        for (int i = 0; i < kSineRows.size(); ++i)
            QCOMPARE(stripRange(viewer, i), QCPRange(0, 35000));
        QCOMPARE(viewer->t1SampleIndex(), 0);
        QCOMPARE(viewer->t2SampleIndex(), 0);
        // With both cursors at key 0, both texts show the trigger time and Td is zero.
        QCOMPARE(cursorTexts(viewer),
                 QStringList({"T1: 14:23:05.007.000", "T2: 14:23:05.007.000", "Td: 0.000 ms"}));
    }

private slots:
    void initTestCase()
    {
        // A fixed locale makes QLocale().toString give "7.071" and "1,000.000", with a comma group
        // separator, in every expected string.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_dir.isValid());
        // An empty path from writeRecord means the write failed. All four results are checked once
        // below.
        m_ranges = writeRecord(rangesRecord(), m_dir.path(), "ranges");
        m_sineDcFiltering = writeRecord(sineRecord(ALGO_DCFILTERING_DFT), m_dir.path(), "sine_dcfiltering");
        m_sineDft = writeRecord(sineRecord(ALGO_DFT), m_dir.path(), "sine_dft");
        m_sineDcFiltering4 = writeRecord(sineRecord(ALGO_DCFILTERING4), m_dir.path(), "sine_dcfiltering4");
        QVERIFY(!m_ranges.isEmpty() && !m_sineDcFiltering.isEmpty() && !m_sineDft.isEmpty()
                && !m_sineDcFiltering4.isEmpty());
    }

    // resetGlobals runs after every slot, failed ones included, since QTest calls cleanup after
    // each test function.
    void cleanup() { resetGlobals(); }

    // Each row pairs a .cfg that cannot be loaded with the exact reason that openComtradeRecord
    // must report.
    void aRecordThatCannotBeReadGivesTheReadersReason_data()
    {
        QTest::addColumn<QString>("cfg");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "/nonexistent/none.cfg" << "The configuration file cannot be opened.";
        QTest::newRow("truncated") << QStringLiteral(COMTRADE_FIXTURES "/truncated.cfg")
                                   << "The configuration file ends before all of its channel lines.";
        QTest::newRow("binary") << QStringLiteral(COMTRADE_FIXTURES "/binary.cfg")
                                << "Data file type BINARY is not supported.";
    }

    void aRecordThatCannotBeReadGivesTheReadersReason()
    {
        QFETCH(QString, cfg);
        LogCapture log;
        // A failed open gives no viewer and the reader's reason as the error. It also logs a
        // warning, which LogCapture records.
        const OpenedComtradeRecord opened = openComtradeRecord(cfg);
        QVERIFY(!opened.viewer);
        QTEST(opened.error, "reason");
        QVERIFY(log.contains(QtWarningMsg, "Failed to load COMTRADE data."));
    }

    void anOpenedRecordShowsItsRowsAndTimes()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        QVERIFY(viewer);
        QCOMPARE(viewer->recordTitle(), m_sineDcFiltering);
        QAbstractItemModel* model = viewer->channelTable()->model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << tableText(viewer.get(), row, 0);
        QCOMPARE(names, kSineRows);
        // One strip, one graph and one pair of tags per table row, derived and binary rows
        // included.
        QCOMPARE(viewer->channelPlot()->axisRectCount(), kSineRows.size());
        QCOMPARE(viewer->channelPlot()->graphCount(), kSineRows.size());
        QCOMPARE(viewer->t1AxisTags().size(), kSineRows.size());
        QCOMPARE(viewer->t2AxisTags().size(), kSineRows.size());
        // The viewer takes the algorithm from this record's header, DCFiltering,DFT.
        QCOMPARE(viewer->analysisAlgorithm(), int(PlotAlgorithmDcFilteringDft));

        // Keys 0 to 35000 us after the trigger time 14:23:05.007.
        auto* range = viewer->findChild<QLabel*>("rangeLabel");
        auto* duration = viewer->findChild<QLabel*>("durationLabel");
        // Sample 35 at 1000 us apart gives 35000 us, so the end time is 14:23:05.042 and the
        // duration 35.000 ms. Each label also carries its text as a tool tip.
        QCOMPARE(range->text(), QStringLiteral("[14:23:05.007.000, 14:23:05.042.000]"));
        QCOMPARE(range->toolTip(), range->text());
        QCOMPARE(duration->text(), QStringLiteral("35.000 ms"));
        QCOMPARE(duration->toolTip(), duration->text());
        // Both cursors on the first sample.
        QCOMPARE(viewer->t1SampleIndex(), 0);
        QCOMPARE(viewer->t2SampleIndex(), 0);
        QCOMPARE(cursorTexts(viewer.get()),
                 QStringList({"T1: 14:23:05.007.000", "T2: 14:23:05.007.000", "Td: 0.000 ms"}));
        for (int i = 0; i < kSineRows.size(); ++i)
            QCOMPARE(stripRange(viewer.get(), i), QCPRange(0, 35000));
        QCOMPARE(viewer->timeAxisPlot()->axisRect()->axis(QCPAxis::atTop)->range(), QCPRange(0, 35000));

        // The model lives as long as its viewer.
        QPointer<QAbstractItemModel> kept(model);
        // kept turns null only once the model is deleted. The model's parent being the viewer
        // means destroying the viewer deletes it.
        QCOMPARE(model->parent(), viewer.get());
        LogCapture log;
        // Destroying the viewer through its owning pointer must delete the model and log the
        // destructor's debug message.
        viewer.reset();
        QVERIFY(kept.isNull());
        QVERIFY(log.contains(QtDebugMsg, "Comtrade plot destructed."));
    }

    void theTimeAxisShowsDateAndTime()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        QVERIFY(showViewer(viewer.get()));
        // Only the top axis of the time plot is shown. Its labels are checked tick by tick below.
        QCPAxis* axis = viewer->timeAxisPlot()->axisRect()->axis(QCPAxis::atTop);
        QVERIFY(axis->visible());
        QVERIFY(!viewer->timeAxisPlot()->axisRect()->axis(QCPAxis::atBottom)->visible());
        const QVector<QString> labels = axis->tickVectorLabels();
        const QVector<double> ticks = axis->tickVector();
        QVERIFY(!labels.isEmpty());
        // The trigger time in UTC. Tick keys are microseconds, so the tick divided by 1000
        // (truncated) is added as milliseconds: tick 5000 gives the date, then 14:23:05.012.000 on
        // its own line.
        const QDateTime start(QDate(2024, 1, 31), QTime(14, 23, 5, 7), Qt::UTC);
        for (int i = 0; i < labels.size(); ++i) {
            // A tick before the first sample has an empty label.
            const QString expected =
                ticks.at(i) < 0 ? QString()
                                : start.addMSecs(qint64(ticks.at(i)) / 1000).toString("yyyy-MM-dd\nhh:mm:ss.zzz");
            QCOMPARE(labels.at(i), expected);
        }
    }

    void theToolBarAndItsShortcuts()
    {
        auto viewer = openRecord(m_ranges);
        // Texts, shortcuts and tool tip suffixes are parallel lists. Index i of each belongs to
        // the action whose text sits at index i of texts.
        const QStringList texts = {"Export Image",  "Zoom In",     "Zoom Out",     "Move to Start",
                                   "Step Backward", "Reset View",  "Step Forward", "Move to End",
                                   "Sort Channels", "Settings"};
        const QStringList shortcuts = {"Ctrl+E", "Ctrl++", "Ctrl+-", "Home",   "Left",
                                       "Ctrl+R", "Right",  "End",    "Ctrl+S", "Ctrl+P"};
        // The tool tips show Left and Right as arrow characters, while the shortcuts themselves
        // are the plain Left and Right keys.
        const QStringList suffixes = {" (Ctrl+E)", " (Ctrl++)", " (Ctrl+-)", " (Home)", " (\u2190)",
                                      " (Ctrl+R)", " (\u2192)", " (End)", " (Ctrl+S)", " (Ctrl+P)"};
        QStringList seen;
        int separators = 0;
        // Walks the tool bar in order, writing separators as "|" so that the whole layout can be
        // compared in one list.
        for (QAction* action : viewer->findChild<QToolBar*>()->actions()) {
            if (action->isSeparator()) {
                ++separators;
                seen << "|";
                continue;
            }
            const int i = texts.indexOf(action->text());
            QVERIFY2(i >= 0, qPrintable(action->text()));
            seen << action->text();
            QVERIFY(!action->icon().isNull());
            QCOMPARE(action->toolTip(), action->text() + suffixes.at(i));
            QCOMPARE(action->shortcut(), QKeySequence(shortcuts.at(i)));
            // Each tool bar action is also added to the viewer, so its shortcut answers key
            // presses sent to the viewer, as pressKey does.
            QVERIFY(viewer->actions().contains(action));
        }
        QCOMPARE(separators, 3);
        QCOMPARE(seen, QStringList({"Export Image", "|", "Zoom In", "Zoom Out", "|", "Move to Start",
                                    "Step Backward", "Reset View", "Step Forward", "Move to End", "|",
                                    "Sort Channels", "Settings"}));
        QCOMPARE(toolAction(viewer.get(), "Step Backward")->shortcut(), QKeySequence(Qt::Key_Left));
        QCOMPARE(toolAction(viewer.get(), "Step Forward")->shortcut(), QKeySequence(Qt::Key_Right));
        QStringList cursorKeys;
        // The four cursor-step shortcuts have no text and no tool bar button. They are found as
        // the viewer's actions with empty text, in the order the viewer added them.
        for (QAction* action : viewer->actions()) {
            if (action->text().isEmpty())
                cursorKeys << action->shortcut().toString();
        }
        QCOMPARE(cursorKeys, QStringList({"Ctrl+Left", "Ctrl+Right", "Shift+Left", "Shift+Right"}));
    }

    // Currents share +-132 (120 x 1.1); a voltage below the floor of 50
    // gets 55; a row of neither unit its own largest magnitude x 1.1; zeros
    // +-1; the binary input its own states.
    void valueRangesByUnit()
    {
        auto viewer = openRecord(m_ranges);
        QVERIFY(viewer);
        // Per graph in record order IA, IB, UA, F1, ZZ, BI1: the half height of its symmetric
        // value range, and its pen colour.
        const struct {
            double half;
            QColor pen;
        } expected[] = {{132, QColor("#FFFF00")}, {132, QColor("#00FF00")}, {55, QColor("#FFFF00")},
                        {51 * 1.1, QColor(Qt::blue)}, {1, QColor(Qt::blue)}, {1.1, QColor(Qt::blue)}};
        QCOMPARE(viewer->channelPlot()->graphCount(), 6);
        for (int i = 0; i < 6; ++i) {
            QCPGraph* graph = viewer->channelPlot()->graph(i);
            const QCPRange range = graph->valueAxis()->range();
            // qFuzzyCompare, because products such as 51 x 1.1 need not come out exact in floating
            // point.
            QVERIFY2(qFuzzyCompare(range.upper, expected[i].half), qPrintable(QString::number(range.upper)));
            QVERIFY(qFuzzyCompare(range.lower, -expected[i].half));
            QCOMPARE(graph->pen().color(), expected[i].pen);
            // A selected channel two pixels wider in its own colour.
            const QPen selected = graph->selectionDecorator()->pen();
            // The selection decorator's pen keeps the graph's colour and adds two to its width.
            QCOMPARE(selected.color(), expected[i].pen);
            QCOMPARE(selected.widthF(), graph->pen().widthF() + 2);
            // The value labels alternate sides, starting on the right.
            QCOMPARE(strip(viewer.get(), i)->axis(QCPAxis::atRight)->tickLabels(), i % 2 == 0);
            // Even strips label the right axis and odd strips the left, so neighbouring strips'
            // labels never sit on the same side.
            QCOMPARE(strip(viewer.get(), i)->axis(QCPAxis::atLeft)->tickLabels(), i % 2 == 1);
            // Both sides are 60 pixels. The top margin is 30 on the first strip and -5 on the
            // others. The bottom margin is 10 on the last strip (index 5) and 0 on the others.
            QCOMPARE(strip(viewer.get(), i)->margins(), QMargins(60, i == 0 ? 30 : -5, 60, i == 5 ? 10 : 0));
            QCOMPARE(strip(viewer.get(), i)->backgroundBrush().color(), QColor("#CCE8CF"));
        }
        // Table rows have a default height of 80 pixels.
        QCOMPARE(viewer->channelTable()->verticalHeader()->defaultSectionSize(), 80);
    }

    // Labels of a thousand and up would not fit the 60 pixels: every strip
    // and the time axis get the same wider margins, keeping one time scale.
    void sideMarginsFitTheWidestValueLabel()
    {
        // UA's ±57000 calls for thousands labels wider than 60 pixels in the strip's tick font.
        RecordDescription d;
        d.analog = {{"IA", 1.0, {0, 80, -120}}, {"UA", 1.0, {57000, 0, -57000}}};
        const QString cfg = writeRecord(d, m_dir.path(), "kilovolts");
        auto viewer = openRecord(cfg);
        QVERIFY(showViewer(viewer.get()));
        QCPAxis* left = strip(viewer.get(), 1)->axis(QCPAxis::atLeft);
        const QMargins first = strip(viewer.get(), 0)->margins();
        QVERIFY2(first.left() > 60, qPrintable(QString::number(first.left())));
        int widest = 0;
        for (const QString& label : left->tickVectorLabels()) {
            widest = qMax(widest, QFontMetrics(left->tickLabelFont()).horizontalAdvance(label));
            // Long labels must carry the locale's group separator rather than show an unbroken
            // digit run.
            QVERIFY2(label.size() < 9 || label.contains(QLatin1Char(',')), qPrintable(label));
        }
        // The widest label would not have fitted, and fits now.
        QVERIFY(widest + left->tickLabelPadding() > 60);
        // The margin is exactly the widest label plus the tick label padding, and it is the same
        // on both sides.
        QCOMPARE(first.left(), widest + left->tickLabelPadding());
        QCOMPARE(first.right(), first.left());
        QCOMPARE(first.top(), 30);
        QCOMPARE(strip(viewer.get(), 1)->margins(), QMargins(first.left(), -5, first.left(), 10));
        // The time plot takes the same margins, so its axis rect covers the same pixels as the
        // strips. A pixel then maps to the same time in both.
        QCOMPARE(viewer->timeAxisPlot()->axisRect()->margins().left(), first.left());
        QCOMPARE(viewer->timeAxisPlot()->axisRect()->margins().right(), first.left());
        QCOMPARE(viewer->timeAxisPlot()->axisRect()->left(), strip(viewer.get(), 0)->left());
        QCOMPARE(viewer->timeAxisPlot()->axisRect()->width(), strip(viewer.get(), 0)->width());
    }

    void clicksPlaceTheCursors()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        QVERIFY(showViewer(viewer.get()));

        // Left: T1 at the sample nearest to the click, on any strip.
        clickPlot(viewer.get(), pointAt(viewer.get(), 4, 3200));
        // Key 3200 on strip 4 (DC1) is nearest to the sample at 3000, index 3. The stored key is
        // the sample's time, not the clicked time.
        QCOMPARE(viewer->t1SampleIndex(), 3);
        QCOMPARE(viewer->t1CursorKey(), 3000.0);
        QCOMPARE(viewer->t2SampleIndex(), 0);
        // Td is 3000 - 0 us, shown as 3.000 ms.
        QCOMPARE(cursorTexts(viewer.get()),
                 QStringList({"T1: 14:23:05.010.000", "T2: 14:23:05.007.000", "Td: 3.000 ms"}));
        // The table follows: IA is 10 A peak, a whole cycle from sample 3 on.
        QCOMPARE(tableText(viewer.get(), 0, 2).section('\n', 0, 0), QStringLiteral("7.071"));
        // Sample 3 is the sine's peak: raw 1000 x 0.01 = 10.000 as the instant value on the third
        // line. The RMS on the first line is 10 / √2 = 7.071.
        QCOMPARE(tableText(viewer.get(), 0, 2).section('\n', 2, 2), QStringLiteral("10.000"));
        // Every strip's T1 tag shows its graph's value at the sample.
        for (int i = 0; i < kSineRows.size(); ++i) {
            // Each tag shows its own graph's value at index 3 with three decimals, and its tracer
            // sits at key 3000.
            AxisTag* tag = viewer->t1AxisTags().at(i);
            QVERIFY(tag->labelItem()->visible());
            const QCPGraphData& sample = *(viewer->channelPlot()->graph(i)->data()->constBegin() + 3);
            QCOMPARE(tag->labelItem()->text(), QLocale().toString(sample.value, 'f', 3));
            QCOMPARE(tag->tracerItem()->position->key(), 3000.0);
        }

        // Right: T2.
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, 19800), Qt::RightButton);
        // Key 19800 is nearest to 20000, index 20, and Td is 20000 - 3000 = 17000 us.
        QCOMPARE(viewer->t2SampleIndex(), 20);
        QCOMPARE(cursorTexts(viewer.get()),
                 QStringList({"T1: 14:23:05.010.000", "T2: 14:23:05.027.000", "Td: 17.000 ms"}));
        QCOMPARE(viewer->t2AxisTags().at(0)->tracerItem()->position->key(), 20000.0);

        // Any other button places nothing.
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, 30000), Qt::MiddleButton);
        // A middle click moves neither cursor.
        QCOMPARE(viewer->t1SampleIndex(), 3);
        QCOMPARE(viewer->t2SampleIndex(), 20);
    }

    // Exactly halfway between two samples: the earlier one.
    void aClickHalfwayPicksTheEarlierSample()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        QVERIFY(showViewer(viewer.get()));
        // The first strip's pixel width sets the scale of the view below.
        QCPAxisRect* first = strip(viewer.get(), 0);
        const int width = first->width();
        // Two microseconds a pixel: samples 2000 and 3000 both in view.
        setViewRange(viewer.get(), 2000, 2000 + 2 * width);
        // A width over 500 pixels keeps pixel 250 inside the strip.
        QVERIFY(width > 500);
        const QPoint at(first->left() + 250, first->center().y());
        // Range 2000 to 2000 + 2·width maps each pixel to 2 us. Pixel 250 from the left edge is
        // key 2500, exactly between samples 2 and 3. The mapping is checked before the click, so a
        // rounding error shows up here.
        QCOMPARE(first->axis(QCPAxis::atBottom)->pixelToCoord(at.x()), 2500.0);
        clickPlot(viewer.get(), at);
        QCOMPARE(viewer->t1SampleIndex(), 2);
        QCOMPARE(viewer->t1CursorKey(), 2000.0);
    }

    void aDragPlacesNothing()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        QVERIFY(showViewer(viewer.get()));
        const QPoint from = pointAt(viewer.get(), 1, 10000);
        // The first drag's offsets (d/2 + 1, d - d/2) add up to d + 1 pixels; for d = 10 that is
        // (6, 5), or 11. The second drag's (d/2, d - d/2) adds up to exactly d, for example (5,
        // 5). That drag still counts as a click at key 10000, sample 10.
        const int distance = QApplication::startDragDistance();
        // Farther than the start-drag distance, counted across and down.
        dragPlot(viewer.get(), from, from + QPoint(distance / 2 + 1, distance - distance / 2));
        QCOMPARE(viewer->t1SampleIndex(), 0);
        QCOMPARE(viewer->t1CursorKey(), 0.0);
        // Within it: a click.
        dragPlot(viewer.get(), from, from + QPoint(distance / 2, distance - distance / 2));
        QCOMPARE(viewer->t1SampleIndex(), 10);
    }

    // Zoomed in between two samples: no sample in view, the cursor stays.
    void aClickWithoutASampleInViewPlacesNothing()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        QVERIFY(showViewer(viewer.get()));
        // Five Ctrl+Right steps put T1 on sample 5 at key 5000.
        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier, 5);
        QCOMPARE(viewer->t1SampleIndex(), 5);
        const QStringList before = cursorTexts(viewer.get());
        const QString values = tableText(viewer.get(), 0, 2);
        // 7200 to 7800 holds no multiple of 1000, so neither click finds a sample. Cursors, texts
        // and table must stay exactly as before.
        setViewRange(viewer.get(), 7200, 7800);
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, 7500));
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, 7500), Qt::RightButton);
        QCOMPARE(viewer->t1SampleIndex(), 5);
        QCOMPARE(viewer->t1CursorKey(), 5000.0);
        QCOMPARE(viewer->t2SampleIndex(), 0);
        QCOMPARE(cursorTexts(viewer.get()), before);
        QCOMPARE(tableText(viewer.get(), 0, 2), values);
    }

    // A first row without points (a DC channel under "DFT", first in the
    // record or sorted there): the view and the cursors go by the record's
    // times all the same.
    void aFirstRowWithoutPointsKeepsTheTimes_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::newRow("first in the record") << false;
        QTest::newRow("sorted into row 0") << true;
    }

    void aFirstRowWithoutPointsKeepsTheTimes()
    {
        QFETCH(bool, sorted);
        // Under DFT, DC1 gets no points. In the unsorted case DC1 is moved from index 4 to the
        // front of the record before writing. In the sorted case it stays at index 4 and the sort
        // dialog moves it.
        RecordDescription d = sineRecord(ALGO_DFT);
        if (!sorted)
            d.analog.move(4, 0);
        auto viewer = openRecord(writeRecord(d, m_dir.path(), sorted ? "dc_sorted" : "dc_first"));
        QVERIFY(viewer);
        QVERIFY(showViewer(viewer.get()));
        if (sorted) {
            // ModalWatch runs this on the modal sort dialog that Ctrl+S opens. Dropping entry 4
            // (DC1) at row 0 and pressing OK puts DC1 first in the table.
            const ModalWatch reordered([](QWidget* dialog) {
                dropEntry(dialog->findChild<QListView*>(), 4, 0);
                QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::AcceptRole), Qt::LeftButton);
            });
            pressKey(viewer.get(), Qt::Key_S, Qt::ControlModifier);
            QVERIFY(reordered.ran());
            // The keys below go to the viewer's window again.
            QApplication::setActiveWindow(viewer.get());
            QVERIFY(QTest::qWaitForWindowActive(viewer.get(), kPatienceMs));
        }
        QCOMPARE(tableText(viewer.get(), 0, 0), QStringLiteral("DC1"));
        QCOMPARE(tableText(viewer.get(), 1, 0), QStringLiteral("IA"));
        // Row 0's graph is empty, yet every strip spans 0 to 35000, so the time range does not
        // depend on row 0's graph.
        QVERIFY(viewer->channelPlot()->graph(0)->data()->isEmpty());
        for (int i = 0; i < kSineRows.size(); ++i)
            QCOMPARE(stripRange(viewer.get(), i), QCPRange(0, 35000));

        // Clicks on any strip place the cursors at the nearest sample.
        clickPlot(viewer.get(), pointAt(viewer.get(), 1, 3200));
        // The click on strip 1 (IA) and the right click on the empty strip 0 both find samples, 3
        // and 20.
        QCOMPARE(viewer->t1SampleIndex(), 3);
        QCOMPARE(viewer->t1CursorKey(), 3000.0);
        QCOMPARE(tableText(viewer.get(), 1, 2).section('\n', 0, 0), QStringLiteral("7.071"));
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, 19800), Qt::RightButton);
        QCOMPARE(viewer->t2SampleIndex(), 20);
        QCOMPARE(cursorTexts(viewer.get()),
                 QStringList({"T1: 14:23:05.010.000", "T2: 14:23:05.027.000", "Td: 17.000 ms"}));

        // Start and end of the record at the width shown; Reset View.
        setViewRange(viewer.get(), 10000, 20000);
        // With a 10000 us view, End shows 25000 to 35000 and Home shows 0 to 10000, on the empty
        // strip 0 and on strip 9 alike.
        pressKey(viewer.get(), Qt::Key_End);
        QCOMPARE(stripRange(viewer.get(), 0), QCPRange(25000, 35000));
        QCOMPARE(stripRange(viewer.get(), 9), QCPRange(25000, 35000));
        pressKey(viewer.get(), Qt::Key_Home);
        QCOMPARE(stripRange(viewer.get(), 0), QCPRange(0, 10000));
        pressKey(viewer.get(), Qt::Key_Plus, Qt::ControlModifier, 3);
        // The zoom gives Reset View something to undo besides the cursors.
        pressKey(viewer.get(), Qt::Key_R, Qt::ControlModifier);
        expectTheWholeRecordWithCursorsAtStart(viewer.get());
    }

    // Times out of order (and one repeated) in a .dat of other origin: a
    // click gives the sample of the record that holds the nearest time,
    // the earliest of them, and the table shows that sample's values.
    void aClickOnTimesOutOfOrderGivesTheRecordsSample_data()
    {
        QTest::addColumn<double>("key");
        QTest::addColumn<bool>("halfway");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("value");
        // Samples in .dat order: 0 at 0, 1 at 1000, 2 at 2000, 3 at 5000, 4 at 4000, 5 at 3000
        // (value 30), 6 at 3000 (value 31). So 1400 gives index 1, 3000 gives index 5 rather than
        // 6, and 4900 gives index 3, where 5000 is stored.
        QTest::newRow("a time in order") << 1400.0 << false << 1 << 1000.0 << 10.0;
        QTest::newRow("a time stored later, the first of two") << 3000.0 << false << 5 << 3000.0 << 30.0;
        QTest::newRow("the last time stored early") << 4900.0 << false << 3 << 5000.0 << 50.0;
        // 3500 lies halfway between 3000 (index 5) and 4000 (index 4). The lower index, 4, is
        // chosen even though its time is the later one.
        QTest::newRow("halfway: the earlier sample, not the earlier time")
            << 3500.0 << true << 4 << 4000.0 << 40.0;
    }

    void aClickOnTimesOutOfOrderGivesTheRecordsSample()
    {
        QFETCH(double, key);
        QFETCH(bool, halfway);
        // Every time appears once except 3000, which appears twice with different values to tell
        // which of the two is taken.
        const QString cfg = writeTimedRecord(
            m_dir.path(), {{0, 0}, {1000, 10}, {2000, 20}, {5000, 50}, {4000, 40}, {3000, 30}, {3000, 31}});
        QVERIFY(!cfg.isEmpty());
        auto viewer = openRecord(cfg);
        QVERIFY(viewer);
        QVERIFY(showViewer(viewer.get()));
        // The strip spans the smallest to the largest time, 0 to 5000, although the last stored
        // time is 3000.
        QCOMPARE(stripRange(viewer.get(), 0), QCPRange(0, 5000));
        QPoint at = pointAt(viewer.get(), 0, key);
        if (halfway) {
            // Two microseconds a pixel, the key 250 pixels into the strip.
            QCPAxisRect* first = strip(viewer.get(), 0);
            QVERIFY(first->width() > 500);
            // The view starts at key - 500 at 2 us a pixel, so pixel 250 is exactly key.
            setViewRange(viewer.get(), key - 500, key - 500 + 2 * first->width());
            at = QPoint(first->left() + 250, first->center().y());
            QCOMPARE(first->axis(QCPAxis::atBottom)->pixelToCoord(at.x()), key);
        }
        clickPlot(viewer.get(), at);
        QTEST(viewer->t1SampleIndex(), "index");
        QTEST(viewer->t1CursorKey(), "time");
        // Scale 1 and offset 0 make the instant and raw values equal, for example 30 for index 5.
        QTEST(t1Value(viewer.get(), 0, "Instant Value"), "value");
        QTEST(t1Value(viewer.get(), 0, "Raw Value"), "value");
        // A right click at the same point gives T2 the same index.
        clickPlot(viewer.get(), at, Qt::RightButton);
        QTEST(viewer->t2SampleIndex(), "index");
    }

    // The step keys stay within the samples and recompute at both ends.
    void stepKeysAtBothEnds()
    {
        auto viewer = openRecord(m_ranges);
        QVERIFY(showViewer(viewer.get()));
        // Counting model resets shows the table is recomputed even when a step at either end
        // leaves the cursor where it is.
        QSignalSpy resets(viewer->channelTable()->model(), &QAbstractItemModel::modelReset);
        pressKey(viewer.get(), Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(viewer->t1SampleIndex(), 0);
        QVERIFY(resets.count() >= 1);
        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier, 2);
        QCOMPARE(viewer->t1SampleIndex(), 2);
        QCOMPARE(viewer->t1CursorKey(), 2000.0);
        // Key 2000 us after 14:23:05.007 gives 14:23:05.009.
        QCOMPARE(cursorTexts(viewer.get()).at(0), QStringLiteral("T1: 14:23:05.009.000"));
        // BI1 changes to 1 at sample 3.
        QCOMPARE(tableText(viewer.get(), 5, 2), QStringLiteral("0"));
        // Five steps from index 2 would reach 7, but they stop at the last sample, 5. BI1 (row 5)
        // reads 1 there.
        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier, 5);
        QCOMPARE(viewer->t1SampleIndex(), 5);
        QCOMPARE(tableText(viewer.get(), 5, 2), QStringLiteral("1"));
        resets.clear();
        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(viewer->t1SampleIndex(), 5);
        QVERIFY(resets.count() >= 1);

        pressKey(viewer.get(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(viewer->t2SampleIndex(), 0);
        // Seven steps from 0 also stop at 5, and one back gives 4. T1 at 5000 and T2 at 4000 then
        // show Td 1.000 ms, positive though T2 comes first.
        pressKey(viewer.get(), Qt::Key_Right, Qt::ShiftModifier, 7);
        QCOMPARE(viewer->t2SampleIndex(), 5);
        QCOMPARE(viewer->t2CursorKey(), 5000.0);
        pressKey(viewer.get(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(viewer->t2SampleIndex(), 4);
        QCOMPARE(cursorTexts(viewer.get()),
                 QStringList({"T1: 14:23:05.012.000", "T2: 14:23:05.011.000", "Td: 1.000 ms"}));
        // A cursor moved out of view moves all the same, hidden.
        setViewRange(viewer.get(), 0, 2500);
        // The view 0 to 2500 leaves T2's new key 3000 outside, so its tag is hidden while the
        // index still moves.
        pressKey(viewer.get(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(viewer->t2SampleIndex(), 3);
        QVERIFY(!viewer->t2AxisTags().at(0)->labelItem()->visible());
    }

    void viewCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QPointF>("before"); // (lower, upper)
        QTest::addColumn<QPointF>("after");
        // before and after are (lower, upper) view ranges in us on the ranges record, whose keys
        // run from 0 to 5000.
        const int ctrl = int(Qt::ControlModifier);
        const int none = int(Qt::NoModifier);
        // For a 1000 us view, a zoom changes each side by 5 and a step shifts the view by 10.
        QTest::newRow("zoom in") << int(Qt::Key_Plus) << ctrl << "Zoom In" << QPointF(0, 1000) << QPointF(5, 995);
        QTest::newRow("zoom out") << int(Qt::Key_Minus) << ctrl << "Zoom Out" << QPointF(0, 1000)
                                  << QPointF(-5, 1005);
        QTest::newRow("step forward") << int(Qt::Key_Right) << none << "Step Forward" << QPointF(0, 1000)
                                      << QPointF(10, 1010);
        QTest::newRow("step backward") << int(Qt::Key_Left) << none << "Step Backward" << QPointF(0, 1000)
                                       << QPointF(-10, 990);
        // Move to End and Move to Start keep the 200 us width and place it against the record's
        // end (5000) or start (0).
        QTest::newRow("move to end") << int(Qt::Key_End) << none << "Move to End" << QPointF(100, 300)
                                     << QPointF(4800, 5000);
        QTest::newRow("move to start") << int(Qt::Key_Home) << none << "Move to Start" << QPointF(1100, 1300)
                                       << QPointF(0, 200);
    }

    // By key and by the tool bar, on every strip and the time axis.
    void viewCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, action);
        QFETCH(QPointF, before);
        QFETCH(QPointF, after);
        auto viewer = openRecord(m_ranges);
        QVERIFY(showViewer(viewer.get()));
        // way 0 uses the keyboard shortcut and way 1 the tool bar action, each from the same
        // starting range.
        for (int way = 0; way < 2; ++way) {
            setViewRange(viewer.get(), before.x(), before.y());
            if (way == 0)
                pressKey(viewer.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            else
                toolAction(viewer.get(), action)->trigger();
            for (int i = 0; i < 6; ++i) {
                const QCPRange range = stripRange(viewer.get(), i);
                // qFuzzyCompare never succeeds against 0, so both lower values are shifted by 1e4
                // before comparing. This covers results such as 0, 5 and -5.
                QVERIFY2(qFuzzyCompare(range.lower + 1e4, after.x() + 1e4) && qFuzzyCompare(range.upper, after.y()),
                         qPrintable(QStringLiteral("strip %1: %2 to %3").arg(i).arg(range.lower).arg(range.upper)));
            }
            // The time axis shows the same range as the strips.
            QCOMPARE(viewer->timeAxisPlot()->axisRect()->axis(QCPAxis::atTop)->range(), stripRange(viewer.get(), 0));
        }
    }

    void resetViewShowsTheWholeRecord()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        QVERIFY(showViewer(viewer.get()));
        // Both cursors are moved and the view zoomed, so every part of Reset View has something to
        // restore.
        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier, 4);
        pressKey(viewer.get(), Qt::Key_Right, Qt::ShiftModifier, 9);
        pressKey(viewer.get(), Qt::Key_Plus, Qt::ControlModifier, 3);
        QVERIFY(stripRange(viewer.get(), 0) != QCPRange(0, 35000));
        pressKey(viewer.get(), Qt::Key_R, Qt::ControlModifier);
        expectTheWholeRecordWithCursorsAtStart(viewer.get());
    }

    // A cursor outside the visible range keeps its place, its line and
    // tags hidden; a range change moves nothing.
    void cursorsOutOfViewAreHidden()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        QVERIFY(showViewer(viewer.get()));
        // T2 goes to 15000. The view 10000 to 20000 leaves T1, at 0, outside.
        pressKey(viewer.get(), Qt::Key_Right, Qt::ShiftModifier, 15);
        setViewRange(viewer.get(), 10000, 20000);
        QCustomPlot* plot = viewer->channelPlot();
        QList<QCPItemLine*> lines;
        for (int i = 0; i < plot->itemCount(); ++i) {
            auto* line = qobject_cast<QCPItemLine*>(plot->item(i));
            // Keeps the cursor lines: lines on the overlay layer with a visible pen and no arrow
            // head, which leaves out the tags' arrows.
            if (line && line->pen().color() != Qt::transparent && line->layer()->name() == "overlay"
                && !line->head().style())
                lines << line;
        }
        QCOMPARE(viewer->t1SampleIndex(), 0);
        QCOMPARE(viewer->t2SampleIndex(), 15);
        for (int i = 0; i < kSineRows.size(); ++i) {
            QVERIFY(!viewer->t1AxisTags().at(i)->labelItem()->visible());
            QVERIFY(!viewer->t1AxisTags().at(i)->arrowItem()->visible());
            QVERIFY(viewer->t2AxisTags().at(i)->labelItem()->visible());
        }
        // The two cursor lines: T2's shown at its key, T1's hidden.
        int shown = 0;
        // The line with pen colour (2, 101, 203) is the one at key 15000, T2's. The red line is
        // hidden along with T1's tags.
        for (QCPItemLine* line : lines) {
            if (line->pen().color() == QColor(2, 101, 203)) {
                QVERIFY(line->visible());
                QCOMPARE(line->start->key(), 15000.0);
                ++shown;
            } else if (line->pen().color() == QColor(Qt::red)) {
                QVERIFY(!line->visible());
            }
        }
        QCOMPARE(shown, 1);
        // Reset View shows the whole record, so T1's tag at key 0 is visible again.
        pressKey(viewer.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(viewer->t1AxisTags().at(0)->labelItem()->visible());
    }

    void tagsAndCursorTextsStayInside_data()
    {
        // Three plot widths, each with T1 on the first sample and on the last.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("t1First");
        for (const int width : {760, 1000, 1500}) {
            QTest::addRow("%d, T1 first", width) << width << true;
            QTest::addRow("%d, T1 last", width) << width << false;
        }
    }

    // Cursors at the first and the last sample: no tag loses its minus
    // sign at the left edge, no time text is cut at the right one; after
    // the plot is made narrower too, and after a zoom that brings cursors
    // placed inside to the edges (which moves no cursor).
    void tagsAndCursorTextsStayInside()
    {
        QFETCH(int, width);
        QFETCH(bool, t1First);
        const QString cfg = writeRecord(edgeRecord(), m_dir.path(), QStringLiteral("edges"));
        QVERIFY(!cfg.isEmpty());
        auto viewer = openRecord(cfg);
        // The window starts 400 pixels wider than the width under test and is narrowed later.
        QVERIFY(showViewer(viewer.get(), QSize(width + 400, 640)));
        const double last = (kSineSamples - 1) * 1000.0;
        // Keys 0 and 35000 are the first and last samples, which puts one cursor at each edge of
        // the view.
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, t1First ? 0 : last));
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, t1First ? last : 0), Qt::RightButton);
        QCOMPARE(viewer->t1SampleIndex(), t1First ? 0 : kSineSamples - 1);
        QCOMPARE(viewer->t2SampleIndex(), t1First ? kSineSamples - 1 : 0);
        QCOMPARE(viewer->t1AxisTags().at(0)->labelItem()->text(), QString::fromLatin1(t1First ? "-70.670" : "-61.200"));
        QCOMPARE(viewer->t2AxisTags().at(0)->labelItem()->text(), QString::fromLatin1(t1First ? "-61.200" : "-70.670"));
        expectTagsAndTextsInside(viewer.get());
        // A failing check inside expectTagsAndTextsInside returns only from the helper. This stops
        // the slot at the first layout that fails.
        if (QTest::currentTestFailed())
            return;

        // After the resize, the test waits until the plot has really become narrower. The replots
        // then update item pixel positions before they are read.
        const int before = viewer->channelPlot()->width();
        viewer->resize(width, 640);
        QVERIFY(QTest::qWaitFor([&] { return viewer->channelPlot()->width() < before; }, kPatienceMs));
        viewer->channelPlot()->replot();
        viewer->timeAxisPlot()->replot();
        expectTagsAndTextsInside(viewer.get());
        if (QTest::currentTestFailed())
            return;

        // Each tag on its own side, then at the edge of the view.
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, t1First ? 12000 : 23000));
        // 12000 and 23000 lie well inside the view.
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, t1First ? 23000 : 12000), Qt::RightButton);
        expectTagsAndTextsInside(viewer.get());
        // 11995 to 23005 puts both cursors 5 us from the view's edges. The index check shows the
        // zoom moved no cursor.
        setViewRange(viewer.get(), 11995, 23005);
        QCOMPARE(viewer->t1SampleIndex(), t1First ? 12 : 23);
        viewer->channelPlot()->replot();
        viewer->timeAxisPlot()->replot();
        expectTagsAndTextsInside(viewer.get());
    }

    // The table and the strips scroll together; a strip scrolled into view
    // is drawn before it is painted.
    void tableAndStripsScrollTogether()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        // A window 330 pixels high is too short for ten strips and ten rows, so both scroll bars
        // get ranges over 300.
        QVERIFY(showViewer(viewer.get(), QSize(1000, 330)));
        auto* area = viewer->findChild<QScrollArea*>("plotScrollArea");
        QScrollBar* strips = area->verticalScrollBar();
        QScrollBar* rows = viewer->channelTable()->verticalScrollBar();
        QVERIFY(strips->maximum() > 300);
        QVERIFY(rows->maximum() > 300);
        // Setting either scroll bar sets the other to the same value.
        strips->setValue(120);
        QCOMPARE(rows->value(), 120);
        rows->setValue(200);
        QCOMPARE(strips->value(), 200);

        QCustomPlot* plot = viewer->channelPlot();
        QCPAxisRect* last = plot->axisRect(plot->axisRectCount() - 1);
        // Scrolls to the end and processes events so the strip that scrolled in is handled before
        // the checks.
        strips->setValue(strips->maximum());
        QApplication::processEvents();
        // The last strip's outer top is at or below the scroll position, so it lies in the
        // scrolled-to area.
        QVERIFY(last->outerRect().top() >= strips->value());
        // Rows that are neither current nor voltage draw in Qt::blue (see valueRangesByUnit). One
        // pure blue pixel in the grabbed strip shows BI2's graph was drawn.
        const QImage shown = plot->grab(last->rect()).toImage();
        bool blue = false;
        for (int y = 0; y < shown.height() && !blue; ++y) {
            for (int x = 0; x < shown.width() && !blue; ++x)
                blue = shown.pixelColor(x, y) == QColor(Qt::blue);
        }
        QVERIFY(blue);
    }

    // Column 0 committed through the view puts the chosen channel into the row.
    void theComboEditorPutsAChannelIntoARow()
    {
        auto viewer = openRecord(m_ranges);
        QVERIFY(showViewer(viewer.get()));
        QTableView* table = viewer->channelTable();
        // Opens the editor on row 2, UA. The combo starts on the row's current channel.
        table->edit(table->model()->index(2, 0));
        auto* combo = table->findChild<QComboBox*>();
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("UA"));
        combo->setCurrentIndex(combo->findText("IA"));
        // Return commits through the view. The model may update after the editor closes, so the
        // comparison retries for up to kPatienceMs.
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(tableText(viewer.get(), 2, 0), QStringLiteral("IA"), kPatienceMs);
        QCPGraph* graph = viewer->channelPlot()->graph(2);
        // Row 2 now draws IA: its values, its yellow pen and the shared current range of 132.
        QCOMPARE(graphValues(graph), QVector<double>({0, 80, -120, 40, -30, 10}));
        QCOMPARE(graph->pen().color(), QColor("#FFFF00"));
        QVERIFY(qFuzzyCompare(graph->valueAxis()->range().upper, 132.0));
        // The values follow the channel now in the row.
        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier, 2);
        // At sample 2, IA's instant value (third line) is -120.
        QCOMPARE(tableText(viewer.get(), 2, 2).section('\n', 2, 2), QStringLiteral("-120.000"));
    }

    // Reordered as a drop would, then OK; the second opening shows the
    // order given to bind again, and Cancel changes nothing.
    void sortChannels()
    {
        auto viewer = openRecord(m_ranges);
        QVERIFY(showViewer(viewer.get()));
        QStringList firstList;
        const ModalWatch reordered([&](QWidget* dialog) {
            firstList = listEntries(dialog);
            // The list opens in record order. Moving entry 5 (BI1) to 0 gives BI1, IA, IB, UA, F1,
            // ZZ. Moving entry 3 (UA) to 6, past the end, then gives BI1, IA, IB, F1, ZZ, UA.
            dropEntry(dialog->findChild<QListView*>(), 5, 0);
            dropEntry(dialog->findChild<QListView*>(), 3, 6);
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::AcceptRole), Qt::LeftButton);
        });
        pressKey(viewer.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(reordered.ran());
        const QStringList order = {"IA", "IB", "UA", "F1", "ZZ", "BI1"};
        QCOMPARE(firstList, order);
        const QStringList sorted = {"BI1", "IA", "IB", "F1", "ZZ", "UA"};
        QStringList rows;
        for (int row = 0; row < 6; ++row)
            rows << tableText(viewer.get(), row, 0);
        QCOMPARE(rows, sorted);
        // Graphs follow the rows: graph 0 holds BI1's 0, 0, 0, 1, 1, 1 and graph 5 holds UA's
        // values with its voltage pen.
        QCOMPARE(graphValues(viewer->channelPlot()->graph(0)), QVector<double>({0, 0, 0, 1, 1, 1}));
        QCOMPARE(graphValues(viewer->channelPlot()->graph(5)), QVector<double>({30, -20, 0, 5, 10, 0}));
        QCOMPARE(viewer->channelPlot()->graph(5)->pen().color(), QColor("#FFFF00"));

        QStringList secondList;
        const ModalWatch cancelled([&](QWidget* dialog) {
            secondList = listEntries(dialog);
            // A drop followed by Cancel leaves the table as OK left it.
            dropEntry(dialog->findChild<QListView*>(), 0, 6);
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::RejectRole), Qt::LeftButton);
        });
        toolAction(viewer.get(), "Sort Channels")->trigger();
        QVERIFY(cancelled.ran());
        QCOMPARE(secondList, order);
        rows.clear();
        for (int row = 0; row < 6; ++row)
            rows << tableText(viewer.get(), row, 0);
        QCOMPARE(rows, sorted);
    }

    void settingsChooseTheValueKinds()
    {
        auto viewer = openRecord(m_sineDft);
        QVERIFY(showViewer(viewer.get()));
        // T1 goes to sample 3, the sine's peak.
        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier, 3);
        // The default shown kinds, one per line.
        QCOMPARE(tableText(viewer.get(), 0, 1), QStringLiteral("RMS\nPhase\nInstant Value"));
        const ModalWatch chosen([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Comtrade Settings"));
            // Moves entry 12 to the top. As the second opening shows, this is Raw Value, the last
            // entry. OK makes it the first shown kind, followed by the first two defaults.
            dropEntry(dialog->findChild<QListView*>(), 12, 0);
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::AcceptRole), Qt::LeftButton);
        });
        pressKey(viewer.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(chosen.ran());
        QCOMPARE(viewer->shownValueKinds().first(), ValueKindRaw);
        // Three kinds are shown, so Instant Value drops out when Raw Value is put in front.
        QCOMPARE(tableText(viewer.get(), 0, 1), QStringLiteral("Raw Value\nRMS\nPhase"));
        // IA's raw sample 3 is 1000; its processed value 10 A.
        QCOMPARE(tableText(viewer.get(), 0, 2).section('\n', 0, 0), QStringLiteral("1,000.000"));

        // The second opening lists the kinds in numeric order; Cancel keeps the order.
        QStringList second;
        // Cancel leaves the shown kinds as the first OK set them.
        const ModalWatch cancelled([&](QWidget* dialog) {
            second = listEntries(dialog);
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::RejectRole), Qt::LeftButton);
        });
        toolAction(viewer.get(), "Settings")->trigger();
        QVERIFY(cancelled.ran());
        QCOMPARE(second.first(), QStringLiteral("RMS"));
        QCOMPARE(second.last(), QStringLiteral("Raw Value"));
        QCOMPARE(tableText(viewer.get(), 0, 1), QStringLiteral("Raw Value\nRMS\nPhase"));
        // OK without a drag: numeric order again.
        const ModalWatch accepted([&](QWidget* dialog) {
            // OK with the untouched list restores the default kinds.
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::AcceptRole), Qt::LeftButton);
        });
        toolAction(viewer.get(), "Settings")->trigger();
        QVERIFY(accepted.ran());
        QCOMPARE(tableText(viewer.get(), 0, 1), QStringLiteral("RMS\nPhase\nInstant Value"));
    }

    // The DC channel's curve and values by the record's algorithm; the other
    // channels get values only where the algorithm has an analysis for them.
    void aDcChannelWithAndWithoutDcFormulas_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("DFT") << int(ALGO_DFT);
        QTest::newRow("DCFiltering,DFT") << int(ALGO_DCFILTERING_DFT);
        QTest::newRow("DCFiltering4") << int(ALGO_DCFILTERING4);
    }

    void aDcChannelWithAndWithoutDcFormulas()
    {
        QFETCH(int, code);
        // Sets the global algorithm to the header's code. cfg is the record written with that
        // code.
        setComtradeAlgorithm(code);
        const QString cfg = code == ALGO_DFT ? m_sineDft
                            : code == ALGO_DCFILTERING_DFT ? m_sineDcFiltering
                                                            : m_sineDcFiltering4;
        auto viewer = openRecord(cfg);
        QVERIFY(showViewer(viewer.get()));
        // DC1's raw values: 100, 111, 122, 133, 104, and so on.
        const QVector<double> raw = sineRecord(code).analog.at(4).values;
        QCPGraph* dc = viewer->channelPlot()->graph(4);
        QVector<double> expected;
        // DCFiltering,DFT gives 8(200 - x)/800 = (200 - x)/100, clamped at 0. DCFiltering4 gives
        // 8·max(x - 200, 0)/320·0.5·4, which is 0 for every x here since none exceeds 165. DFT
        // adds nothing, so its expected vector stays empty.
        for (const double x : raw) {
            if (code == ALGO_DCFILTERING_DFT)
                expected << qMax(8 * (200 - x) / 800, 0.0);
            else if (code == ALGO_DCFILTERING4)
                expected << qMax(8 * qMax(x - 200, 0.0) / 320 * 0.5 * 4, 0.0);
        }
        // Under "DFT" the channel has no points.
        QCOMPARE(graphValues(dc), expected);

        // T1 goes to sample 4, where x = 104.
        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier, 4);
        const QString dcValues = tableText(viewer.get(), 4, 2);
        const QString iaValues = tableText(viewer.get(), 0, 2);
        const QString tip = viewer->channelTable()->model()->index(4, 2).data(Qt::ToolTipRole).toString();
        if (code == ALGO_DFT) {
            // Under DFT, DC1 shows five spaces on each line and has no tool tip, while IA still
            // has its RMS of 7.071.
            QCOMPARE(dcValues, QStringLiteral("     \n     \n     "));
            QVERIFY(tip.isEmpty());
            QCOMPARE(iaValues.section('\n', 0, 0), QStringLiteral("7.071"));
        } else {
            // RMS, Instant Value, Raw Value of sample 4 (x = 104, before it 103 ... 100).
            const double x = raw.at(4);
            // DCFiltering,DFT gives (200 - 104)/100 = 0.960, and DCFiltering4 gives 0.000. The
            // tool tip shows the raw 104.000.
            const double instant = code == ALGO_DCFILTERING_DFT ? (200 - x) / 100 : 0.0;
            QCOMPARE(dcValues.section('\n', 2, 2), QLocale().toString(instant, 'f', 3));
            QVERIFY2(tip.contains(QStringLiteral("Raw Value: T1=%1").arg(QLocale().toString(x, 'f', 3))),
                     qPrintable(tip));
            QVERIFY(tip.contains("RMS: T1="));
            // Under DCFiltering4, IA has no analysis: all three of its lines are blank.
            if (code == ALGO_DCFILTERING4)
                QCOMPARE(iaValues, QStringLiteral("     \n     \n     "));
            else
                QCOMPARE(iaValues.section('\n', 0, 0), QStringLiteral("7.071"));
        }
    }

    // Two channels named DC1 (rows DC1 and DC13), the .hdr naming DC1 once:
    // the second is drawn, tracked and measured with DC1's parameters.
    void aRepeatedDcChannelUsesItsParameters()
    {
        setComtradeAlgorithm(ALGO_DCFILTERING_DFT);
        RecordDescription d = sineRecord(ALGO_DCFILTERING_DFT);
        QVector<double> second;
        // The second DC1 falls from 150 at n = 0 to 115 at n = 35.
        for (int n = 0; n < kSineSamples; ++n)
            second << 150 - n;
        // The record keeps IA and the first DC1, then appends the second DC1. The .hdr still lists
        // DC1's parameters once.
        d.analog = {d.analog.at(0), d.analog.at(4), {"DC1", 1.0, second}};
        const QString cfg = writeRecord(d, m_dir.path(), "repeated_dc");
        QVERIFY(!cfg.isEmpty());
        auto viewer = openRecord(cfg);
        QVERIFY(showViewer(viewer.get()));
        // The repeated channel shows as DC13, so the two rows keep distinct names.
        QCOMPARE(tableText(viewer.get(), 2, 0), QStringLiteral("DC13"));

        // The first DC1's formula: x = 150 gives 0.5 and x = 115 gives 0.85.
        const auto instant = [](double x) { return qMax(8 * (200 - x) / 800, 0.0); };
        QVector<double> curve;
        for (const double x : second)
            curve << instant(x);
        QCOMPARE(graphValues(viewer->channelPlot()->graph(2)), curve);
        auto* model = qobject_cast<ComtradeModel*>(viewer->channelTable()->model());
        // The curve rises as x falls, so the maximum, 0.85, is at the last sample and the minimum,
        // 0.5, at the first.
        QCOMPARE(model->rows().at(2).maxValue, instant(second.last()));
        QCOMPARE(model->rows().at(2).minValue, instant(second.first()));

        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier, 4);
        const ChannelRow& row = model->rows().at(2);
        QCOMPARE(row.t1Values.value("Instant Value"), instant(second.at(4)));
        // At sample 4, x = 146, and at sample 3, x = 147. RMS is 8·(54 + 53)/1600 = 0.535 and the
        // instant value (200 - 146)/100 = 0.54.
        QCOMPARE(row.t1Values.value("RMS"), qMax(8 * ((200 - second.at(4)) + (200 - second.at(3))) / 1600, 0.0));
        QCOMPARE(tableText(viewer.get(), 2, 2).section('\n', 2, 2), QLocale().toString(instant(second.at(4)), 'f', 3));
    }

    // Samples that read as infinite or undefined ("1e400", "inf", "nan"):
    // every row keeps a finite maximum and minimum, the strips a finite
    // range, and the viewer draws and measures the record.
    void nonFiniteSamples()
    {
        setComtradeAlgorithm(ALGO_DCFILTERING_DFT);
        const QString base = m_dir.filePath("nonfinite");
        QFile cfg(base + ".cfg");
        QFile dat(base + ".dat");
        QFile hdr(base + ".hdr");
        QVERIFY(cfg.open(QIODevice::WriteOnly) && dat.open(QIODevice::WriteOnly) && hdr.open(QIODevice::WriteOnly));
        // Three analog channels (IA, UA and DC1 with no unit) and one binary input BI1, with 24
        // samples at 1000 us. The .hdr below asks for DCFiltering,DFT and gives DC1 a last
        // parameter of inf.
        cfg.write("ZV,1\n4,3A,1D\n1,IA,A,XX,A,1,0,0,-32768,32767\n2,UA,A,XX,V,1,0,0,-32768,32767\n"
                  "3,DC1,C,XX,,1,0,0,-32768,32767\n4,BI1,0\n50\n1\n1000,24\n1/31/24,14:23:05.047000\n"
                  "1/31/24,14:23:5.007000\nASCII\n");
        const char* const odd[] = {"1e400", "inf", "nan", "-inf", "-1e400"};
        for (int n = 0; n < 24; ++n) {
            // Samples n = 2, 7, 12, 17 and 22 take the five odd strings in turn (n / 5 picks one).
            // The rest cycle through -30 to 30 in steps of 10, so IA's finite extremes are 30 and
            // -30.
            const QByteArray v = n % 5 == 2 ? QByteArray(odd[n / 5]) : QByteArray::number(10 * (n % 7) - 30);
            // DC1 gets inf only at n = 7 and 100 + n elsewhere. BI1 alternates 0 and 1.
            dat.write(QByteArray::number(n + 1) + "," + QByteArray::number(n * 1000) + "," + v + "," + v + ","
                      + (n == 7 ? QByteArray("inf") : QByteArray::number(100 + n)) + "," + QByteArray::number(n % 2)
                      + "\n");
        }
        hdr.write("[DFR]\nComtradeAlgorithm=DCFiltering,DFT\n[DCParameter]\nDC1=1,200,inf\n");
        // Closing flushes all three files before the reader opens them.
        cfg.close();
        dat.close();
        hdr.close();

        auto viewer = openRecord(cfg.fileName());
        QVERIFY(viewer);
        QVERIFY(showViewer(viewer.get()));
        auto* model = qobject_cast<ComtradeModel*>(viewer->channelTable()->model());
        QCOMPARE(model->rowCount(), 4);
        // The non-finite samples leave IA's extremes at the finite 30 and -30.
        QCOMPARE(model->rows().at(0).maxValue, 30.0);
        QCOMPARE(model->rows().at(0).minValue, -30.0);
        for (int r = 0; r < model->rowCount(); ++r) {
            const ChannelRow& row = model->rows().at(r);
            QVERIFY2(std::isfinite(row.maxValue) && std::isfinite(row.minValue) && std::isfinite(row.scale),
                     qPrintable(row.name));
            const QCPRange range = viewer->channelPlot()->graph(r)->valueAxis()->range();
            QVERIFY2(std::isfinite(range.lower) && std::isfinite(range.upper), qPrintable(row.name));
        }
        // The scale is IA's largest finite magnitude, 30.
        QCOMPARE(model->rows().at(0).scale, 30.0);
        // grab paints the whole viewer, so drawing the non-finite values has to complete.
        QVERIFY(!viewer->grab().isNull());
        // The cursors step over every sample, the odd ones included.
        for (int n = 1; n < 24; ++n) {
            // Each step lands on the next sample, odd ones included, and the table still shows
            // IA's values.
            pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier);
            QCOMPARE(viewer->t1SampleIndex(), n);
            QVERIFY(!tableText(viewer.get(), 0, 2).isEmpty());
        }
        QVERIFY(!viewer->grab().isNull());
    }

    // UAB, UBC, UCA follow the analog rows, in volts, as differences of the
    // scaled voltages.
    void derivedChannels()
    {
        auto viewer = openRecord(m_sineDft);
        QVERIFY(viewer);
        // The same description the file was written from, so expected values come from the raw
        // integers.
        const RecordDescription d = sineRecord(ALGO_DFT);
        const QVector<double>& ua = d.analog.at(1).values;
        const QVector<double>& ub = d.analog.at(2).values;
        QCPGraph* uab = viewer->channelPlot()->graph(5);
        const QVector<double> values = graphValues(uab);
        QCOMPARE(values.size(), kSineSamples);
        // UAB is 0.1·UA - 0.1·UB per sample. Adding 1.0 to both sides lets qFuzzyCompare work near
        // the zero crossings.
        for (int n = 0; n < kSineSamples; ++n)
            QVERIFY(qFuzzyCompare(1.0 + values.at(n), 1.0 + (0.1 * ua.at(n) - 0.1 * ub.at(n))));
        auto* model = qobject_cast<ComtradeModel*>(viewer->channelTable()->model());
        QCOMPARE(model->rows().at(5).unit, QStringLiteral("V"));
        // All voltages share the voltage range: the line voltages' peak (173 V) x 1.1.
        const double peak = model->rows().at(5).scale;
        // Two 100 V sines 120 degrees apart differ by a peak of 100·√3 ≈ 173.2 V, which this row's
        // scale holds.
        QVERIFY(peak > 170 && peak < 175);
        // Rows 1 to 7 are UA, UB, UC, DC1 and the three line voltages. Skipping row 4 (DC1) leaves
        // the six voltages, all at ±1.1 times that peak.
        for (int i = 1; i < 8; ++i) {
            if (i == 4)
                continue;
            QVERIFY(qFuzzyCompare(viewer->channelPlot()->graph(i)->valueAxis()->range().upper, peak * 1.1));
        }
    }

    // Each row's values at two cursors put by key are those the viewer's
    // computeCursorValues gives for them, and what a sine's analysis says.
    void theValuesOfEveryRowAtTwoCursors()
    {
        auto viewer = openRecord(m_sineDcFiltering);
        QVERIFY(showViewer(viewer.get()));
        // T1 goes to sample 3 and T2 to sample 20.
        pressKey(viewer.get(), Qt::Key_Right, Qt::ControlModifier, 3);
        pressKey(viewer.get(), Qt::Key_Right, Qt::ShiftModifier, 20);
        // The same file's data computed without the viewer, as the reference for
        // computeCursorValues.
        const ComtradeData data = dataOf(m_sineDcFiltering);
        auto* model = qobject_cast<ComtradeModel*>(viewer->channelTable()->model());
        QCOMPARE(model->rows().size(), kSineRows.size());
        for (const ChannelRow& shown : model->rows()) {
            // computeCursorValues fills the copy's t1Values and t2Values from indexes 3 and 20,
            // over all value kinds, under DCFiltering,DFT.
            ChannelRow expected = shown;
            // Binary rows carry only an instant value, equal to their processed sample at each
            // cursor.
            if (shown.isDigital) {
                QCOMPARE(shown.t1Values.keys(), QStringList({"Instant Value"}));
                QCOMPARE(shown.t1Values.value("Instant Value"), data.processedSamples.value(shown.name).at(3));
                QCOMPARE(shown.t2Values.value("Instant Value"), data.processedSamples.value(shown.name).at(20));
                continue;
            }
            viewer->computeCursorValues(expected, 3, 20, data.processedSamples.value(shown.name),
                                        data.rawSamples.value(shown.name), allValueKinds(),
                                        PlotAlgorithmDcFilteringDft);
            QCOMPARE(shown.t1Values, expected.t1Values);
            QCOMPARE(shown.t2Values, expected.t2Values);
        }
        const ChannelRow& ia = model->rows().at(0);
        // At sample 3, IA is at its peak: RMS 10/√2 ≈ 7.071, phase 90, and no second harmonic in a
        // pure sine.
        QVERIFY(qAbs(ia.t1Values.value("RMS") - 10 / std::sqrt(2.0)) < 0.01);
        QVERIFY(qAbs(ia.t1Values.value("Phase") - 90) < 0.1);
        QVERIFY(ia.t1Values.value("2nd Harmonic") < 0.01);
        // Raw at sample 20 is round(1000·sin(2π·20/12)) = round(1000·sin(4π/3)) = -866.
        QCOMPARE(ia.t2Values.value("Raw Value"), std::round(1000 * std::sin(2 * M_PI * 20 / 12)));
        // The DC row by the record's DC parameters (1, 200, 8).
        const ChannelRow& dc = model->rows().at(4);
        // DC1's raw value at sample 20 is 100 + 0 + 20 = 120, so the instant value is (200 -
        // 120)/100 = 0.8.
        const double x = data.rawSamples.value("DC1").at(20);
        QCOMPARE(dc.t2Values.value("Instant Value"), (200 - x) / 100);
        // The DC row has no phase among its kinds.
        QVERIFY(!dc.t1Values.contains("Phase"));
    }
};

// The .moc include that follows supplies the meta-object code for the Q_OBJECT class declared in
// this .cpp.
ZEVO_GUI_TEST_MAIN(TestComtradePlotWidget)
#include "tst_comtradeplotwidget.moc"
