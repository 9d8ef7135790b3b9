// Start-up time: from starting the process to the connection dialog being
// shown, beside a bare QMainWindow program of the program's first window size
// that shows a dialog 100 ms after its window, both started the same way (this executable, copied into a
// folder of its own, as a child process). Not a test; scripts/bench.sh
// builds and runs it:  bench_startup [rounds]
#include "ConnectionDialog.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Reports the first time a widget of the kind is shown, then ends the event loop.
template <class Watched>
class ShownProbe : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Show && qobject_cast<Watched*>(watched)) {
            m_done = true;
            std::printf("shown\n");
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool m_done = false;
};

int runProgram(int& argc, char** argv)
{
    ShownProbe<ConnectionDialog> probe;
    return runZevo(argc, argv, [&probe](QApplication& app) { app.installEventFilter(&probe); });
}

int runBare(int& argc, char** argv)
{
    QApplication app(argc, argv);
    ShownProbe<QDialog> probe;
    app.installEventFilter(&probe);
    QMainWindow window;
    // The size the program's main window first opens at.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(MainWindow::firstGeometry(screen->availableGeometry()));
    window.show();
    QDialog dialog;
    QTimer::singleShot(100, &dialog, &QDialog::show);
    return app.exec();
}

// Milliseconds from starting the child to its "shown", or -1.
double timeChild(const QString& program, const QString& mode, const QString& folder)
{
    QProcess child;
    child.setWorkingDirectory(folder);
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(program, {mode});
    double ms = -1;
    while (child.waitForReadyRead(30000)) {
        if (child.readAll().contains("shown")) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!child.waitForFinished(10000))
        child.kill();
    child.waitForFinished(2000);
    return ms;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "program") == 0)
        return runProgram(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "bare") == 0)
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 10;
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("bench_startup"));
    if (!folder.isValid() || !QFile::copy(QCoreApplication::applicationFilePath(), program)) {
        std::fprintf(stderr, "could not copy the program\n");
        return 1;
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    {
        // Nothing but 127.0.0.1 in the form; nothing is connected anyway.
        QSettings settings(folder.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Connection/LastIP"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("Application/Language"), QStringLiteral("English"));
    }

    QList<double> programTimes;
    QList<double> bareTimes;
    // Alternating, after one start of each to warm the caches.
    timeChild(program, QStringLiteral("program"), folder.path());
    timeChild(program, QStringLiteral("bare"), folder.path());
    for (int i = 0; i < rounds; ++i) {
        programTimes << timeChild(program, QStringLiteral("program"), folder.path());
        bareTimes << timeChild(program, QStringLiteral("bare"), folder.path());
    }
    if (programTimes.contains(-1) || bareTimes.contains(-1)) {
        std::fprintf(stderr, "a child did not show its dialog (another copy running?)\n");
        return 1;
    }
    const double programMedian = median(programTimes);
    const double bareMedian = median(bareTimes);
    std::printf("start-up to the connection dialog, %d rounds (median, min):\n", rounds);
    std::printf("  program          %8.1f ms  %8.1f ms\n", programMedian,
                *std::min_element(programTimes.begin(), programTimes.end()));
    std::printf("  bare QMainWindow %8.1f ms  %8.1f ms\n", bareMedian,
                *std::min_element(bareTimes.begin(), bareTimes.end()));
    const double ratio = programMedian / bareMedian;
    std::printf("  ratio            %8.2f  (target within 2: %s)\n", ratio, ratio <= 2 ? "met" : "NOT met");
    return ratio <= 2 ? 0 : 1;
}
