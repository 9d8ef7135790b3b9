/*
 * Tests the device finder widget over loopback on its real ports: each test builds a
 * FinderFixture, starts a search, and a Relay either hears the UDP hello and connects back to the
 * finder's TCP server or connects to it straight away. The tests then check the table rows, status
 * texts, button texts, emitted signals, device socket counts and modal boxes that follow. A Relay
 * wires a RelayPeer to a ScriptedRelay so each framed request gets the script's reply, or is held
 * until answerHeld. initTestCase requires the fixed ports to be free, since every test binds them,
 * and most tests end by stopping the search so the next test can bind them again.
 */
#include "FinderFixture.h"
#include "FixedPorts.h"
#include "GuiTestMain.h"
#include "LogCapture.h"
#include "MarkupTexts.h"
#include "ModalWatcher.h"
#include "Patience.h"
#include "PeerAsdu.h"
#include "RelayPeer.h"
#include "ScriptedRelay.h"
#include "SignalRecorder.h"
#include "TextTrail.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

// The finder on the real ports against the scripted relay: the peer hears
// the hello on 127.0.0.1:1032 and connects back to 1048.
namespace {

// What a device's row shows once its link is up but before its identification answer arrives; each
// trail below sees this text before kRelayInfo.
const QString kWaiting = QStringLiteral("Waiting for device information...");
// The row text for the script's default identification; the CRC field gives 48879, which is
// 0xBEEF, in decimal and then in hex.
const QString kRelayInfo =
    QString::fromUtf8("\xF0\x9F\x8C\x90"
                      "Device Model:ZR301 | "
                      "\xF0\x9F\x93\xA6"
                      "Program Version:V2.10 | "
                      "\xF0\x9F\x94\xA2"
                      "CRC:48879 (BEEF H)");
// The one request the finder sends to each newly connected device, compared byte for byte with
// what the peer took in.
const QByteArray kIdentificationRequest = QByteArray::fromHex("14 81 05 01 FE 04 01 00");

// A scripted relay with device address 1.
struct Relay
{
    // The local address lets several relays show up as distinct hosts; the framer cuts the
    // incoming stream into requests of PeerAsdu::requestLength, and the responder answers each
    // from the script.
    explicit Relay(const QString& localAddress = QStringLiteral("127.0.0.1"))
    {
        relay.address = 1;
        peer.setLocalAddress(QHostAddress(localAddress));
        peer.setFramer(PeerAsdu::requestLength);
        peer.setResponder(relay.responder());
    }

    // Connects back on hearing the hello.
    bool answerHello()
    {
        // Returns false when the UDP announcement port cannot be bound, so the caller's QVERIFY
        // fails early.
        if (!peer.listenAnnouncements(UdpBroadcaster::kPort))
            return false;
        // Only the finder's default hello triggers the connect back, and it goes to the finder's
        // TCP server port.
        peer.setConnectBackOnHello(UdpBroadcaster::defaultHello(), UdpDeviceFinderWidget::kServerPort);
        return true;
    }

    // Takes the requests in, answers them only on answerHeld().
    void holdAnswers() { peer.setSilent(true); }
    // Replays the requests received so far through the script's responder, in order; requests that
    // arrive after this call stay unanswered.
    void answerHeld()
    {
        RelayPeer::Responder scripted = relay.responder();
        for (const PeerFrame& request : peer.received())
            peer.sendReplies(scripted(request.bytes));
    }

    ScriptedRelay relay;
    RelayPeer peer;
};

} // namespace

