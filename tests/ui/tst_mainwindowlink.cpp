/*
 * Drives the real MainWindow through MainWindowFixture, which pairs it with a scripted relay
 * reached by TCP or a serial pty. It checks connecting, configuration, device actions,
 * disconnection and reconnection by what the window shows and by the frames the relay received.
 * Every test slot builds its own fixture. initTestCase first requires the fixed ports to be free
 * and prepares the working folder, and cleanup removes installed templates after each slot.
 * Dialogs are answered by a DialogUser given responses through then(). The helpers in the
 * anonymous namespace count frames, read button texts, snapshot the busy dialog and block the GUI
 * thread so that queued events pile up.
 */
#include "BOControlWidget.h"
#include "FixedPorts.h"
#include "GuiTestMain.h"
#include "HexText.h"
#include "LoadingDialog.h"
#include "LoadingLabel.h"
#include "NavigationBar.h"
#include "LogCapture.h"
#include "MainWindowFixture.h"
#include "MarkupTexts.h"
#include "Patience.h"
#include "StatusIndicator.h"

#include <QAction>
#include <QDateTime>
#include <QKeySequence>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

// The real main window end to end against the scripted relay: over TCP
// (hello heard on 1032, connect back to 1048) and over a socat pty, through
// the connection dialog; identification, template, frame logs, the device
// actions checked as the bytes the relay received, closing and reconnecting,
// the restart wait, and the guards on which link becomes the device.

namespace {

// Expected request frames, always compared whole and byte for byte against what the relay
// received.
const QByteArray kIdentification = QByteArray::fromHex("14 81 05 03 FE 04 01 00");
const QByteArray kProtectDesc = QByteArray::fromHex("15 81 2A 03 FE F1 00 01 04 00 0A");
const QByteArray kAlarmDesc = QByteArray::fromHex("15 81 2A 03 FE F1 01 01 05 00 0A");
// The measured-values page polls its shown tab, the measured values, by general interrogation.
const QByteArray kPoll = QByteArray::fromHex("07 81 09 03 FE 00 04");
const QByteArray kReset = QByteArray::fromHex("0A 81 28 03 FE FA 18 01 00 06 01 03 01 01 01");
const QByteArray kFactoryReset = QByteArray::fromHex("0A 81 28 03 FE FA 18 01 00 10 01 03 01 01 01");
// Only the serial path sends this: serialEndToEnd expects it as the very first request and absent
// from the USB log.
const QByteArray kProbe = QByteArray::fromHex("EC B6 7B 1A 2F 14 3B 06 8B BE");

// Joins the compile-time DEVICE_FIXTURES folder, a slash and name; e.g. "template.xlsx" becomes
// that folder followed by "/template.xlsx".
QString fixture(const char* name)
{
    return QStringLiteral(DEVICE_FIXTURES "/") + QLatin1String(name);
}

// isVisibleTo(page) judges visibility relative to page, so buttons hidden by the page itself are
// dropped. Whether the window is on screen does not matter. Texts come in findChildren order, so
// results compare as an ordered list.
QStringList visibleButtonTexts(QWidget* page)
{
    QStringList texts;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(page))
            texts << button->text();
    }
    return texts;
}

// Counts exact matches only, so a frame differing in any byte is not counted; used to check that a
// request went out once, or not again.
int countOf(const QList<QByteArray>& frames, const QByteArray& frame)
{
    return int(std::count(frames.begin(), frames.end(), frame));
}

// Blocks this thread, its events left waiting, until done() holds; false
// after kPatienceMs.
bool holdUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // kPatienceMs bounds the wait, so a condition that never holds returns false instead of
        // freezing the run.
        if (clock.elapsed() > kPatienceMs)
            return false;
        // msleep rather than qWait keeps the event loop from running, so signals from other
        // threads queue up meanwhile; the tests use this to make two events reach the window back
        // to back.
        QThread::msleep(5);
    }
    return true;
}

// The busy display: its text, shown or hidden, with or without the bar,
// the window enabled or not.
QStringList busyState(MainWindow* window)
{
    // The four entries come in fixed order: text, shown/hidden, bar/no bar, enabled/disabled.
    // Callers may append more and compare the whole list.
    LoadingDialog* busy = window->busyDialog();
    return {busy->text(), busy->isVisible() ? "shown" : "hidden", busy->progressBar->isVisible() ? "bar" : "no bar",
            window->isEnabled() ? "enabled" : "disabled"};
}

// When the busy dialog was first hidden showing the text, in ms since the
// watch began; -1 while it was not.
class HideWatch : public QObject
{
public:
    // The clock starts at construction, so hiddenAtMs counts from when the watcher is made, not
    // from when the dialog first shows.
    HideWatch(LoadingDialog* busy, const QString& text)
        : m_busy(busy)
        , m_text(text)
    {
        m_clock.start();
        busy->installEventFilter(this);
    }
    // Stays -1 until the first matching hide; the check on hiddenAtMs < 0 means later hides never
    // overwrite it.
    qint64 hiddenAtMs = -1;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A hide only counts while the dialog still carries the watched text, so closing it after
        // it switched to another message is ignored.
        if (watched == m_busy && event->type() == QEvent::Hide && hiddenAtMs < 0 && m_busy->text() == m_text)
            hiddenAtMs = m_clock.elapsed();
        // Returning false lets the dialog handle every event as usual; the filter only observes.
        return false;
    }

private:
    LoadingDialog* m_busy;
    QString m_text;
    QElapsedTimer m_clock;
};

