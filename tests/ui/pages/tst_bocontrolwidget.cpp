#include "BOControlWidget.h"

#include "DeviceTemplates.h"
#include "GuiTestMain.h"
#include "HexText.h"
#include "ModalDriver.h"
#include "PeerAsdu.h"
#include "RelayBench.h"
#include "SettingsManager.h"
#include "SignalRecorder.h"

#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

Q_DECLARE_METATYPE(QList<Relay>)
Q_DECLARE_METATYPE(QList<ModalDriver::Step>)

namespace {

constexpr int kQuietMs = 300;

QImage iconImage(const char* path)
{
    return QIcon(QString::fromLatin1(path)).pixmap(48, 48).toImage();
}

QList<QPushButton*> buttonsOf(BOControlWidget& page)
{
    return page.findChild<QTabWidget*>()->widget(0)->findChildren<QPushButton*>();
}

// What the twelve buttons show: their texts, "" for a hidden one.
QStringList shown(BOControlWidget& page)
{
    QStringList texts;
    for (QPushButton* button : buttonsOf(page))
        texts << (button->isHidden() ? QString() : button->text());
    return texts;
}

QStringList defaultNames()
{
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("BO %1").arg(i);
    return names;
}

// The page on a relay link, as the main window leaves it after a connect.
struct Fixture
{
    Fixture()
    {
        ok = bench.connectRelay();
        bench.attach(page);
        page.show();
        ok = ok && QTest::qWaitForWindowExposed(&page);
    }
    void press(int button) { QTest::mouseClick(buttonsOf(page).at(button), Qt::LeftButton); }

    bool ok = false;
    RelayBench bench;
    BOControlWidget page;
    SignalRecorder recorder{&page};
    ModalDriver user;
};

} // namespace

class TestBOControlWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        G_relayConfigs.clear();
        SettingsManager::instance()->remove(QStringLiteral("Security/ConfirmCode"));
    }

    void buttonSendsItsPairCommand_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("acknowledged");
        // The relay can test entries 1 to 4 and refuses the others.
        QTest::newRow("BO 1") << 0 << "0A 81 28 03 FE FA 11 01 0B 01 01 09 01 01 01" << true;
        QTest::newRow("BO 2") << 1 << "0A 81 28 03 FE FA 11 01 0B 01 01 09 01 01 02" << true;
        QTest::newRow("BO 3") << 2 << "0A 81 28 03 FE FA 11 01 0B 02 01 09 01 01 01" << true;
        QTest::newRow("BO 12") << 11 << "0A 81 28 03 FE FA 11 01 0B 06 01 09 01 01 02" << false;
    }

    void buttonSendsItsPairCommand()
    {
        QFETCH(int, button);
        QFETCH(QString, frame);
        QFETCH(bool, acknowledged);
        Fixture f;
        QVERIFY(f.ok);
        f.user.then(ModalDriver::typeCode(QStringLiteral("37"))).then(&ModalDriver::pressOk);

        f.press(button);
        QVERIFY(f.user.waitForSeen(2));
        QVERIFY(f.user.waitUntilNoDialog());

        QCOMPARE(f.bench.requests(), QList<QByteArray>{hex(frame)});
        QCOMPARE(f.user.seen.at(0).kind, QStringLiteral("PasswordDialog"));
        const ModalDriver::Seen note = f.user.seen.at(1);
        QCOMPARE(note.title, QStringLiteral("BO TEST"));
        QCOMPARE(note.text, acknowledged ? QStringLiteral("Operation Successful (3s)")
                                         : QStringLiteral("Operation Failed (10s)"));
        QCOMPARE(note.icon, iconImage(acknowledged ? ":/icon/success.png" : ":/icon/failure.png"));
        QCOMPARE(f.recorder.texts(QStringLiteral("loading")), QStringList{QStringLiteral("loading(Running...;15000)")});
        QCOMPARE(f.recorder.texts(QStringLiteral("doneLoading")), QStringList{QStringLiteral("doneLoading()")});
        QVERIFY(f.recorder.texts().indexOf(QStringLiteral("loading(Running...;15000)")) <
                f.recorder.texts().indexOf(QStringLiteral("doneLoading()")));
    }

    void namesFromRelayPairs_data()
    {
        QTest::addColumn<QList<Relay>>("pairs");
        QTest::addColumn<QStringList>("expected");
        QStringList none;
        for (int i = 0; i < 12; ++i)
            none << QString();
        QTest::newRow("no pairs") << QList<Relay>() << none;
        QTest::newRow("three pairs") << QList<Relay>{{"Trip", "Close"}, {"Open", "Shut"}, {"Alarm", "Reset"}}
                                     << (QStringList{"Trip", "Close", "Open", "Shut", "Alarm", "Reset"} + none.mid(6));
        QTest::newRow("second name empty") << QList<Relay>{{"Trip", "Close"}, {"Lamp", ""}}
                                           << (QStringList{"Trip", "Close", "Lamp", ""} + none.mid(4));
        QTest::newRow("first name empty") << QList<Relay>{{"", "Close"}} << (QStringList{"", "Close"} + none.mid(2));
    }

    void namesFromRelayPairs()
    {
        QFETCH(QList<Relay>, pairs);
        QFETCH(QStringList, expected);
        BOControlWidget page;
        page.show();
        QCOMPARE(shown(page), defaultNames());

        G_relayConfigs = pairs;
        page.updateButtonNames();
        QCOMPARE(shown(page), expected);

        // A disconnect leaves the names; the next configuration renames.
        page.setConnected(false);
        QCOMPARE(shown(page), expected);
        G_relayConfigs = {{"A", "B"}, {"C", "D"}, {"E", "F"}, {"G", "H"}, {"I", "J"}, {"K", "L"}};
        page.updateButtonNames();
        QCOMPARE(shown(page), (QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}));
    }

    void buttonsSitInSixRowsOfTwo()
    {
        BOControlWidget page;
        page.resize(800, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QList<QPushButton*> buttons = buttonsOf(page);
        QCOMPARE(buttons.size(), 12);
        for (int i = 0; i < 12; ++i) {
            const QPushButton* b = buttons.at(i);
            QCOMPARE(b->width(), 200);
            QVERIFY(b->height() >= 60);
            QCOMPARE(b->iconSize(), QSize(26, 26));
            QCOMPARE(b->x(), buttons.at(i & 1)->x());
            QCOMPARE(b->y(), buttons.at(i & ~1)->y());
        }
        QVERIFY(buttons.at(0)->x() < buttons.at(1)->x());
        QVERIFY(buttons.at(0)->y() < buttons.at(2)->y());
        QTabWidget* tabs = page.findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("BO TEST"));
    }

    void pressWhileNotConnectedAsksTheCodeThenWarns()
    {
        Fixture f;
        QVERIFY(f.ok);
        f.page.setConnected(false);
        f.user.then(ModalDriver::typeCode(QStringLiteral("37"))).then(&ModalDriver::pressOk);

        f.press(0);
        QVERIFY(f.user.waitForSeen(2));
        QVERIFY(f.user.waitUntilNoDialog());
        QTest::qWait(kQuietMs);

        QCOMPARE(f.user.seen.at(0).kind, QStringLiteral("PasswordDialog"));
        const ModalDriver::Seen warning = f.user.seen.at(1);
        QCOMPARE(warning.title, QStringLiteral("Not connected"));
        QCOMPARE(warning.text, QStringLiteral("Not connected to the device yet. Please connect first. (10s)"));
        QCOMPARE(warning.icon, iconImage(":/icon/warning.png"));
        QCOMPARE(f.user.seen.size(), 2);
        QVERIFY(f.bench.requests().isEmpty());
        QVERIFY(f.recorder.texts(QStringLiteral("loading")).isEmpty());
    }

    void refusedCodeSendsNothing_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QList<ModalDriver::Step>>("steps");
        QTest::addColumn<QStringList>("titles");
        const QString prompt = QStringLiteral("Please enter the operation confirm code");
        QTest::newRow("cancelled") << QString() << QList<ModalDriver::Step>{&ModalDriver::pressCancel}
                                   << QStringList{prompt};
        QTest::newRow("wrong code")
            << QString()
            << QList<ModalDriver::Step>{ModalDriver::typeCode("38"), &ModalDriver::pressOk, &ModalDriver::pressCancel}
            << QStringList{prompt, QStringLiteral("Code Verification"), prompt};
        // The code is read from the settings at each press.
        QTest::newRow("default code after a change")
            << QStringLiteral("42")
            << QList<ModalDriver::Step>{ModalDriver::typeCode("37"), &ModalDriver::pressOk, &ModalDriver::pressCancel}
            << QStringList{prompt, QStringLiteral("Code Verification"), prompt};
    }

    void refusedCodeSendsNothing()
    {
        QFETCH(QString, configured);
        QFETCH(QList<ModalDriver::Step>, steps);
        QFETCH(QStringList, titles);
        if (!configured.isEmpty())
            SettingsManager::instance()->setValue(QStringLiteral("Security/ConfirmCode"), configured);
        Fixture f;
        QVERIFY(f.ok);
        for (const ModalDriver::Step& step : steps)
            f.user.then(step);

        f.press(0);
        QVERIFY(f.user.waitUntilNoDialog());
        QTest::qWait(kQuietMs);

        QStringList seen;
        for (const ModalDriver::Seen& s : f.user.seen)
            seen << s.title;
        QCOMPARE(seen, titles);
        QVERIFY(f.bench.requests().isEmpty());
        QVERIFY(f.recorder.texts(QStringLiteral("loading")).isEmpty());
    }

    void configuredCodeIsAccepted()
    {
        SettingsManager::instance()->setValue(QStringLiteral("Security/ConfirmCode"), QStringLiteral("42"));
        Fixture f;
        QVERIFY(f.ok);
        f.user.then(ModalDriver::typeCode(QStringLiteral("42"))).then(&ModalDriver::pressOk);
        f.press(3);
        QVERIFY(f.user.waitForSeen(2));
        QCOMPARE(f.bench.requests(), QList<QByteArray>{hex("0A 81 28 03 FE FA 11 01 0B 02 01 09 01 01 02")});
        QVERIFY(f.user.seen.at(0).text.contains(QStringLiteral("42")));
    }

    void unansweredCommandShowsNothingUntilALateAck()
    {
        Fixture f;
        QVERIFY(f.ok);
        f.bench.relay.update([](ScriptedRelay& r) { r.silentBoEntries << 1; });
        f.user.then(ModalDriver::typeCode(QStringLiteral("37"))).then(&ModalDriver::pressOk);

        f.press(0);
        QVERIFY(f.bench.peer.waitForReceived(1));
        QTest::qWait(kQuietMs);
        QCOMPARE(f.user.seen.size(), 1);
        QCOMPARE(f.recorder.texts(QStringLiteral("loading")), QStringList{QStringLiteral("loading(Running...;15000)")});
        QVERIFY(f.recorder.texts(QStringLiteral("doneLoading")).isEmpty());

        // No record of the command is kept: whatever acknowledgement comes
        // later gets its note.
        f.bench.peer.send(PeerAsdu::generic(0x28, ScriptedRelay::kAddress, 0xFA, 0x11,
                                            {PeerAsdu::doublePoint(11, 1, 1, 1)}));
        QVERIFY(f.user.waitForSeen(2));
        QCOMPARE(f.user.seen.at(1).text, QStringLiteral("Operation Successful (3s)"));
        QCOMPARE(f.recorder.texts(QStringLiteral("doneLoading")).size(), 1);
        QCOMPARE(f.bench.requests().size(), 1);
    }

    void repeatedConnectionShowsOneNotePerAck()
    {
        Fixture f;
        QVERIFY(f.ok);
        f.bench.attach(f.page);
        f.bench.attach(f.page);
        f.user.then(ModalDriver::typeCode(QStringLiteral("37"))).then(&ModalDriver::pressOk);
        f.press(1);
        QVERIFY(f.user.waitForSeen(2));
        QVERIFY(f.user.waitUntilNoDialog());
        QTest::qWait(kQuietMs);
        QCOMPARE(f.user.seen.size(), 2);
        QCOMPARE(f.recorder.texts(QStringLiteral("doneLoading")).size(), 1);
    }

    // The success note closes itself after its real 3 s.
    void successNoteClosesItself()
    {
        Fixture f;
        QVERIFY(f.ok);
        f.user.then(ModalDriver::typeCode(QStringLiteral("37"))).then(&ModalDriver::leave);
        f.press(0);
        QVERIFY(f.user.waitForSeen(2));
        QVERIFY(f.user.waitUntilNoDialog(6000));
        const qint64 shownMs = f.user.elapsedMs() - f.user.seen.at(1).atMs;
        QVERIFY2(shownMs >= 2500 && shownMs < 5000, qPrintable(QString::number(shownMs)));
        QCOMPARE(f.user.seen.size(), 2);
    }
};

ZEVO_GUI_TEST_MAIN(TestBOControlWidget)
#include "tst_bocontrolwidget.moc"
