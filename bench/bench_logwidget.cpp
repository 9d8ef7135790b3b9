// Cost of an append to the frame log over its life: a shown LogWidget with
// the real cap gets twice the cap in frames, events processed after each one
// so that layout and painting count. Prints the time per frame over the
// first and the last tenth and their ratio (target: at most 1.5), and the
// time of one filter switch at the cap; beside the wall times, the GUI
// thread's CPU times, which other processes on the machine disturb less.
// Not a test; scripts/bench.sh builds and runs it.
//   bench_logwidget [cap]   (default: the real cap)
#include "LogWidget.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QToolBar>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <random>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QAction* toolAction(LogWidget& log, const char* text)
{
    const auto actions = log.findChild<QToolBar*>()->actions();
    for (QAction* action : actions) {
        if (action->text() == QLatin1String(text))
            return action;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(quiet);

    const int cap = argc > 1 ? std::max(10, std::atoi(argv[1])) : LogWidget::kDefaultMaximumRecords;
    const int total = 2 * cap;
    const int tenth = total / 10;

    LogWidget log(nullptr, cap);
    log.resize(800, 450);
    log.show();
    QApplication::processEvents();

    std::mt19937 random(1032);
    std::uniform_int_distribution<int> length(10, 250);
    std::uniform_int_distribution<int> byte(0, 255);

    QElapsedTimer clock;
    double firstNs = 0;
    double lastNs = 0;
    double firstCpuNs = 0;
    double lastCpuNs = 0;
    for (int i = 0; i < total; ++i) {
        QByteArray frame(length(random), '\0');
        for (char& b : frame)
            b = char(byte(random));
        const bool sent = (byte(random) & 1) != 0;
        QSet<int> highlights;
        if (!sent && (i % 3) == 0) {
            frame[0] = 0x0A;
            for (int at = 8; at < frame.size(); at += 40)
                highlights.insert(at);
        }
        const qint64 cpuStart = threadCpuNs();
        clock.start();
        log.appendLog(frame, sent, highlights);
        QApplication::processEvents();
        const qint64 ns = clock.nsecsElapsed();
        const qint64 cpuNs = threadCpuNs() - cpuStart;
        if (i < tenth) {
            firstNs += ns;
            firstCpuNs += cpuNs;
        } else if (i >= total - tenth) {
            lastNs += ns;
            lastCpuNs += cpuNs;
        }
    }
    firstNs /= tenth;
    lastNs /= tenth;
    firstCpuNs /= tenth;
    lastCpuNs /= tenth;

    clock.start();
    toolAction(log, "Sent Only")->trigger();
    QApplication::processEvents();
    const double switchMs = clock.nsecsElapsed() / 1e6;

    const double ratio = lastNs / firstNs;
    std::printf("frame log, cap %d, %d frames of 10 to 250 bytes, view: QPlainTextEdit\n", cap, total);
    std::printf("               wall time    CPU time of the GUI thread\n");
    std::printf("  first tenth: %8.1f us  %8.1f us per frame\n", firstNs / 1e3, firstCpuNs / 1e3);
    std::printf("  last tenth:  %8.1f us  %8.1f us per frame\n", lastNs / 1e3, lastCpuNs / 1e3);
    std::printf("  ratio:       %8.2f     %8.2f (target at most 1.5: %s)\n", ratio, lastCpuNs / firstCpuNs,
                ratio <= 1.5 ? "met" : "NOT met");
    std::printf("  filter switch at the cap: %.0f ms\n", switchMs);
    return ratio <= 1.5 ? 0 : 1;
}
