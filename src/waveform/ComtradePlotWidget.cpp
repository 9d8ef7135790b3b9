/*
 * The waveform viewer: a toolbar and the channel table on the left, and on the right a time axis
 * plot above a scrolling plot with one strip per channel. bind() takes the table model and the
 * channel names and builds the strips. setSamples() then hands over the raw and processed samples,
 * and each row's curve is drawn through onChannelNameChanged, which also serves to reorder
 * channels. All strips share one key range, mirrored on the time axis, the table and the strips
 * scroll together, and the cursor values in the table are recomputed after each cursor move and
 * each change of Settings.
 */
#include "ComtradePlotWidget.h"

#include "AxisTag.h"
#include "AxisTickers.h"
#include "ChannelComboDelegate.h"
#include "ComtradeModel.h"
#include "ComtradeSettingsDialog.h"
#include "ComtradeSortChannelDialog.h"

#include "ViewerPlot.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kPanelStyle = QStringLiteral("\n        background-color: #CCE8CF;\n    ");
const QString kTableStyle = QStringLiteral("\n    QHeaderView::section {\n        background-color: #CCE8CF;\n    }\n"
                                           "    QTableCornerButton::section {\n        background-color: #CCE8CF;\n"
                                           "    }\n    ");
// Strips and table rows share this height, so each row lines up with its strip.
constexpr int kStripHeight = 80;
// Side margins of the strips and the time axis, widened by fitSideMargins when the labels need
// more room.
constexpr int kSideMargin = 60;

