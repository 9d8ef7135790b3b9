/*
 * Checks the upgrade window while no device is connected. It covers the widgets it shows when
 * built, its static helpers for sizes, CRC and hex, and its choice of S-record file. It also
 * covers closing and reopening, and starts that fail before any link exists. UpgradeWindow wraps
 * the widget together with its session, server, announcer and scripted dialogs, and each dialog
 * that appears is recorded as a line. The file tests write S-record text into a SrecFolder and
 * pick it through the file dialog. They then compare the fields, the lines the session would send,
 * the saved folder and the log.
 */
#include "GuiTestMain.h"
#include "HexText.h"
#include "UpgradeWindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QToolButton>

#include <tuple>

namespace {

// The dialog line recorded each time a chosen file fails the S-record checks.
const QString kInvalidNote =
    upgradeNote(QStringLiteral("Invalid file"), QStringLiteral("The selected SREC file is invalid."), "failure");

// What the icon resource shows, at a size both sides can give.
QImage iconImage(const QIcon& icon)
{
    // Compared as 32x32 images, because two QIcon objects for the same picture do not compare
    // equal directly.
    return icon.pixmap(32, 32).toImage();
}

QStringList validLines()
{
    // The S-record lines of the reference upgrade image, used as the standard valid file.
    return UpgradePeer::srecLines(upgradeImage());
}

// Lines of one S1 record each, 2 data bytes, as many as asked.
QStringList manyLines(int count)
{
    // Each record holds the byte count 5, a two-byte address, two data bytes and a checksum. The
    // checksum is the ones' complement of the sum of those five bytes. For i = 1 the bytes are 05
    // 00 01 07 03, which sum to 0x10, so the checksum is 0xEF and the line is S10500010703EF.
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        // char() keeps only the low byte, so past 65535 records the address bytes wrap and repeat.
        // Each line still checks out on its own.
        const QByteArray bytes = QByteArray(1, char(5)) + char(i >> 8) + char(i) + char(i * 7) + char(i * 3);
        quint8 sum = 0;
        for (const char c : bytes)
            sum += quint8(c);
        lines << QStringLiteral("S1") + QString::fromLatin1((bytes + char(~sum)).toHex().toUpper());
    }
    return lines;
}

} // namespace

