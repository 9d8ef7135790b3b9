/*
 * Checks the device finder window's look, how it formats device information, how its table keeps
 * one row per address, and the one-minute search countdown. Most tests drive the finder through
 * FinderFixture, calling its slots directly. The long test uses OffPorts instead, which moves the
 * server and the announcer off the fixed ports. A TextTrail records each status text the window
 * shows, in order. That trail is compared with the exact countdown the search must produce.
 */
#include "FinderFixture.h"
#include "GuiTestMain.h"
#include "ModalWatcher.h"
#include "Patience.h"
#include "TextTrail.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QUdpSocket>

// The finder's window, rows and clock, away from the fixed ports: the
// server listens on a free port and the announcer sends to a port this
// test holds, so it can run beside the tests that use 1032 and 1048.
class TestDeviceFinderWindow : public QObject
{
    Q_OBJECT

private:
    // Fixture whose announcer sends to a socket this test owns, and whose server takes a free
    // port, so no shared port is needed.
    struct OffPorts : FinderFixture
    {
        OffPorts()
        {
            // Port 0 lets the system choose a free port; localPort() then reports which one was
            // chosen.
            sink.bind(QHostAddress(QHostAddress::LocalHost), 0);
            // Bound first so there is a real port to hand to the broadcaster before any search
            // starts.
            finder.broadcaster()->setPort(sink.localPort());
            finder.setServerPort(0);
        }
        QUdpSocket sink;
    };

private slots:
    // The state straight after construction, before find(): the status text is already set, yet no
    // search is running and Select is disabled until a row exists.
    void windowLook()
    {
        FinderFixture f;
        QCOMPARE(f.finder.windowTitle(), QString("Device Discovery Tool"));
        QVERIFY(f.finder.windowFlags() & Qt::Dialog);
        QVERIFY(f.finder.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(f.finder.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!f.finder.isModal());
        QCOMPARE(f.finder.size(), QSize(800, 400));
        QCOMPARE(f.status->text(), QString("Sending UDP broadcast, waiting for devices to connect..."));
        QVERIFY(f.status->font().bold());
        QCOMPARE(f.startStop->text(), QString("Stop"));
        QCOMPARE(f.startStop->iconSize(), QSize(36, 36));
        QCOMPARE(f.startStop->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(f.select->text(), QString("Select"));
        QVERIFY(!f.select->isEnabled());
        QCOMPARE(f.table->columnCount(), 2);
        QCOMPARE(f.table->horizontalHeaderItem(0)->text(), QString("IP Address"));
        QCOMPARE(f.table->horizontalHeaderItem(1)->text(), QString("Device Information"));
        QCOMPARE(f.table->columnWidth(0), 140);
        QCOMPARE(f.table->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(f.table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(f.table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(f.table->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!f.finder.isSearching());
    }

    // Each row gives a name, a CRC, and the text expected after the last separator. The CRC shows
    // in decimal and then as upper-case hex padded to at least four digits.
    void deviceInfoText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("crc");
        QTest::addColumn<QString>("tail");
        // 0xBEEF is 48879 in decimal, and its hex part keeps four digits with no padding.
        QTest::newRow("BEEF") << "ZR301" << 0xBEEFu << "CRC:48879 (BEEF H)";
        QTest::newRow("4660") << "ZR301" << 4660u << "CRC:4660 (1234 H)";
        // 10 becomes 000A: the hex is padded with zeros to four digits.
        QTest::newRow("10") << "ZR301" << 10u << "CRC:10 (000A H)";
        QTest::newRow("0") << "ZR301" << 0u << "CRC:0 (0000 H)";
        // 0x12345 needs five digits and keeps all five, so the padding is a minimum, not a fixed
        // width.
        QTest::newRow("wider") << "ZR301" << 0x12345u << "CRC:74565 (12345 H)";
        // The name appears verbatim, so %1 and %2 inside it are not filled in by the version or
        // CRC that follow.
        QTest::newRow("placeholder in the name") << "Z%1%2" << 1u << "CRC:1 (0001 H)";
    }

    void deviceInfoText()
    {
        QFETCH(QString, name);
        QFETCH(uint, crc);
        QFETCH(QString, tail);
        const QString text = UdpDeviceFinderWidget::deviceInfoText(name, "V1", crc);
        QCOMPARE(text, QString::fromUtf8("\xF0\x9F\x8C\x90") + "Device Model:" + name + " | "
                           + QString::fromUtf8("\xF0\x9F\x93\xA6") + "Program Version:V1 | "
                           + QString::fromUtf8("\xF0\x9F\x94\xA2") + tail);
        // The first symbol lies above 0xFFFF, so in UTF-16 it takes two units, and the text starts
        // with a high surrogate.
        QCOMPARE(text.at(0).unicode(), ushort(0xD83C));
        QCOMPARE(QChar::surrogateToUcs4(text.at(0), text.at(1)), 0x1F310u);
    }

    void rowsFoundByAddress()
    {
        FinderFixture f;
        f.finder.onDeviceConnected("127.0.0.9");
        f.finder.onDeviceConnected("127.0.0.7");
        QCOMPARE(f.table->rowCount(), 2);
        // A new row shows this text until information arrives for its address.
        QCOMPARE(f.infoOf("127.0.0.9"), QString("Waiting for device information..."));
        f.finder.onDeviceInfoReceived("127.0.0.9", "first");
        QCOMPARE(f.infoOf("127.0.0.9"), QString("first"));
        QCOMPARE(f.infoOf("127.0.0.7"), QString("Waiting for device information..."));
        // Again from the same address: the same row, waiting again.
        f.finder.onDeviceConnected("127.0.0.9");
        QCOMPARE(f.table->rowCount(), 2);
        QCOMPARE(f.infoOf("127.0.0.9"), QString("Waiting for device information..."));
        // An address without a row: dropped.
        f.finder.onDeviceInfoReceived("127.0.0.8", "stray");
        QCOMPARE(f.table->rowCount(), 2);
        QCOMPARE(f.rowOf("127.0.0.8"), -1);
        // Compared exactly.
        f.finder.onDeviceInfoReceived("127.0.0.90", "longer");
        QCOMPARE(f.infoOf("127.0.0.9"), QString("Waiting for device information..."));

        // Emptied on the next turn of the event loop.
        f.finder.closeAllSockets();
        QCOMPARE(f.table->rowCount(), 2);
        // kPatienceMs bounds the wait, so a table that never empties fails the test instead of
        // hanging.
        QTRY_COMPARE_WITH_TIMEOUT(f.table->rowCount(), 0, kPatienceMs);
    }

    // The real minute, and a close question left to run out meanwhile.
    void realMinuteOfSearchAndAnUnansweredQuestion()
    {
        OffPorts f;
        // Starts the search; the trail created next records every status text from here on.
        f.find();
        TextTrail trail(&f.finder, [&] { return f.status->text(); });
        QVERIFY(f.finder.isSearching());
        QVERIFY(QTest::qWaitForWindowExposed(&f.finder, kPatienceMs));

        // The watcher leaves any modal question unanswered, so close() must wait until the
        // question runs out by itself.
        ModalWatcher watcher(ModalWatcher::Leave);
        QTest::qWait(1500);
        QElapsedTimer asked;
        asked.start();
        // close() returns only after the unanswered question has run out, which takes at least 9.5
        // s. The window then stays open and the search goes on.
        f.finder.close();
        QVERIFY(asked.elapsed() >= 9500);
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.seen().first().title, QString("Device Discovery Tool"));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(f.finder.isVisible());
        QVERIFY(f.finder.isSearching());
        QVERIFY(f.finder.broadcaster()->isRunning());

        // The search ends by itself once its minute is over; the margin covers late timer ticks.
        QVERIFY(QTest::qWaitFor([&] { return !f.finder.isSearching(); }, 60000 + kPatienceMs));
        QStringList expected;
        // One status text per second, from 60 down to 1, and then the stop message. A skipped or
        // repeated second breaks the comparison.
        for (int s = 60; s >= 1; --s)
            expected << QString("Finding devices... %1 s remaining").arg(s);
        expected << "Device search stopped.";
        QCOMPARE(trail.texts(), expected);
        // The announcer may stop a little after the search flag clears, so this waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(!f.finder.broadcaster()->isRunning(), kPatienceMs);
        QVERIFY(f.finder.isVisible());
    }
};

ZEVO_GUI_TEST_MAIN(TestDeviceFinderWindow)
#include "tst_devicefinderwindow.moc"