QVBoxLayout* columnLayout(QWidget* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

ComtradePlotWidget::ComtradePlotWidget(QWidget* parent)
    : QWidget(parent)
{
    // One 10-point font for the plots, the table, the labels and the cursor texts.
    plotFont = font();
    plotFont.setPointSize(10);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);
    auto* leftColumn = new QWidget(splitter);
    auto* rightColumn = new QWidget(splitter);
    splitter->addWidget(leftColumn);
    splitter->addWidget(rightColumn);
    splitter->setChildrenCollapsible(false);
    // Only the plot column grows when the widget gets wider.
    splitter->setStretchFactor(1, 1);

    // The ticker has to exist before createTimeAxisPlot puts it on the top axis.
    timeTicker = QSharedPointer<MicrosecondTimeTicker>::create();
    timePlot = createTimeAxisPlot();
    timePlot->setObjectName(QStringLiteral("timePlot"));

    plot = new QCustomPlot(this);
    plot->setObjectName(QStringLiteral("plot"));
    plot->setFont(plotFont);
    plot->setMinimumWidth(200);
    plot->setInteraction(QCP::iRangeZoom, true);
    plot->setInteraction(QCP::iRangeDrag, true);
    plot->setInteraction(QCP::iSelectPlottables, true);
    plot->setBackground(QBrush(kBackground, Qt::SolidPattern));

    // One ticker shared by the left and right axes of every strip, so setFormat or setLocale
    // changes all value labels at once.
    valueTicker = QSharedPointer<LocaleNumberTicker>::create(QLocale(), QLatin1Char('f'), 2);

    auto* toolPanel = new QWidget(leftColumn);
    // The tool panel and the time area share panelHeight, so the table and the strips start at the
    // same height.
    toolPanel->setFixedHeight(panelHeight);
    toolPanel->setStyleSheet(QStringLiteral("background-color: #CCE8CF;"));
    toolPanel->setContentsMargins(0, 0, 0, 0);
    auto* toolLayout = new QVBoxLayout(toolPanel);
    toolLayout->setContentsMargins(6, 6, 0, 0);
    toolLayout->setSpacing(6);
    createToolbar();
    toolLayout->addWidget(toolBar);
    rangeLabel = new QLabel(toolPanel);
    rangeLabel->setObjectName(QStringLiteral("rangeLabel"));
    rangeLabel->setFont(plotFont);
    durationLabel = new QLabel(toolPanel);
    durationLabel->setObjectName(QStringLiteral("durationLabel"));
    durationLabel->setFont(plotFont);
    toolLayout->addWidget(rangeLabel);
    toolLayout->addWidget(durationLabel);
    toolLayout->addStretch();

    auto* timeArea = new QScrollArea(rightColumn);
    timeArea->setWidgetResizable(true);
    timeArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Hidden, the always-on bar keeps its room, as the channel plot's does.
    timeArea->verticalScrollBar()->setVisible(false);
    timeArea->verticalScrollBar()->setStyleSheet(kPanelStyle);
    timeArea->setFixedHeight(panelHeight);
    timeArea->setContentsMargins(0, 0, 0, 0);
    timeArea->setWidget(timePlot);

    auto* tablePanel = new QWidget(leftColumn);
    tablePanel->setStyleSheet(kPanelStyle);
    auto* tableLayout = new QVBoxLayout(tablePanel);
    tableLayout->setSpacing(0);
    tableLayout->setContentsMargins(0, 0, 0, 10);
    tableView = new QTableView(tablePanel);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setFont(plotFont);
    tableView->verticalHeader()->setFont(plotFont);
    // Fixed rows as tall as a strip, so the table and the plot scroll by the same number of
    // pixels.
    tableView->verticalHeader()->setDefaultSectionSize(kStripHeight);
    tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView->horizontalHeader()->setFont(plotFont);
    tableView->horizontalHeader()->setFixedHeight(30);
    // No column gets narrower than "-9999.999" in the plot font.
    tableView->horizontalHeader()->setMinimumSectionSize(
        QFontMetrics(plotFont).horizontalAdvance(QStringLiteral("-9999.999")));
    // No eliding, so the multi-line value cells keep every digit.
    tableView->setTextElideMode(Qt::ElideNone);
    tableView->setStyleSheet(kTableStyle);
    // Pixel scrolling lets the table's scroll value match the plot area's one to one, which
    // setupConnections relies on when it links the two.
    tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableLayout->addWidget(tableView);

    plotScrollArea = new QScrollArea(rightColumn);
    plotScrollArea->setObjectName(QStringLiteral("plotScrollArea"));
    plotScrollArea->setWidgetResizable(true);
    plotScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    plotScrollArea->setWidget(plot);

    QVBoxLayout* left = columnLayout(leftColumn);
    left->addWidget(toolPanel);
    left->addWidget(tablePanel);
    QVBoxLayout* right = columnLayout(rightColumn);
    right->addWidget(timeArea);
    right->addWidget(plotScrollArea);

    // After each layout of the strip plot, the strips out of view have their graphs hidden before
    // anything is drawn.
    connect(plot, &QCustomPlot::afterLayout, this, &ComtradePlotWidget::updateDrawnStrips);
    // A layout of the time plot can move its texts, so they are pushed back inside afterwards.
    connect(timePlot, &QCustomPlot::afterLayout, this, &ComtradePlotWidget::keepCursorTextsInside);
    // A resize of the viewport can uncover strips, and the filter checks for them.
    plotScrollArea->viewport()->installEventFilter(this);
    connect(plotScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ComtradePlotWidget::drawStripsScrolledIntoView);

    connect(plot, &QCustomPlot::mousePress, this, &ComtradePlotWidget::onMousePress);
    connect(plot, &QCustomPlot::mouseMove, this, &ComtradePlotWidget::onMouseMove);
    connect(plot, &QCustomPlot::mouseRelease, this, &ComtradePlotWidget::onMouseRelease);

    // All kinds are used until Settings picks others; bind hands them to the model.
    valueKinds = allValueKinds();
    createCursorShortcuts();
}

ComtradePlotWidget::~ComtradePlotWidget()
{
    qDebug() << "Comtrade plot destructed.";
}

// A replot reads every sample of every graph it draws, a million per strip
// of a long record; strips scrolled out of view are therefore not drawn.
// Every replot decides anew, once its layout is done, and a strip that
// scrolls into view is drawn before it is painted.
void ComtradePlotWidget::updateDrawnStrips()
{
    // The scroll value is the plot's pixel offset, so [top, bottom] is the visible band in the
    // plot's own coordinates, as outerRect is. A scroll value of 400 with a 300-pixel viewport
    // draws the strips that meet [400, 700].
    const int top = plotScrollArea->verticalScrollBar()->value();
    const int bottom = top + plotScrollArea->viewport()->height();
    for (int i = 0; i < graphs.size() && i < axisRects.size(); ++i) {
        const QRect strip = axisRects.at(i)->outerRect();
        // drawAllStrips, set during export, draws every strip.
        graphs.at(i)->setVisible(drawAllStrips || (strip.bottom() >= top && strip.top() <= bottom));
    }
}

