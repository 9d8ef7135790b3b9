#pragma once

#include "ConnectionDialog.h"
#include "ConnectionManager.h"
#include "DeviceUpgradeWidget.h"
#include "DeviceTemplates.h"
#include "FinderFixture.h"
#include "LoadingDialog.h"
#include "LogWidget.h"
#include "MainWindow.h"
#include "Patience.h"
#include "PeerAsdu.h"
#include "RelayPeer.h"
#include "ScriptedRelay.h"
#include "SettingsManager.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"
#include "UdpDeviceFinderWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

// Plays the user at the modal dialogs of the main window: records each
// dialog as it becomes the active modal one and answers it with the next
// scripted step; without a step it is cancelled. The connection dialog and
// the upgrade window are the window's own, not questions, and are left to
// the test.
class DialogUser
{
public:
    struct Seen
    {
        QString kind;
        QString title;
        QString text; // the labels' texts, joined by "|"
        qint64 atMs = 0;
    };
    using Step = std::function<void(QWidget*)>;

    DialogUser()
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    DialogUser& then(const Step& step)
    {
        m_steps << step;
        return *this;
    }

    QList<Seen> seen;
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    bool waitForSeen(int count, int timeoutMs = kPatienceMs) const
    {
        return QTest::qWaitFor([&] { return seen.size() >= count; }, timeoutMs);
    }
    QStringList titles() const
    {
        QStringList list;
        for (const Seen& s : seen)
            list << s.title;
        return list;
    }

    static void pressOk(QWidget* dialog) { click(button(dialog, QDialogButtonBox::AcceptRole)); }
    static void pressCancel(QWidget* dialog) { click(button(dialog, QDialogButtonBox::RejectRole)); }
    static void leave(QWidget*) {}
    // The file dialog's name field filled with the path, then Enter.
    static Step chooseFile(const QString& path)
    {
        return [path](QWidget* dialog) {
            auto* name = qobject_cast<QFileDialog*>(dialog) ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                                            : nullptr;
            if (!name) {
                pressCancel(dialog);
                return;
            }
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        };
    }
    static Step typeCode(const QString& code)
    {
        return [code](QWidget* dialog) {
            if (QLineEdit* edit = dialog->findChild<QLineEdit*>()) {
                edit->setFocus();
                QTest::keyClicks(edit, code);
            }
            pressOk(dialog);
        };
    }

private:
    static void click(QPushButton* button)
    {
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // The button box's button of the role; else the first push button
    // (accept) or the last one (reject).
    static QPushButton* button(QWidget* dialog, QDialogButtonBox::ButtonRole role)
    {
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* b : box->buttons()) {
                if (box->buttonRole(b) == role)
                    return qobject_cast<QPushButton*>(b);
            }
        }
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        if (buttons.isEmpty())
            return nullptr;
        return role == QDialogButtonBox::AcceptRole ? buttons.first() : buttons.last();
    }

    void poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == m_active || qobject_cast<ConnectionDialog*>(dialog)
            || qobject_cast<DeviceUpgradeWidget*>(dialog))
            return;
        m_active = dialog;
        Seen s;
        s.kind = QString::fromLatin1(dialog->metaObject()->className());
        s.title = dialog->windowTitle();
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        s.text = texts.join(QLatin1Char('|'));
        s.atMs = m_clock.elapsed();
        seen << s;
        const Step step = m_steps.isEmpty() ? Step(&DialogUser::pressCancel) : m_steps.takeFirst();
        QPointer<QWidget> target(dialog);
        QTimer::singleShot(0, dialog, [target, step] {
            if (target)
                step(target);
        });
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    QList<Step> m_steps;
    QPointer<QWidget> m_active;
};

// The real main window kept on loopback (server on 127.0.0.1, announcements
// only to 127.0.0.1, the finder and the upgrade window likewise), with the
// scripted relay as the device: it hears the hello on 1032 and connects
// back to 1048, or answers the probe on a socat pty.
struct MainWindowFixture
{
    // A device-information request for CPU 126.
    static inline const QByteArray kMark = QByteArray::fromHex("14 81 05 7E FE 04 01 00");

    // The upload's waits: short where only silence ends them, ample where
    // the relay answers, so that no answer a loaded machine passes on late
    // ends the upload early.
    static TemplateUploadTimes shortTimes()
    {
        TemplateUploadTimes times;
        times.startDelayMs = 100;
        // The relay answers every read of the measured-value names.
        times.measuredNamesMs = kPatienceMs;
        // The relay has no report group past the first: this wait only ends the upload.
        times.reportSegmentMs = 200;
        // Ends the upload at the first table the relay has nothing for, and
        // bounds its answer to every other step.
        times.stepMs = 2000;
        return times;
    }

