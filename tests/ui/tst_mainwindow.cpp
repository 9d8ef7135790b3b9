/*
 * Checks the main window's behaviour without a live device, one private slot per case, each
 * building a fresh MainWindow and reading its state through accessors, object names and captured
 * output. The helpers in the anonymous namespace turn menus and navigation buttons into comparable
 * text or pointers, and popupAfter reads a context menu while its nested event loop runs.
 * UrlCatcher takes over file URLs so the manual can be checked without a viewer opening.
 * DialogUser and LogCapture record message boxes and debug output; they are made just before the
 * step under test, so that earlier output is kept out. Settings are reset before every case, so
 * stored language, font and geometry never carry over.
 */
#include "AboutDialog.h"
#include "BOControlWidget.h"
#include "DeviceState.h"
#include "GuiTestMain.h"
#include "IEC103MessageDispatcher.h"
#include "Iec103AsduWidget.h"
#include "LoadingDialog.h"
#include "LoadingLabel.h"
#include "LogCapture.h"
#include "LogViewerWidget.h"
#include "MainWindowFixture.h"
#include "NavigationBar.h"
#include "Patience.h"
#include "SettingViewWidget.h"
#include "SettingsWidget.h"
#include "StatusIndicator.h"
#include "Translations.h"

#include <QAction>
#include <QDesktopServices>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

// The main window's frame without a device: menus, actions, pages and
// their switching, the tools dock, the status bar, the busy states, the
// frame routing, the identification's display, help and font menus, close.

namespace {

// Separators become "-" so that a menu's layout, not only its entries, can be compared as one
// list.
QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Titles are matched exactly, mnemonic ampersand included, e.g. "Help(&H)". The result is null
// when no title matches, and callers dereference it directly, so a renamed menu fails the test by
// crashing.
QMenu* menuTitled(QMainWindow& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

QAction* actionNamed(QMainWindow& window, const char* name)
{
    return window.findChild<QAction*>(QLatin1String(name));
}

// Looks through both the page buttons and the shortcut buttons, so the connect button (id
// "connection") can also be found by its "id" property. Returns null when no button carries that
// id.
QToolButton* navButton(MainWindow& window, const QString& id)
{
    const QList<QToolButton*> buttons =
        window.navigationBar()->pageButtons() + window.navigationBar()->shortcutButtons();
    for (QToolButton* button : buttons) {
        if (button->property("id").toString() == id)
            return button;
    }
    return nullptr;
}

// The item headers of a frame log's records in red, as the view shows them.
bool hasHighlight(LogWidget* log)
{
    // Looks for the red colour in the view's HTML export, so only formatting that actually reaches
    // the text document counts.
    return log->logView()->document()->toHtml().contains(QStringLiteral("color:#ff0000"));
}

// Reads and closes the popup menu that open() runs (its exec() returns
// once it is closed); empty when open() runs none.
QStringList popupAfter(const std::function<void()>& open)
{
    // The timer is polled at 10 ms, and it can only fire while exec() spins its nested loop. When
    // open() starts no popup, the timer is stopped before it ever fires and the list stays empty.
    QStringList texts;
    QTimer reader;
    reader.setInterval(10);
    QObject::connect(&reader, &QTimer::timeout, [&texts] {
        // activePopupWidget is the menu that exec() is showing. Closing it makes exec() return,
        // which lets open() and then this function finish.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            texts = actionTexts(menu->actions());
            menu->close();
        }
    });
    reader.start();
    open();
    reader.stop();
    return texts;
}

} // namespace

