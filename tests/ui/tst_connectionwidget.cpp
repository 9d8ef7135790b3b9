#include "ConnectionDialog.h"
#include "ConnectionWidget.h"
#include "GuiTestMain.h"
#include "ModalWatcher.h"
#include "Patience.h"
#include "SettingsManager.h"
#include "SignalRecorder.h"
#include "TextTrail.h"
#include "Translations.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The countdown's step where its texts are checked: the real second, so a
// shortened countdown stands what the real one stands. A tick held back by
// a whole step is fired once, not twice, and its text would then come only
// after the attempt's time-out.
constexpr int kTickMs = 1000;

// Expected titles and opening text of the form's message boxes. The texts are matched with
// startsWith, so anything after them is not checked.
const QString kNoteTitle = QStringLiteral("Connection Failed");
const QString kTimeoutTitle = QStringLiteral("Connection Timeout");
const QString kEthernetTimeout = QStringLiteral("No response received, please check the connection.");
const QString kSerialTimeout =
    QStringLiteral("No response received. Please verify the connection and ensure the baud rate is correct.");

SettingsManager* settings()
{
    return SettingsManager::instance();
}

// The dialog as the main window holds it, with the form's widgets at hand
// and a port list the test controls.
struct Form
{
    // The port list sits behind a shared_ptr that the dialog's lister captures, so setPorts()
    // changes what the next refresh sees. portNames is declared before dialog, so it is built
    // first.
    explicit Form(bool compact = false, QStringList ports = {QStringLiteral("ttyZ0"), QStringLiteral("ttyZ1")})
        : portNames(std::make_shared<QStringList>(std::move(ports)))
        , dialog(nullptr, compact, [names = portNames] { return *names; })
        , form(dialog.connectionWidget)
        , ethernet(form->findChild<QRadioButton*>("ethernetRadio"))
        , serial(form->findChild<QRadioButton*>("serialRadio"))
        , ip(form->findChild<QLineEdit*>("ipEdit"))
        , find(form->findChild<QPushButton*>("findButton"))
        , port(form->findChild<QComboBox*>("serialPortBox"))
        , refresh(form->findChild<QPushButton*>("refreshButton"))
        , baud(form->findChild<QComboBox*>("baudRateBox"))
        , connect(form->findChild<QPushButton*>("connectButton"))
        , toggle(form->findChild<QToolButton*>("advancedToggle"))
        , advanced(form->findChild<QGroupBox*>("advancedGroup"))
        , cpu(form->findChild<QSpinBox*>("cpuBox"))
        , signals_(form)
    {
    }

    void setPorts(const QStringList& ports) { *portNames = ports; }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Only the startConnecting emissions, in the recorder's text form.
    QStringList emitted() const { return signals_.texts("startConnecting"); }

    std::shared_ptr<QStringList> portNames;
    ConnectionDialog dialog;
    ConnectionWidget* form;
    QRadioButton* ethernet;
    QRadioButton* serial;
    QLineEdit* ip;
    QPushButton* find;
    QComboBox* port;
    QPushButton* refresh;
    QComboBox* baud;
    QPushButton* connect;
    QToolButton* toggle;
    QGroupBox* advanced;
    QSpinBox* cpu;
    // Records the form's signals. Cases that need the dialog's signals record them separately.
    SignalRecorder signals_;
};

// The form marks a bad address with a style sheet that contains this colour, and only that text is
// looked for.
bool isRed(const QLineEdit* edit)
{
    return edit->styleSheet().contains(QLatin1String("#ffcccc"));
}

// Every visible button and label of the form is as wide as its text needs.
bool nothingCut(const ConnectionWidget* form)
{
    const QList<QAbstractButton*> buttons = form->findChildren<QAbstractButton*>();
    for (const QAbstractButton* button : buttons) {
        // Hidden widgets are skipped. A width below the size hint counts as cut.
        if (button->isVisible() && button->width() < button->sizeHint().width())
            return false;
    }
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->isVisible() && label->width() < label->sizeHint().width())
            return false;
    }
    return true;
}