void ComtradePlotWidget::drawStripsScrolledIntoView()
{
    const int top = plotScrollArea->verticalScrollBar()->value();
    const int bottom = top + plotScrollArea->viewport()->height();
    for (int i = 0; i < graphs.size() && i < axisRects.size(); ++i) {
        const QRect strip = axisRects.at(i)->outerRect();
        // One hidden strip now in view is enough: the immediate replot runs updateDrawnStrips,
        // which shows every strip that is in view.
        if (!graphs.at(i)->visible() && strip.bottom() >= top && strip.top() <= bottom) {
            plot->replot(QCustomPlot::rpRefreshHint);
            return;
        }
    }
}

bool ComtradePlotWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == plotScrollArea->viewport() && event->type() == QEvent::Resize)
        drawStripsScrolledIntoView();
    return QWidget::eventFilter(watched, event);
}

void ComtradePlotWidget::createToolbar()
{
    struct ToolAction
    {
        const char* text; // nullptr: a separator
        const char* icon;
        const char* shortcut;
        const char* tooltipSuffix;
        void (ComtradePlotWidget::*slot)();
    };
    // One entry per toolbar button, in display order; an entry without text is a separator.
    // QT_TR_NOOP only marks the texts, and tr() translates them when the buttons are built.
    static const ToolAction actions[] = {
        {QT_TR_NOOP("Export Image"), ":/icon/save.png", "Ctrl+E", " (Ctrl+E)", &ComtradePlotWidget::onExportImage},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {QT_TR_NOOP("Zoom In"), ":/icon/zoom-in.png", "Ctrl++", " (Ctrl++)", &ComtradePlotWidget::onZoomIn},
        {QT_TR_NOOP("Zoom Out"), ":/icon/zoom-out.png", "Ctrl+-", " (Ctrl+-)", &ComtradePlotWidget::onZoomOut},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {QT_TR_NOOP("Move to Start"), ":/icon/start.png", "Home", " (Home)", &ComtradePlotWidget::onMoveToStart},
        {QT_TR_NOOP("Step Backward"), ":/icon/drag-left.png", "Left", " (\u2190)", &ComtradePlotWidget::onDragLeft},
        {QT_TR_NOOP("Reset View"), ":/icon/full-view.png", "Ctrl+R", " (Ctrl+R)", &ComtradePlotWidget::onInitialState},
        {QT_TR_NOOP("Step Forward"), ":/icon/drag-right.png", "Right", " (\u2192)", &ComtradePlotWidget::onDragRight},
        {QT_TR_NOOP("Move to End"), ":/icon/end.png", "End", " (End)", &ComtradePlotWidget::onMoveToEnd},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {QT_TR_NOOP("Sort Channels"), ":/icon/comtrade-sort.png", "Ctrl+S", " (Ctrl+S)", &ComtradePlotWidget::onSort},
        {QT_TR_NOOP("Settings"), ":/icon/comtrade-setting.png", "Ctrl+P", " (Ctrl+P)", &ComtradePlotWidget::onSetting},
    };

    toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(26, 26));
    toolBar->setContentsMargins(0, 0, 0, 0);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolAction& entry : actions) {
        if (!entry.text) {
            toolBar->addSeparator();
            continue;
        }
        const QString text = tr(entry.text);
        QAction* action = toolBar->addAction(QIcon(QLatin1String(entry.icon)), text);
        action->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
        action->setToolTip(text + QString::fromUtf8(entry.tooltipSuffix));
        addAction(action);
        connect(action, &QAction::triggered, this, entry.slot);
    }
}

// The cursor steps have no buttons; invisible actions on the widget carry the shortcuts. Ctrl
// moves T1 and Shift moves T2, one sample at a time.
void ComtradePlotWidget::createCursorShortcuts()
{
    const struct
    {
        const char* shortcut;
        void (ComtradePlotWidget::*slot)();
    } shortcuts[] = {
        {"Ctrl+Left", &ComtradePlotWidget::onMoveT1Left},
        {"Ctrl+Right", &ComtradePlotWidget::onMoveT1Right},
        {"Shift+Left", &ComtradePlotWidget::onMoveT2Left},
        {"Shift+Right", &ComtradePlotWidget::onMoveT2Right},
    };
    for (const auto& entry : shortcuts) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
        addAction(action);
        connect(action, &QAction::triggered, this, entry.slot);
    }
}

