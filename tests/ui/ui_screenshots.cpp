// Saves the connection dialog and the device finder as PNG files, in every
// language, for a look at cut-off or untranslated texts:
//   QT_QPA_PLATFORM=offscreen ui_screenshots <folder>
#include "ConnectionDialog.h"
#include "FinderFixture.h"
#include "ScreenshotApp.h"
#include "SettingsManager.h"
#include "Translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUdpSocket>

namespace {

// Shows the widget and waits 50 ms so pending layout and paint events run before the grab, then
// writes the image as "<name>.png" inside the folder.
void save(QWidget& widget, const QString& folder, const QString& name)
{
    widget.show();
    QTest::qWait(50);
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The LanguageScope lives for the whole function, so every dialog and the finder below are built
// and grabbed in one language; each shot's file name starts with the language code, e.g.
// "en_connection".
void shootLanguage(const QString& language, const QString& folder)
{
    LanguageScope scope(language);
    // Stored before any dialog is built, so a dialog that reads this key while it is built shows
    // the same address in every language.
    SettingsManager::instance()->setValue(QStringLiteral("Connection/LastIP"), QStringLiteral("127.0.0.1"));
    // A fixed pair of port names, so the port list in the shots does not depend on the serial
    // ports of the host running them.
    const SerialPortLister ports = [] { return QStringList{QStringLiteral("ttyUSB0"), QStringLiteral("ttyS0")}; };

    {
        ConnectionDialog dialog(nullptr, false, ports);
        save(dialog, folder, language + QStringLiteral("_connection"));
        // Opens the advanced part, so the second shot of the same dialog shows the longer layout.
        QTest::mouseClick(dialog.connectionWidget->findChild<QToolButton*>(QStringLiteral("advancedToggle")),
                          Qt::LeftButton);
        save(dialog, folder, language + QStringLiteral("_connection_advanced"));
        // The longest text the Connect button shows.
        dialog.connectionWidget->setConnectTimeout(15, 100000);
        dialog.connectionWidget->onStartConnecting();
        save(dialog, folder, language + QStringLiteral("_connection_connecting"));
        // Leaves the connecting state before the dialog is destroyed at the end of this block.
        dialog.connectionWidget->restoreState();
    }
    {
        // Built with true instead of false; its shot is the one saved as "compact".
        ConnectionDialog dialog(nullptr, true, ports);
        save(dialog, folder, language + QStringLiteral("_connection_compact"));
    }
    {
        // The search's broadcasts go to a socket bound on an OS-chosen localhost port (port 0), so
        // they stay on this host.
        FinderFixture f;
        QUdpSocket sink;
        sink.bind(QHostAddress(QHostAddress::LocalHost), 0);
        f.finder.broadcaster()->setPort(sink.localPort());
        f.finder.setServerPort(0);
        f.find();
        // The table is emptied on the next turn of the event loop.
        QTest::qWait(10);
        // Three rows: one with device info, one without any, and one whose name is in Chinese, to
        // show an empty cell and wide non-Latin text.
        f.finder.onDeviceConnected(QStringLiteral("127.0.0.1"));
        f.finder.onDeviceInfoReceived(QStringLiteral("127.0.0.1"),
                                      UdpDeviceFinderWidget::deviceInfoText(QStringLiteral("ZR301"),
                                                                            QStringLiteral("V2.10"), 0xBEEF));
        f.finder.onDeviceConnected(QStringLiteral("127.0.0.2"));
        f.finder.onDeviceConnected(QStringLiteral("127.0.0.3"));
        f.finder.onDeviceInfoReceived(QStringLiteral("127.0.0.3"),
                                      UdpDeviceFinderWidget::deviceInfoText(QString::fromUtf8("保护装置"),
                                                                            QStringLiteral("V1.00"), 10));
        save(f.finder, folder, language + QStringLiteral("_finder_searching"));
        f.clickRow(0);
        f.finder.stopDeviceSearch();
        save(f.finder, folder, language + QStringLiteral("_finder_stopped"));
        // Sockets are closed while the fixture still exists, before it is destroyed at the end of
        // the block.
        f.finder.closeAllSockets();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const ScreenshotApp shots = startScreenshots(argc, argv);
    const QString folder = shots.folder;
    // The program's default font.
    QApplication::setFont(QFont(QStringLiteral("Microsoft YaHei UI"), 11));
    // Runs the same set of shots once for each of the three languages, in this order, into one
    // folder.
    for (const QString& language : {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ru")})
        shootLanguage(language, folder);
    return 0;
}