// The upgrade window without a device: what it shows, the file it takes or
// refuses, closing, and the starts that fail before any link.
class TestDeviceUpgradeWidget : public QObject
{
    Q_OBJECT

private slots:
    // The window as first shown: its title and icons, the fixed width, the compact connection
    // form, the empty file fields and log, and only Select enabled.
    void shownAsBuilt()
    {
        UpgradeWindow w;
        QVERIFY(w.show());
        DeviceUpgradeWidget& window = *w.window;
        QCOMPARE(window.windowTitle(), QString("Device Upgrade"));
        // The upgrade icon itself, not the application's in its place.
        QVERIFY(QFile::exists(":/icon/upgrade.png"));
        QVERIFY(!iconImage(QIcon(":/icon/upgrade.png")).isNull());
        // Compared as images, so a window that fell back to the application icon would fail here.
        QCOMPARE(iconImage(window.windowIcon()), iconImage(QIcon(":/icon/upgrade.png")));
        QVERIFY(window.isWindow());
        QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(window.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(window.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);

        // The compact form: no Find, no advanced settings, no margins.
        QVERIFY(w.form->isVisible());
        // The embedded form hides its Find button and advanced toggle, and its layout has no
        // margins.
        QVERIFY(!w.formButton("findButton")->isVisible());
        QVERIFY(!w.form->findChild<QToolButton*>("advancedToggle")->isVisible());
        QCOMPARE(w.form->layout()->contentsMargins(), QMargins(0, 0, 0, 0));

        QCOMPARE(window.findChild<QGroupBox*>("fileGroup")->title(), QString("File Information"));
        QStringList labels;
        for (const QLabel* label : window.findChild<QGroupBox*>("fileGroup")->findChildren<QLabel*>())
            labels << label->text();
        // Labels are compared in the order findChildren returns them under the file group.
        QCOMPARE(labels, QStringList({"File Name:", "File Size:", "Download Progress:"}));
        const QList<std::tuple<const char*, QString, QString>> buttons{
            {"selectButton", "Select File", ":/icon/open.png"},
            {"testButton", "Connection Test", ":/icon/connection.png"},
            {"downloadButton", "Download Program", ":/icon/download.png"},
            {"burnButton", "Burn Program", ":/icon/burn-chip.png"}};
        // Each action button is checked for its text and for an icon that matches the resource
        // picture, and each resource must exist.
        for (const auto& [name, text, icon] : buttons) {
            QCOMPARE(w.button(name)->text(), text);
            QVERIFY2(QFile::exists(icon), qPrintable(icon));
            QCOMPARE(iconImage(w.button(name)->icon()), iconImage(QIcon(icon)));
        }
        for (const char* name : {"filePathEdit", "fileNameEdit", "fileSizeEdit"}) {
            QVERIFY(w.field(name)->isReadOnly());
            QVERIFY(w.field(name)->text().isEmpty());
        }
        QCOMPARE(w.progressBar()->value(), 0);
        QCOMPARE(w.progressBar()->minimum(), 0);
        QCOMPARE(w.progressBar()->maximum(), 100);
        QVERIFY(!w.progressBar()->isTextVisible());
        QVERIFY(w.logView()->isReadOnly());
        QCOMPARE(w.logView()->font().family(), QString("Courier New"));
        QCOMPARE(w.logView()->font().pointSize(), 9);
        QVERIFY(w.log().isEmpty());
        // enabledButtons() lists the short names of the enabled buttons; with no link, only Select
        // is listed.
        QCOMPARE(w.enabledButtons(), QString("select"));
        // Nothing listens or announces before Connect.
        QVERIFY(!w.server->isListening());
        QVERIFY(!w.announcer->isRunning());
    }

    // Sizes are shown in bytes below 1024, and above that in KB, MB or GB with two decimals, each
    // unit being 1024 of the one before.
    void formatFileSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 bytes";
        QTest::newRow("1023") << qint64(1023) << "1023 bytes";
        QTest::newRow("1024") << qint64(1024) << "1.00 KB";
        QTest::newRow("1536") << qint64(1536) << "1.50 KB";
        // 1048575 bytes is 1023.999 KB. That is still below 1 MB, so it stays in KB and rounds up
        // to 1024.00.
        QTest::newRow("below a MB") << qint64(1048575) << "1024.00 KB";
        QTest::newRow("1572864") << qint64(1572864) << "1.50 MB";
        // 3221225472 is 3 × 1024³, which needs the 64-bit size type.
        QTest::newRow("3221225472") << qint64(3221225472LL) << "3.00 GB";
        // Negative sizes fall through to the bytes form unchanged.
        QTest::newRow("negative") << qint64(-5) << "-5 bytes";
    }
    void formatFileSize()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(DeviceUpgradeWidget::formatFileSize(size), text);
    }

    void crcAndHex()
    {
        // 0x4B37 is the standard check value of CRC-16/MODBUS over "123456789". A zero or negative
        // length returns the start value 0xFFFF untouched.
        QCOMPARE(DeviceUpgradeWidget::crc16Modbus("123456789", 9), quint16(0x4B37));
        QCOMPARE(DeviceUpgradeWidget::crc16Modbus("123456789", 0), quint16(0xFFFF));
        QCOMPARE(DeviceUpgradeWidget::crc16Modbus("123456789", -1), quint16(0xFFFF));
        const QByteArray online = hex("FD E1 4F 4E 4C 49 4E 45");
        // The CRC of this 8-byte frame body. The serial tests see it appended low byte first, as
        // 2A FC.
        QCOMPARE(DeviceUpgradeWidget::crc16Modbus(online.constData(), online.size()), quint16(0xFC2A));
        UpgradeWindow w;
        QCOMPARE(w.window->toHexString(QByteArray()), QString());
        // Bytes are upper-case hex separated by single spaces; an empty array gives an empty
        // string.
        QCOMPARE(w.window->toHexString(hex("0A FF 00 7b")), QString("0A FF 00 7B"));
    }

    // A valid file fills the path, name and size fields and loads its lines into the session. Its
    // folder is stored as DeviceUpgrade/SrecDir.
    void validFileIsTaken()
    {
        SrecFolder folder;
        const QString path = folder.write(validLines(), "\n", "firmware.srec");
        UpgradeWindow w;
        QVERIFY(w.show());
        QVERIFY(w.selectFile(path));
        QCOMPARE(w.field("filePathEdit")->text(), path);
        QCOMPARE(w.field("fileNameEdit")->text(), QString("firmware.srec"));
        QCOMPARE(w.field("fileSizeEdit")->text(), DeviceUpgradeWidget::formatFileSize(QFileInfo(path).size()));
        // The reference image is big enough for its size to show in KB.
        QVERIFY(w.field("fileSizeEdit")->text().endsWith(" KB"));
        QCOMPARE(w.session->lines(), validLines());
        QCOMPARE(SettingsManager::instance()->value("DeviceUpgrade/SrecDir").toString(), folder.path());
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog()}));
        // No link: Download stays disabled.
        QCOMPARE(w.enabledButtons(), QString("select"));

        // The next dialog opens where the last file came from.
        QVERIFY(w.selectFile(QString()));
        QCOMPARE(w.fileDialogFolder(), folder.path());
        QCOMPARE(w.field("filePathEdit")->text(), path);
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog(), srecFileDialog()}));
    }

    // The forms of valid input the reader must accept. Each row gives the raw file bytes and the
    // lines the session should hold afterwards.
    void acceptedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        QStringList lower = validLines();
        for (QString& line : lower)
            line = line.toLower();
        QTest::newRow("lower case, CRLF") << UpgradePeer::srecText(lower, "\r\n") << lower;
        // Blank lines and blanks around a record are dropped, and the kept lines are trimmed.
        QTest::newRow("blank lines and blanks around")
            << QByteArray("\n  " + validLines().first().toLatin1() + "\t\n\n" + validLines().last().toLatin1() + "\n")
            << QStringList({validLines().first(), validLines().last()});
        // 65535 records, the most a 16-bit count can hold.
        const QStringList most = manyLines(65535);
        QTest::newRow("65535 lines") << UpgradePeer::srecText(most) << most;
        // More than the end of transmission's 16-bit count holds: sent all the same.
        const QStringList more = manyLines(70000);
        QTest::newRow("70000 lines") << UpgradePeer::srecText(more) << more;
    }
    void acceptedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        SrecFolder folder;
        const QString path = folder.writeText(content);
        UpgradeWindow w;
        QVERIFY(w.show());
        QVERIFY(w.selectFile(path));
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog()}));
        QCOMPARE(w.session->lines(), lines);
        QCOMPARE(w.field("filePathEdit")->text(), path);
    }

    // A refused file leaves the file before it whole: its fields and the lines that would be sent.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // the log line's start
        const QStringList good = validLines();
        const QString second = good.at(1);
        const auto withSecond = [&](const QString& line) {
            QStringList lines = good;
            lines[1] = line;
            return UpgradePeer::srecText(lines);
        };
        QTest::newRow("no S") << withSecond("X" + second.mid(1)) << "Line 2 is invalid (does not start with S)";
        QTest::newRow("the single S") << withSecond("S") << "Line 2 is invalid (no type digit after S)";
        // Characters 4 and 5 are the first address byte, right after "S", the type digit and the
        // two count digits; here they are replaced by a non-hex pair.
        QTest::newRow("+1 as a pair") << withSecond(second.left(4) + "+1" + second.mid(6))
                                      << "Line 2 is invalid (\"+1\" is not two hex digits)";
        QTest::newRow("blank in a pair") << withSecond(second.left(4) + " 1" + second.mid(6))
                                         << "Line 2 is invalid (\" 1\" is not two hex digits)";
        QTest::newRow("-1 as a pair") << withSecond(second.left(4) + "-1" + second.mid(6))
                                      << "Line 2 is invalid (\"-1\" is not two hex digits)";
        QTest::newRow("odd length") << withSecond(second + "0") << "Line 2 is invalid (odd number of hex digits)";
        // FF claims 255 bytes, which this line does not have.
        QTest::newRow("count") << withSecond(second.left(2) + "FF" + second.mid(4))
                               << "Line 2 is invalid (byte count 255 does not match";
        QString badSum = second;
        // Changing only the last hex digit breaks the checksum while keeping the length even.
        badSum[badSum.size() - 1] = badSum.endsWith('0') ? '1' : '0';
        QTest::newRow("checksum") << withSecond(badSum) << "Line 2 is invalid (checksum ";
        // 600 hex digits exceed the longest line the reader accepts.
        QTest::newRow("too long") << withSecond("S3" + QString(600, '0')) << "Line 2 is invalid (longer than";
        // Whitespace alone holds no record line, which fails with its own message.
        QTest::newRow("empty") << QByteArray("\n \n") << "The file holds no S-record line.";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        SrecFolder folder;
        const QString first = folder.write(validLines().mid(0, 3), "\n", "first.srec");
        UpgradeWindow w;
        QVERIFY(w.show());
        QVERIFY(w.selectFile(first));
        const QString size = w.field("fileSizeEdit")->text();

        const QString bad = folder.writeText(content, "bad.srec");
        // The invalid-file note is answered "ok". The fields and session lines must still be those
        // of first.srec.
        QVERIFY(w.selectFile(bad, {"ok"}));
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog(), srecFileDialog(), kInvalidNote}));
        QVERIFY2(w.log().last().startsWith(reason), qPrintable(w.log().last()));
        QCOMPARE(w.field("filePathEdit")->text(), first);
        QCOMPARE(w.field("fileNameEdit")->text(), QString("first.srec"));
        QCOMPARE(w.field("fileSizeEdit")->text(), size);
        QCOMPARE(w.session->lines(), validLines().mid(0, 3));
    }

    // A missing path fails both the static check and the reader. The reader logs why and changes
    // no field and no session line.
    void missingFileIsRefused()
    {
        SrecFolder folder;
        UpgradeWindow w;
        QVERIFY(!DeviceUpgradeWidget::isValidSrecFile(folder.path() + "/none.srec"));
        QVERIFY(!w.window->readSrecFile(folder.path() + "/none.srec"));
        QCOMPARE(w.log(), QStringList({"The file does not exist."}));
        QVERIFY(w.session->lines().isEmpty());
        QVERIFY(w.field("filePathEdit")->text().isEmpty());
        QVERIFY(DeviceUpgradeWidget::isValidSrecFile(folder.write(validLines())));
    }

    // Changing the saved folder between two dialogs shows that each dialog reads the setting
    // afresh. A cancelled pick then leaves the setting, the file and the log alone.
    void cancelledDialogChangesNothing()
    {
        SrecFolder folder;
        const QString path = folder.write(validLines());
        UpgradeWindow w;
        QVERIFY(w.show());
        QVERIFY(w.selectFile(path));
        SettingsManager::instance()->setValue("DeviceUpgrade/SrecDir", QDir::tempPath());
        QVERIFY(w.selectFile(QString()));
        QCOMPARE(w.fileDialogFolder(), QDir(QDir::tempPath()).absolutePath());
        QCOMPARE(SettingsManager::instance()->value("DeviceUpgrade/SrecDir").toString(), QDir::tempPath());
        QCOMPARE(w.field("filePathEdit")->text(), path);
        QCOMPARE(w.session->lines(), validLines());
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog(), srecFileDialog()}));
        QVERIFY(w.log().isEmpty());
    }

    // Every close reports the end of the upgrade; the file stays for the next opening, the log does not.
    void closingAndReopening()
    {
        SrecFolder folder;
        const QString path = folder.write(validLines());
        UpgradeWindow w;
        // Two openings of one window. The first picks the file and writes a log line, and each
        // close must clear the log and progress.
        for (int opening = 1; opening <= 2; ++opening) {
            QVERIFY(w.show());
            QVERIFY(w.log().isEmpty());
            QCOMPARE(w.enabledButtons(), QString("select"));
            QVERIFY(w.form->isVisible());
            if (opening == 1) {
                QVERIFY(w.selectFile(path));
                w.window->appendLog("a line of this opening");
            }
            QCOMPARE(w.field("filePathEdit")->text(), path);
            QVERIFY(w.window->close());
            // finished counts the upgrade-end reports, one per close.
            QCOMPARE(w.finished, opening);
            QVERIFY(!w.window->isVisible());
            QVERIFY(w.log().isEmpty());
            QCOMPARE(w.progressBar()->value(), 0);
        }
        // Lets queued events run, so any dialog raised late would still be recorded before the
        // check.
        QTest::qWait(50);
        QCOMPARE(w.dialogs.lines(), QStringList({srecFileDialog()}));
        QCOMPARE(w.session->lines(), validLines());
    }

    // A serial port that cannot be opened shows a failure note and returns the window to its
    // unconnected state.
    void serialPortThatDoesNotOpen()
    {
        UpgradeWindow w;
        QVERIFY(w.show());
        // Answers the failure note in advance so it does not block the test.
        w.dialogs.ok();
        QVERIFY(w.pressConnectSerial("/nonexistent/ttyZ9"));
        QVERIFY(w.dialogs.waitForSeen(1));
        QTest::qWait(100);
        QCOMPARE(w.dialogs.lines(),
                 QStringList({upgradeNote("Disconnected",
                                          "Failed to open the serial port. Please check if it is already in use.",
                                          "failure")}));
        QCOMPARE(w.enabledButtons(), QString("select"));
        QVERIFY(w.form->isVisible());
        QVERIFY(!w.log().contains("Connection established successfully."));
        QVERIFY(w.window->close());
        QCOMPARE(w.finished, 1);
    }

    // What the form never sends: nothing is announced to an empty or odd address.
    void startWithoutAnAddressAnnouncesNothing_data()
    {
        QTest::addColumn<QString>("addr");
        QTest::newRow("empty") << "";
        QTest::newRow("not an address") << "device";
        QTest::newRow("five parts") << "127.0.0.1.5";
    }
    // Calls the start slot directly with an unusable address. No server may listen, no
    // announcement may go out, and no dialog may appear.
    void startWithoutAnAddressAnnouncesNothing()
    {
        QFETCH(QString, addr);
        UpgradeWindow w;
        w.window->onStartConecting(true, addr, 19200, 1);
        QVERIFY(!w.server->isListening());
        QVERIFY(!w.announcer->isRunning());
        QTest::qWait(50);
        QCOMPARE(w.dialogs.lines(), QStringList());
    }
};

ZEVO_GUI_TEST_MAIN(TestDeviceUpgradeWidget)
#include "tst_deviceupgradewidget.moc"
