#pragma once

#include "ChannelRow.h"
#include "ComtradeAnalysis.h"
#include "ComtradeRecord.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

class AxisTag;
class ComtradeModel;
class LocaleNumberTicker;
class MicrosecondTimeTicker;
class QCPAxisRect;
class QCPGraph;
class QCPItemLine;
class QCPItemText;
class QCPRange;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class QScrollArea;
class QTableView;
class QToolBar;

// The waveform viewer of one fault record: a tool bar with the record's
// time range, the channel table, a time axis with the cursor times, and one
// strip per table row on a shared time range, with two measuring cursors
// T1 and T2 whose values the table shows.
class ComtradePlotWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ComtradePlotWidget(QWidget* parent = nullptr);
    ~ComtradePlotWidget() override;

    // Called in this order when a record is opened. The model is not owned.
    void bind(ComtradeModel* model, const QStringList& channelNames, const QString& algorithmName);
    void setDcParameters(const QMap<QString, DcParameter>& parameters) { dcParameters = parameters; }
    void setSamples(const QVector<double>& keys, const QMap<QString, QVector<double>>& raw,
                    const QMap<QString, QVector<double>>& processed);
    void setTitle(const QString& title) { this->title = title; }
    void setStartTime(const QDateTime& startTime);

    // Fills the row's t1Values and t2Values for the samples t1 and t2 by the
    // algorithm, with this viewer's DC parameters.
    void computeCursorValues(ChannelRow& row, int t1, int t2, const QVector<double>& processed,
                             const QVector<double>& raw, const QList<ComtradeValueKind>& kinds, int algorithm) const;

    void updateT1Cursor();
    void updateT2Cursor();
    void updateCursorVisibility();
    QString t1LabelText() const;
    QString t2LabelText() const;
    QString tdLabelText() const;
    // The time of day us microseconds after the start time, to the
    // microsecond; empty for a negative time.
    QString formatAbsoluteTime(qint64 us) const;
    // A duration in milliseconds; empty when negative.
    QString formatRelativeTime(qint64 us) const;

    void createCursorShortcuts();
    // Renders the table, the time axis and the strips into one image and
    // saves it as PNG or JPEG by the file name's suffix.
    void exportWaveformImage(QTableView* table, QCustomPlot* timeAxisPlot, QCustomPlot* channelPlot,
                             const QString& fileName);

    // What the viewer shows, for the page and the tests.
    QCustomPlot* channelPlot() const { return plot; }
    QCustomPlot* timeAxisPlot() const { return timePlot; }
    QTableView* channelTable() const { return tableView; }
    QString recordTitle() const { return title; }
    int t1SampleIndex() const { return t1Index; }
    int t2SampleIndex() const { return t2Index; }
    double t1CursorKey() const { return t1Key; }
    double t2CursorKey() const { return t2Key; }
    const QVector<AxisTag*>& t1AxisTags() const { return t1Tags; }
    const QVector<AxisTag*>& t2AxisTags() const { return t2Tags; }
    QList<ComtradeValueKind> shownValueKinds() const { return valueKinds; }
    int analysisAlgorithm() const { return algorithm; }

public slots:
    void onExportImage();
    void onZoomIn();
    void onZoomOut();
    void onMoveToStart();
    void onMoveToEnd();
    void onDragLeft();
    void onDragRight();
    void onInitialState();
    void onSort();
    void onSetting();
    void onZoomToggle(bool toggle);
    void onDragToggle(bool toggle);
    void createToolbar();
    QCustomPlot* createTimeAxisPlot();
    void setupPlot(int channelCount);
    void setupConnections();
    void setupTwoLine();
    void setChannelData(int channelIndex, const QVector<double>& xList, const QVector<double>& yList);
    void onChannelNameChanged(int row, const QString& newName);
    void onMousePress(QMouseEvent* event);
    void onMouseMove(QMouseEvent* event);
    void onMouseRelease(QMouseEvent* event);
    double getMousePositionX(const QPoint& pos);
    QPair<int, double> getMousePositionIndexAndX(const QPoint& pos);
    void onUpdateTValues();
    void onMoveT1Left();
    void onMoveT1Right();
    void onMoveT2Left();
    void onMoveT2Right();

private:
    bool hasStrips() const;
    // The whole record's x range: that of the first row's numbers, or of
    // the record's times when the first row has none (a DC channel drawn
    // without points); false when there is neither.
    bool wholeKeyRange(QCPRange* range) const;
    // Sets the x range of every strip to the range the function gives for
    // the current one.
    template <typename NewRange>
    void setEveryStripRange(NewRange newRange);
    void moveCursor(int* index, double* key, int step, void (ComtradePlotWidget::*update)());
    void updateCursor(double key, QCPItemLine* marker, QCPItemLine* line, const QVector<AxisTag*>& tags);
    void replotCursors();
    // Keeps the texts of T1 and T2 whole inside the time axis plot: a text
    // at the right edge moves left, one past the left edge moves right.
    void keepCursorTextsInside();
    void updateDrawnStrips();
    void fitSideMargins();
    void drawStripsScrolledIntoView();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Cursor values (values at T1 and T2, by the record's algorithm).
    int t1Index = -1;
    int t2Index = -1;
    QList<ComtradeValueKind> valueKinds;
    int algorithm = PlotAlgorithmDft;
    QMap<QString, DcParameter> dcParameters;

    // Cursors.
    double t1Key = 0.0;
    double t2Key = 0.0;
    QColor t1Color = Qt::red;
    QColor t2Color = QColor(2, 101, 203);
    QCPItemLine* t1Line = nullptr;
    QCPItemLine* t2Line = nullptr;
    QCPItemLine* t1Marker = nullptr;
    QCPItemLine* t2Marker = nullptr;
    QCPItemText* t1Text = nullptr;
    QCPItemText* t2Text = nullptr;
    QCPItemText* tdText = nullptr;
    QVector<AxisTag*> t1Tags;
    QVector<AxisTag*> t2Tags;
    QDateTime startTime;

    // The frame.
    int panelHeight = 99;
    QFont plotFont;
    QCustomPlot* timePlot = nullptr;
    QCustomPlot* plot = nullptr;
    QScrollArea* plotScrollArea = nullptr;
    QToolBar* toolBar = nullptr;
    QVector<QCPAxisRect*> axisRects;
    QVector<QCPGraph*> graphs;
    QSharedPointer<LocaleNumberTicker> valueTicker;
    QSharedPointer<MicrosecondTimeTicker> timeTicker;
    QTableView* tableView = nullptr;
    ComtradeModel* model = nullptr;
    QMap<QString, ChannelRow> rowsByName;
    bool dragging = false;
    QPoint pressPos;
    QStringList channelNames;
    QVector<double> keys;
    QVector<int> keyOrder; // the sample numbers of the keys that are a time, in time order
    QMap<QString, QVector<double>> rawSamples;
    QMap<QString, QVector<double>> processedSamples;
    QString title;
    QLabel* rangeLabel = nullptr;
    QLabel* durationLabel = nullptr;
    bool drawAllStrips = false; // while the image export renders every strip
};