QCustomPlot* ComtradePlotWidget::createTimeAxisPlot()
{
    auto* timeAxisPlot = new QCustomPlot(this);
    timeAxisPlot->setFont(plotFont);
    timeAxisPlot->setMinimumWidth(200);
    timeAxisPlot->setInteraction(QCP::iSelectItems, false);
    timeAxisPlot->setBackground(QBrush(kBackground, Qt::SolidPattern));
    // The default layout is replaced by one axis rect, on which only the top axis, with the time
    // ticker, is shown.
    timeAxisPlot->plotLayout()->clear();
    timeAxisPlot->setFixedHeight(panelHeight);
    auto* rect = new QCPAxisRect(timeAxisPlot, true);
    rect->axis(QCPAxis::atLeft)->setVisible(false);
    // The hidden left axis runs from 0 to 5, and the cursor markers use 0 to 3 of it.
    rect->axis(QCPAxis::atLeft)->setRange(0, 5);
    rect->axis(QCPAxis::atRight)->setVisible(false);
    rect->axis(QCPAxis::atBottom)->setVisible(false);
    QCPAxis* top = rect->axis(QCPAxis::atTop);
    top->setVisible(true);
    top->setTickLabels(true);
    top->setTicker(timeTicker);
    top->setTickLabelFont(plotFont);
    // Only the top margin follows the labels; the sides are fixed like those of the strips, so the
    // times line up.
    rect->setAutoMargins(QCP::msTop);
    rect->setMargins(QMargins(kSideMargin, 0, kSideMargin, 0));
    timeAxisPlot->plotLayout()->addElement(0, 0, rect);
    return timeAxisPlot;
}

bool ComtradePlotWidget::hasStrips() const
{
    return !axisRects.isEmpty();
}

bool ComtradePlotWidget::wholeKeyRange(QCPRange* range) const
{
    // The first graph's data gives the range when numberKeyRange finds one; otherwise the record's
    // earliest and latest times are used. The result is false only when neither source has a time.
    if (!graphs.isEmpty() && numberKeyRange(*graphs.first()->data(), range))
        return true;
    if (keyOrder.isEmpty())
        return false;
    *range = QCPRange(keys.at(keyOrder.first()), keys.at(keyOrder.last()));
    return true;
}

void ComtradePlotWidget::bind(ComtradeModel* model, const QStringList& channelNames, const QString& algorithmName)
{
    // Analogue rows get a shared scale: current channels (a unit containing A) get the largest
    // magnitude of any current channel, at least 1, and voltage channels (a unit containing V) get
    // that of any voltage channel, at least 50. Currents peaking at 3 and -7 both get 7.
    double currentRange = 1.0;
    double voltageRange = 50.0;
    QVector<ChannelRow> rows = model->rows();
    for (const ChannelRow& row : qAsConst(rows)) {
        if (row.isDigital)
            continue;
        const double magnitude = qMax(qAbs(row.maxValue), qAbs(row.minValue));
        if (row.unit.contains(QLatin1Char('A'), Qt::CaseInsensitive))
            currentRange = qMax(currentRange, magnitude);
        if (row.unit.contains(QLatin1Char('V'), Qt::CaseInsensitive))
            voltageRange = qMax(voltageRange, magnitude);
    }
    // A unit with both letters, such as VA, ends up with the voltage scale. Digital rows and rows
    // with neither letter keep -1, which setChannelData takes as "fit to the data".
    for (ChannelRow& row : rows) {
        row.scale = -1.0;
        if (row.isDigital)
            continue;
        if (row.unit.contains(QLatin1Char('A'), Qt::CaseInsensitive))
            row.scale = currentRange;
        if (row.unit.contains(QLatin1Char('V'), Qt::CaseInsensitive))
            row.scale = voltageRange;
    }
    model->setRows(rows);

    algorithm = plotAlgorithmFromName(algorithmName, algorithm);
    qDebug() << "Using comtrade algorithm:" << algorithmName;

    this->model = model;
    model->setValueKinds(valueKinds);
    this->channelNames = channelNames;
    tableView->setModel(model);

    // rowsByName keeps each channel's scaled row, so a table row can take any channel; a duplicate
    // name keeps the last row.
    rowsByName.clear();
    for (const ChannelRow& row : qAsConst(rows))
        rowsByName.insert(row.name, row);

    // The delegate is parented to the table view.
    auto* delegate = new ChannelComboDelegate(channelNames, tableView);
    tableView->setItemDelegateForColumn(0, delegate);
    tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableView->horizontalHeader()->setStretchLastSection(true);
    connect(delegate, &ChannelComboDelegate::channelNameChanged, this, &ComtradePlotWidget::onChannelNameChanged);

    // One strip per table row.
    setupPlot(model->rowCount());
}