// Catches what the window opens with the desktop's viewer.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // QDesktopServices::openUrl for the "file" scheme now invokes the slot named "open" on this
    // object instead of starting an external viewer. That is why open must be a slot.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Removing the handler again keeps later cases from reaching a destroyed object.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all cases; init below runs before each of them.
    void initTestCase() { MainWindowFixture::prepareWorkingFolder(); }
    void init() { MainWindowFixture::resetSettings(); }

    void titleMenusAndShortcuts()
    {
        MainWindow window;
        // Expects the fixed version text in the title.
        QCOMPARE(window.windowTitle(), QStringLiteral("ZEVO Online Debugging Software V0.1.0"));
        QCOMPARE(actionTexts(window.menuBar()->actions()),
                 QStringList({"Device(&D)", "Tool(&T)", "Communication(&C)", "Language(&L)", "Font(&F)", "Help(&H)"}));
        QCOMPARE(actionTexts(menuTitled(window, "Device(&D)")->actions()),
                 QStringList({"New Connection", "Close Connection"}));
        QCOMPARE(actionTexts(menuTitled(window, "Tool(&T)")->actions()),
                 QStringList({"Device Upgrade", "Time Synchronization", "Reset", "Restore Factory Settings"}));
        QCOMPARE(actionTexts(menuTitled(window, "Communication(&C)")->actions()),
                 QStringList({"UDP", "TCP", "USB", "ASDU Parser"}));
        QCOMPARE(actionTexts(menuTitled(window, "Language(&L)")->actions()),
                 QStringList({QString::fromUtf8("中文"), "English", QString::fromUtf8("Русский")}));
        QCOMPARE(actionTexts(menuTitled(window, "Font(&F)")->actions()), QStringList({"Font Family", "Font Size"}));
        // The separator between Manual and View Log shows up as "-".
        QCOMPARE(actionTexts(menuTitled(window, "Help(&H)")->actions()),
                 QStringList({"About", "Manual", "-", "View Log"}));

        // An empty string gives an empty QKeySequence, so the time synchronisation action is
        // expected to have no shortcut at all.
        const QList<QPair<const char*, QString>> shortcuts = {
            {"newConnectionAction", "Ctrl+N"}, {"closeConnectionAction", "Ctrl+Shift+C"},
            {"deviceUpgradeAction", "Ctrl+U"}, {"udpAction", "Alt+1"},
            {"tcpAction", "Alt+2"},            {"usbAction", "Alt+3"},
            {"asduParserAction", "Alt+4"},     {"viewLogAction", "Alt+5"},
            {"manualAction", "Ctrl+H"},        {"timeSyncAction", ""},
        };
        for (const auto& shortcut : shortcuts)
            QCOMPARE(actionNamed(window, shortcut.first)->shortcut(), QKeySequence(shortcut.second));
        // The connection actions work wherever the focus is.
        for (const char* name : {"newConnectionAction", "closeConnectionAction", "deviceUpgradeAction"})
            QVERIFY(window.actions().contains(actionNamed(window, name)));
    }

    void actionsWhileDisconnected()
    {
        MainWindow window;
        window.show();
        // The window must be active, or the key sequences below would not reach its shortcuts.
        QVERIFY(QTest::qWaitForWindowActive(&window, kPatienceMs));
        QVERIFY(actionNamed(window, "newConnectionAction")->isEnabled());
        // Each of these needs a device link, so it must be disabled while disconnected. The name
        // is the failure message.
        for (const char* name : {"closeConnectionAction", "timeSyncAction", "resetAction", "factoryResetAction"})
            QVERIFY2(!actionNamed(window, name)->isEnabled(), name);
        // The upgrade needs no device link.
        QVERIFY(actionNamed(window, "deviceUpgradeAction")->isEnabled());
        for (const char* name : {"udpAction", "tcpAction", "usbAction", "asduParserAction", "viewLogAction"})
            QVERIFY2(actionNamed(window, name)->isEnabled(), name);

        // Ctrl+Shift+C does nothing; Ctrl+N opens the connection dialog.
        QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        // No connection is open, so the disabled close action swallows the sequence.
        QVERIFY(!window.connectionDialog()->isVisible());
        QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+N")));
        QVERIFY(window.connectionDialog()->isVisible());
        QCOMPARE(window.connectionDialog()->windowModality(), Qt::ApplicationModal);
        // The connection dialog must show neither a minimise nor a maximise button.
        QVERIFY(!(window.connectionDialog()->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window.connectionDialog()->windowFlags() & Qt::WindowMaximizeButtonHint));
        window.connectionDialog()->close();
    }

    void pagesInStackOrder()
    {
        MainWindow window;
        const QStringList names = window.pageNames();
        // The window may show only some of the seven pages, but analog always comes first.
        QVERIFY(names.startsWith("analog"));
        QCOMPARE(window.pageStack()->count(), names.size());
        // Each page in its place of the seven, buttons in the same order.
        const QStringList order = {"analog", "links", "settings", "bo", "bi", "report", "dfr"};
        const QMap<QString, QString> texts = {{"analog", "SAMP INFO"}, {"links", "LINKS"},   {"settings", "PROT SET"},
                                              {"bo", "BO TEST"},       {"bi", "BI DISPLAY"}, {"report", "RECORDS"},
                                              {"dfr", "DFR"}};
        int last = -1;
        const QList<QToolButton*> buttons = window.navigationBar()->pageButtons();
        QCOMPARE(buttons.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            // A name that is not in the list gives -1 and fails the check. A page out of order
            // gives an index no greater than the last one and fails too.
            QVERIFY(order.indexOf(names[i]) > last);
            last = order.indexOf(names[i]);
            // The stack index, the name list and the button list must line up one to one.
            QCOMPARE(window.pageStack()->widget(i), window.page(names[i]));
            QCOMPARE(buttons[i]->property("id").toString(), names[i]);
            QCOMPARE(buttons[i]->text(), texts.value(names[i]));
            QVERIFY(!buttons[i]->icon().isNull());
        }
        QVERIFY(qobject_cast<BOControlWidget*>(window.page("bo")));
        // Only the connect button sits among the shortcut buttons.
        QCOMPARE(window.navigationBar()->shortcutButtons().size(), 1);
        QCOMPARE(window.connectButton()->text(), QStringLiteral("Connect"));
        QCOMPARE(window.connectButton()->property("id").toString(), QStringLiteral("connection"));
        QCOMPARE(window.pageStack()->currentIndex(), 0);
        QCOMPARE(window.currentPageName(), QStringLiteral("analog"));
        // The first page starts out checked and shown.
        QVERIFY(buttons.first()->isChecked());
    }

    void firstSelectionReachesNoSlot()
    {
        LogCapture log;
        MainWindow window;
        // The first button is checked before its toggle reaches the slot, so no "checked" debug
        // line appears during construction.
        QVERIFY(!log.contains(QtDebugMsg, "checked"));
        QCOMPARE(window.currentPageName(), QStringLiteral("analog"));
    }

    void pageSwitching()
    {
        MainWindow window;
        window.show();
        // Captured after show(), so only the clicks below are counted.
        LogCapture log;
        QTest::mouseClick(navButton(window, "bo"), Qt::LeftButton);
        QCOMPARE(window.pageStack()->currentWidget(), window.page("bo"));
        QCOMPARE(window.currentPageName(), QStringLiteral("bo"));
        QCOMPARE(log.count(QtDebugMsg, "bo checked"), 1);

        // The checked button again repeats the switch.
        QTest::mouseClick(navButton(window, "bo"), Qt::LeftButton);
        QCOMPARE(window.pageStack()->currentWidget(), window.page("bo"));
        QCOMPARE(log.count(QtDebugMsg, "bo checked"), 2);

        // Unchecked reports and unknown names change nothing.
        window.onButtonToggled("analog", false);
        QCOMPARE(window.currentPageName(), QStringLiteral("bo"));
        // A name with no page leaves the stack where it was.
        window.onButtonToggled("nowhere", true);
        QCOMPARE(window.pageStack()->currentWidget(), window.page("bo"));

        QTest::mouseClick(navButton(window, "analog"), Qt::LeftButton);
        QCOMPARE(window.pageStack()->currentIndex(), 0);
        QCOMPARE(log.count(QtDebugMsg, "analog checked"), 1);
    }

    void connectButtonWhileDisconnectedOpensTheDialog()
    {
        MainWindow window;
        // For example, with the frame kept at (100, 120, 900, 700), right is 100 + 900 - 1 = 999
        // and the centre x is (100 + 999) / 2 = 549.
        window.setGeometry(100, 120, 900, 700);
        window.show();
        // Only the click's debug output is captured.
        LogCapture log;
        QTest::mouseClick(window.connectButton(), Qt::LeftButton);
        ConnectionDialog* dialog = window.connectionDialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(log.contains(QtDebugMsg, "connection clicked"));
        // Centred on the window, inclusive edges, integer division.
        const QRect frame = window.geometry();
        QCOMPARE(dialog->pos(), QPoint((frame.left() + frame.right()) / 2 - dialog->width() / 2,
                                       (frame.top() + frame.bottom()) / 2 - dialog->height() / 2));
        dialog->close();
    }

    void toolsDock()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMs));
        QDockWidget* dock = window.toolsDock();
        QCOMPARE(dock->objectName(), QStringLiteral("ToolsDock"));
        QCOMPARE(window.dockWidgetArea(dock), Qt::BottomDockWidgetArea);
        // With no features the dock cannot be closed, moved or floated by the user. Only the
        // actions, Escape and the corner button below show or hide it.
        QCOMPARE(dock->features(), QDockWidget::NoDockWidgetFeatures);
        QVERIFY(!dock->isVisible());
        QStringList tabs;
        for (int i = 0; i < window.toolTabs()->count(); ++i)
            tabs << window.toolTabs()->tabText(i);
        QCOMPARE(tabs, QStringList({"UDP Messages", "TCP Messages", "USB Messages", "ASDU Parser", "Log Viewer"}));
        // The TCP log's window title matches its tab text.
        QCOMPARE(window.tcpLog()->windowTitle(), QStringLiteral("TCP Messages"));

        // TCP opens the dock with its tab; with the dock open USB only switches.
        actionNamed(window, "tcpAction")->trigger();
        QVERIFY(dock->isVisible());
        QVERIFY(!dock->isFloating());
        QCOMPARE(window.toolTabs()->currentWidget(), window.tcpLog());
        actionNamed(window, "usbAction")->trigger();
        QCOMPARE(window.toolTabs()->currentWidget(), window.usbLog());
        // The log viewer tab is reached through the View Log action.
        actionNamed(window, "viewLogAction")->trigger();
        QCOMPARE(window.toolTabs()->currentWidget(), window.logViewer());

        // Escape inside the dock closes it, elsewhere not.
        window.page("analog")->setFocus();
        QTest::keyClick(window.page("analog"), Qt::Key_Escape);
        QVERIFY(dock->isVisible());
        window.logViewer()->textView()->setFocus();
        QTest::keyClick(window.logViewer()->textView(), Qt::Key_Escape);
        // Focus inside the dock's viewer makes Escape hide the dock.
        QVERIFY(!dock->isVisible());

        // The close button in the tab corner closes it too.
        actionNamed(window, "asduParserAction")->trigger();
        QCOMPARE(window.toolTabs()->currentWidget(), window.asduParser());
        // The close button lives in the tab widget's top-right corner widget and is found by its
        // object name.
        auto* close = window.toolTabs()->cornerWidget(Qt::TopRightCorner)->findChild<QToolButton*>("closeDockButton");
        QVERIFY(close);
        QCOMPARE(close->toolTip(), QStringLiteral("Close Dock"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!dock->isVisible());
    }

    void frameLogSelectionGoesToTheParser()
    {
        MainWindow window;
        window.show();
        // The bytes are handed over as they stand, without being interpreted here.
        const QByteArray asdu = QByteArray::fromHex("0A 81 2A 03 FE F1 00 00");
        // Emitting the log's signal directly stands for a user asking to parse a selected frame.
        emit window.udpLog()->newParseRequest(asdu);
        QVERIFY(window.toolsDock()->isVisible());
        QCOMPARE(window.toolTabs()->currentWidget(), window.asduParser());
        // The parser receives the bytes as spaced, upper-case hex text.
        QCOMPARE(window.asduParser()->hexInput()->text(), QStringLiteral("0A 81 2A 03 FE F1 00 00"));
    }

    void statusBar()
    {
        MainWindow window;
        window.show();
        QStatusBar* bar = window.statusBar();
        // Expects the "Ready" note on start, and no size grip.
        QCOMPARE(bar->currentMessage(), QStringLiteral("Ready"));
        QVERIFY(!bar->isSizeGripEnabled());
        // Nothing has been sent over UDP yet, so the UDP log starts empty.
        QCOMPARE(MainWindowFixture::logText(window.udpLog()), QString());
        auto* device = window.findChild<QLabel*>("deviceLabel");
        auto* peer = window.findChild<QLabel*>("peerLabel");
        auto* lamp = window.findChild<StatusIndicator*>("statusIndicator");
        QCOMPARE(device->text(), QStringLiteral("Disconnected"));
        QCOMPARE(peer->text(), QString());
        // Both minimum widths are fixed: 50 for the peer label, 100 for the device label.
        QCOMPARE(peer->minimumWidth(), 50);
        QCOMPARE(device->minimumWidth(), 100);
        // Lamp state 0 goes with the "Disconnected" text above.
        QCOMPARE(lamp->state(), 0);
        QVERIFY(!window.busyLabel()->isAnimating());
        // Busy dots, peer, device, lamp, from left to right.
        QVERIFY(window.busyLabel()->x() < peer->x());
        QVERIFY(peer->x() < device->x());
        QVERIFY(device->x() < lamp->x());
    }

    void statusBarContextMenu()
    {
        MainWindow window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMs));
        // The event is sent to the window itself, with a position in window coordinates; the
        // window decides from that point whether it lies in the status bar.
        const QPoint inBar = window.statusBar()->geometry().center();
        const QStringList inside = popupAfter([&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, inBar, window.mapToGlobal(inBar));
            QApplication::sendEvent(&window, &event);
        });
        // Inside the status bar the menu lists the communication tools and View Log.
        QCOMPARE(inside, QStringList({"UDP", "TCP", "USB", "ASDU Parser", "View Log"}));
        // The menu's entries are the menus' own actions.
        QVERIFY(!window.toolsDock()->isVisible());

        const QPoint inPage = window.pageStack()->geometry().center();
        const QStringList elsewhere = popupAfter([&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, inPage, window.mapToGlobal(inPage));
            QApplication::sendEvent(&window, &event);
        });
        // A context menu request over the page area opens no popup at all.
        QCOMPARE(elsewhere, QStringList());
    }

    void busyStates()
    {
        MainWindow window;
        window.show();
        LoadingDialog* busy = window.busyDialog();
        LoadingLabel* dots = window.busyLabel();

        // Without a time-out argument the busy state ends after 15000 ms, and the progress bar
        // stays hidden.
        window.onLoading("Uploading...");
        QVERIFY(busy->isVisible());
        QCOMPARE(busy->text(), QStringLiteral("Uploading..."));
        QVERIFY(!busy->progressBar->isVisible());
        QCOMPARE(busy->busyTimer().interval(), 15000);
        QVERIFY(dots->isAnimating());
        // The whole window is disabled while the busy dialog is up.
        QVERIFY(!window.isEnabled());

        window.onProgressLoading("Downloading...", 20000);
        QCOMPARE(busy->text(), QStringLiteral("Downloading..."));
        QVERIFY(busy->progressBar->isVisible());
        // A progress busy state starts its bar at 5, not 0.
        QCOMPARE(busy->progressBar->value(), 5);
        QCOMPARE(busy->busyTimer().interval(), 20000);
        window.onProgressChange(50);
        QVERIFY(busy->isVisible());
        QCOMPARE(busy->progressBar->value(), 50);
        // Reaching 100 ends the busy state just as onDoneLoading does: the dialog hides, the dots
        // stop and the window is enabled again.
        window.onProgressChange(100);
        QVERIFY(!busy->isVisible());
        QVERIFY(!dots->isAnimating());
        QVERIFY(window.isEnabled());

        // Leaving out the time-out falls back to 15000 ms here too.
        window.onProgressLoading("Again");
        QCOMPARE(busy->busyTimer().interval(), 15000);
        window.onDoneLoading();
        QVERIFY(!busy->isVisible());

        // The busy state ends itself at its time-out.
        window.onLoading("Short", 200);
        // With 200 ms the dialog hides and the dots stop on their own, without onDoneLoading.
        QVERIFY(QTest::qWaitFor([&] { return !busy->isVisible() && !dots->isAnimating(); }, kPatienceMs));
    }

    void pageBusySignals()
    {
        MainWindow window;
        window.show();
        auto* bo = qobject_cast<BOControlWidget*>(window.page("bo"));
        QVERIFY(bo);
        // Each page signal reaches the matching window slot with its arguments unchanged,
        // including the time-out.
        emit bo->loading("Executing...", 2000);
        QVERIFY(window.busyDialog()->isVisible());
        QCOMPARE(window.busyDialog()->text(), QStringLiteral("Executing..."));
        QCOMPARE(window.busyDialog()->busyTimer().interval(), 2000);
        emit bo->progressLoading("Step", 3000);
        QCOMPARE(window.busyDialog()->progressBar->value(), 5);
        emit bo->progressChange(40);
        QCOMPARE(window.busyDialog()->progressBar->value(), 40);
        emit bo->doneLoading();
        QVERIFY(!window.busyDialog()->isVisible());

        // A status note for 3000 ms.
        QElapsedTimer clock;
        clock.start();
        emit bo->updateStatusMessage("Clear Successful.");
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Clear Successful."));
        // The note clears itself. The bound below checks it did not clear much earlier than its
        // 3000 ms.
        QVERIFY(QTest::qWaitFor([&] { return window.statusBar()->currentMessage().isEmpty(); }, kPatienceMs));
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(clock.elapsed() >= 2800, qPrintable(QString::number(clock.elapsed())));
    }

    void aSettingsViewsRestartIsRecognised_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("zh") << "zh";
        QTest::newRow("en") << "en";
        QTest::newRow("ru") << "ru";
    }

    void aSettingsViewsRestartIsRecognised()
    {
        // The view's text in its own context, the window's in its own: the
        // same in every language, or the device restart goes unseen.
        QFETCH(QString, language);
        // The scope switches the translation for this case only.
        LanguageScope scope(language);
        MainWindow window;
        window.show();
        auto* settings = qobject_cast<SettingsWidget*>(window.page("settings"));
        QVERIFY(settings);
        // The last attempt, the one the wait repeats: a serial port that is
        // not there, so nothing goes on the network.
        DialogUser user;
        QTemporaryDir dir;
        // Connecting to a path inside an empty temporary folder is sure to fail. DialogUser sees
        // the failure as its first dialog, and the window keeps these parameters as its last
        // attempt.
        window.onStartConnecting(false, dir.filePath("no-such-port"), 19200, 3);
        QVERIFY(user.waitForSeen(1));
        // Captured from here on, so the failure's output is kept out.
        LogCapture log;
        // The text is translated in SettingViewWidget's context, while the window compares it with
        // its own MainWindow translation. If the two disagree in any language, the restart goes
        // unseen and isRestartPending stays false.
        emit settings->protectionPage()->loading(SettingViewWidget::tr("Restarting..."), 400);
        QVERIFY(window.isRestartPending());
        QVERIFY(log.contains(QtDebugMsg, "Waiting for restarting..."));
        QCOMPARE(window.busyDialog()->text(), MainWindow::tr("Restarting..."));
        // Its wait over, it tries the last attempt again.
        QVERIFY(QTest::qWaitFor([&] { return !window.isRestartPending(); }, kPatienceMs));
        QCOMPARE(window.busyDialog()->text(), MainWindow::tr("Reconnecting..."));
        QVERIFY(user.waitForSeen(2));
        QCOMPARE(user.seen[1].title, MainWindow::tr("Disconnected"));
        // Ends the reconnect busy state so that no dialog is left open.
        window.onDoneLoading();
    }

    void framesGoToTheirLog()
    {
        MainWindow window;
        const QByteArray hello = UdpBroadcaster::defaultHello();
        // A sent UDP frame is logged as one record in the UDP log, shown as spaced hex.
        window.onUDPSent(hello);
        QCOMPARE(window.udpLog()->recordCount(), 1);
        QVERIFY(MainWindowFixture::logText(window.udpLog()).contains("FF 20 61 6D"));

        const QByteArray request = QByteArray::fromHex("14 81 05 03 FE 04 01 00");
        // The type decides the log: "TCP" goes to the TCP log, and any other name, a device path
        // or a COM name, goes to the USB log.
        window.onDataSent("TCP", request);
        window.onDataSent("/dev/pts/7", request);
        QCOMPARE(window.tcpLog()->recordCount(), 1);
        QCOMPARE(window.usbLog()->recordCount(), 1);
        QVERIFY(MainWindowFixture::logText(window.tcpLog()).contains("14 81 05 03 FE 04 01 00"));

        // A generic-data answer shows its item headers highlighted; others not.
        const QByteArray generic = PeerAsdu::generic(0x2A, 3, 0xF1, 1, {PeerAsdu::real(7, 1, 1, 2.5f)});
        window.onDataRecv("TCP", generic);
        QCOMPARE(window.tcpLog()->recordCount(), 2);
        QVERIFY(hasHighlight(window.tcpLog()));
        // A non-generic frame gets no red colour.
        window.onDataRecv("COM3", QByteArray::fromHex("05 81 05 03 FE 04"));
        QCOMPARE(window.usbLog()->recordCount(), 2);
        QVERIFY(!hasHighlight(window.usbLog()));

        // An empty chunk is shown as an empty record and read nowhere.
        window.onDataRecv("TCP", QByteArray());
        QCOMPARE(window.tcpLog()->recordCount(), 3);
        window.onDataRecv("COM3", QByteArray());
        QCOMPARE(window.usbLog()->recordCount(), 3);
        QVERIFY(!hasHighlight(window.usbLog()));
    }

    void receivedDataIsAStreamOverTcpOnly_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("answered");
        // TCP buffers the chunks until a frame is whole. A serial link takes each chunk as a frame
        // of its own, so neither half is understood and no dialog appears.
        QTest::newRow("TCP reassembles") << "TCP" << true;
        QTest::newRow("serial takes each chunk whole") << "/dev/pts/4" << false;
    }

    void receivedDataIsAStreamOverTcpOnly()
    {
        QFETCH(QString, type);
        QFETCH(bool, answered);
        MainWindow window;
        // Set to 3, the same value that is passed to PeerAsdu::generic for the answer.
        window.engine()->setAddress(3);
        DialogUser user;
        // The reset's positive answer, in two chunks.
        const QByteArray answer = PeerAsdu::generic(0x28, 3, 0xFA, 0x18, {PeerAsdu::unsignedValue(0, 6, 1, 1, 1)});
        // Queued so that the chunks arrive while waitForSeen is already running its loop; the
        // dialog they raise can then be seen and closed.
        QTimer::singleShot(0, &window, [&] {
            // Split after 9 bytes, so neither chunk holds the whole frame.
            window.onDataRecv(type, answer.left(9));
            window.onDataRecv(type, answer.mid(9));
        });
        // Serial gets only 500 ms, because the expected result there is that no dialog appears.
        QCOMPARE(user.waitForSeen(1, answered ? kPatienceMs : 500), answered);
        if (answered)
            QVERIFY(user.seen[0].text.startsWith("Reset operation successful"));
    }

    void identificationDisplay()
    {
        MainWindow window;
        window.show();
        // The CRC is shown in decimal and as 4-digit upper-case hex, e.g. 0x00AB is 171 and "00AB
        // H". The model also becomes the connect button's text.
        window.onDeviceInfoReady("ZR301", "V2.10", 0x00AB, 2, 1);
        QCOMPARE(window.findChild<QLabel*>("deviceLabel")->text(),
                 QString::fromUtf8("🌐Device Model:ZR301 | 📦Program Version:V2.10 | 🔢CRC:171 (00AB H)"));
        QCOMPARE(window.connectButton()->text(), QStringLiteral("ZR301"));
        // The identification is also kept in globals that are readable without the window;
        // resetGlobals clears them at the end so later cases start clean.
        QCOMPARE(deviceModel(), QStringLiteral("ZR301"));
        QCOMPARE(deviceVersion(), QStringLiteral("V2.10"));
        QCOMPARE(deviceCrc(), QStringLiteral("00AB"));
        QCOMPARE(comtradeAlgorithm(), 2);
        QCOMPARE(deviceLanguage(), 1);
        // Identification starts loading the configurations as a progress busy state with a 30000
        // ms time-out.
        QVERIFY(window.busyDialog()->isVisible());
        QCOMPARE(window.busyDialog()->text(), QStringLiteral("Loading configurations..."));
        QVERIFY(window.busyDialog()->progressBar->isVisible());
        QCOMPARE(window.busyDialog()->busyTimer().interval(), 30000);
        window.onDoneLoading();

        // A device text with a placeholder is shown as it stands.
        window.onDeviceInfoReady("A%2B", "%1", 0xBEEF, 1, 0);
        QCOMPARE(window.findChild<QLabel*>("deviceLabel")->text(),
                 QString::fromUtf8("🌐Device Model:A%2B | 📦Program Version:%1 | 🔢CRC:48879 (BEEF H)"));
        window.onDoneLoading();
        resetGlobals();
    }

    void identificationDefaults_data()
    {
        QTest::addColumn<QString>("interfaceLanguage");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("expectedAlgorithm");
        QTest::addColumn<int>("expectedLanguage");
        // -1 means the device did not send the value. The algorithm then defaults to 1, and the
        // language follows the interface: Russian gives 2, Chinese 0, anything else 1.
        QTest::newRow("not sent, Russian interface") << "Russian" << -1 << -1 << 1 << 2;
        QTest::newRow("not sent, Chinese interface") << "Chinese" << -1 << -1 << 1 << 0;
        // Compared as a whole text here.
        QTest::newRow("not sent, Russian and more") << "Russian (RU)" << -1 << -1 << 1 << 1;
        // Values the device does send are kept even when they differ from the defaults.
        QTest::newRow("sent") << "Russian" << 5 << 0 << 5 << 0;
    }

    void identificationDefaults()
    {
        QFETCH(QString, interfaceLanguage);
        QFETCH(int, algorithm);
        QFETCH(int, language);
        QFETCH(int, expectedAlgorithm);
        QFETCH(int, expectedLanguage);
        // Stored before construction, so the window reads it when it is built.
        SettingsManager::instance()->setValue("Application/Language", interfaceLanguage);
        MainWindow window;
        LogCapture log;
        // CRC 1 is arbitrary here; only the last two arguments matter.
        window.onDeviceInfoReady("ZR301", "V2.10", 1, algorithm, language);
        QCOMPARE(comtradeAlgorithm(), expectedAlgorithm);
        QCOMPARE(deviceLanguage(), expectedLanguage);
        if (language == -1)
            QVERIFY(log.contains(QtDebugMsg, "Device language is unknown; using the interface language instead."));
        // The log text must match exactly, fullwidth colon and trailing space included.
        if (algorithm == -1)
            QVERIFY(log.contains(QtDebugMsg, QString::fromUtf8("Using default comtrade algorithm： ")));
        window.onDoneLoading();
        resetGlobals();
    }

    void serialPortThatCannotOpen()
    {
        MainWindow window;
        DialogUser user;
        QTemporaryDir dir;
        // A link that never comes up ends without the reconnect question.
        window.onStartConnecting(false, dir.filePath("no-such-port"), 19200, 1);
        QVERIFY(user.waitForSeen(1));
        QCOMPARE(user.seen[0].title, QStringLiteral("Disconnected"));
        QVERIFY(user.seen[0].text.contains("Failed to open the serial port. Please check if it is already in use."));
        // The failed link is removed from the connection manager afterwards.
        QVERIFY(QTest::qWaitFor([&] { return window.connectionManager()->connectionIds().isEmpty(); }, kPatienceMs));
        // The pause gives a late second dialog time to appear; the count below proves none did.
        QTest::qWait(200);
        QCOMPARE(user.seen.size(), 1);
        QVERIFY(!window.isConnected());
    }

    void workbookThatCannotBeOpened()
    {
        MainWindow window;
        DialogUser user;
        // Queued because the error box is modal, and DialogUser has to be waiting before it opens.
        QTimer::singleShot(0, &window, [&] { window.onLoadConfigFileError("/x/ZR301.xlsx"); });
        QVERIFY(user.waitForSeen(1));
        QCOMPARE(user.seen[0].title, QStringLiteral("Error"));
        // The path is followed by " (" and more text, so only the beginning is compared.
        QVERIFY(user.seen[0].text.startsWith("Failed to open the Excel file. Please check if it is being used by "
                                             "another program.\nFile: /x/ZR301.xlsx ("));
    }

    void languageMenu_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("disabled");
        QTest::newRow("Chinese") << "Chinese" << "chineseAction";
        // Unlike the identification defaults, the language menu matches by prefix, so "Chinese
        // (Simplified)" still disables the Chinese entry.
        QTest::newRow("Chinese and more words") << "Chinese (Simplified)" << "chineseAction";
        QTest::newRow("English") << "English" << "englishAction";
        QTest::newRow("Russian") << "Russian" << "russianAction";
        // An unknown language leaves all three entries enabled.
        QTest::newRow("unknown") << "Klingon" << "";
    }

    void languageMenu()
    {
        QFETCH(QString, stored);
        QFETCH(QString, disabled);
        SettingsManager::instance()->setValue("Application/Language", stored);
        MainWindow window;
        for (const char* name : {"chineseAction", "englishAction", "russianAction"})
            QCOMPARE(actionNamed(window, name)->isEnabled(), disabled != QLatin1String(name));
    }

    void languageQuestionRejectedChangesNothing()
    {
        MainWindow window;
        // The restart program is a path that does not exist, so no real program could be started
        // even if the question were accepted.
        window.setRestartProgram("/nonexistent/zevo");
        DialogUser user;
        // Queues Cancel as the answer to the next dialog.
        user.then(DialogUser::pressCancel);
        LogCapture log;
        actionNamed(window, "russianAction")->trigger();
        QCOMPARE(user.seen.size(), 1);
        QCOMPARE(user.seen[0].title, QStringLiteral("Restart Required"));
        QVERIFY(user.seen[0].text.startsWith("The language settings will take effect after restart. Restart now?"));
        // After Cancel the stored language stays "English", and no restart is attempted, which the
        // missing warning confirms.
        QCOMPARE(SettingsManager::instance()->value("Application/Language").toString(), QStringLiteral("English"));
        QVERIFY(!log.contains(QtWarningMsg, "Failed to restart application."));
    }

    void fontFamilyMenu()
    {
        const QFont before = QApplication::font();
        // The menu reads the application font during construction. The font is restored right
        // after, so later cases keep the original.
        QApplication::setFont(QFont("Tahoma", 11));
        MainWindow window;
        QApplication::setFont(before);
        QMenu* families = window.findChild<QMenu*>("fontFamilyMenu");
        QVERIFY(families);
        QCOMPARE(actionTexts(families->actions()),
                 QStringList({"Microsoft YaHei UI", "SimSun", "Arial", "Tahoma", "Courier New"}));
        // Each entry carries its family name as data, the current family is checked and disabled,
        // and one exclusive group holds all the entries.
        for (QAction* action : families->actions()) {
            QVERIFY(action->isCheckable());
            QCOMPARE(action->data().toString(), action->text());
            const bool current = action->text() == QLatin1String("Tahoma");
            QCOMPARE(action->isChecked(), current);
            QCOMPARE(action->isEnabled(), !current);
            QVERIFY(action->actionGroup() && action->actionGroup()->isExclusive());
        }
    }

    void fontSizeRejected_data()
    {
        QTest::addColumn<bool>("dialogAccepted");
        QTest::newRow("size dialog cancelled") << false;
        QTest::newRow("restart question cancelled") << true;
    }

    void fontSizeRejected()
    {
        QFETCH(bool, dialogAccepted);
        MainWindow window;
        window.setRestartProgram("/nonexistent/zevo");
        DialogUser user;
        // Handlers are used in order. The first sets 14 in the size dialog and answers it; the
        // second cancels the restart question, and it is only reached if the size dialog was
        // accepted.
        user.then([dialogAccepted](QWidget* dialog) {
            dialog->findChild<QSpinBox*>()->setValue(14);
            dialogAccepted ? DialogUser::pressOk(dialog) : DialogUser::pressCancel(dialog);
        });
        user.then(DialogUser::pressCancel);
        window.findChild<QAction*>("fontSizeAction")->trigger();
        QCOMPARE(user.seen.first().kind, QStringLiteral("FontSizeDialog"));
        QCOMPARE(user.seen.size(), dialogAccepted ? 2 : 1);
        if (dialogAccepted)
            QVERIFY(user.seen[1].text.startsWith("The font size will take effect after restart. Restart now?"));
        // Whichever dialog was cancelled, no font size is stored.
        QVERIFY(!SettingsManager::instance()->value("Application/FontSize").isValid());
    }

    void manual_data()
    {
        QTest::addColumn<QVariant>("language");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("opened");
        // Language text maps to a code by prefix (Russian to ru, Chinese to zh, anything else en).
        // A missing file in that language falls back to the English manual.
        QTest::newRow("no language: English only") << QVariant() << QStringList{"en"} << "en";
        QTest::newRow("Russian, English only") << QVariant("Russian") << QStringList{"en"} << "en";
        QTest::newRow("Russian") << QVariant("Russian") << QStringList{"en", "ru"} << "ru";
        QTest::newRow("Chinese and more words") << QVariant("Chinese (Simplified)") << QStringList{"zh", "en"} << "zh";
        // With no file at all, the error names the manual expected for the language (ru for
        // Russian, en otherwise), not the English fallback.
        QTest::newRow("Russian, none") << QVariant("Russian") << QStringList{} << "";
        QTest::newRow("no language, none") << QVariant() << QStringList{} << "";
    }

    void manual()
    {
        QFETCH(QVariant, language);
        QFETCH(QStringList, present);
        QFETCH(QString, opened);
        SettingsManager* settings = SettingsManager::instance();
        if (language.isValid())
            settings->setValue("Application/Language", language);
        else
            settings->remove("Application/Language");
        const QString folder = QCoreApplication::applicationDirPath() + "/manual";
        // The folder is emptied and built again, so only the listed manuals exist.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const QString& code : present) {
            QFile file(folder + QStringLiteral("/manual_%1.pdf").arg(code));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Only the file's existence matters; a PDF header line is enough.
            file.write("%PDF-1.4\n");
        }

        MainWindow window;
        // Made after the window and destroyed before it, so the handler covers just the trigger
        // below.
        UrlCatcher urls;
        DialogUser user;
        window.findChild<QAction*>("manualAction")->trigger();
        if (opened.isEmpty()) {
            QVERIFY(urls.opened.isEmpty());
            QCOMPARE(user.seen.size(), 1);
            QCOMPARE(user.seen[0].title, QStringLiteral("File not found"));
            const QString code = language.toString().startsWith("Russian") ? "ru" : "en";
            QVERIFY(user.seen[0].text.startsWith(
                QStringLiteral("Manual file not found at: %1/manual_%2.pdf").arg(folder, code)));
        } else {
            // Exactly one file URL is opened, and no dialog appears.
            QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/manual_%1.pdf").arg(opened))});
            QVERIFY(user.seen.isEmpty());
        }
        QDir(folder).removeRecursively();
    }

    void about()
    {
        MainWindow window;
        window.show();
        QVERIFY(!window.findChild<AboutDialog*>());
        QAction* about = window.findChild<QAction*>("aboutAction");
        about->trigger();
        auto* dialog = window.findChild<AboutDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // Not modal, so the main window stays usable while it is open.
        QVERIFY(!dialog->isModal());
        dialog->close();
        about->trigger();
        // A second trigger shows the same dialog again instead of creating another one.
        QCOMPARE(window.findChildren<AboutDialog*>().size(), 1);
        QVERIFY(dialog->isVisible());
    }

    void firstGeometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // The size is 1280 × 800, centred in the available area: x = (1920 - 1280) / 2 = 320 and y
        // = (1040 - 800) / 2 = 120.
        QTest::newRow("room to spare") << QRect(0, 0, 1920, 1040) << QRect(320, 120, 1280, 800);
        QTest::newRow("just the size") << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800);
        // The offset is added to the screen's origin: x = 1920 + (2560 - 1280) / 2 = 2560 and y =
        // (1400 - 800) / 2 = 300.
        QTest::newRow("a second screen") << QRect(1920, 0, 2560, 1400) << QRect(2560, 300, 1280, 800);
        // The height is clamped to 728, so y stays 0, while the width is still centred: (1366 -
        // 1280) / 2 = 43.
        QTest::newRow("too low") << QRect(0, 0, 1366, 728) << QRect(43, 0, 1280, 728);
        // Both sides are clamped to the area, which keeps the area's origin, below the panel at y
        // = 25.
        QTest::newRow("too small, a panel on top") << QRect(0, 25, 1024, 743) << QRect(0, 25, 1024, 743);
    }

    void firstGeometry()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(MainWindow::firstGeometry(available), expected);
    }

    void openingGeometry_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("first");
        QTest::newRow("none stored") << QByteArray() << true;
        // Bytes that are not a saved geometry are ignored, and the first geometry is used instead.
        QTest::newRow("not a geometry") << QByteArray("not a geometry") << true;
        // The geometry is saved from a real window, so it is a valid stored value.
        QByteArray geometry;
        {
            MainWindow earlier;
            earlier.setGeometry(30, 40, 700, 540);
            geometry = earlier.saveGeometry();
        }
        QTest::newRow("stored") << geometry << false;
    }

    // Without a stored geometry the window opens at the first size fitted
    // to this screen, its frame centred within the available area; a stored
    // geometry wins.
    void openingGeometry()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, first);
        if (!stored.isEmpty())
            SettingsManager::instance()->setValue("MainWindow/Geometry", stored);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMs));
        const QRect available = window.screen()->availableGeometry();
        if (!first) {
            QCOMPARE(window.geometry(), QRect(30, 40, 700, 540));
            return;
        }
        const QMargins frame = window.windowHandle()->frameMargins();
        // The frame margins come off the available area first, so on a small screen the client
        // area shrinks until the frame fits.
        QCOMPARE(window.size(), QSize(1280, 800).boundedTo(available.marginsRemoved(frame).size()));
        QVERIFY(available.contains(window.frameGeometry()));
        QCOMPARE(window.frameGeometry().center(), available.center());
    }

    void firstSizeShowsTheStatusTextsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("zh") << "zh";
        QTest::newRow("en") << "en";
        QTest::newRow("ru") << "ru";
    }

    // At the first size on a screen with room for it, the peer and the
    // device identification take their whole width in the status bar.
    void firstSizeShowsTheStatusTextsWhole()
    {
        QFETCH(QString, language);
        LanguageScope scope(language);
        MainWindow window;
        // Uses the size computed for a 1920 × 1040 area, i.e. 1280 × 800, whatever the test screen
        // is.
        window.resize(MainWindow::firstGeometry(QRect(0, 0, 1920, 1040)).size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMs));
        QCOMPARE(window.size(), QSize(1280, 800));
        window.onPeerAddrReady("127.0.0.1");
        window.onDeviceInfoReady("ZR301", "V2.10", 0xBEEF, 2, 1);
        window.onDoneLoading();
        for (const char* name : {"peerLabel", "deviceLabel"}) {
            auto* label = window.findChild<QLabel*>(name);
            // QTRY retries because the status bar layout may only settle after later events.
            QTRY_VERIFY2_WITH_TIMEOUT(label->width() >= label->sizeHint().width(), name, kPatienceMs);
        }
        resetGlobals();
    }

    void closeStoresGeometryAndStateAndEndsTheLoop()
    {
        {
            MainWindow window;
            window.setGeometry(40, 50, 1000, 720);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMs));
            window.findChild<QAction*>("tcpAction")->trigger();
            // Queued so that close() runs inside exec(). Closing the last window ends the loop,
            // and exec() returns 0.
            QTimer::singleShot(0, &window, &QWidget::close);
            QCOMPARE(QCoreApplication::exec(), 0);
            // Closing stores both the geometry and the window state, the dock included.
            QVERIFY(!SettingsManager::instance()->value("MainWindow/Geometry").toByteArray().isEmpty());
            QVERIFY(!SettingsManager::instance()->value("MainWindow/State").toByteArray().isEmpty());
        }
        MainWindow again;
        // A new window opens at the stored size and with the dock shown, as it was when closed.
        QCOMPARE(again.size(), QSize(1000, 720));
        again.show();
        QVERIFY(again.toolsDock()->isVisible());
    }
};

ZEVO_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
