// Screenshots of the main window, disconnected and connected to the scripted
// relay over loopback TCP, each of its pages, its menus and dialogs, in
// Chinese, English and Russian, for looking at: shots_mainwindow DIR.
// The window opens at its own first size, so on a screen with room for it
// (xvfb-run -s "-screen 0 1920x1080x24" with QT_QPA_PLATFORM=xcb) the
// pictures show it as a first start does.
// Binds 127.0.0.1:1032 and 1048 like the link tests; run it alone.
#include "AboutDialog.h"
#include "GuiTestMain.h"
#include "LoadingDialog.h"
#include "MainWindowFixture.h"
#include "NavigationBar.h"
#include "Startup.h"
#include "Translations.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>

namespace {

// Set once by main from the first argument, or the current folder, and read by every save.
QString g_dir;

// Writes DIR/<language>_<name>.png; a failed write only warns, so the remaining shots are still
// taken.
void save(QWidget* widget, const QString& language, const QString& name)
{
    const QString path = QStringLiteral("%1/%2_%3.png").arg(g_dir, language, name);
    if (!widget->grab().save(path))
        qWarning() << "Could not save" << path;
}

// Grabs the next modal dialog an action opens, then cancels it.
void grabModal(QAction* action, const QString& language, const QString& name)
{
    // Armed before the action fires, so the handler gets the dialog the action opens; the 200 ms
    // wait lets it paint before the grab.
    DialogUser user;
    user.then([=](QWidget* dialog) {
        QTest::qWait(200);
        save(dialog, language, name);
        DialogUser::pressCancel(dialog);
    });
    action->trigger();
}

void shootLanguage(const QString& language, const QString& languageName)
{
    // Sets the language for this run and restores the previous one when the function returns.
    LanguageScope scope(language);
    MainWindowFixture::prepareWorkingFolder();
    MainWindowFixture::installTemplate(QStringLiteral(DEVICE_FIXTURES "/template.xlsx"));
    MainWindowFixture f;
    // The stored language is written first and the window built afresh, so it starts in that
    // language.
    SettingsManager::instance()->setValue(QStringLiteral("Application/Language"), languageName);
    f.window.reset();
    f.window = std::make_unique<MainWindow>(nullptr, MainWindowFixture::shortTimes());
    MainWindowFixture::keepOnLoopback(f.window.get());
    f.form = f.window->connectionDialog()->connectionWidget;
    MainWindow* window = f.window.get();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning() << "The window was not exposed";
    QTest::qWait(200);
    save(window, language, "disconnected");
    window->showConnectionDialog();
    QTest::qWait(200);
    save(window->connectionDialog(), language, "connection_dialog");

    // Without a connection, this language stops here and the connected shots are skipped.
    if (!f.connectTcp() || !f.waitForConfiguration()) {
        qWarning() << "The relay did not connect";
        return;
    }
    window->findChild<QAction*>("tcpAction")->trigger();
    // The measured-values page's first poll answered.
    QTest::qWait(3500);
    save(window, language, "connected");

    const QList<QToolButton*> buttons = window->navigationBar()->pageButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        QTest::mouseClick(buttons.at(i), Qt::LeftButton);
        QTest::qWait(200);
        save(window, language, QStringLiteral("page_%1").arg(window->pageNames().at(i)));
    }
    // Back to the first page, so the dock, menus and dialogs below are shot over it.
    QTest::mouseClick(buttons.first(), Qt::LeftButton);

    window->findChild<QAction*>("udpAction")->trigger();
    QTest::qWait(200);
    save(window, language, "dock_udp");
    // Closed so the dock does not cover the later shots.
    window->toolsDock()->close();

