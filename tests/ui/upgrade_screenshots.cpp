// Saves the upgrade window as PNG files, in every language, before and
// after a file is selected, during a download and after a burn, against
// the upgrade peer on a pty:
//   QT_QPA_PLATFORM=offscreen upgrade_screenshots <folder>
#include "ScreenshotApp.h"
#include "Translations.h"
#include "UpgradeText.h"
#include "UpgradeWindowFixture.h"

#include <QDir>

namespace {

void save(QWidget& widget, const QString& folder, const QString& name)
{
    QTest::qWait(50);
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void shootLanguage(const QString& language, const QString& folder, const QString& srec)
{
    LanguageScope scope(language);
    const QString prefix = language + QStringLiteral("_upgrade_");
    {
        UpgradePeer peer(0xFD);
        peer.loadImage(srec);
        // Waits in the download: the second packet is not answered.
        peer.setFault(UpgradePeer::Step::Data, 1, UpgradePeer::Fault::Silent);
        const QString port = peer.openSerial();
        UpgradeWindow w(UdpBroadcaster::kIntervalMs, 300);
        w.show();
        save(*w.window, folder, prefix + QStringLiteral("idle"));
        w.selectFile(srec);
        save(*w.window, folder, prefix + QStringLiteral("file"));
        w.pressConnectSerial(port);
        w.waitForLinkUp();
        w.click(w.button("testButton"));
        w.waitForLog(UpgradeTr::tr("Device is online!"));
        w.click(w.button("downloadButton"));
        (void)QTest::qWaitFor([&] { return peer.count(UpgradePeer::Step::Data) == 2; }, 5000);
        save(*w.window, folder, prefix + QStringLiteral("downloading"));
        w.window->close();
    }
    {
        UpgradePeer peer(0xFD);
        peer.loadImage(srec);
        const QString port = peer.openSerial();
        UpgradeWindow w(UdpBroadcaster::kIntervalMs, 300);
        w.show();
        w.selectFile(srec);
        w.pressConnectSerial(port);
        w.waitForLinkUp();
        w.click(w.button("downloadButton"));
        w.waitForLog(UpgradeTr::tr("Download completed!"));
        w.click(w.button("burnButton"));
        w.waitForLog(UpgradeTr::tr("Start programming!"));
        save(*w.window, folder, prefix + QStringLiteral("burning"));
        w.window->close();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const ScreenshotApp shots = startScreenshots(argc, argv);
    const QString folder = shots.folder;
    QApplication::setFont(QFont(QStringLiteral("Microsoft YaHei UI"), 11));
    SrecFolder files;
    // 200 lines: three packets of 80 over serial.
    const QString srec = files.write(UpgradePeer::srecLines(upgradeImage(198 * 32)), "\n", "ZR301_V2.10.srec");
    for (const QString& language : {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ru")})
        shootLanguage(language, folder, srec);
    return 0;
}
