// The program's own start-up (runZevo, as main runs it) with a probe: once
// the main window is shown, its title, its first menu and one of Qt's own
// texts go, one a line, to the file ZEVO_PROBE_OUT names, and the program
// ends before its connection dialog is shown or answered.
#include "MainWindow.h"
#include "Startup.h"
#include "WholeFile.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QStringList>
#include <QTimer>

namespace {

class ShownProbe : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = event->type() == QEvent::Show ? qobject_cast<MainWindow*>(watched) : nullptr;
        if (m_done || !window)
            return false;
        m_done = true;
        const QList<QAction*> menus = window->menuBar()->actions();
        const QStringList texts{window->windowTitle(), menus.isEmpty() ? QString() : menus.first()->text(),
                                QCoreApplication::translate("QPlatformTheme", "Cancel")};
        const bool saved =
            saveFileWhole(qEnvironmentVariable("ZEVO_PROBE_OUT"), texts.join(QLatin1Char('\n')).toUtf8());
        // The event loop is not running yet: ended from within it.
        QTimer::singleShot(0, [saved] { QCoreApplication::exit(saved ? 0 : 1); });
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    ShownProbe probe;
    return runZevo(argc, argv, [&probe](QApplication& app) { app.installEventFilter(&probe); });
}