    const QList<QAction*> menus = window->menuBar()->actions();
    for (int i = 0; i < menus.size(); ++i) {
        QMenu* menu = menus.at(i)->menu();
        // Each menu opens below its entry in the menu bar, as a click on it would place it.
        menu->popup(window->mapToGlobal(window->menuBar()->actionGeometry(menus.at(i)).bottomLeft()));
        QTest::qWait(200);
        save(menu, language, QStringLiteral("menu_%1").arg(i));
        // Only a menu containing the font-family submenu gets this extra shot, opened to its
        // right.
        if (QMenu* families = menu->findChild<QMenu*>(QStringLiteral("fontFamilyMenu"))) {
            families->popup(menu->mapToGlobal(QPoint(menu->width(), 0)));
            QTest::qWait(200);
            save(families, language, "menu_font_family");
            families->close();
        }
        menu->close();
    }

    // Armed before the context-menu event is sent, so it fires while the popup that event opens is
    // showing, then grabs and closes it.
    QTimer::singleShot(200, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            save(popup, language, "status_menu");
            popup->close();
        }
    });
    const QPoint inBar = window->statusBar()->geometry().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inBar, window->mapToGlobal(inBar));
    QApplication::sendEvent(window, &event);

    window->findChild<QAction*>("aboutAction")->trigger();
    QTest::qWait(300);
    if (auto* about = window->findChild<AboutDialog*>()) {
        save(about, language, "about");
        about->close();
    }
    grabModal(window->findChild<QAction*>("fontSizeAction"), language, "font_size");
    // The action for a language other than the current one, whose dialog is saved as the restart
    // question.
    QAction* other = window->findChild<QAction*>(language == "zh" ? "englishAction" : "chineseAction");
    grabModal(other, language, "restart_question");

    // The busy dialog is driven directly with a 40 progress value for the shot, then closed
    // through onDoneLoading.
    window->onProgressLoading(MainWindow::tr("Loading configurations..."), 30000);
    window->onProgressChange(40);
    QTest::qWait(200);
    save(window->busyDialog(), language, "busy");
    save(window, language, "busy_window");
    window->onDoneLoading();

    DialogUser user;
    user.then([&](QWidget* dialog) {
        QTest::qWait(200);
        save(dialog, language, "reconnect_question");
        DialogUser::pressCancel(dialog);
    });
    window->findChild<QAction*>("closeConnectionAction")->trigger();
    // Waits up to 5000 ms for the handler to have seen the question before shooting the window
    // behind it.
    user.waitForSeen(1, 5000);
    QTest::qWait(300);
    save(window, language, "after_disconnect");

    // Device Upgrade: the code asked, then the upgrade window centred over
    // the main window, drawn over it as the screen would show them.
    user.then([&](QWidget* dialog) {
        QTest::qWait(200);
        save(dialog, language, "upgrade_code");
        DialogUser::typeCode(QStringLiteral("37"))(dialog);
    });
    window->findChild<QAction*>("deviceUpgradeAction")->trigger();
    DeviceUpgradeWidget* upgrade = window->upgradeWindow();
    QTest::qWait(300);
    save(upgrade, language, "upgrade_window");
    // The upgrade window is painted onto a grab of the main window at their on-screen offset, so
    // one picture shows both.
    QPixmap both = window->grab();
    {
        QPainter painter(&both);
        painter.drawPixmap(upgrade->frameGeometry().topLeft() - window->frameGeometry().topLeft(), upgrade->grab());
    }
    both.save(QStringLiteral("%1/%2_upgrade_over_main.png").arg(g_dir, language));
    upgrade->close();
    QTest::qWait(200);
    save(window->connectionDialog(), language, "after_upgrade_connection_dialog");
    window->connectionDialog()->close();
    // Removes the templates installed at the start, so the next language starts from the same
    // folder state.
    MainWindowFixture::removeTemplates();
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = createTestApplication(argc, argv);
    // The output folder is created if missing; without an argument the shots go to the current
    // folder.
    g_dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(g_dir);
    applyStyleSheet();
    // One application font for all languages, so every run draws with the same face and size.
    QApplication::setFont(QFont(QStringLiteral("Microsoft YaHei UI"), 11));
    shootLanguage(QStringLiteral("zh"), QStringLiteral("Chinese"));
    shootLanguage(QStringLiteral("en"), QStringLiteral("English"));
    shootLanguage(QStringLiteral("ru"), QStringLiteral("Russian"));
    return 0;
}