// Expected button texts for a countdown. For example, 3 gives "Connecting (3s)", "Connecting
// (2s)", "Connecting (1s)", then "Connect".
QStringList countdownTexts(int from)
{
    QStringList texts;
    for (int s = from; s >= 1; --s)
        texts << QStringLiteral("Connecting (%1s)").arg(s);
    texts << QStringLiteral("Connect");
    return texts;
}

} // namespace

class TestConnectionWidget : public QObject
{
    Q_OBJECT

private slots:
    // Each case starts with settings that hold only LastIP, so an unconfigured form emits
    // 127.0.0.1.
    void init()
    {
        settings()->clear();
        settings()->setValue("Connection/LastIP", "127.0.0.1");
    }

    void emptySettingsGiveTheDefaults()
    {
        settings()->clear();
        Form f;
        QVERIFY(f.ethernet->isChecked());
        QVERIFY(!f.serial->isChecked());
        QCOMPARE(f.ip->text(), QString("192.168.1.2"));
        QCOMPARE(f.port->currentText(), QString("ttyZ0"));
        QCOMPARE(f.baud->currentText(), QString("19200"));
        // The baud box offers exactly two rates.
        QCOMPARE(f.baud->count(), 2);
        QCOMPARE(f.baud->itemText(1), QString("38400"));
        QCOMPARE(f.cpu->value(), 1);
        QCOMPARE(f.cpu->minimum(), 1);
        QCOMPARE(f.cpu->maximum(), 255);
        QVERIFY(f.advanced->isHidden());
        QVERIFY(f.connect->isEnabled());
        QVERIFY(f.ip->isEnabled());
        QVERIFY(!f.port->isEnabled());
        QVERIFY(!f.baud->isEnabled());
        QCOMPARE(f.dialog.windowTitle(), QString("New Connection"));
        // The dialog has no context-help button.
        QVERIFY(!(f.dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(f.connect->text(), QString("Connect"));
    }

    // A stored rate is used only when it equals a listed item exactly. 9600, a leading blank or an
    // empty value all fall back to 19200.
    void savedChoicesComeBack_data()
    {
        QTest::addColumn<QString>("savedBaud");
        QTest::addColumn<QString>("baud");
        QTest::newRow("38400") << "38400" << "38400";
        QTest::newRow("19200") << "19200" << "19200";
        QTest::newRow("unknown") << "9600" << "19200";
        QTest::newRow("blank around") << " 38400" << "19200";
        QTest::newRow("empty") << "" << "19200";
    }

    void savedChoicesComeBack()
    {
        QFETCH(QString, savedBaud);
        QFETCH(QString, baud);
        settings()->setValue("Connection/LastBaudRate", savedBaud);
        // ConnectionType false selects serial, which disables the IP line and Find and enables the
        // serial controls.
        settings()->setValue("Connection/ConnectionType", false);
        settings()->setValue("Connection/LastSerialPort", "ttyZ1");
        Form f;
        QCOMPARE(f.baud->currentText(), baud);
        QVERIFY(f.serial->isChecked());
        QCOMPARE(f.port->currentText(), QString("ttyZ1"));
        QCOMPARE(f.ip->text(), QString("127.0.0.1"));
        QVERIFY(!f.ip->isEnabled());
        QVERIFY(!f.find->isEnabled());
        QVERIFY(f.port->isEnabled());
        QVERIFY(f.refresh->isEnabled());
        QVERIFY(f.baud->isEnabled());
    }

    void ipValidity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain") << "127.0.0.1" << true << "127.0.0.1";
        QTest::newRow("leading zeros") << "010.001.1.1" << true << "10.1.1.1";
        QTest::newRow("zeros") << "0.00.000.0" << true << "0.0.0.0";
        QTest::newRow("top") << "255.255.255.255" << true << "255.255.255.255";
        QTest::newRow("256") << "256.1.1.1" << false << "";
        QTest::newRow("four digits") << "0127.0.0.1" << false << "";
        QTest::newRow("three parts") << "1.2.3" << false << "";
        QTest::newRow("five parts") << "1.2.3.4.5" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("text and tab before") << "abc\t1.2.3.4" << false << "";
        QTest::newRow("tab after") << "1.2.3.4\t" << false << "";
        QTest::newRow("newline after") << "1.2.3.4\n" << false << "";
        QTest::newRow("text after") << "1.2.3.4x" << false << "";
        QTest::newRow("blank before") << " 1.2.3.4" << false << "";
        QTest::newRow("arabic digits") << QString::fromUtf8("\xd9\xa1.2.3.4") << false << "";
        QTest::newRow("empty part") << "1..2.3" << false << "";
    }

    void ipValidity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, plain);
        QCOMPARE(ConnectionWidget::isValidIp(text), valid);
        QCOMPARE(ConnectionWidget::plainIp(text), plain);
    }

    // Unlike isValidIp, the form strips blanks around the address but not tabs. An empty field is
    // not red yet still disables Connect. The plain form is what startConnecting carries and what
    // LastIP stores.
    void ipTextDrivesTheForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("emitted"); // and stored
        QTest::newRow("plain") << "127.0.0.1" << false << true << "127.0.0.1";
        QTest::newRow("leading zeros") << "127.000.000.010" << false << true << "127.0.0.10";
        QTest::newRow("256") << "256.1.1.1" << true << false << "";
        QTest::newRow("three parts") << "1.2.3" << true << false << "";
        QTest::newRow("empty") << "" << false << false << "";
        QTest::newRow("tab before") << "\t127.0.0.1" << true << false << "";
        QTest::newRow("text around") << "ip\t127.0.0.1\tx" << true << false << "";
        QTest::newRow("blanks removed") << " 127.0.0.2 " << false << true << "127.0.0.2";
    }

    void ipTextDrivesTheForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, red);
        QFETCH(bool, enabled);
        QFETCH(QString, emitted);
        Form f;
        f.ip->setText(text);
        QCOMPARE(isRed(f.ip), red);
        QCOMPARE(f.connect->isEnabled(), enabled);
        f.click(f.connect);
        // A disabled Connect ignores the click: nothing is emitted and no attempt starts.
        if (emitted.isEmpty()) {
            QVERIFY(f.emitted().isEmpty());
            QVERIFY(!f.form->isConnecting());
            return;
        }
        QCOMPARE(f.emitted(), QStringList{QString("startConnecting(true;%1;19200;1)").arg(emitted)});
        QCOMPARE(settings()->value("Connection/LastIP").toString(), emitted);
    }

    // Typed blanks are dropped as they arrive, and the cursor stays after the last character
    // typed. "192.168.1. 5" leaves eleven characters with the cursor at 11.
    void typedBlanksVanishWhereTheCursorIs()
    {
        Form f;
        f.ip->clear();
        f.ip->setFocus();
        QTest::keyClicks(f.ip, "192.168.1. 5");
        QCOMPARE(f.ip->text(), QString("192.168.1.5"));
        QCOMPARE(f.ip->cursorPosition(), 11);
        QVERIFY(!isRed(f.ip));

        f.ip->setText("127.0.0.1");
        f.ip->setCursorPosition(4);
        // Two blanks typed at position 4 change neither the text nor the cursor.
        QTest::keyClicks(f.ip, "  ");
        QCOMPARE(f.ip->text(), QString("127.0.0.1"));
        QCOMPARE(f.ip->cursorPosition(), 4);

        // A paste with blanks before the cursor.
        f.ip->setText("127.0.0.1");
        f.ip->setCursorPosition(9);
        // Both blanks go and the cursor ends right after the 2: nine plus one character gives 10.
        f.ip->insert(" 2 ");
        QCOMPARE(f.ip->text(), QString("127.0.0.12"));
        QCOMPARE(f.ip->cursorPosition(), 10);
    }

    // Return emits only when the address leaves Connect enabled.
    void enterPressesAnEnabledConnectOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("emissions");
        QTest::newRow("valid") << "127.0.0.1" << 1;
        QTest::newRow("invalid") << "256.1.1.1" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void enterPressesAnEnabledConnectOnce()
    {
        QFETCH(QString, text);
        QFETCH(int, emissions);
        ModalWatcher watcher;
        Form f;
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog, kPatienceMs));
        f.ip->setText(text);
        f.ip->setFocus();
        QTest::keyClick(f.ip, Qt::Key_Return);
        // A short wait lets any deferred click or dialog appear before counting.
        QTest::qWait(50);
        QCOMPARE(f.emitted().size(), emissions);
        // Find announces to every broadcast address: Enter never presses it.
        QCOMPARE(f.signals_.texts("startFinding").size(), 0);
        QCOMPARE(watcher.count(), 0);
        QVERIFY(f.dialog.isVisible());

        // A second Enter, during the attempt or after a refused one,
        // presses nothing, wherever the focus went.
        for (QWidget* focus : QList<QWidget*>{f.ip, f.toggle, f.find}) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Return);
        }
        QTest::qWait(50);
        QCOMPARE(f.emitted().size(), emissions);
        QCOMPARE(f.signals_.texts("startFinding").size(), 0);
        QCOMPARE(watcher.count(), 0);
    }

    // onConnectToIp switches to Ethernet, fills in and stores the address, then connects as a
    // click would.
    void connectToIpFillsInAndConnects()
    {
        Form f;
        f.serial->setChecked(true);
        f.form->onConnectToIp("127.0.0.3");
        QVERIFY(f.ethernet->isChecked());
        QCOMPARE(f.ip->text(), QString("127.0.0.3"));
        QCOMPARE(settings()->value("Connection/LastIP").toString(), QString("127.0.0.3"));
        QCOMPARE(f.emitted(), QStringList{"startConnecting(true;127.0.0.3;19200;1)"});
        QVERIFY(f.form->isConnecting());
    }

    void connectToNothingShowsTheNote_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::newRow("empty") << "";
        // Only a direct call gets an invalid address this far.
        QTest::newRow("invalid") << "256.0.0.1";
    }

    void connectToNothingShowsTheNote()
    {
        QFETCH(QString, ip);
        ModalWatcher watcher;
        Form f;
        f.form->onConnectToIp(ip);
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.seen().first().title, kNoteTitle);
        QVERIFY(watcher.seen().first().text.startsWith("Please enter an IP address or use the Find button."));
        QVERIFY(f.emitted().isEmpty());
        QVERIFY(!f.form->isConnecting());
        // The address is stored even when it is refused, whether empty or invalid.
        QCOMPARE(settings()->value("Connection/LastIP").toString(), ip);
    }

    // During an attempt Connect is disabled. onConnectToIp and a direct onConnectButtonClicked
    // then only fill in and store, and nothing is emitted a second time.
    void connectToIpDuringAnAttemptOnlyFillsIn()
    {
        Form f;
        f.click(f.connect);
        QCOMPARE(f.emitted().size(), 1);
        f.form->onConnectToIp("127.0.0.4");
        QCOMPARE(f.ip->text(), QString("127.0.0.4"));
        QCOMPARE(settings()->value("Connection/LastIP").toString(), QString("127.0.0.4"));
        QCOMPARE(f.emitted().size(), 1);
        QVERIFY(!f.connect->isEnabled());
        f.form->onConnectButtonClicked();
        QCOMPARE(f.emitted().size(), 1);
    }

    // The same four keys are stored whichever transport is chosen. CPU 7 reaches the signal but
    // not the settings.
    void connectWritesAllFourKeys_data()
    {
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<QString>("emitted");
        QTest::newRow("ethernet") << true << "startConnecting(true;127.0.0.1;38400;7)";
        QTest::newRow("serial") << false << "startConnecting(false;ttyZ1;38400;7)";
    }

    void connectWritesAllFourKeys()
    {
        QFETCH(bool, ethernet);
        QFETCH(QString, emitted);
        Form f;
        (ethernet ? f.ethernet : f.serial)->setChecked(true);
        f.port->setCurrentText("ttyZ1");
        f.baud->setCurrentText("38400");
        // The toggle opens the advanced group that holds the CPU box.
        f.click(f.toggle);
        f.cpu->setValue(7);
        f.click(f.connect);
        QCOMPARE(f.emitted(), QStringList{emitted});
        QCOMPARE(settings()->value("Connection/ConnectionType").toBool(), ethernet);
        QCOMPARE(settings()->value("Connection/LastIP").toString(), QString("127.0.0.1"));
        QCOMPARE(settings()->value("Connection/LastSerialPort").toString(), QString("ttyZ1"));
        QCOMPARE(settings()->value("Connection/LastBaudRate").toString(), QString("38400"));
        // The CPU number is never stored.
        QVERIFY(!settings()->value("Connection/Cpu").isValid());
        // A fresh form shows CPU 1 again, the box's minimum and default.
        Form again;
        QCOMPARE(again.cpu->value(), 1);
    }

    void serialWithoutPortsDisablesConnect()
    {
        Form f(false, {});
        f.click(f.serial);
        QVERIFY(f.serial->isChecked());
        QCOMPARE(f.port->count(), 0);
        QVERIFY(!f.connect->isEnabled());
        // setPorts only changes the list. The box follows once Refresh is clicked.
        f.setPorts({"ttyUSB0"});
        f.click(f.refresh);
        QCOMPARE(f.port->currentText(), QString("ttyUSB0"));
        QVERIFY(f.connect->isEnabled());
        f.setPorts({});
        f.click(f.refresh);
        QVERIFY(!f.connect->isEnabled());
        // Only a direct call gets this far.
        ModalWatcher watcher;
        f.form->onConnectButtonClicked();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.seen().first().title, kNoteTitle);
        QVERIFY(watcher.seen().first().text.startsWith("Please select a serial port."));
        QVERIFY(f.emitted().isEmpty());
    }

    // Rules for choosing the port after a refresh, in order. The current selection is kept if it
    // is still listed. Otherwise the saved port is chosen if listed, matched case-sensitively.
    // Otherwise the first port is chosen. An empty list leaves nothing selected and Connect
    // disabled.
    void refreshKeepsTheChoice_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("current");
        QTest::newRow("selected kept") << QStringList{"A", "B"} << "B" << "A" << QStringList{"C", "A", "B"} << "B";
        QTest::newRow("saved chosen") << QStringList{"A", "B"} << "B" << "C" << QStringList{"A", "C"} << "C";
        QTest::newRow("neither present") << QStringList{"A", "B"} << "B" << "X" << QStringList{"C", "D"} << "C";
        QTest::newRow("nothing saved") << QStringList{"A", "B"} << "B" << "" << QStringList{"C", "D"} << "C";
        QTest::newRow("none left") << QStringList{"A", "B"} << "B" << "B" << QStringList{} << "";
        QTest::newRow("saved is case-sensitive") << QStringList{"A"} << "A" << "b" << QStringList{"B", "b"} << "b";
    }

    void refreshKeepsTheChoice()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, selected);
        QFETCH(QString, saved);
        QFETCH(QStringList, after);
        QFETCH(QString, current);
        settings()->setValue("Connection/ConnectionType", false);
        Form f(false, before);
        f.port->setCurrentText(selected);
        // The saved port is written after construction, so only the refresh reads it.
        settings()->setValue("Connection/LastSerialPort", saved);
        f.setPorts(after);
        // As the main window does at every showing.
        f.dialog.onRefreshSerialPorts();
        QCOMPARE(f.port->currentText(), current);
        QCOMPARE(f.connect->isEnabled(), !current.isEmpty());
    }

    // At construction the saved port is chosen only on an exact, case-sensitive match. Otherwise
    // the first listed port, ttyZ0, is chosen.
    void constructionSelectsTheSavedPort_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("current");
        QTest::newRow("listed") << "ttyZ1" << "ttyZ1";
        QTest::newRow("other case") << "TTYZ1" << "ttyZ0";
        QTest::newRow("not listed") << "ttyQ" << "ttyZ0";
    }

    void constructionSelectsTheSavedPort()
    {
        QFETCH(QString, saved);
        QFETCH(QString, current);
        settings()->setValue("Connection/LastSerialPort", saved);
        Form f;
        QCOMPARE(f.port->currentText(), current);
    }

    // The default countdown runs at real speed: fifteen one-second texts, then the Ethernet
    // time-out note, no sooner than about 15 s after the click.
    void countdownRunsTheRealFifteenSeconds()
    {
        ModalWatcher watcher;
        Form f;
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog, kPatienceMs));
        QElapsedTimer clock;
        clock.start();
        f.click(f.connect);
        TextTrail trail(f.form, [&] { return f.connect->text(); });
        QVERIFY(watcher.waitFor(1, 15000 + kPatienceMs));
        QCOMPARE(trail.texts(), countdownTexts(15));
        QCOMPARE(watcher.count(), 1);
        // 14900 leaves 100 ms of slack for timer rounding.
        QVERIFY(clock.elapsed() >= 14900);
        QCOMPARE(watcher.seen().first().title, kTimeoutTitle);
        QVERIFY(watcher.seen().first().text.startsWith(kEthernetTimeout));
        QVERIFY(f.connect->isEnabled());
        QVERIFY(!f.form->isConnecting());
    }

    // Four one-second steps, checked as 4s, 3s, 2s, 1s and then Connect.
    void shortCountdown()
    {
        Form f;
        f.form->setConnectTimeout(4, kTickMs);
        f.click(f.connect);
        QVERIFY(!f.connect->isEnabled());
        TextTrail trail(f.form, [&] { return f.connect->text(); });
        QVERIFY(QTest::qWaitFor([&] { return !f.form->isConnecting(); }, kPatienceMs));
        QCOMPARE(trail.texts(), countdownTexts(4));
        QVERIFY(f.connect->isEnabled());
    }

    // Rows 0 to 4 connect while the button shows 5s down to 1s.
    void connectedAtAnySecondEndsTheAttempt_data()
    {
        QTest::addColumn<int>("ticks");
        for (int ticks = 0; ticks < 5; ++ticks)
            QTest::addRow("after %d ticks", ticks) << ticks;
    }

    void connectedAtAnySecondEndsTheAttempt()
    {
        QFETCH(int, ticks);
        ModalWatcher watcher;
        Form f;
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog, kPatienceMs));
        f.form->setConnectTimeout(5, kTickMs);
        f.click(f.connect);
        // With five seconds, a tick count of 2 expects "Connecting (3s)".
        const QString expected = QString("Connecting (%1s)").arg(5 - ticks);
        // Connected right at the tick that showed the text, however late the test looks.
        bool connected = false;
        TextTrail trail(f.form, [&] { return f.connect->text(); });
        trail.onChange = [&](const QString& text) {
            if (text != expected || connected)
                return;
            connected = true;
            f.dialog.connectionWidget->onConnected();
        };
        // The expected text may already be showing before any change is seen, so it is checked
        // once by hand as well.
        if (f.connect->text() == expected) {
            connected = true;
            f.dialog.connectionWidget->onConnected();
        }
        QVERIFY(QTest::qWaitFor([&] { return connected; }, kPatienceMs));
        QCOMPARE(f.connect->text(), QString("Connect"));
        QVERIFY(f.connect->isEnabled());
        QVERIFY(!f.form->isConnecting());
        // Nothing is left to fire: the form's own countdown and time-out have stopped.
        for (const QTimer* timer : f.form->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY(!timer->isActive());
        // 700 ms with no note and an unchanged text shows that no late tick or time-out was left.
        QTest::qWait(700);
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(f.connect->text(), QString("Connect"));
    }

    // The time-out note names the transport, and it appears only if the dialog is still shown when
    // the countdown ends.
    void timeoutNoteOnlyWhileVisible_data()
    {
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        QTest::newRow("ethernet shown") << true << true << kEthernetTimeout;
        QTest::newRow("serial shown") << false << true << kSerialTimeout;
        QTest::newRow("ethernet closed") << true << false << "";
        QTest::newRow("serial closed") << false << false << "";
    }

    void timeoutNoteOnlyWhileVisible()
    {
        QFETCH(bool, ethernet);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        ModalWatcher watcher;
        Form f;
        (ethernet ? f.ethernet : f.serial)->setChecked(true);
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog, kPatienceMs));
        // Three 50 ms steps keep the case short.
        f.form->setConnectTimeout(3, 50);
        f.click(f.connect);
        if (!visible)
            f.dialog.close();
        QVERIFY(QTest::qWaitFor([&] { return !f.form->isConnecting(); }, kPatienceMs));
        // A further wait lets a late note appear before the notes are counted.
        QTest::qWait(100);
        if (text.isEmpty()) {
            QCOMPARE(watcher.count(), 0);
        } else {
            QCOMPARE(watcher.count(), 1);
            QCOMPARE(watcher.seen().first().title, kTimeoutTitle);
            QVERIFY(watcher.seen().first().text.startsWith(text));
        }
        QCOMPARE(f.connect->text(), QString("Connect"));
    }

    // Switching transport during an attempt enables the chosen transport's fields, but Connect
    // stays off until restoreState() returns the button to Connect.
    void switchingDuringAnAttemptLeavesConnectDisabled()
    {
        Form f;
        f.click(f.connect);
        f.click(f.serial);
        QVERIFY(f.port->isEnabled());
        QVERIFY(!f.ip->isEnabled());
        QVERIFY(!f.connect->isEnabled());
        f.click(f.ethernet);
        QVERIFY(!f.connect->isEnabled());
        f.form->restoreState();
        QVERIFY(f.connect->isEnabled());
        QCOMPARE(f.connect->text(), QString("Connect"));
    }

    void advancedSettingsGrowAndShrinkTheDialog()
    {
        Form f;
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog, kPatienceMs));
        // Height with the advanced group closed, expected again after it closes.
        const int closed = f.dialog.height();
        QCOMPARE(f.toggle->arrowType(), Qt::RightArrow);
        QCOMPARE(f.toggle->toolTip(), QString("Show/Hide Advanced Settings"));

        f.click(f.toggle);
        QVERIFY(f.advanced->isVisible());
        QCOMPARE(f.toggle->arrowType(), Qt::DownArrow);
        // The dialog resizes after the layout updates, so the height is polled.
        QTRY_VERIFY_WITH_TIMEOUT(f.dialog.height() > closed, kPatienceMs);
        // It opens below the Connect button.
        QVERIFY(f.advanced->geometry().top() > f.connect->geometry().bottom());

        f.click(f.toggle);
        QVERIFY(!f.advanced->isVisible());
        QCOMPARE(f.toggle->arrowType(), Qt::RightArrow);
        QTRY_COMPARE_WITH_TIMEOUT(f.dialog.height(), closed, kPatienceMs);
    }

    // zh, en and ru each lay out the form with their own text widths.
    void noTextIsCutInAnyLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("zh") << "zh";
        QTest::newRow("en") << "en";
        QTest::newRow("ru") << "ru";
    }

    void noTextIsCutInAnyLanguage()
    {
        QFETCH(QString, language);
        LanguageScope scope(language);
        // The program's style sheet.
        QFile style(":/qss/style.qss");
        QVERIFY(style.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
        // The guard clears the application style sheet when the case ends, even after a failed
        // check returns early.
        auto restore = qScopeGuard([&] { qApp->setStyleSheet(QString()); });
        Form f(false, {"ttyUSB0", "ttyS0"});
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog, kPatienceMs));
        // adjustSize() keeps a window within two thirds of the screen.
        f.click(f.toggle);
        // Connect is clicked so that the countdown text is laid out and measured too.
        f.click(f.connect);
        // Until the longer texts are laid out; the checks below name what stays cut.
        if (!QTest::qWaitFor([&] { return nothingCut(f.form); }, kPatienceMs))
            qWarning("Texts still cut after the wait");
        const QList<QAbstractButton*> buttons = f.form->findChildren<QAbstractButton*>();
        for (const QAbstractButton* button : buttons) {
            if (button->isVisible())
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
        const QList<QLabel*> labels = f.form->findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            if (label->isVisible())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        // restoreState() puts the button back to Connect before the form is destroyed.
        f.form->restoreState();
    }

    // Find emits startFinding with the CPU number, from the form and again from the dialog. Serial
    // mode disables Find.
    void findReportsTheCpuNumber()
    {
        Form f;
        f.click(f.toggle);
        f.cpu->setValue(9);
        SignalRecorder dialogSignals(&f.dialog);
        f.click(f.find);
        QCOMPARE(f.signals_.texts("startFinding"), QStringList{"startFinding(9)"});
        QCOMPARE(dialogSignals.texts("startFinding"), QStringList{"startFinding(9)"});
        f.serial->setChecked(true);
        QVERIFY(!f.find->isEnabled());
    }

    // The compact form hides Find and the advanced toggle and has zero layout margins. It still
    // connects, with CPU 1.
    void compactFormHasNoFindNorCpu()
    {
        Form f(true);
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog, kPatienceMs));
        QVERIFY(!f.find->isVisible());
        QVERIFY(!f.toggle->isVisible());
        QCOMPARE(f.form->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        f.click(f.connect);
        QCOMPARE(f.emitted(), QStringList{"startConnecting(true;127.0.0.1;19200;1)"});
    }

    // onPeerAddrReady switches to Ethernet, fills in and stores the address, but does not connect.
    void peerAddressIsShownAndStored()
    {
        settings()->setValue("Connection/ConnectionType", false);
        Form f;
        f.form->onPeerAddrReady("127.0.0.5");
        QVERIFY(f.ethernet->isChecked());
        QCOMPARE(f.ip->text(), QString("127.0.0.5"));
        QCOMPARE(settings()->value("Connection/LastIP").toString(), QString("127.0.0.5"));
        QVERIFY(f.emitted().isEmpty());
    }

    // The dialog passes on the form's startConnecting, and its onConnected() ends the attempt and
    // hides the dialog.
    void dialogPassesTheFormOn()
    {
        Form f;
        SignalRecorder dialogSignals(&f.dialog);
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog, kPatienceMs));
        // Enter in the dialog presses Connect, which has the focus.
        QCOMPARE(f.dialog.focusWidget(), f.connect);
        QTest::keyClick(f.dialog.focusWidget(), Qt::Key_Return);
        QCOMPARE(dialogSignals.texts("startConnecting"), QStringList{"startConnecting(true;127.0.0.1;19200;1)"});
        QVERIFY(f.form->isConnecting());
        f.dialog.onConnected();
        QVERIFY(!f.form->isConnecting());
        QVERIFY(!f.dialog.isVisible());
    }
};

ZEVO_GUI_TEST_MAIN(TestConnectionWidget)
#include "tst_connectionwidget.moc"