class TestDeviceFinder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Gives a non-empty note when port 1048, where the finder listens, or 1032, where the
        // hello goes, is taken; QVERIFY2 prints that note.
        const QByteArray busy = fixedPortsInUse({1048}, {1032});
        QVERIFY2(busy.isEmpty(), busy.constData());
    }

    void relayConnectsBackAndIsIdentified()
    {
        Relay relay;
        QVERIFY(relay.answerHello());
        FinderFixture f;
        InfoTrail trail(f, "127.0.0.1");
        SignalRecorder finderSignals(&f.finder);
        f.find();
        QVERIFY(f.finder.isSearching());
        // The broadcaster aims only at the loopback host, which is where the relay listens.
        QCOMPARE(f.finder.broadcaster()->targets(), QList<QHostAddress>{QHostAddress::LocalHost});
        // A search starts at 60 s left by default.
        QCOMPARE(f.status->text(), QString("Finding devices... 60 s remaining"));
        QCOMPARE(f.startStop->text(), QString("Stop"));
        QCOMPARE(finderSignals.texts(), QStringList{"startBroadcast()"});

        QVERIFY(relay.peer.waitForAnnouncements(1));
        QCOMPARE(relay.peer.announcements().first().bytes, UdpBroadcaster::defaultHello());
        // Polls the event loop until the row for the host holds the full identification text or
        // the patience runs out.
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.1"), kRelayInfo, kPatienceMs);
        QCOMPARE(trail.texts(), QStringList({kWaiting, kRelayInfo}));
        QCOMPARE(f.table->rowCount(), 1);
        // Exactly one request per connection: the finder does not repeat the identification.
        QCOMPARE(relay.peer.received().size(), 1);
        QCOMPARE(relay.peer.received().first().bytes, kIdentificationRequest);
        QCOMPARE(f.finder.deviceSocketCount(), 1);
        // Stopping frees the server port for the next test.
        f.finder.stopDeviceSearch();
    }

    void secondHostGetsARowOfItsOwn()
    {
        Relay first;
        QVERIFY(first.answerHello());
        // This relay never calls answerHello, so it connects to the server itself once the first
        // host's row is filled.
        Relay second(QStringLiteral("127.0.0.2"));
        FinderFixture f;
        f.find();
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.1"), kRelayInfo, kPatienceMs);
        // Made after the first row is filled, so the trail records only the second host's row.
        InfoTrail trail(f, "127.0.0.2");
        second.peer.connectTo(UdpDeviceFinderWidget::kServerPort);
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.2"), kRelayInfo, kPatienceMs);
        QCOMPARE(trail.texts(), QStringList({kWaiting, kRelayInfo}));
        QCOMPARE(f.table->rowCount(), 2);
        // Rows follow the order in which the hosts connected.
        QCOMPARE(f.rowOf("127.0.0.1"), 0);
        QCOMPARE(f.rowOf("127.0.0.2"), 1);
        QCOMPARE(second.peer.received().first().bytes, kIdentificationRequest);
        QCOMPARE(f.finder.deviceSocketCount(), 2);
        f.finder.stopDeviceSearch();
    }

    // The list shows the identification's texts as they stand, one line high.
    void markupInTheDeviceTextsIsShownAsItStands()
    {
        // MarkupTexts::version builds its text from this directory's path; the directory is
        // removed when the test returns.
        QTemporaryDir pictures;
        QVERIFY(pictures.isValid());
        Relay relay;
        relay.relay.model = MarkupTexts::model();
        relay.relay.version = MarkupTexts::version(pictures.path());
        QVERIFY(relay.answerHello());
        FinderFixture f;
        f.find();
        QTRY_VERIFY_WITH_TIMEOUT(f.infoOf("127.0.0.1").contains(relay.relay.model), kPatienceMs);
        // The expectation is built by the widget's own deviceInfoText, so only the row content is
        // checked here and not the format.
        QCOMPARE(f.infoOf("127.0.0.1"),
                 UdpDeviceFinderWidget::deviceInfoText(relay.relay.model, relay.relay.version, 0xBEEF));
        QVERIFY(MarkupTexts::rowShowsAsItStands(f.table, f.rowOf("127.0.0.1")));
        f.finder.stopDeviceSearch();
    }

    void reconnectReusesTheRowAndDisconnectKeepsIt()
    {
        Relay relay;
        QVERIFY(relay.answerHello());
        FinderFixture f;
        f.find();
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.1"), kRelayInfo, kPatienceMs);

        // Closing the link from the relay side must bring the finder's socket count to zero.
        relay.peer.dropLink();
        QTRY_COMPARE_WITH_TIMEOUT(f.finder.deviceSocketCount(), 0, kPatienceMs);
        // Gives the widget time to drop the row if it were going to; the row and its text must
        // still be there.
        QTest::qWait(50);
        QCOMPARE(f.table->rowCount(), 1);
        QCOMPARE(f.infoOf("127.0.0.1"), kRelayInfo);

        // Connects again, as after a restart of the device.
        relay.peer.clearReceived();
        InfoTrail trail(f, "127.0.0.1");
        relay.peer.connectTo(UdpDeviceFinderWidget::kServerPort);
        // The trail opens with the row's current text, so three entries mean the row went back to
        // waiting and was filled again.
        QTRY_VERIFY_WITH_TIMEOUT(trail.texts().size() == 3, kPatienceMs);
        QCOMPARE(trail.texts(), QStringList({kRelayInfo, kWaiting, kRelayInfo}));
        QCOMPARE(f.table->rowCount(), 1);
        QCOMPARE(relay.peer.received().size(), 1);
        f.finder.stopDeviceSearch();
    }

    void answerAfterTheSearchStoppedStillFillsTheRow()
    {
        Relay relay;
        // Requests are taken in but not answered, which keeps the row at the waiting text.
        relay.holdAnswers();
        QVERIFY(relay.answerHello());
        FinderFixture f;
        f.find();
        QVERIFY(relay.peer.waitForReceived(1));
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.1"), kWaiting, kPatienceMs);
        f.finder.stopDeviceSearch();
        // The server stops listening, yet the device's established socket must still carry the
        // late answer into the row.
        QVERIFY(!f.finder.server()->isListening());
        relay.answerHeld();
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.1"), kRelayInfo, kPatienceMs);
    }

    void findDuringASearchRestartsTheCountdownOnly()
    {
        Relay relay;
        QVERIFY(relay.peer.listenAnnouncements(UdpBroadcaster::kPort));
        // What happened when, each noted as it happened.
        QElapsedTimer clock;
        int sent = 0;
        qint64 foundAgainAt = -1;
        bool runningThen = false;
        QString statusThen;
        bool searchingThen = false;
        qint64 announcerStoppedAt = -1;
        bool searchingAtThatStop = false;
        QString statusAtThatStop;
        qint64 searchStoppedAt = -1;
        FinderFixture f;
        UdpBroadcaster* announcer = f.finder.broadcaster();
        // Steps long enough that a loaded machine holds no timer back by one of them.
        f.finder.setSearchTime(6, 400);
        announcer->setInterval(100);
        // Counts every datagram the announcer reports as sent, so the wait below expects all of
        // them to be heard.
        connect(announcer, &UdpBroadcaster::dataSent, announcer, [&] { ++sent; });
        connect(announcer, &UdpBroadcaster::timeout, announcer, [&] {
            announcerStoppedAt = clock.elapsed();
            searchingAtThatStop = f.finder.isSearching();
            statusAtThatStop = f.status->text();
        });
        connect(&f.finder, &UdpDeviceFinderWidget::stopSearch, &f.finder, [&] { searchStoppedAt = clock.elapsed(); });
        clock.start();
        // The clock starts right at the first Find, so every recorded time is measured from it.
        f.find();
        // Find again right at the tick that shows 3 s left.
        TextTrail trail(&f.finder, [&] { return f.status->text(); });
        trail.onChange = [&](const QString& text) {
            // Acts once only: the second Find resets the text to 6 s, which would call this
            // handler again, and foundAgainAt already being set stops it.
            if (foundAgainAt >= 0 || text != QLatin1String("Finding devices... 3 s remaining"))
                return;
            runningThen = announcer->isRunning();
            foundAgainAt = clock.elapsed();
            // Find while the announcer is still running, about 1200 ms in, after three 400 ms
            // steps.
            f.find();
            statusThen = f.status->text();
            searchingThen = f.finder.isSearching();
        };
        QVERIFY(QTest::qWaitFor([&] { return searchStoppedAt >= 0; }, kPatienceMs));
        QVERIFY(foundAgainAt >= 0);
        QVERIFY(runningThen);
        // The second Find puts the countdown back to its full six steps.
        QCOMPARE(statusThen, QString("Finding devices... 6 s remaining"));
        QVERIFY(searchingThen);
        // The announcer ran on from its own start and stopped 2400 ms after
        // it, not after the second Find: the countdown, run anew from 6, still
        // had at least 3 steps to go then, where a stop 2400 ms after the
        // second Find would find it at 1 or over. Timers of one thread fire
        // in the order they fall due, however late the thread runs them.
        QVERIFY(announcerStoppedAt >= 0);
        QVERIFY(searchingAtThatStop);
        // Worked case: the second Find is about 1200 ms in and the announcer stops at 2400 ms,
        // about 1200 ms later, so three of the six new steps are gone and the status still shows 3
        // s.
        const QRegularExpressionMatch left =
            QRegularExpression("^Finding devices\\.\\.\\. (\\d) s remaining$").match(statusAtThatStop);
        QVERIFY2(left.hasMatch() && left.captured(1).toInt() >= 3,
                 qPrintable(QString("%1 at %2 ms, found again at %3 ms")
                                .arg(statusAtThatStop)
                                .arg(announcerStoppedAt)
                                .arg(foundAgainAt)));
        // The countdown ran its 6 steps anew; a timer fires up to 5% early.
        QVERIFY2(searchStoppedAt >= foundAgainAt + 2280,
                 qPrintable(QString("%1 ms, found again at %2 ms").arg(searchStoppedAt).arg(foundAgainAt)));
        QCOMPARE(f.status->text(), QString("Device search stopped."));
        // Sent every 100 ms, alternating, never started anew.
        QVERIFY(relay.peer.waitForAnnouncements(sent));
        const QList<PeerFrame> heard = relay.peer.announcements();
        // Indices decide the expected payload, so the heard list must begin with a hello and
        // switch payload on every datagram.
        QVERIFY(heard.size() >= 6);
        for (int i = 0; i < heard.size(); ++i)
            QCOMPARE(heard[i].bytes, i % 2 == 0 ? UdpBroadcaster::defaultHello() : UdpBroadcaster::block());
    }

    void countdownEndsTheSearch()
    {
        FinderFixture f;
        SignalRecorder finderSignals(&f.finder);
        // Four steps of 50 ms keep the countdown short; the trail below records the text already
        // showing, then each change.
        f.finder.setSearchTime(4, 50);
        f.find();
        TextTrail trail(&f.finder, [&] { return f.status->text(); });
        QVERIFY(QTest::qWaitFor([&] { return !f.finder.isSearching(); }, kPatienceMs));
        QCOMPARE(trail.texts(), QStringList({"Finding devices... 4 s remaining", "Finding devices... 3 s remaining",
                                     "Finding devices... 2 s remaining", "Finding devices... 1 s remaining",
                                     "Device search stopped."}));
        QCOMPARE(f.startStop->text(), QString("Start"));
        QCOMPARE(f.startStop->toolTip(), QString("Start"));
        QVERIFY(!f.finder.server()->isListening());
        QVERIFY(!f.finder.broadcaster()->isRunning());
        // Exactly one start and one stop signal: the countdown ending emits stopSearch once.
        QCOMPARE(finderSignals.texts(), QStringList({"startBroadcast()", "stopSearch()"}));

        // Start/Stop starts it again.
        QTest::mouseClick(f.startStop, Qt::LeftButton);
        QVERIFY(f.finder.isSearching());
        QCOMPARE(f.startStop->text(), QString("Stop"));
        QTest::mouseClick(f.startStop, Qt::LeftButton);
        QVERIFY(!f.finder.isSearching());
    }

    void portInUseShowsTheNoteAndTheNextPressTriesAgain()
    {
        Relay relay;
        QVERIFY(relay.peer.listenAnnouncements(UdpBroadcaster::kPort));
        QTcpServer holder;
        // Holding the finder's TCP port makes its listen fail when the search starts.
        QVERIFY(holder.listen(QHostAddress::LocalHost, UdpDeviceFinderWidget::kServerPort));
        FinderFixture f;
        ModalWatcher watcher;
        f.find();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.seen().first().title, QString("Disconnected"));
        QVERIFY(watcher.seen().first().text.startsWith(
            "Port listening error. Please check if port 1048 is already in use."));
        // After the failed listen no search runs and nothing is announced, while the button and
        // status texts stay as checked here.
        QVERIFY(!f.finder.isSearching());
        QVERIFY(!f.finder.broadcaster()->isRunning());
        QCOMPARE(f.startStop->text(), QString("Stop"));
        QCOMPARE(f.status->text(), QString("Sending UDP broadcast, waiting for devices to connect..."));
        // 100 ms is one announcer interval; the peer must still have heard nothing.
        QTest::qWait(100);
        QVERIFY(relay.peer.announcements().isEmpty());

        holder.close();
        // With the port free again, one press starts the search and no second box appears.
        QTest::mouseClick(f.startStop, Qt::LeftButton);
        QCOMPARE(watcher.count(), 1);
        QVERIFY(f.finder.isSearching());
        QVERIFY(relay.peer.waitForAnnouncements(1));
        f.finder.stopDeviceSearch();
    }

    void selectReportsTheAddressAndClosesEverything()
    {
        Relay relay;
        QVERIFY(relay.answerHello());
        FinderFixture f;
        SignalRecorder finderSignals(&f.finder);
        f.find();
        QVERIFY(QTest::qWaitForWindowExposed(&f.finder, kPatienceMs));
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.1"), kRelayInfo, kPatienceMs);
        // Select stays disabled until a row is chosen, and calling the slot with no row chosen
        // emits nothing.
        QVERIFY(!f.select->isEnabled());
        f.finder.onSelectDeviceClicked();
        QVERIFY(finderSignals.texts("deviceSelected").isEmpty());

        f.clickRow(0);
        QVERIFY(f.select->isEnabled());
        QTest::mouseClick(f.select, Qt::LeftButton);
        // The signal carries the chosen row's host address.
        QCOMPARE(finderSignals.texts("deviceSelected"), QStringList{"deviceSelected(127.0.0.1)"});
        QVERIFY(!f.finder.isVisible());
        QVERIFY(!f.finder.isSearching());
        QVERIFY(!f.finder.server()->isListening());
        QCOMPARE(f.finder.deviceSocketCount(), 0);
        // Selecting closes the device links too, which the relay sees as its link going down.
        QVERIFY(relay.peer.waitForLink(false));
        QTRY_COMPARE_WITH_TIMEOUT(f.table->rowCount(), 0, kPatienceMs);
        QVERIFY(!f.select->isEnabled());
    }

    void closingDuringASearchAsks_data()
    {
        // One row accepts the close box and one rejects it.
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void closingDuringASearchAsks()
    {
        QFETCH(bool, accept);
        Relay relay;
        QVERIFY(relay.answerHello());
        FinderFixture f;
        f.find();
        QVERIFY(QTest::qWaitForWindowExposed(&f.finder, kPatienceMs));
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.1"), kRelayInfo, kPatienceMs);
        // The watcher answers the coming box with OK or Cancel as the data row says.
        ModalWatcher watcher(accept ? ModalWatcher::Accept : ModalWatcher::Reject);
        f.finder.close();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.seen().first().title, QString("Device Discovery Tool"));
        QVERIFY(watcher.seen().first().text.startsWith(
            "Closing the window will stop searching for devices. Do you want to continue?"));
        QCOMPARE(f.finder.isVisible(), !accept);
        QCOMPARE(f.finder.isSearching(), !accept);
        // On Cancel the link must still be up after 200 ms, so waitForLink returns false; on OK it
        // must close within the patience.
        QCOMPARE(relay.peer.waitForLink(false, accept ? kPatienceMs : 200), accept);
        if (accept) {
            QTRY_COMPARE_WITH_TIMEOUT(f.table->rowCount(), 0, kPatienceMs);
            return;
        }
        // Not searching: closing asks nothing.
        f.finder.stopDeviceSearch();
        f.finder.close();
        QCOMPARE(watcher.count(), 1);
        QVERIFY(!f.finder.isVisible());
        QVERIFY(relay.peer.waitForLink(false));
    }

    void connectionsBeyondTheBoundAreClosed()
    {
        LogCapture log;
        FinderFixture f;
        // At most two device sockets are kept; any further connection is closed with a warning.
        f.finder.setMaxDeviceSockets(2);
        f.find();
        std::vector<std::unique_ptr<Relay>> relays;
        for (const char* address : {"127.0.0.1", "127.0.0.2", "127.0.0.3"}) {
            relays.push_back(std::make_unique<Relay>(QString::fromLatin1(address)));
            relays.back()->peer.connectTo(UdpDeviceFinderWidget::kServerPort);
            // Waits for each of the first two sockets to be counted; the third is not awaited,
            // since it is expected to be closed.
            if (relays.size() < 3)
                QTRY_COMPARE_WITH_TIMEOUT(f.finder.deviceSocketCount(), int(relays.size()), kPatienceMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QtWarningMsg, "Too many device connections"), kPatienceMs);
        QVERIFY(relays[2]->peer.waitForLink(false));
        QCOMPARE(f.finder.deviceSocketCount(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.2"), kRelayInfo, kPatienceMs);
        QCOMPARE(f.table->rowCount(), 2);
        QCOMPARE(f.rowOf("127.0.0.3"), -1);
        // The rejected connection never receives the identification request.
        QVERIFY(relays[2]->peer.received().isEmpty());

        // A slot that frees up takes the next device.
        relays[0]->peer.dropLink();
        QTRY_COMPARE_WITH_TIMEOUT(f.finder.deviceSocketCount(), 1, kPatienceMs);
        // The third relay connects again and now gets the freed slot and a row of its own.
        relays[2]->peer.connectTo(UdpDeviceFinderWidget::kServerPort);
        QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.3"), kRelayInfo, kPatienceMs);
        f.finder.stopDeviceSearch();
    }

    void destroyedWithDevicesConnected()
    {
        Relay relay;
        // The relay outlives the fixture, so it can see the finder drop its link on destruction.
        QVERIFY(relay.answerHello());
        {
            FinderFixture f;
            f.find();
            QTRY_COMPARE_WITH_TIMEOUT(f.infoOf("127.0.0.1"), kRelayInfo, kPatienceMs);
        }
        // Destroying the finder with a device connected must close that device's link.
        QVERIFY(relay.peer.waitForLink(false));
    }
};

// Runs the test class under the project's GUI test main.
ZEVO_GUI_TEST_MAIN(TestDeviceFinder)
#include "tst_devicefinder.moc"