void ComtradePlotWidget::setupPlot(int channelCount)
{
    if (channelCount <= 0)
        return;
    // A second binding builds everything afresh.
    plot->clearItems();
    plot->clearGraphs();
    t1Line = t2Line = nullptr;
    t1Tags.clear();
    t2Tags.clear();
    // Clearing the layout also deletes the old axis rects, so the lists of pointers are emptied to
    // match.
    plot->plotLayout()->clear();
    graphs.clear();
    axisRects.clear();
    auto* grid = new QCPLayoutGrid;
    plot->plotLayout()->addElement(0, 0, grid);

    for (int i = 0; i < channelCount; ++i) {
        auto* rect = new QCPAxisRect(plot, true);
        rect->setupFullAxesBox(true);
        rect->setMinimumSize(200, kStripHeight);
        // The minimum and maximum heights are both kStripHeight, which fixes the height; 16777215
        // is Qt's largest widget size.
        rect->setMaximumSize(16777215, kStripHeight);
        rect->setAutoMargins(QCP::msNone);
        // Only the first strip has room above (30) and only the last below (10); the others get -5
        // at the top.
        rect->setMargins(QMargins(kSideMargin, i == 0 ? 30 : -5, kSideMargin, i == channelCount - 1 ? 10 : 0));
        rect->axis(QCPAxis::atTop)->setTickLabels(false);
        rect->axis(QCPAxis::atBottom)->setTickLabels(false);
        // The value labels alternate sides from strip to strip.
        rect->axis(QCPAxis::atLeft)->setTickLabels(i % 2 == 1);
        rect->axis(QCPAxis::atRight)->setTickLabels(i % 2 == 0);
        rect->axis(QCPAxis::atLeft)->setTicker(valueTicker);
        rect->axis(QCPAxis::atRight)->setTicker(valueTicker);
        rect->setBackground(QBrush(kBackground, Qt::SolidPattern));
        // Dragging and zooming change the time only; setChannelData sets the value ranges.
        rect->setRangeDrag(Qt::Horizontal);
        rect->setRangeZoom(Qt::Horizontal);
        axisRects.append(rect);
        grid->addElement(i, 0, rect);
        graphs.append(plot->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft)));

        // T1 tags stand on the left and point right, and T2 tags on the right; both follow the
        // cursors, not the mouse.
        auto* t1Tag = new AxisTag(rect, false);
        t1Tag->setPen(QPen(t1Color));
        t1Tag->setGraph(graphs.last());
        t1Tag->setFollowMouse(false);
        t1Tags.append(t1Tag);
        auto* t2Tag = new AxisTag(rect, true);
        t2Tag->setPen(QPen(t2Color));
        t2Tag->setGraph(graphs.last());
        t2Tag->setFollowMouse(false);
        t2Tags.append(t2Tag);
    }

    // The cursor lines need the first and the last strip, so they come after the loop.
    setupTwoLine();
    setupConnections();
    plot->replot(QCustomPlot::rpRefreshHint);
}

void ComtradePlotWidget::setupConnections()
{
    if (!hasStrips())
        return;
    // Every strip's key axis and the first strip's top axis copy each other's range, so a drag or
    // zoom on any strip reaches all of them. QCPAxis::setRange emits nothing when the range is
    // unchanged, which ends the round trip.
    const auto rangeChanged = qOverload<const QCPRange&>(&QCPAxis::rangeChanged);
    const auto setRange = qOverload<const QCPRange&>(&QCPAxis::setRange);
    QCPAxis* firstTop = axisRects.first()->axis(QCPAxis::atTop);
    for (QCPAxisRect* rect : qAsConst(axisRects)) {
        connect(firstTop, rangeChanged, keyAxis(rect), setRange);
        connect(keyAxis(rect), rangeChanged, firstTop, setRange);
    }
    // Only the first strip mirrors to the time axis and refreshes the cursors' visibility; the
    // links above bring the others to it.
    connect(keyAxis(axisRects.first()), rangeChanged, this, [this](const QCPRange& range) {
        timePlot->axisRect()->axis(QCPAxis::atTop)->setRange(range);
        timePlot->replot(QCustomPlot::rpRefreshHint);
        updateCursorVisibility();
    });
    // The two scroll bars mirror each other, and UniqueConnection makes a repeated bind add no
    // second link.
    connect(tableView->verticalScrollBar(), &QScrollBar::valueChanged, plotScrollArea->verticalScrollBar(),
            &QScrollBar::setValue, Qt::UniqueConnection);
    connect(plotScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, tableView->verticalScrollBar(),
            &QScrollBar::setValue, Qt::UniqueConnection);
}

