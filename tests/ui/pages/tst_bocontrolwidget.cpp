/*
 * Exercises the BO control page end to end. Fixture connects a RelayBench, attaches the page to it
 * and shows it. ModalDriver answers the confirm-code prompt and the notes that follow with steps
 * queued before the button is pressed, because each of them is modal. Each test then checks three
 * records: the frames the bench received, the lines the driver logged for each modal, and the
 * loading/doneLoading signals kept by SignalRecorder. cleanup resets G_relayConfigs and the
 * Security/ConfirmCode setting, so neither button names nor a configured code carry over into the
 * next test.
 */
#include "BOControlWidget.h"
#include "Patience.h"

#include "DeviceTemplates.h"
#include "GuiTestMain.h"
#include "HexText.h"
#include "MarkupTexts.h"
#include "ModalDriver.h"
#include "PageTestKit.h"
#include "PeerAsdu.h"
#include "RelayBench.h"
#include "SettingsManager.h"
#include "SignalRecorder.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

// QTest data columns and QFETCH need a registered metatype, so QList<Relay> can only be a column
// type with this declaration.
Q_DECLARE_METATYPE(QList<Relay>)

namespace {

// Time allowed for anything late (a click, a note, a frame) to turn up before a test asserts that
// nothing came.
constexpr int kQuietMs = 300;
// The first line the driver logs for the confirm-code prompt; every press is expected to start
// with it.
const QString kPrompt = QStringLiteral("code|Please enter the operation confirm code");

// Takes the buttons of the first tab only; the tests read position i of this list as button "BO
// i+1".
QList<QPushButton*> buttonsOf(BOControlWidget& page)
{
    return page.findChild<QTabWidget*>()->widget(0)->findChildren<QPushButton*>();
}

// What the twelve buttons show: their texts, "" for a hidden one.
QStringList shown(BOControlWidget& page)
{
    // A hidden button adds an empty string rather than being skipped, so the list keeps all twelve
    // slots and unused entries compare as "".
    QStringList texts;
    for (QPushButton* button : buttonsOf(page))
        texts << (button->isHidden() ? QString() : MarkupTexts::shownOnButton(button->text()));
    return texts;
}

// The names a fresh page shows before any relay configuration has been applied.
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
    // Members are built before this body runs: page exists before recorder, which is declared
    // after it. The body connects the relay, attaches the page and waits until it is exposed, and
    // ok is true only if both the connect and the exposure wait succeed.
    Fixture()
    {
        ok = bench.connectRelay();
        bench.attach(page);
        page.show();
        ok = ok && QTest::qWaitForWindowExposed(&page, kPatienceMs);
    }
    // The index is zero-based, so press(0) clicks BO 1.
    void press(int button) { click(buttonsOf(page).at(button)); }

    bool ok = false;
    RelayBench bench;
    BOControlWidget page;
    // Declared after page so it hooks onto a page that already exists.
    SignalRecorder recorder{&page};
    ModalDriver user;
};

} // namespace

class TestBOControlWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, so a configured code or a relay name list
    // never leaks into the next one.
    void cleanup()
    {
        G_relayConfigs.clear();
        SettingsManager::instance()->remove(QStringLiteral("Security/ConfirmCode"));
    }

    // Each row gives a zero-based button index, the single frame the bench must receive, and
    // whether the relay acknowledges it; the acknowledgement chooses between the success note and
    // the failure note.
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
        // The driver types "37" into the prompt and then presses OK on the note that follows.
        f.user.code("37").ok();

        f.press(button);
        QVERIFY(f.user.waitDone());

        QCOMPARE(f.bench.requests(), QList<QByteArray>{hex(frame)});
        // Exactly two modals are expected per press: the prompt, then one note whose kind depends
        // on the relay's answer.
        QCOMPARE(f.user.lines(),
                 (QStringList{kPrompt, acknowledged
                                           ? ModalDriver::message("BO TEST", "Operation Successful", 3, "success")
                                           : ModalDriver::message("BO TEST", "Operation Failed", 10, "failure")}));
        // The busy display is requested once and ended once, and the order check below ensures it
        // is ended only after it was started.
        QCOMPARE(f.recorder.texts(QStringLiteral("loading")), QStringList{QStringLiteral("loading(Running...;15000)")});
        QCOMPARE(f.recorder.texts(QStringLiteral("doneLoading")), QStringList{QStringLiteral("doneLoading()")});
        QVERIFY(f.recorder.texts().indexOf(QStringLiteral("loading(Running...;15000)")) <
                f.recorder.texts().indexOf(QStringLiteral("doneLoading()")));
    }

    // Each Relay fills two buttons in order. Buttons past the last pair read "" in shown(). For
    // example, three pairs name buttons 0 to 5, and the six after them stay "".
    void namesFromRelayPairs_data()
    {
        QTest::addColumn<QList<Relay>>("pairs");
        QTest::addColumn<QStringList>("expected");
        QStringList none;
        for (int i = 0; i < 12; ++i)
            none << QString();
        // With no pairs at all, every one of the twelve slots is expected to be "".
        QTest::newRow("no pairs") << QList<Relay>() << none;
        QTest::newRow("three pairs") << QList<Relay>{{"Trip", "Close"}, {"Open", "Shut"}, {"Alarm", "Reset"}}
                                     << (QStringList{"Trip", "Close", "Open", "Shut", "Alarm", "Reset"} + none.mid(6));
        QTest::newRow("second name empty") << QList<Relay>{{"Trip", "Close"}, {"Lamp", ""}}
                                           << (QStringList{"Trip", "Close", "Lamp", ""} + none.mid(4));
        QTest::newRow("first name empty") << QList<Relay>{{"", "Close"}} << (QStringList{"", "Close"} + none.mid(2));
        const QStringList amp = MarkupTexts::ampersandNames();
        // The ampersand names are expected to come back as given, with no "&" stripped away as a
        // mnemonic marker.
        QTest::newRow("names with \"&\"") << QList<Relay>{{amp.at(0), amp.at(1)}, {amp.at(2), "&"}}
                                        << (amp + QStringList{"&"} + none.mid(4));
    }

    void namesFromRelayPairs()
    {
        QFETCH(QList<Relay>, pairs);
        QFETCH(QStringList, expected);
        // This test uses no bench: names come only from G_relayConfigs, which updateButtonNames
        // reads each time it is called.
        BOControlWidget page;
        page.show();
        QCOMPARE(shown(page), defaultNames());

        G_relayConfigs = pairs;
        page.updateButtonNames();
        QCOMPARE(shown(page), expected);

        // A disconnect leaves the names; the next configuration renames.
        page.setConnected(false);
        QCOMPARE(shown(page), expected);
        // Six pairs give exactly twelve names, enough to overwrite every earlier one, including
        // slots that were empty before.
        G_relayConfigs = {{"A", "B"}, {"C", "D"}, {"E", "F"}, {"G", "H"}, {"I", "J"}, {"K", "L"}};
        page.updateButtonNames();
        QCOMPARE(shown(page), (QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}));
    }

    // An "&" in a relay name is no shortcut: Alt and the letter after it
    // click nothing.
    void ampersandsInNamesMakeNoShortcut()
    {
        Fixture f;
        QVERIFY(f.ok);
        const QStringList amp = MarkupTexts::ampersandNames();
        G_relayConfigs = {{amp.at(0), amp.at(1)}, {amp.at(2), QStringLiteral("X")}};
        f.page.updateButtonNames();
        // Alt+letter key events only reach the page once its window is active, so without this
        // wait the test would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(&f.page, kPatienceMs));
        // The spies are made before any key is sent, so a click caused by a key is counted.
        std::vector<std::unique_ptr<QSignalSpy>> clicks;
        for (QPushButton* button : buttonsOf(f.page)) {
            QVERIFY(QKeySequence::mnemonic(button->text()).isEmpty());
            clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
        }
        // A shortcut would press its button at once and click it a moment later.
        for (const Qt::Key key : {Qt::Key_C, Qt::Key_B, Qt::Key_N}) {
            // isDown is checked straight after each key, because a mnemonic would hold its button
            // down at once even though its click comes later.
            QTest::keyClick(&f.page, key, Qt::AltModifier);
            for (QPushButton* button : buttonsOf(f.page))
                QVERIFY2(!button->isDown(), qPrintable(button->text()));
        }
        // Gives any delayed click the time to land before the spies are read.
        QTest::qWait(kQuietMs);
        for (const auto& spy : clicks)
            QCOMPARE(spy->size(), 0);
        // Nothing must follow either: no modal was opened and no frame reached the relay.
        QVERIFY(f.user.seen().isEmpty());
        QVERIFY(f.bench.requests().isEmpty());
    }

    void buttonsSitInSixRowsOfTwo()
    {
        BOControlWidget page;
        // The size gives the layout room, so the fixed button width of 200 is not squeezed.
        page.resize(800, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, kPatienceMs));
        const QList<QPushButton*> buttons = buttonsOf(page);
        QCOMPARE(buttons.size(), 12);
        for (int i = 0; i < 12; ++i) {
            const QPushButton* b = buttons.at(i);
            QCOMPARE(b->width(), 200);
            QVERIFY(b->height() >= 60);
            QCOMPARE(b->iconSize(), QSize(26, 26));
            // i & 1 picks the column leader and i & ~1 picks the row leader. For i = 5, x must
            // equal that of button 1 and y that of button 4, which pairs buttons 2k and 2k+1 in
            // one row.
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
        // Disconnected after the fixture's connect: the code is still asked for, and only after
        // that does the warning appear.
        f.page.setConnected(false);
        f.user.code("37").ok();

        f.press(0);
        QVERIFY(f.user.waitDone());
        QVERIFY(f.bench.drain());

        QCOMPARE(f.user.lines(),
                 (QStringList{kPrompt, ModalDriver::message("Not connected",
                                                            "Not connected to the device yet. Please connect first.",
                                                            10, "warning")}));
        QVERIFY(f.bench.requests().isEmpty());
        QVERIFY(f.recorder.texts(QStringLiteral("loading")).isEmpty());
    }

    // Each row gives an optional configured code, the driver steps, and the lines expected from
    // them.
    void refusedCodeSendsNothing_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("lines");
        const QString wrong =
            ModalDriver::message("Code Verification", "Incorrect code, please try again!", 10, "failure");
        // Cancel ends the exchange at the prompt, so no note follows it.
        QTest::newRow("cancelled") << QString() << QStringList{"cancel"} << QStringList{kPrompt};
        QTest::newRow("wrong code") << QString() << QStringList{"wrong:38", "ok"} << QStringList{kPrompt, wrong};
        // The code is read from the settings at each press.
        QTest::newRow("default code after a change")
            << QStringLiteral("42") << QStringList{"wrong:37", "ok"} << QStringList{kPrompt, wrong};
    }

    // Every row must end with no frame and no busy display.
    void refusedCodeSendsNothing()
    {
        QFETCH(QString, configured);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, lines);
        // An empty configured value leaves the setting absent, as cleanup left it.
        if (!configured.isEmpty())
            SettingsManager::instance()->setValue(QStringLiteral("Security/ConfirmCode"), configured);
        Fixture f;
        QVERIFY(f.ok);
        f.user.script(steps);

        f.press(0);
        QVERIFY(f.user.waitDone());
        QVERIFY(f.bench.drain());

        QCOMPARE(f.user.lines(), lines);
        QVERIFY(f.bench.requests().isEmpty());
        QVERIFY(f.recorder.texts(QStringLiteral("loading")).isEmpty());
    }

    void configuredCodeIsAccepted()
    {
        SettingsManager::instance()->setValue(QStringLiteral("Security/ConfirmCode"), QStringLiteral("42"));
        Fixture f;
        QVERIFY(f.ok);
        // The prompt's label is checked to end with the configured code before "42" is typed into
        // it.
        f.user
            .then(ModalDriver::inspect(
                [](QWidget* prompt) { QVERIFY(prompt->findChild<QLabel*>()->text().endsWith(QStringLiteral("42"))); },
                ModalDriver::typeCode("42")))
            .ok();
        // Index 3 is BO 4. Two modals are awaited (prompt and note) before the frame is compared.
        f.press(3);
        QVERIFY(f.user.waitForSeen(2));
        QCOMPARE(f.bench.requests(), QList<QByteArray>{hex("0A 81 28 03 FE FA 11 01 0B 02 01 09 01 01 02")});
    }

    void unansweredCommandShowsNothingUntilALateAck()
    {
        Fixture f;
        QVERIFY(f.ok);
        // Entry 1 is added to the relay's silent list, and the press below targets that entry.
        f.bench.relay.update([](ScriptedRelay& r) { r.silentBoEntries << 1; });
        f.user.code("37").ok();

        f.press(0);
        QVERIFY(f.bench.peer.waitForReceived(1));
        // After the frame arrives, the quiet wait shows that only the prompt appeared and the busy
        // display stays open.
        QTest::qWait(kQuietMs);
        QCOMPARE(f.user.seen().size(), 1);
        QCOMPARE(f.recorder.texts(QStringLiteral("loading")), QStringList{QStringLiteral("loading(Running...;15000)")});
        QVERIFY(f.recorder.texts(QStringLiteral("doneLoading")).isEmpty());

        // No record of the command is kept: whatever acknowledgement comes
        // later gets its note.
        f.bench.peer.send(PeerAsdu::generic(0x28, ScriptedRelay::kAddress, 0xFA, 0x11,
                                            {PeerAsdu::doublePoint(11, 1, 1, 1)}));
        // A hand-sent acknowledgement is enough to bring the success note and end the busy
        // display, while no second frame is sent.
        QVERIFY(f.user.waitForSeen(2));
        QCOMPARE(f.user.lines().at(1), ModalDriver::message("BO TEST", "Operation Successful", 3, "success"));
        QCOMPARE(f.recorder.texts(QStringLiteral("doneLoading")).size(), 1);
        QCOMPARE(f.bench.requests().size(), 1);
    }

    void repeatedConnectionShowsOneNotePerAck()
    {
        Fixture f;
        QVERIFY(f.ok);
        // Two more attaches make three in all. The checks below require a single note and a single
        // doneLoading all the same.
        f.bench.attach(f.page);
        f.bench.attach(f.page);
        f.user.code("37").ok();
        f.press(1);
        QVERIFY(f.user.waitDone());
        QTest::qWait(kQuietMs);
        QCOMPARE(f.user.seen().size(), 2);
        QCOMPARE(f.recorder.texts(QStringLiteral("doneLoading")).size(), 1);
    }

    // The success note closes itself after its real 3 s, counted from the
    // end of the busy display, just before the note (and its countdown) is
    // made; the driver may see the note later than it came.
    void successNoteClosesItself()
    {
        // The value -1 means the signal has not fired yet; the check further down relies on that.
        qint64 doneAtMs = -1; // before the fixture, whose page writes to it
        Fixture f;
        QVERIFY(f.ok);
        QObject::connect(&f.page, &BOControlWidget::doneLoading, &f.page,
                         [&] { doneAtMs = f.user.elapsedMs(); });
        // expire lets the note close on its own rather than having it dismissed.
        f.user.code("37").expire();
        f.press(0);
        QVERIFY(f.user.waitForSeen(2));
        QVERIFY(f.user.waitDone());
        QVERIFY(doneAtMs >= 0);
        const qint64 shownMs = f.user.elapsedMs() - doneAtMs;
        // The 500 ms margin under the note's 3 s covers timer slack between doneLoading and the
        // driver's own clock.
        QVERIFY2(shownMs >= 2500, qPrintable(QString::number(shownMs)));
        QCOMPARE(f.user.seen().size(), 2);
    }
};

// The Q_OBJECT class is declared in this .cpp, so the moc output included on the next line is
// required for it to link.
ZEVO_GUI_TEST_MAIN(TestBOControlWidget)
#include "tst_bocontrolwidget.moc"