// What the relay received apart from the measured-values page's polls.
QList<QByteArray> withoutPolls(QList<QByteArray> frames)
{
    // The list is taken by value, and every copy of kPoll is removed. This keeps comparisons
    // independent of how many polling cycles fell inside the measured span.
    frames.removeAll(kPoll);
    return frames;
}

} // namespace

class TestMainWindowLink : public QObject
{
    Q_OBJECT

private:
    static QAction* action(MainWindowFixture& f, const char* name)
    {
        // Looks up one of the window's actions by its object name.
        return f.window->findChild<QAction*>(QLatin1String(name));
    }

    static bool connectAndConfigure(MainWindowFixture& f)
    {
        f.window->show();
        // && short-circuits, so no configuration wait is started when the TCP connect already
        // failed.
        return f.connectTcp() && f.waitForConfiguration();
    }

private slots:
    void initTestCase()
    {
        // The returned text is empty when the listed ports are free; otherwise it becomes the
        // failure message, and the whole run stops before any window is built.
        const QByteArray busy = fixedPortsInUse({1048}, {1032});
        QVERIFY2(busy.isEmpty(), busy.constData());
        MainWindowFixture::prepareWorkingFolder();
    }
    // Runs after every slot, so a template installed by one test cannot shape the pages of the
    // next.
    void cleanup() { MainWindowFixture::removeTemplates(); }

    void tcpEndToEndWithWorkbook()
    {
        QVERIFY(MainWindowFixture::installTemplate(fixture("template.xlsx")));
        MainWindowFixture f;
        f.window->show();
        QVERIFY(f.connectTcp());
        // The hello reached the relay from the window's announcer.
        QVERIFY(!f.peer.announcements().isEmpty());
        // The first announcement the relay heard must equal the broadcaster's default hello
        // exactly.
        QCOMPARE(f.peer.announcements().first().bytes, UdpBroadcaster::defaultHello());
        QVERIFY(f.waitForConfiguration());

        QCOMPARE(f.deviceLabel(), QString::fromUtf8("🌐Device Model:ZR301 | 📦Program Version:V2.10 | 🔢CRC:48879 (BEEF H)"));
        QCOMPARE(f.peerLabel(), QStringLiteral("[127.0.0.1:3]"));
        QCOMPARE(f.window->connectButton()->text(), QStringLiteral("ZR301"));
        QCOMPARE(f.window->findChild<StatusIndicator*>("statusIndicator")->state(), 1);
        QVERIFY(!f.window->connectionDialog()->isVisible());
        QVERIFY(f.window->linkId().startsWith("TCP-"));
        // Once a device is adopted, both the listener and the broadcaster are off, so no further
        // connection can come in.
        QVERIFY(!f.window->tcpServer()->isListening());
        QVERIFY(!f.window->udpBroadcaster()->isRunning());
        QCOMPARE(SettingsManager::instance()->value("Connection/LastIP").toString(), QStringLiteral("127.0.0.1"));
        // New connection is disabled while connected. The loop then requires each link-bound
        // action to be enabled, naming any that is not in the failure.
        QVERIFY(!action(f, "newConnectionAction")->isEnabled());
        for (const char* name :
             {"closeConnectionAction", "deviceUpgradeAction", "timeSyncAction", "resetAction", "factoryResetAction"})
            QVERIFY2(action(f, name)->isEnabled(), name);

        // Identification first, then the two description reads.
        const QList<QByteArray> frames = f.requests();
        QCOMPARE(frames.first(), kIdentification);
        QCOMPARE(countOf(frames, kProtectDesc), 1);
        QCOMPARE(countOf(frames, kAlarmDesc), 1);
        // indexOf gives the first occurrence, and each frame is known to occur once, so this fixes
        // the order of the two reads.
        QVERIFY(frames.indexOf(kProtectDesc) < frames.indexOf(kAlarmDesc));

        // Frames in the TCP log, the hellos in the UDP log, none over USB.
        const QString tcp = MainWindowFixture::logText(f.window->tcpLog());
        QVERIFY(tcp.contains(hexText(kIdentification)));
        QVERIFY(tcp.indexOf(hexText(kIdentification)) < tcp.indexOf(hexText(kProtectDesc)));
        QVERIFY(tcp.contains("05 81"));
        QVERIFY(MainWindowFixture::logText(f.window->udpLog()).contains(hexText(UdpBroadcaster::defaultHello())));
        QCOMPARE(f.window->usbLog()->recordCount(), 0);

        // The workbook named the binary outputs.
        QCOMPARE(visibleButtonTexts(f.window->page("bo")), QStringList({"Trip", "Close", "Alarm"}));
    }

    void tcpEndToEndThroughTheDeviceUpload()
    {
        // The real waits of the upload; the device names the outputs.
        MainWindowFixture f{TemplateUploadTimes()};
        using P = ScriptedRelay::Point;
        // Points are set before connecting so the relay serves them during the upload. The
        // three-point list reappears, in order, as the binary-output buttons at the end.
        f.relay.points[0xF2] = {P{1, "Input 1", {}, 1, 0}};
        f.relay.points[0xF3] = {P{1, "Open", {}, 1, 0}, P{2, "Shut", {}, 1, 0}, P{4, "Lock", {}, 1, 0}};
        f.relay.points[0xE1] = {P{1, "Trip report", {}, 1, 0}};
        f.window->show();
        // The spy exists before connecting so no progress signal is missed; its last value must
        // reach 100.
        QSignalSpy progress(f.window->deviceConfiguration(), &DeviceConfiguration::progressUpdated);
        QVERIFY(f.connectTcp());
        // The busy dialog must appear on its own after the connect, showing the loading text,
        // before configuration ends.
        QVERIFY(QTest::qWaitFor([&] { return f.window->busyDialog()->isVisible(); }, kPatienceMs));
        QCOMPARE(f.window->busyDialog()->text(), QStringLiteral("Loading configurations..."));
        QVERIFY(f.waitForConfiguration());
        QCOMPARE(progress.last().first().toInt(), 100);
        QVERIFY(!f.window->busyLabel()->isAnimating());
        QCOMPARE(visibleButtonTexts(f.window->page("bo")), QStringList({"Open", "Shut", "Lock"}));
    }