void ComtradePlotWidget::setSamples(const QVector<double>& keys, const QMap<QString, QVector<double>>& raw,
                                    const QMap<QString, QVector<double>>& processed)
{
    // Call this after bind: without a model, onChannelNameChanged does nothing. Each row is drawn
    // with the channel at the same position in channelNames.
    this->keys = keys;
    keyOrder = samplesInTimeOrder(keys);
    rawSamples = raw;
    processedSamples = processed;
    for (int i = 0; i < channelNames.size(); ++i)
        onChannelNameChanged(i, channelNames.at(i));
}

void ComtradePlotWidget::onChannelNameChanged(int row, const QString& newName)
{
    // A name without a row or without processed samples leaves the row and its curve as they were.
    if (!model || !rowsByName.contains(newName) || !processedSamples.contains(newName))
        return;
    // The table row becomes the chosen channel's row, scale included, before setChannelData reads
    // its colour and scale.
    model->setRow(row, rowsByName.value(newName));

    // A channel with DC parameters is drawn from its raw samples through the DC formula of the
    // current algorithm; any other channel is drawn from its processed samples.
    const auto parameter = dcParameters.constFind(newName);
    if (parameter == dcParameters.constEnd()) {
        setChannelData(row, keys, processedSamples.value(newName));
        return;
    }
    const DcParameter& p = parameter.value();
    const QVector<double> raw = rawSamples.value(newName);
    QVector<double> curve;
    // The range checks rely on the order of the algorithm enum. An algorithm in neither range
    // leaves the curve empty, so the strip gets no points.
    if (algorithm >= PlotAlgorithmDcFiltering && algorithm <= PlotAlgorithmDcFiltering90Degree) {
        curve.reserve(raw.size());
        for (const double x : raw)
            curve.append(dcFilteringInstant(x, p.p1, p.p2, p.p0));
    } else if (algorithm >= PlotAlgorithmDcFiltering4 && algorithm <= PlotAlgorithmDcFiltering4_90Degree) {
        curve.reserve(raw.size());
        for (const double x : raw)
            curve.append(dcFiltering4Instant(x, p.p1, p.p2, p.p0));
    }
    setChannelData(row, keys, curve);
}

