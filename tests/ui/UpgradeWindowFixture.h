#pragma once

#include "ConnectionWidget.h"
#include "DeviceUpgradeWidget.h"
#include "NetworkInterfaces.h"
#include "SettingsManager.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"
#include "UpgradePeer.h"
#include "UpgradeSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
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

// Answers the modal dialogs as a user would: the file dialog with the file
// the test chose (or Cancel), every message box by closing it, after
// noting its title and text.
class UpgradeDialogs : public QObject
{
public:
    struct Note
    {
        QString title;
        QString text;
    };

    UpgradeDialogs()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(20);
    }

    // The next file dialog: path typed into its name field and Enter, or
    // Cancel for an empty path. openedIn receives the folder it opened in.
    void answerFileDialog(const QString& path)
    {
        m_filePath = path;
        m_fileAnswered = false;
        m_answerFile = true;
    }
    bool fileDialogAnswered() const { return m_fileAnswered; }
    QString openedIn() const { return m_openedIn; }

    QList<Note> notes() const { return m_notes; }
    int count() const { return m_notes.size(); }
    bool waitFor(int count, int timeoutMs = 5000) const
    {
        return QTest::qWaitFor([&] { return m_notes.size() >= count; }, timeoutMs);
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last || !modal->isVisible())
            return;
        m_last = modal;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            m_openedIn = files->directory().absolutePath();
            if (!m_answerFile || m_filePath.isEmpty()) {
                QTest::keyClick(files, Qt::Key_Escape);
            } else {
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(m_filePath);
                QTest::keyClick(name, Qt::Key_Return);
            }
            m_answerFile = false;
            m_fileAnswered = true;
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog)
            return;
        QStringList texts;
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        m_notes.append({dialog->windowTitle(), texts.join(QLatin1Char('\n'))});
        dialog->reject();
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
    QString m_filePath;
    bool m_answerFile = false;
    bool m_fileAnswered = false;
    QString m_openedIn;
    QList<Note> m_notes;
};

// The upgrade window as the main window creates it (no parent,
// application-modal), kept on loopback: the form holds 127.0.0.1 before
// anything starts, the server listens on 127.0.0.1 only and the announcer
// binds on loopback from a free port (the peer holds 1032 on this host).
class UpgradeWindow
{
public:
    explicit UpgradeWindow(int announceIntervalMs = UdpBroadcaster::kIntervalMs)
    {
        SettingsManager* settings = SettingsManager::instance();
        settings->clear();
        settings->setValue(QStringLiteral("Connection/ConnectionType"), true);
        settings->setValue(QStringLiteral("Connection/LastIP"), QStringLiteral("127.0.0.1"));

        window = std::make_unique<DeviceUpgradeWidget>(nullptr);
        window->setWindowModality(Qt::ApplicationModal);
        form = window->findChild<ConnectionWidget*>();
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
        return QTest::qWaitForWindowExposed(window.get());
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
    bool waitForLog(const QString& line, int timeoutMs = 5000) const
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

    // Select File, the file typed into the file dialog.
    bool selectFile(const QString& path)
    {
        dialogs.answerFileDialog(path);
        click(button("selectButton"));
        return dialogs.fileDialogAnswered();
    }

    // Connect over Ethernet, the form holding 127.0.0.1.
    bool pressConnectEthernet() const
    {
        auto* ethernet = form->findChild<QRadioButton*>(QStringLiteral("ethernetRadio"));
        auto* ip = form->findChild<QLineEdit*>(QStringLiteral("ipEdit"));
        if (!ethernet->isChecked() || ip->text() != QLatin1String("127.0.0.1") || !form->isVisible())
            return false;
        click(formButton("connectButton"));
        return server->isListening() || dialogs.count() > 0;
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

    bool waitForLinkUp(int timeoutMs = 5000) const
    {
        return QTest::qWaitFor([&] { return log().contains(QStringLiteral("Connection established successfully.")); },
                               timeoutMs);
    }

    UpgradeDialogs dialogs;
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
