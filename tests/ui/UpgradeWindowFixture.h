#pragma once

#include "ConnectionWidget.h"
#include "DeviceUpgradeWidget.h"
#include "ModalDriver.h"
#include "NetworkInterfaces.h"
#include "Patience.h"
#include "SettingsManager.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"
#include "UpgradePeer.h"
#include "UpgradeSession.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// An image whose S-record file has 45 lines: a header, 43 records of 32
// data bytes and an end record.
inline QByteArray upgradeImage(int size = 43 * 32)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 13 + (i >> 8));
    return bytes;
}

// The announcer's view of this machine: loopback alone (not flagged as
// loopback, so that the announcer binds on it).
inline QList<NetworkInterfaceInfo> loopbackOnly()
{
    NetworkInterfaceInfo lo;
    lo.name = QStringLiteral("lo");
    lo.up = true;
    lo.running = true;
    lo.entries.append({QHostAddress(QHostAddress::LocalHost), QHostAddress(QStringLiteral("255.0.0.0")),
                       QHostAddress(QStringLiteral("127.255.255.255"))});
    return {lo};
}

// What the window's dialogs show, as the modal driver keeps them: the file
// dialog with its caption and filter, and each note with its title, text,
// seconds and icon.
inline QString srecFileDialog()
{
    return QStringLiteral("file|Select File|*.srec (*.srec)");
}
inline QString upgradeNote(const QString& title, const QString& text, const QString& icon)
{
    return ModalDriver::message(title, text, 10, icon);
}

// The upgrade window as the main window creates it (no parent,
// application-modal), kept on loopback: the form holds 127.0.0.1 before
// anything starts, the server listens on 127.0.0.1 only and the announcer
// binds on loopback from a free port (the peer holds 1032 on this host).
// Its dialogs are answered by the steps the test gives dialogs; one beyond
// them is kept as unexpected and cancelled.
class UpgradeWindow
{
public:
    explicit UpgradeWindow(int announceIntervalMs = UdpBroadcaster::kIntervalMs,
                           int serialReadTimeoutMs = Upgrade::kSerialReadTimeoutMs)
    {
        SettingsManager* settings = SettingsManager::instance();
        settings->clear();
        settings->setValue(QStringLiteral("Connection/ConnectionType"), true);
        settings->setValue(QStringLiteral("Connection/LastIP"), QStringLiteral("127.0.0.1"));

        window = std::make_unique<DeviceUpgradeWidget>(nullptr, serialReadTimeoutMs);
        window->setWindowModality(Qt::ApplicationModal);
        form = window->findChild<ConnectionWidget*>();
        // The form's countdown as long as the test waits: a link that a
        // loaded machine brings up late ends no attempt with a time-out note.
        form->setConnectTimeout(kPatienceMs / 1000, 1000);
        server = window->findChild<TcpServer*>();
        announcer = window->findChild<UdpBroadcaster*>();
        session = window->findChild<UpgradeSession*>();
        server->setListenAddress(QHostAddress::LocalHost);
        announcer->setInterfaceLister(loopbackOnly);
        announcer->setLocalPort(0);
        announcer->setInterval(announceIntervalMs);
        QObject::connect(window.get(), &DeviceUpgradeWidget::upgradeFinished, [this] { ++finished; });
        QObject::connect(progressBar(), &QProgressBar::valueChanged, [this](int value) { progress << value; });
    }