    // The test binary's folder as the working folder, with the log file the
    // program's log handler would have made (the log viewer opens it).
    static void prepareWorkingFolder()
    {
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        QDir().mkpath(QStringLiteral("logs"));
        QFile log(QStringLiteral("logs/app.log"));
        log.open(QIODevice::Append);
    }

    // Nothing but 127.0.0.1 is ever entered: the settings come first.
    static void resetSettings()
    {
        SettingsManager* settings = SettingsManager::instance();
        settings->clear();
        settings->setValue(QStringLiteral("Connection/LastIP"), QStringLiteral("127.0.0.1"));
        settings->setValue(QStringLiteral("Application/Language"), QStringLiteral("English"));
        settings->sync();
    }

    static void keepOnLoopback(TcpServer* server, UdpBroadcaster* broadcaster)
    {
        const NetworkInterfaceInfo wired = FinderFixture::loopbackAsWired();
        broadcaster->setInterfaceLister([wired] { return QList<NetworkInterfaceInfo>{wired}; });
        // The relay peer holds 1032 on this host.
        broadcaster->setLocalPort(0);
        server->setListenAddress(QHostAddress::LocalHost);
    }
    // The window's own announcer and server, and those of its upgrade window.
    static void keepOnLoopback(MainWindow* window)
    {
        keepOnLoopback(window->tcpServer(), window->udpBroadcaster());
        DeviceUpgradeWidget* upgrade = window->upgradeWindow();
        keepOnLoopback(upgrade->findChild<TcpServer*>(), upgrade->findChild<UdpBroadcaster*>());
    }

    explicit MainWindowFixture(const TemplateUploadTimes& times = shortTimes())
    {
        resetSettings();
        DeviceConfiguration::clearTemplates();
        window = std::make_unique<MainWindow>(nullptr, times);
        keepOnLoopback(window.get());
        window->setDeviceFinderSetup([](UdpDeviceFinderWidget* finder) {
            keepOnLoopback(finder->server(), finder->broadcaster());
        });
        form = window->connectionDialog()->connectionWidget;
        // The forms' countdowns (the upgrade window's too) as long as the test
        // waits: a link that a loaded machine brings up late ends no attempt
        // with a time-out note.
        form->setConnectTimeout(kPatienceMs / 1000, 1000);
        window->upgradeWindow()->findChild<ConnectionWidget*>()->setConnectTimeout(kPatienceMs / 1000, 1000);
        peer.setFramer(&PeerAsdu::requestLength);
        peer.setResponder(relay.responder());
    }

    ~MainWindowFixture()
    {
        window.reset();
        DeviceConfiguration::clearTemplates();
    }

    template <class T>
    T* formChild(const char* name) const
    {
        return form->findChild<T*>(QLatin1String(name));
    }

    // The form as the user fills it: Ethernet, 127.0.0.1, the relay's CPU number.
    void fillEthernet(const QString& ip = QStringLiteral("127.0.0.1"))
    {
        QTest::mouseClick(formChild<QRadioButton>("ethernetRadio"), Qt::LeftButton);
        formChild<QLineEdit>("ipEdit")->setText(ip);
        formChild<QSpinBox>("cpuBox")->setValue(relay.address);
    }

    void pressConnect() { QTest::mouseClick(formChild<QPushButton>("connectButton"), Qt::LeftButton); }

    // The relay connects back at the first hello (again after each drop when again).
    void relayConnectsBack(bool again = true)
    {
        if (!listening) {
            listening = peer.listenAnnouncements(UdpBroadcaster::kPort);
            QVERIFY(listening);
        }
        peer.setConnectBackOnHello(UdpBroadcaster::defaultHello(), MainWindow::kServerPort, again);
    }

    // Through the connection dialog over TCP; true once the window is
    // connected and the form's countdown ended with it.
    bool connectTcp(int timeoutMs = kPatienceMs)
    {
        relayConnectsBack();
        window->showConnectionDialog();
        fillEthernet();
        pressConnect();
        return QTest::qWaitFor([&] { return window->isConnected() && !form->isConnecting(); }, timeoutMs);
    }