void ComtradePlotWidget::setChannelData(int channelIndex, const QVector<double>& xList, const QVector<double>& yList)
{
    if (channelIndex < 0 || channelIndex >= graphs.size())
        return;
    QCPGraph* graph = graphs.at(channelIndex);
    // The pen takes the phase brush from the model's UserRole + 2, so the row has to be set before
    // this.
    const QColor colour = model->data(model->index(channelIndex, 0), Qt::UserRole + 2).value<QBrush>().color();
    graph->setPen(QPen(colour));
    // Only as many points as both vectors hold (a curve without points
    // under an algorithm without DC formulas).
    if (xList.size() == yList.size())
        graph->setData(xList, yList);
    else
        graph->setData(xList.mid(0, yList.size()), yList.mid(0, xList.size()));
    if (!graph->selectionDecorator())
        graph->setSelectionDecorator(new QCPSelectionDecorator);
    graph->selectionDecorator()->setPen(QPen(QBrush(graph->pen().color(), Qt::SolidPattern), graph->pen().widthF() + 2,
                                             Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    // Current channels share one symmetric range, voltage channels another,
    // each 10 % beyond the largest magnitude.
    const double scale = model->rows().value(channelIndex).scale;
    // A scale above 0 comes from bind; -1 falls back to the graph's own value range, and an empty
    // graph keeps 0..0.
    QCPRange base(0, 0);
    if (scale > 0) {
        base = QCPRange(-scale, scale);
    } else {
        bool found = false;
        const QCPRange values = graph->getValueRange(found);
        if (found)
            base = values;
    }
    // The range is symmetric about zero and 10 % wider: a scale of 7 gives ±7.7, and a range of 0
    // gives ±1, so the axis never collapses.
    double half = qMax(qAbs(base.lower), qAbs(base.upper));
    const double grow = half * 0.1;
    half += grow > 0 ? grow : 1.0;
    graph->valueAxis()->setRange(-half, half);

    // Comes after the value range is set, since the width of the labels depends on it.
    fitSideMargins();

    // The first strip's key range passes to the others through the links, and to the time axis.
    if (channelIndex == 0) {
        QCPRange range(0, 0);
        wholeKeyRange(&range);
        graph->keyAxis()->setRange(range);
    }

    // The first data puts both cursors on the first sample.
    if (t1Index == -1 && t2Index == -1 && !keys.isEmpty()) {
        t1Index = t2Index = 0;
        t1Key = t2Key = keyAxis(axisRects.first())->range().lower;
    }
    updateT1Cursor();
    updateT2Cursor();
    plot->replot(QCustomPlot::rpQueuedReplot);
}

// The value labels stand in the side margins, 60 pixels wide; a range whose
// labels need more (a thousand volts and up) widens the margins of every
// strip and of the time axis alike, so that all keep one time scale.
void ComtradePlotWidget::fitSideMargins()
{
    if (!hasStrips())
        return;
    QCPAxis* axis = axisRects.first()->axis(QCPAxis::atLeft);
    const QFontMetrics metrics(axis->tickLabelFont());
    int widest = 0;
    for (QCPGraph* graph : qAsConst(graphs)) {
        QVector<double> ticks;
        QVector<QString> labels;
        // Ticks are generated for each graph's current value range with the shared ticker, whose
        // own format overrides the 'g' and 6 passed here; only the labels are kept.
        valueTicker->generate(graph->valueAxis()->range(), QLocale(), QLatin1Char('g'), 6, ticks, nullptr, &labels);
        for (const QString& label : qAsConst(labels))
            widest = qMax(widest, metrics.horizontalAdvance(label));
    }
    // Label width plus the tick and its padding, never under kSideMargin: labels 70 pixels wide
    // with a tick of 5 and a padding of 5 give 80.
    const int side = qMax(kSideMargin, widest + axis->tickLengthOut() + axis->tickLabelPadding());
    // Margins that haven't changed end the method here, sparing a relayout.
    if (side == axisRects.first()->margins().left())
        return;
    for (QCPAxisRect* rect : qAsConst(axisRects)) {
        const QMargins margins = rect->margins();
        rect->setMargins(QMargins(side, margins.top(), side, margins.bottom()));
    }
    timePlot->axisRect()->setMargins(QMargins(side, 0, side, 0));
    timePlot->replot(QCustomPlot::rpQueuedReplot);
}

template <typename NewRange>
void ComtradePlotWidget::setEveryStripRange(NewRange newRange)
{
    // Applies the transform to the first strip's range and sets the result on every strip.
    const QCPRange range = newRange(keyAxis(axisRects.first())->range());
    for (QCPAxisRect* rect : qAsConst(axisRects))
        keyAxis(rect)->setRange(range);
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::onZoomIn()
{
    if (!hasStrips())
        return;
    // 1 % narrower about the centre: [0, 1000] becomes [5, 995].
    setEveryStripRange([](const QCPRange& r) {
        const double centre = (r.lower + r.upper) * 0.5;
        const double half = (r.upper - r.lower) * 0.99 * 0.5;
        return QCPRange(centre - half, centre + half);
    });
}

void ComtradePlotWidget::onZoomOut()
{
    if (!hasStrips())
        return;
    // 1 % wider about the centre: [0, 1000] becomes [-5, 1005].
    setEveryStripRange([](const QCPRange& r) {
        const double centre = (r.lower + r.upper) * 0.5;
        const double half = (r.upper - r.lower) * 1.01 * 0.5;
        return QCPRange(centre - half, centre + half);
    });
}

void ComtradePlotWidget::onDragLeft()
{
    if (!hasStrips())
        return;
    // Shifts by 1 % of the width: [0, 1000] becomes [-10, 990].
    setEveryStripRange([](const QCPRange& r) { return r + -(r.upper - r.lower) * 0.01; });
}

void ComtradePlotWidget::onDragRight()
{
    if (!hasStrips())
        return;
    // Shifts by 1 % of the width: [0, 1000] becomes [10, 1010].
    setEveryStripRange([](const QCPRange& r) { return r + (r.upper - r.lower) * 0.01; });
}

// The start and the end are those of the record's times, whatever the first
// row holds.
void ComtradePlotWidget::onMoveToStart()
{
    if (!hasStrips() || graphs.isEmpty() || keyOrder.isEmpty())
        return;
    QCPAxis* axis = keyAxis(axisRects.first());
    const double first = keys.at(keyOrder.first());
    // Keeps the width and puts the earliest time at the left edge.
    axis->setRange(first, first + axis->range().size());
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::onMoveToEnd()
{
    if (!hasStrips() || graphs.isEmpty() || keyOrder.isEmpty())
        return;
    QCPAxis* axis = keyAxis(axisRects.first());
    const double last = keys.at(keyOrder.last());
    // Keeps the width and puts the latest time at the right edge.
    axis->setRange(last - axis->range().size(), last);
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::onZoomToggle(bool toggle)
{
    plot->setInteraction(QCP::iRangeZoom, toggle);
}

void ComtradePlotWidget::onDragToggle(bool toggle)
{
    plot->setInteraction(QCP::iRangeDrag, toggle);
}

void ComtradePlotWidget::onMousePress(QMouseEvent* event)
{
    // Each press starts a new gesture; onMouseRelease reads the flag.
    dragging = false;
    pressPos = event->pos();
    QWidget::mousePressEvent(event);
}

void ComtradePlotWidget::onMouseMove(QMouseEvent* event)
{
    // Travel is measured as the Manhattan length from the press, against the platform's drag
    // distance.
    if ((event->pos() - pressPos).manhattanLength() > QApplication::startDragDistance())
        dragging = true;
    QWidget::mouseMoveEvent(event);
}

void ComtradePlotWidget::onSort()
{
    qDebug() << "Comtrade resort channels";
    ComtradeSortChannelDialog dialog;
    dialog.setChannels(channelNames);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Row i takes the i-th name through onChannelNameChanged, so rows, curves and colours follow
    // the new order; channelNames itself keeps its order.
    const QStringList names = dialog.channels();
    qDebug() << "New channel order:" << names;
    for (int i = 0; i < names.size(); ++i)
        onChannelNameChanged(i, names.at(i));
}

void ComtradePlotWidget::onSetting()
{
    qDebug() << "Comtrade settings";
    ComtradeSettingsDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The model shows the new kinds only at the setRows reset in onUpdateTValues.
    valueKinds = dialog.valueKinds();
    if (model)
        model->setValueKinds(valueKinds);
    qDebug() << "The order of T1/T2 Values changed to:";
    for (const ComtradeValueKind kind : qAsConst(valueKinds))
        qDebug() << valueKindName(kind);
    onUpdateTValues();
}

// Adds the widget's DC parameters to the free function of the same name.
void ComtradePlotWidget::computeCursorValues(ChannelRow& row, int t1, int t2, const QVector<double>& processed,
                                             const QVector<double>& raw, const QList<ComtradeValueKind>& kinds,
                                             int algorithm) const
{
    ::computeCursorValues(row, t1, t2, processed, raw, kinds, algorithm, dcParameters);
}

void ComtradePlotWidget::onUpdateTValues()
{
    // Interactive replaces the ResizeToContents set in bind, so the columns stop following their
    // contents as the values change.
    tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    if (!model)
        return;
    QVector<ChannelRow> rows = model->rows();
    // Each row is passed by reference, with the current cursor indexes: digital rows to
    // updateCursorValues and analogue rows to computeCursorValues.
    for (ChannelRow& row : rows) {
        const QVector<double> processed = processedSamples.value(row.name);
        const QVector<double> raw = rawSamples.value(row.name);
        if (row.isDigital)
            updateCursorValues(row, t1Index, t2Index, processed, raw, valueKinds, algorithm, dcParameters);
        else
            computeCursorValues(row, t1Index, t2Index, processed, raw, valueKinds, algorithm);
    }
    // One model reset per update, not one per row.
    model->setRows(rows);
}
