// The waveform viewer with a large record bound: 32 analog channels of one
// million samples each. Times a full replot of the channel plot after load
// and, each from event to finished repaint, Zoom In, Zoom Out, a step and a
// cursor move by key (the values of all rows, the table reset and the
// repaint); prints the peak memory. Exits 1 when a median misses its target.
// Not a test; scripts/bench.sh builds and runs it (offscreen).
//   bench_waveform [samples]   (per channel, default 1000000)
#include "ComtradeModel.h"
#include "ComtradePlotWidget.h"
#include "QCustomPlotHeader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kChannels = 32;
constexpr int kRepeats = 20;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts the paints of a widget, so a measurement can wait for its repaint.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Figures
{
    double median = 0;
    double worst = 0;
};

Figures summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// From the command to the end of the repaint it causes.
Figures timeCommand(PaintCounter* counter, const std::function<void()>& command)
{
    std::vector<double> ms;
    for (int i = 0; i < kRepeats; ++i) {
        QApplication::processEvents();
        const int paints = counter->paints;
        QElapsedTimer clock;
        clock.start();
        command();
        while (counter->paints == paints && clock.elapsed() < 5000)
            QApplication::processEvents();
        // Whatever the command queued on top of that paint.
        QApplication::processEvents();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return summarise(ms);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    const int samples = argc > 1 ? std::max(100, std::atoi(argv[1])) : 1000000;

    const long rssBefore = peakRssKb();
    QElapsedTimer loadClock;
    loadClock.start();
    QVector<double> keys(samples);
    for (int n = 0; n < samples; ++n)
        keys[n] = 250.0 * n;
    QVector<ChannelRow> rows;
    QStringList names;
    QMap<QString, QVector<double>> raw;
    QMap<QString, QVector<double>> processed;
    for (int j = 0; j < kChannels; ++j) {
        ChannelRow row;
        row.name = QStringLiteral("I%1").arg(j + 1);
        row.unit = QStringLiteral("A");
        row.phase = QString(QChar('A' + j % 3));
        row.a = 0.01;
        QVector<double> r(samples);
        QVector<double> p(samples);
        for (int n = 0; n < samples; ++n) {
            r[n] = std::round(30000 * std::sin(0.0785 * n + j));
            p[n] = 0.01 * r[n];
            row.maxValue = std::max(row.maxValue, p[n]);
            row.minValue = std::min(row.minValue, p[n]);
        }
        rows << row;
        names << row.name;
        raw.insert(row.name, r);
        processed.insert(row.name, p);
    }

    auto* model = new ComtradeModel;
    model->setRows(rows);
    ComtradePlotWidget viewer;
    model->setParent(&viewer);
    viewer.resize(1600, 900);
    viewer.show();
    viewer.bind(model, names, QStringLiteral("DFT"));
    viewer.setDcParameters({});
    viewer.setSamples(keys, raw, processed);
    viewer.setTitle(QStringLiteral("bench.cfg"));
    viewer.setStartTime(QDateTime(QDate(2024, 1, 31), QTime(14, 23, 5), Qt::UTC));
    raw.clear();
    processed.clear();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const double loadSeconds = double(loadClock.nsecsElapsed()) / 1e9;

    QCustomPlot* plot = viewer.channelPlot();
    PaintCounter counter;
    plot->installEventFilter(&counter);

    std::vector<double> full;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer clock;
        clock.start();
        plot->replot(QCustomPlot::rpImmediateRefresh);
        full.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const Figures replot = summarise(full);
    const Figures zoomIn = timeCommand(&counter, [&] { viewer.onZoomIn(); });
    const Figures zoomOut = timeCommand(&counter, [&] { viewer.onZoomOut(); });
    const Figures step = timeCommand(&counter, [&] { viewer.onDragRight(); });
    const Figures cursor = timeCommand(&counter, [&] { viewer.onMoveT1Right(); });

    std::printf("%d analog channels of %d samples bound in %.2f s (keys, samples, model, graphs), viewer 1600 x 900, "
                "channel plot %d x %d\n",
                kChannels, samples, loadSeconds, plot->width(), plot->height());
    const struct {
        const char* name;
        Figures figures;
        double target;
    } lines[] = {{"full replot of the channel plot", replot, 50},
                 {"Zoom In, to the end of the repaint", zoomIn, 16},
                 {"Zoom Out", zoomOut, 16},
                 {"Step Forward", step, 16},
                 {"cursor T1 one sample right by key", cursor, 16}};
    // A target holds for the median.
    bool allMet = true;
    for (const auto& line : lines) {
        const bool met = line.figures.median <= line.target;
        allMet = allMet && met;
        std::printf("%-40s median %7.2f ms, worst %7.2f ms (target %.0f ms: %s)\n", line.name, line.figures.median,
                    line.figures.worst, line.target, met ? "met" : "NOT met");
    }
    std::printf("peak resident size: %ld kB (%ld kB before the record was built)\n", peakRssKb(), rssBefore);
    return allMet ? 0 : 1;
}