    ~UpgradeWindow()
    {
        // Its link ends before the peer of the test goes.
        window.reset();
    }

    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get(), kPatienceMs);
    }

    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
    QLineEdit* field(const char* name) const { return window->findChild<QLineEdit*>(QLatin1String(name)); }
    QProgressBar* progressBar() const { return window->findChild<QProgressBar*>(QStringLiteral("progressBar")); }
    QPlainTextEdit* logView() const { return window->findChild<QPlainTextEdit*>(QStringLiteral("logView")); }
    QPushButton* formButton(const char* name) const { return form->findChild<QPushButton*>(QLatin1String(name)); }

    QStringList log() const
    {
        const QString text = logView()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    bool waitForLog(const QString& line, int timeoutMs = kPatienceMs) const
    {
        return QTest::qWaitFor([&] { return log().contains(line); }, timeoutMs);
    }
    int logCount(const QString& line) const { return log().count(line); }

    // The enabled buttons, in the window's order: "select test download burn".
    QString enabledButtons() const
    {
        QStringList names;
        const QList<QPair<const char*, const char*>> buttons{{"selectButton", "select"},
                                                             {"testButton", "test"},
                                                             {"downloadButton", "download"},
                                                             {"burnButton", "burn"}};
        for (const auto& b : buttons) {
            if (button(b.first)->isEnabled())
                names << QLatin1String(b.second);
        }
        return names.join(QLatin1Char(' '));
    }

    void click(QAbstractButton* b) const { QTest::mouseClick(b, Qt::LeftButton); }

    // Select File: the path filled into the file dialog, or the dialog
    // cancelled for an empty path; noteSteps answer what the window shows
    // next (ModalDriver::script).
    bool selectFile(const QString& path, const QStringList& noteSteps = {})
    {
        const int before = dialogs.seen().size();
        if (path.isEmpty())
            dialogs.cancel();
        else
            dialogs.file(path);
        dialogs.script(noteSteps);
        click(button("selectButton"));
        return dialogs.seen().size() > before && dialogs.seen().at(before).kind == QLatin1String("file");
    }
    // The folder the last file dialog opened in.
    QString fileDialogFolder() const
    {
        const QList<ModalDriver::Seen> seen = dialogs.seen();
        for (int i = seen.size() - 1; i >= 0; --i) {
            if (seen[i].kind == QLatin1String("file"))
                return seen[i].folder;
        }
        return {};
    }

    // Connect over Ethernet, the form holding 127.0.0.1.
    bool pressConnectEthernet() const
    {
        auto* ethernet = form->findChild<QRadioButton*>(QStringLiteral("ethernetRadio"));
        auto* ip = form->findChild<QLineEdit*>(QStringLiteral("ipEdit"));
        if (!ethernet->isChecked() || ip->text() != QLatin1String("127.0.0.1") || !form->isVisible())
            return false;
        click(formButton("connectButton"));
        return server->isListening() || !dialogs.seen().isEmpty();
    }

    // Connect over the serial port (a pty the form is told of, as a plugged-in adapter).
    bool pressConnectSerial(const QString& port) const
    {
        form->setSerialPortLister([port] { return QStringList{port}; });
        click(form->findChild<QRadioButton*>(QStringLiteral("serialRadio")));
        click(formButton("refreshButton"));
        auto* ports = form->findChild<QComboBox*>(QStringLiteral("serialPortBox"));
        if (ports->currentText() != port)
            return false;
        click(formButton("connectButton"));
        return true;
    }

    // The link up in the log, and the form's countdown ended with it.
    bool waitForLinkUp(int timeoutMs = kPatienceMs) const
    {
        return QTest::qWaitFor(
            [&] {
                return log().contains(QStringLiteral("Connection established successfully.")) && !form->isConnecting();
            },
            timeoutMs);
    }

    ModalDriver dialogs;
    std::unique_ptr<DeviceUpgradeWidget> window;
    ConnectionWidget* form = nullptr;
    TcpServer* server = nullptr;
    UdpBroadcaster* announcer = nullptr;
    UpgradeSession* session = nullptr;
    int finished = 0;
    QList<int> progress;
};

// S-record files for the tests, in a folder of their own.
class SrecFolder
{
public:
    QString write(const QStringList& lines, const QByteArray& eol = "\n", const QString& name = QString())
    {
        return writeText(UpgradePeer::srecText(lines, eol), name);
    }
    QString writeText(const QByteArray& text, const QString& name = QString())
    {
        const QString path =
            m_dir.filePath(name.isEmpty() ? QStringLiteral("image%1.srec").arg(++m_count) : name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
            return {};
        return path;
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};