    // What probe returns, taken once at the moment the window shows that it
    // is connected: the pages told of the link, the identification not
    // answered yet.
    std::shared_ptr<QStringList> atConnected(std::function<QStringList()> probe)
    {
        auto taken = std::make_shared<QStringList>();
        auto done = std::make_shared<bool>(false);
        QObject::connect(window->statusBar(), &QStatusBar::messageChanged, window.get(),
                         [taken, done, probe](const QString& message) {
                             if (*done || message != MainWindow::tr("Connected"))
                                 return;
                             *done = true;
                             *taken = probe();
                         });
        return taken;
    }

    // Through the connection dialog over a socat pty listed by the form;
    // true as for connectTcp().
    bool connectSerial(int timeoutMs = kPatienceMs)
    {
        ptyPath = peer.openSerial();
        if (ptyPath.isEmpty())
            return false;
        const QString path = ptyPath;
        form->setSerialPortLister([path] { return QStringList{path}; });
        window->showConnectionDialog();
        QTest::mouseClick(formChild<QRadioButton>("serialRadio"), Qt::LeftButton);
        formChild<QComboBox>("serialPortBox")->setCurrentText(path);
        formChild<QSpinBox>("cpuBox")->setValue(relay.address);
        pressConnect();
        return QTest::qWaitFor([&] { return window->isConnected() && !form->isConnecting(); }, timeoutMs);
    }

    // The identification answered and the template loaded: the busy dialog closed.
    bool waitForConfiguration(int timeoutMs = kPatienceMs)
    {
        return QTest::qWaitFor([&] { return configured(); }, timeoutMs);
    }
    bool configured() const
    {
        return window->findChild<QLabel*>(QStringLiteral("deviceLabel"))->text().contains(QStringLiteral("ZR301"))
               && !window->busyDialog()->isVisible();
    }

    // A template workbook for the relay's model in the test binary's "xlsx" folder.
    static bool installTemplate(const QString& fixture)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/xlsx/ZR301");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/ZR301_V2.10_English.xlsx");
        QFile::remove(path);
        return QFile::copy(fixture, path);
    }
    static void removeTemplates()
    {
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/xlsx")).removeRecursively();
    }

    // What the relay received since it last cleared its list, or since the
    // last mark in it.
    QList<QByteArray> requests() const
    {
        QList<QByteArray> frames;
        for (const PeerFrame& frame : peer.received()) {
            if (frame.bytes == kMark)
                frames.clear();
            else
                frames << frame.bytes;
        }
        return frames;
    }
    // What the relay received between the last two marks (since it last
    // cleared its list, for a single mark): after a wait that nothing is
    // sent, a mark proves that whatever was sent meanwhile has arrived.
    QList<QByteArray> requestsBeforeLastMark() const
    {
        QList<QByteArray> before;
        QList<QByteArray> frames;
        for (const PeerFrame& frame : peer.received()) {
            if (frame.bytes == kMark)
                before = std::exchange(frames, {});
            else
                frames << frame.bytes;
        }
        return before;
    }
    // Queues a request for another CPU, which the relay leaves unanswered,
    // behind whatever the window queued so far, and waits until the relay
    // has it: the requests after the mark are those the window sent after
    // this call.
    bool markRequests()
    {
        const auto marks = [this] {
            int n = 0;
            for (const PeerFrame& frame : peer.received())
                n += frame.bytes == kMark ? 1 : 0;
            return n;
        };
        const int before = marks();
        window->connectionManager()->sendData(window->linkId(), kMark);
        return QTest::qWaitFor([&] { return marks() > before; }, kPatienceMs);
    }
    bool waitForRequest(const std::function<bool(const QByteArray&)>& match, int timeoutMs = kPatienceMs) const
    {
        return QTest::qWaitFor(
            [&] {
                for (const QByteArray& frame : requests()) {
                    if (match(frame))
                        return true;
                }
                return false;
            },
            timeoutMs);
    }

    static QString logText(LogWidget* log) { return log->logView()->toPlainText(); }
    QString deviceLabel() const { return window->findChild<QLabel*>(QStringLiteral("deviceLabel"))->text(); }
    QString peerLabel() const { return window->findChild<QLabel*>(QStringLiteral("peerLabel"))->text(); }

    ScriptedRelay relay; // before the peer, whose thread answers from it
    RelayPeer peer;
    std::unique_ptr<MainWindow> window;
    ConnectionWidget* form = nullptr;
    QString ptyPath;
    bool listening = false;
};