    void serialEndToEnd()
    {
        QVERIFY(MainWindowFixture::installTemplate(fixture("template.xlsx")));
        MainWindowFixture f;
        f.window->show();
        QVERIFY(f.connectSerial());
        QVERIFY(f.waitForConfiguration());
        // Over serial the peer label carries the pty path where the TCP case shows the IP address.
        QCOMPARE(f.peerLabel(), QStringLiteral("[%1:3]").arg(f.ptyPath));
        QCOMPARE(f.window->linkId(), QStringLiteral("Serial-") + f.ptyPath);
        QCOMPARE(f.window->findChild<StatusIndicator*>("statusIndicator")->state(), 1);
        QCOMPARE(f.window->connectButton()->text(), QStringLiteral("ZR301"));

        // The probe and its reply show nowhere; the first USB frame is the identification.
        QCOMPARE(f.requests().first(), kProbe);
        QCOMPARE(f.requests().at(1), kIdentification);
        const QString usb = MainWindowFixture::logText(f.window->usbLog());
        QVERIFY(usb.indexOf(hexText(kIdentification)) >= 0);
        QVERIFY(!usb.contains(hexText(kProbe)));
        QVERIFY(!usb.contains("FD E1 59 45 53"));
        // The identification is logged ahead of the first frame starting 05 81.
        QVERIFY(usb.indexOf(hexText(kIdentification)) < usb.indexOf("05 81"));
        QCOMPARE(f.window->tcpLog()->recordCount(), 0);
        QCOMPARE(f.window->udpLog()->recordCount(), 0);
        // A serial link never starts the TCP listener.
        QVERIFY(!f.window->tcpServer()->isListening());
        QCOMPARE(visibleButtonTexts(f.window->page("bo")), QStringList({"Trip", "Close", "Alarm"}));
    }

    // Markup in the identification answer is shown as it stands in the
    // status bar, neither restyling it nor loading the picture; an "&" is
    // shown on the Connect button.
    void deviceTextsShowAsTheyStand()
    {
        QTemporaryDir pictures;
        QVERIFY(pictures.isValid());
        MainWindowFixture f;
        // An "&" is appended to the markup model so the button check also covers mnemonic
        // handling. The version text is built around the temporary pictures folder.
        f.relay.model = MarkupTexts::model() + QStringLiteral("&Y");
        f.relay.version = MarkupTexts::version(pictures.path());
        f.window->show();
        QVERIFY(f.connectTcp());
        auto* device = f.window->findChild<QLabel*>("deviceLabel");
        // The label fills in asynchronously after the connect, so QTRY polls until it holds the
        // model.
        QTRY_VERIFY_WITH_TIMEOUT(device->text().contains(f.relay.model), kPatienceMs);
        // The expected text comes from the finder widget's own formatter, with 0xBEEF as the CRC;
        // the first test shows that value as 48879 (BEEF H).
        QCOMPARE(device->text(), UdpDeviceFinderWidget::deviceInfoText(f.relay.model, f.relay.version, 0xBEEF));
        QVERIFY(MarkupTexts::labelShowsAsItStands(device));
        QVERIFY(MarkupTexts::labelShowsAsItStands(f.window->findChild<QLabel*>("peerLabel")));
        // The button shows the model whole, with no shortcut taken from an "&" in it.
        const QString button = f.window->connectButton()->text();
        QCOMPARE(MarkupTexts::shownOnButton(button), f.relay.model);
        QVERIFY(QKeySequence::mnemonic(button).isEmpty());
        // The test ends only after the busy dialog has closed.
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->busyDialog()->isVisible(), kPatienceMs);
    }

    void timeSynchronisation()
    {
        MainWindowFixture f;
        QVERIFY(connectAndConfigure(f));
        // Clears earlier frames so the search below sees only what the action sent.
        f.peer.clearReceived();
        QString statusAtNote;
        QDateTime atNote;
        DialogUser user;
        // This response runs as the note appears, capturing the status bar text and the clock at
        // that moment.
        user.then([&](QWidget*) {
            statusAtNote = f.window->statusBar()->currentMessage();
            atNote = QDateTime::currentDateTime();
        });
        const QDateTime before = QDateTime::currentDateTime();
        // The checks follow the call directly, so the note's whole life, including its 3 s
        // countdown, runs inside trigger().
        action(f, "timeSyncAction")->trigger();
        // Success without any answer; the note closes itself after 3 s.
        QCOMPARE(user.seen.size(), 1);
        QCOMPARE(user.seen[0].title, QStringLiteral("Time Synchronization"));
        QVERIFY(user.seen[0].text.contains("Time synchronization successful (3s)"));
        QVERIFY(user.elapsedMs() >= 2800); // coarse ticks may come up to 5 % early
        QCOMPARE(statusAtNote, QStringLiteral("Time synchronization successful"));

        QVERIFY(f.waitForRequest([](const QByteArray& frame) { return frame.startsWith(char(0x06)); }));
        QByteArray sync;
        // Keeps the last frame starting with 0x06, in case more than one was sent.
        for (const QByteArray& frame : f.requests()) {
            if (frame.startsWith(char(0x06)))
                sync = frame;
        }
        QCOMPARE(sync.size(), 13);
        QCOMPARE(sync.left(6), QByteArray::fromHex("06 81 08 03 FE 00"));
        // Bytes 6 and 7 hold milliseconds low byte first; e.g. 0x34 then 0x12 give 0x1234 = 4660,
        // read as second 4 and 660 ms. Then byte 8 is the minute, 9 the hour, 10 the day, 11 the
        // month and 12 the year minus 2000.
        const int ms = uchar(sync[6]) | uchar(sync[7]) << 8;
        const QDateTime sent(QDate(2000 + uchar(sync[12]), uchar(sync[11]), uchar(sync[10])),
                             QTime(uchar(sync[9]), uchar(sync[8]), ms / 1000, ms % 1000));
        // The time when it was sent, which came before the note.
        QVERIFY2(before.msecsTo(sent) > -1000 && sent.msecsTo(atNote) > -1000,
                 qPrintable(sent.toString(Qt::ISODateWithMs)));
    }

    void resetAndFactoryReset_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // An empty code means no password prompt is expected. Refused rows expect the "Operation
        // Failed" note instead of the success text.
        QTest::newRow("reset accepted") << "resetAction" << true << "" << kReset << "Reset"
                                        << "Reset operation successful";
        QTest::newRow("reset refused") << "resetAction" << false << "" << kReset << "Reset" << "Operation Failed";
        QTest::newRow("factory reset accepted") << "factoryResetAction" << true << "71" << kFactoryReset
                                                << "Factory Reset" << "Factory Reset operation successful";
        QTest::newRow("factory reset refused") << "factoryResetAction" << false << "71" << kFactoryReset
                                               << "Factory Reset" << "Operation Failed";
    }

    void resetAndFactoryReset()
    {
        QFETCH(QString, action);
        QFETCH(bool, accepted);
        QFETCH(QString, code);
        QFETCH(QByteArray, frame);
        QFETCH(QString, title);
        QFETCH(QString, text);
        MainWindowFixture f;
        // Both flags are set from the row, though each row triggers only one of the two actions.
        f.relay.resetAccepted = accepted;
        f.relay.factoryResetAccepted = accepted;
        QVERIFY(connectAndConfigure(f));
        f.peer.clearReceived();

        DialogUser user;
        if (!code.isEmpty())
            user.then(DialogUser::typeCode(code));
        user.then(DialogUser::pressOk);
        QAction* trigger = f.window->findChild<QAction*>(action);
        // The action fires from the event loop. waitForSeen then waits for one dialog, or two when
        // a code is asked.
        QTimer::singleShot(0, trigger, &QAction::trigger);
        QVERIFY(user.waitForSeen(code.isEmpty() ? 1 : 2));
        QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kPatienceMs));
        // Reset asks no code; the factory reset the password.
        const DialogUser::Seen result = user.seen.last();
        QCOMPARE(user.seen.size(), code.isEmpty() ? 1 : 2);
        if (!code.isEmpty())
            QCOMPARE(user.seen[0].kind, QStringLiteral("PasswordDialog"));
        QCOMPARE(result.title, title);
        // Accepted notes count down from 3 s and refused ones from 10 s, and the note text carries
        // that suffix.
        QVERIFY2(result.text.contains(text + (accepted ? " (3s)" : " (10s)")), qPrintable(result.text));
        // Apart from polls, exactly one frame reached the relay: the action's own.
        QCOMPARE(withoutPolls(f.requests()), QList<QByteArray>{frame});
        QVERIFY(!f.window->busyDialog()->isVisible());
        // The link survives the action whether it was accepted or refused.
        QVERIFY(f.window->isConnected());
    }

    void factoryResetWithAWrongPasswordSendsNothing()
    {
        MainWindowFixture f;
        QVERIFY(connectAndConfigure(f));
        f.peer.clearReceived();
        DialogUser user;
        // A wrong code, its note, then the prompt given up.
        user.then(DialogUser::typeCode("12")).then(DialogUser::pressOk).then(DialogUser::pressCancel);
        action(f, "factoryResetAction")->trigger();
        // Three dialogs: the code prompt, the wrong-code note, and the prompt again, which is
        // cancelled.
        QCOMPARE(user.seen.size(), 3);
        QCOMPARE(user.seen[1].title, QStringLiteral("Code Verification"));
        // The 300 ms wait gives any frame the action might still send time to arrive before the
        // requests are marked.
        QTest::qWait(300);
        QVERIFY(f.markRequests());
        QVERIFY(withoutPolls(f.requestsBeforeLastMark()).isEmpty());
        QVERIFY(!f.window->busyDialog()->isVisible());
    }

    void closeConnectionAsksAndReconnects()
    {
        MainWindowFixture f;
        QVERIFY(connectAndConfigure(f));
        const QString firstLink = f.window->linkId();
        // The busy display as the first hello of the reconnection goes out.
        auto atHello = std::make_shared<QStringList>();
        MainWindow* window = f.window.get();
        connect(window->udpBroadcaster(), &UdpBroadcaster::dataSent, window, [window, atHello] {
            // Only the first hello of the reconnection is recorded; later ones leave the snapshot
            // alone.
            if (atHello->isEmpty())
                *atHello = busyState(window) << QString::number(window->busyDialog()->busyTimer().interval());
        });
        QStringList seenWhileAsked;
        DialogUser user;
        user.then([&](QWidget* dialog) {
            // What the window shows while it asks.
            seenWhileAsked << f.deviceLabel() << f.peerLabel() << f.window->connectButton()->text()
                           << QString::number(f.window->findChild<StatusIndicator*>("statusIndicator")->state())
                           << QString::number(action(f, "closeConnectionAction")->isEnabled())
                           << QString::number(action(f, "newConnectionAction")->isEnabled());
            DialogUser::pressOk(dialog);
        });
        action(f, "closeConnectionAction")->trigger();
        QVERIFY(user.waitForSeen(1));
        QCOMPARE(user.seen[0].title, QStringLiteral("Disconnected"));
        QVERIFY(user.seen[0].text.startsWith("The device is not connected. An automatic reconnection will be "
                                             "attempted. Do you want to continue?"));
        QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kPatienceMs));
        // While asking, the window already shows Disconnected, an empty peer and "Connect", with
        // indicator state 0. QString::number on the two bools gives "0" for close and "1" for new
        // connection.
        QCOMPARE(seenWhileAsked, QStringList({"Disconnected", "", "Connect", "0", "0", "1"}));
        QVERIFY(QTest::qWaitFor([&] { return !atHello->isEmpty(); }, kPatienceMs));
        QCOMPARE(*atHello, QStringList({"Reconnecting...", "shown", "no bar", "disabled", "15000"}));

        // The relay hears the hello again and connects back.
        QVERIFY(QTest::qWaitFor([&] { return f.window->isConnected(); }, kPatienceMs));
        // A reconnection may reuse the old link id, but only if the manager then holds just that
        // one connection.
        QVERIFY(f.window->linkId() != firstLink || f.window->connectionManager()->connectionIds().size() == 1);
        QVERIFY(f.waitForConfiguration());
        QCOMPARE(f.window->connectionManager()->connectionIds(), QStringList{f.window->linkId()});
    }

    void reconnectQuestionLeftAloneStaysDisconnected()
    {
        MainWindowFixture f;
        QVERIFY(connectAndConfigure(f));
        DialogUser user;
        // No answer is given, so only the question's own countdown can close it.
        user.then(DialogUser::leave);
        f.peer.dropLink();
        QVERIFY(user.waitForSeen(1));
        // It closes itself after its 10 s, as rejected.
        QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kPatienceMs));
        QVERIFY(user.elapsedMs() - user.seen[0].atMs >= 9000); // coarse ticks may come up to 5 % early
        // The extra 1.5 s lets any late reconnect attempt show up before the checks.
        QTest::qWait(1500);
        QVERIFY(!f.window->isConnected());
        QVERIFY(!f.window->tcpServer()->isListening());
        QVERIFY(!f.window->udpBroadcaster()->isRunning());
        // Rejecting the question leaves no connection behind: no listener, no broadcaster and no
        // ids.
        QVERIFY(f.window->connectionManager()->connectionIds().isEmpty());
        QCOMPARE(f.deviceLabel(), QStringLiteral("Disconnected"));
    }

    void connectButtonClosesTheLink()
    {
        MainWindowFixture f;
        QVERIFY(connectAndConfigure(f));
        DialogUser user;
        // A click on the button while connected closes the link. It shows the Disconnected
        // question without the relay having dropped anything.
        QTest::mouseClick(f.window->connectButton(), Qt::LeftButton);
        QVERIFY(user.waitForSeen(1));
        QCOMPARE(user.seen[0].title, QStringLiteral("Disconnected"));
        QVERIFY(f.peer.waitForLink(false));
        QVERIFY(!f.window->isConnected());
        QCOMPARE(f.window->connectButton()->text(), QStringLiteral("Connect"));
    }

    void restartingClosesWithoutAQuestionAndReconnects()
    {
        MainWindowFixture f;
        QVERIFY(connectAndConfigure(f));
        DialogUser user;
        auto* bo = qobject_cast<BOControlWidget*>(f.window->page("bo"));
        MainWindow* window = f.window.get();
        // The busy display as the pages have learnt that the link is gone,
        // and as the first hello after the wait goes out, with its time.
        auto atDisconnected = std::make_shared<QStringList>();
        // The first "Disconnected" status message marks the moment the pages learn the link is
        // gone; the busy state is snapshotted then.
        connect(window->statusBar(), &QStatusBar::messageChanged, window, [window, atDisconnected](const QString& m) {
            if (m == MainWindow::tr("Disconnected") && atDisconnected->isEmpty())
                *atDisconnected = busyState(window);
        });
        auto clock = std::make_shared<QElapsedTimer>();
        auto atHello = std::make_shared<QStringList>();
        auto helloAtMs = std::make_shared<qint64>(-1);
        // [=] copies the shared pointers, so clock and snapshots stay valid inside the handler.
        connect(window->udpBroadcaster(), &UdpBroadcaster::dataSent, window, [=] {
            if (*helloAtMs >= 0)
                return;
            *helloAtMs = clock->elapsed();
            *atHello = busyState(window) << (window->isRestartPending() ? "pending" : "over");
        });
        // The watcher is installed before the restart is requested, so its clock and the test
        // clock start together.
        HideWatch hides(window->busyDialog(), QStringLiteral("Restarting..."));
        clock->start();
        // Emits the page's loading signal with a 1500 ms wait; the window closes the link and
        // shows the restart display without asking.
        emit bo->loading(BOControlWidget::tr("Restarting..."), 1500);
        QVERIFY(f.window->isRestartPending());
        QCOMPARE(busyState(window), QStringList({"Restarting...", "shown", "no bar", "disabled"}));
        QVERIFY(f.peer.waitForLink(false));
        QVERIFY(QTest::qWaitFor([&] { return !f.window->isConnected(); }, kPatienceMs));
        // The pages learning that the link is gone do not end the wait's display.
        QCOMPARE(*atDisconnected, QStringList({"Restarting...", "shown", "no bar", "disabled"}));

        QVERIFY(QTest::qWaitFor([&] { return *helloAtMs >= 0; }, kPatienceMs));
        QCOMPARE(atHello->value(0), QStringLiteral("Reconnecting..."));
        QCOMPARE(atHello->value(4), QStringLiteral("over"));
        // The first hello must not go out before the wait, leaving 100 ms slack below the 1500 ms.
        QVERIFY2(*helloAtMs >= 1400, qPrintable(QString::number(*helloAtMs)));
        // Nothing ended the wait's display before its own time-out did (coarse
        // ticks may come up to 5 % early).
        QVERIFY2(hides.hiddenAtMs < 0 || hides.hiddenAtMs >= 1425, qPrintable(QString::number(hides.hiddenAtMs)));
        QVERIFY(QTest::qWaitFor([&] { return f.window->isConnected(); }, kPatienceMs));
        QVERIFY(f.waitForConfiguration());
        // A restart asks nothing, so no dialog was seen at any point.
        QVERIFY(user.seen.isEmpty());
    }

    // --- which link becomes the device ---

    void onlyTheEnteredAddressIsAdopted()
    {
        MainWindowFixture f;
        f.window->show();
        // Captures log output from before the stranger connects, so the rejection warning cannot
        // be missed.
        LogCapture log;
        f.window->showConnectionDialog();
        f.fillEthernet();
        f.pressConnect();
        QVERIFY(f.window->tcpServer()->isListening());

        // Another host on the loopback network connects first and is closed.
        RelayPeer stranger;
        // A second loopback address makes the stranger a different host from the one entered in
        // the form.
        QVERIFY(stranger.setLocalAddress(QHostAddress("127.0.0.2")));
        stranger.connectTo(MainWindow::kServerPort);
        QVERIFY(log.waitFor(QtWarningMsg, "Connection from 127.0.0.2"));
        QVERIFY(stranger.waitForLink(false));
        QVERIFY(!f.window->isConnected());
        QVERIFY(f.window->connectionManager()->connectionIds().isEmpty());
        // The listener stays up after rejecting the stranger, so the real device can still connect
        // back.
        QVERIFY(f.window->tcpServer()->isListening());

        // The device at the entered address is still adopted.
        f.relayConnectsBack(false);
        QVERIFY(QTest::qWaitFor([&] { return f.window->isConnected(); }, kPatienceMs));
        QVERIFY(f.waitForConfiguration());
        QCOMPARE(f.peerLabel(), QStringLiteral("[127.0.0.1:3]"));
        QVERIFY(!stranger.isLinkUp());
    }

    void secondDescriptorIsClosed()
    {
        // Written from the window's signal.
        RelayPeer second;
        // once limits the hold to the first hello; held records whether both peers came up within
        // the patience.
        bool once = false;
        bool held = false;
        MainWindowFixture f;
        f.window->show();
        // The second peer splits incoming data into requests by PeerAsdu::requestLength, as the
        // fixture's own peer would.
        second.setFramer(&PeerAsdu::requestLength);
        f.relayConnectsBack(false);
        // While the window is busy after its first hello, both connect:
        // their descriptors arrive one right after the other.
        connect(f.window->udpBroadcaster(), &UdpBroadcaster::dataSent, f.window.get(), [&] {
            if (once)
                return;
            once = true;
            // Blocks the GUI thread until the relay's link is up. It then connects the second peer
            // and blocks again, so both new descriptors reach the window together.
            held = holdUntil([&] { return f.peer.isLinkUp(); });
            second.connectTo(MainWindow::kServerPort);
            held = held && holdUntil([&] { return second.isLinkUp(); });
        });
        f.window->showConnectionDialog();
        f.fillEthernet();
        f.pressConnect();
        QVERIFY(QTest::qWaitFor([&] { return f.window->isConnected(); }, kPatienceMs));
        QVERIFY(held);
        // One of the two is the device, the other was closed.
        QVERIFY(QTest::qWaitFor([&] { return f.peer.isLinkUp() != second.isLinkUp(); }, kPatienceMs));
        QTest::qWait(300);
        // Re-checked after 300 ms so a late close of the adopted link would also fail.
        QVERIFY(f.peer.isLinkUp() != second.isLinkUp());
        QCOMPARE(f.window->connectionManager()->connectionIds(), QStringList{f.window->linkId()});
    }

    void dropRightAfterConnectingEndsDisconnected()
    {
        // The link's thread logs; the window's signal writes.
        LogCapture log;
        bool held = false;
        MainWindowFixture f;
        f.window->show();
        f.relayConnectsBack(false);
        DialogUser user;
        // The device drops while the window is busy: both the link's coming
        // up and its end wait in the queue.
        connect(f.window->tcpServer(), &TcpServer::nextDescriptor, f.window.get(), [&] {
            // Inside the window's handling of the new descriptor, the GUI thread is held until the
            // link is up. The link is then dropped, and the hold continues until the link's thread
            // logs the end, so both events wait queued.
            held = holdUntil([&] { return f.peer.isLinkUp(); });
            f.peer.dropLink();
            held = held && holdUntil([&] { return log.contains(QtInfoMsg, "TCP connection disconnected."); });
        });
        f.window->showConnectionDialog();
        f.fillEthernet();
        f.pressConnect();
        QVERIFY(user.waitForSeen(1));
        QVERIFY(held);
        QCOMPARE(user.seen[0].title, QStringLiteral("Disconnected"));
        QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kPatienceMs));
        QVERIFY(!f.window->isConnected());
        QCOMPARE(f.deviceLabel(), QStringLiteral("Disconnected"));
        QVERIFY(f.window->connectionManager()->connectionIds().isEmpty());
        // The close action stays disabled, since no link was ever adopted.
        QVERIFY(!action(f, "closeConnectionAction")->isEnabled());
    }

    void serialAttemptAfterAnEthernetOne()
    {
        MainWindowFixture f;
        f.window->show();
        f.form->setConnectTimeout(1, 200);
        DialogUser user;
        // Ethernet first, unanswered: the form gives up after its countdown.
        f.window->showConnectionDialog();
        f.fillEthernet();
        f.pressConnect();
        QVERIFY(f.window->tcpServer()->isListening());
        QVERIFY(f.window->udpBroadcaster()->isRunning());
        QVERIFY(user.waitForSeen(1));
        QCOMPARE(user.seen[0].title, QStringLiteral("Connection Timeout"));
        QVERIFY(QTest::qWaitFor([&] { return !f.form->isConnecting(); }, kPatienceMs));

        QVERIFY(f.connectSerial());
        // The serial attempt stops the TCP listener and broadcaster left over from the Ethernet
        // attempt.
        QVERIFY(!f.window->tcpServer()->isListening());
        QVERIFY(!f.window->udpBroadcaster()->isRunning());
        // A late connect-back finds nobody listening.
        RelayPeer late;
        late.connectTo(MainWindow::kServerPort);
        // 500 ms is enough time for a connect to be accepted if anything were still listening.
        QTest::qWait(500);
        QVERIFY(!late.isLinkUp());
        QVERIFY(f.waitForConfiguration());
        // The serial link is the only connection the manager holds.
        QCOMPARE(f.window->connectionManager()->connectionIds(), QStringList{"Serial-" + f.ptyPath});
    }

    void findAfterAnUnansweredAttempt()
    {
        MainWindowFixture f;
        f.window->show();
        DialogUser user;
        f.window->showConnectionDialog();
        f.fillEthernet();
        f.pressConnect();
        QVERIFY(f.window->tcpServer()->isListening());
        // Find while the attempt still holds port 1048.
        QTest::mouseClick(f.formChild<QPushButton>("findButton"), Qt::LeftButton);
        QVERIFY(f.window->deviceFinder());
        QVERIFY(f.window->deviceFinder()->isVisible());
        QVERIFY(f.window->deviceFinder()->isSearching());
        QVERIFY(f.window->deviceFinder()->server()->isListening());
        // Opening the finder stops the window's listener and broadcaster; the finder's own server
        // listens instead.
        QVERIFY(!f.window->tcpServer()->isListening());
        QVERIFY(!f.window->udpBroadcaster()->isRunning());
        QVERIFY(!f.window->connectionDialog()->isVisible());
        QTest::qWait(300);
        // The abandoned attempt raises no timeout note.
        QVERIFY(user.seen.isEmpty());
        // The search is stopped before the fixture is destroyed.
        f.window->deviceFinder()->stopDeviceSearch();
    }

    void findSelectionConnects()
    {
        MainWindowFixture f;
        f.window->show();
        // The relay answers every hello while it has no link: the finder's first.
        f.relayConnectsBack(true);
        f.window->showConnectionDialog();
        // The address the finder should match is the relay's.
        f.formChild<QSpinBox>("cpuBox")->setValue(f.relay.address);
        QTest::mouseClick(f.formChild<QPushButton>("findButton"), Qt::LeftButton);
        UdpDeviceFinderWidget* finder = f.window->deviceFinder();
        QVERIFY(finder);
        auto* table = finder->findChild<QTableWidget*>("deviceTable");
        // One row means the relay answered the finder's hello.
        QVERIFY(QTest::qWaitFor([&] { return table->rowCount() == 1; }, kPatienceMs));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("127.0.0.1"));

        // The address chosen in the finder goes to the form, which connects at once.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(0, 0)).center());
        QTest::mouseClick(finder->findChild<QPushButton*>("selectButton"), Qt::LeftButton);
        QVERIFY(!finder->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return f.window->isConnected(); }, kPatienceMs));
        QVERIFY(f.waitForConfiguration());
        QCOMPARE(f.peerLabel(), QStringLiteral("[127.0.0.1:3]"));
    }

    void userConnectionDuringARestartWaitIsKept()
    {
        MainWindowFixture f;
        QVERIFY(connectAndConfigure(f));
        auto* bo = qobject_cast<BOControlWidget*>(f.window->page("bo"));
        // Long enough that the user connects well before the wait runs out.
        constexpr int kRestartMs = 6000;
        QElapsedTimer clock;
        clock.start();
        emit bo->loading(BOControlWidget::tr("Restarting..."), kRestartMs);
        QVERIFY(QTest::qWaitFor([&] { return !f.window->isConnected(); }, kPatienceMs));

        // The user connects before the wait is over.
        f.window->showConnectionDialog();
        f.fillEthernet();
        // The restart wait is still pending when the user fills the form.
        QVERIFY(f.window->isRestartPending());
        f.pressConnect();
        QVERIFY(QTest::qWaitFor([&] { return f.window->isConnected(); }, kPatienceMs));
        const QString link = f.window->linkId();
        // The user's connection ends the pending restart wait.
        QVERIFY(!f.window->isRestartPending());
        QVERIFY(f.waitForConfiguration());

        // The wait runs out: the user's link stays, nothing connects anew.
        QSignalSpy drops(&f.peer, &RelayPeer::linkDown);
        // Baseline count of identifications; any reconnection after the wait would add one.
        const int identifications = countOf(f.requests(), kIdentification);
        // Sleeps until the wait would have run out, plus 500 ms, and qMax stops it from going
        // negative. E.g. 4200 ms elapsed gives 1800 + 500 = 2300 ms.
        QTest::qWait(int(qMax<qint64>(0, kRestartMs - clock.elapsed())) + 500);
        QVERIFY(f.markRequests());
        QCOMPARE(drops.count(), 0);
        QCOMPARE(countOf(f.requestsBeforeLastMark(), kIdentification), identifications);
        QVERIFY(f.window->isConnected());
        QCOMPARE(f.window->linkId(), link);
        QCOMPARE(f.window->connectionManager()->connectionIds(), QStringList{link});
        QVERIFY(f.peer.isLinkUp());
        // A "Reconnecting..." display must not be showing.
        QVERIFY(f.window->busyDialog()->text() != "Reconnecting..." || !f.window->busyDialog()->isVisible());
    }

    void portInUse()
    {
        QTcpServer holder;
        // Holds the window's server port on localhost, so its listen fails.
        QVERIFY(holder.listen(QHostAddress::LocalHost, MainWindow::kServerPort));
        MainWindowFixture f;
        f.window->show();
        DialogUser user;
        f.window->showConnectionDialog();
        f.fillEthernet();
        f.pressConnect();
        QVERIFY(user.waitForSeen(1));
        QCOMPARE(user.seen[0].title, QStringLiteral("Disconnected"));
        QVERIFY(user.seen[0].text.startsWith("Port listening error. Please check if port 1048 is already in use."));
        // After the listen fails, the broadcaster never starts.
        QVERIFY(!f.window->udpBroadcaster()->isRunning());
        QVERIFY(!f.window->isConnected());
    }

    void pollingFollowsThePage()
    {
        MainWindowFixture f;
        QVERIFY(connectAndConfigure(f));
        // The shown measured-values page polls every 3000 ms.
        f.peer.clearReceived();
        // Waits for the first poll, proving polling runs while the measured values are shown.
        QVERIFY(f.waitForRequest([](const QByteArray& frame) { return frame == kPoll; }));
        // The bo page's button is found by its index in pageNames.
        QTest::mouseClick(f.window->navigationBar()->pageButtons().at(f.window->pageNames().indexOf("bo")),
                          Qt::LeftButton);
        QVERIFY(f.markRequests());
        // 3500 ms spans more than one 3000 ms poll interval, so a poll still running would show
        // between the two marks.
        QTest::qWait(3500);
        QVERIFY(f.markRequests());
        QCOMPARE(countOf(f.requestsBeforeLastMark(), kPoll), 0);
        // The first page button brings the measured values back, and polling resumes.
        QTest::mouseClick(f.window->navigationBar()->pageButtons().first(), Qt::LeftButton);
        QVERIFY(f.waitForRequest([](const QByteArray& frame) { return frame == kPoll; }));
    }

    // --- ending ---

    void closingWhileConnected()
    {
        MainWindowFixture f;
        QVERIFY(connectAndConfigure(f));
        // close() runs from the event loop, and exec must return 0 once the window has closed.
        QTimer::singleShot(0, f.window.get(), &QWidget::close);
        QCOMPARE(QCoreApplication::exec(), 0);
        // Destroying the window must drop the link, which the relay then sees go down.
        f.window.reset();
        QVERIFY(f.peer.waitForLink(false));
    }

    void closingWhileTheFinderIsOpen()
    {
        MainWindowFixture f;
        // Saved geometry and state are emptied, so non-empty values afterwards show that closing
        // wrote them.
        SettingsManager::instance()->setValue("MainWindow/Geometry", QByteArray());
        SettingsManager::instance()->setValue("MainWindow/State", QByteArray());
        f.window->show();
        DialogUser user;
        f.window->showConnectionDialog();
        QTest::mouseClick(f.formChild<QPushButton>("findButton"), Qt::LeftButton);
        QVERIFY(f.window->deviceFinder());
        QVERIFY(f.window->deviceFinder()->isVisible());
        QTimer::singleShot(0, f.window.get(), &QWidget::close);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!SettingsManager::instance()->value("MainWindow/Geometry").toByteArray().isEmpty());
        QVERIFY(!SettingsManager::instance()->value("MainWindow/State").toByteArray().isEmpty());
        QVERIFY(user.seen.isEmpty());
        f.window.reset();
    }

    void closingWhileTheTemplateLoads()
    {
        LogCapture log;
        MainWindowFixture f{TemplateUploadTimes()};
        f.window->show();
        QVERIFY(f.connectTcp());
        QVERIFY(QTest::qWaitFor([&] { return f.window->busyDialog()->isVisible(); }, kPatienceMs));
        QVERIFY(log.waitFor(QtDebugMsg, "Uploading device template")); // the upload has begun
        // The close lands while the upload is still running, and the run must still end normally.
        QTimer::singleShot(0, f.window.get(), &QWidget::close);
        QCOMPARE(QCoreApplication::exec(), 0);
        f.window.reset();
        QVERIFY(f.peer.waitForLink(false));
    }
};

// Expands to the GUI test program's main, which runs every private slot of this class.
ZEVO_GUI_TEST_MAIN(TestMainWindowLink)
#include "tst_mainwindowlink.moc"
