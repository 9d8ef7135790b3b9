/*
 * Tests the path helpers: the data folder next to the executable, the export path proposal built
 * from the device texts, folder creation, and opening the folder that holds a file. Each case sets
 * what it needs through the device setters, and cleanup() resets those globals, so no case depends
 * on an earlier one. LogCapture collects the messages a case emits, so the tests can check warning
 * counts and exact debug texts.
 */
#include "DeviceState.h"
#include "FileHelpers.h"
#include "GuiTestMain.h"
#include "LogCapture.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The path helpers. "Open the folder" goes to a URL handler of the test,
// so no file manager starts.

class FolderOpener : public QObject
{
    Q_OBJECT
public:
    // Each URL given to open(), in call order, so a test can see what was opened and how many
    // times.
    QList<QUrl> urls;

public slots:
    // Must stay a slot, because QDesktopServices calls it by name.
    void open(const QUrl& url) { urls << url; }
};

class TestFileHelpers : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { resetGlobals(); }

    void dataDirBesideTheExecutable()
    {
        QCOMPARE(dataDirPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    }

    void proposedExportPath_data()
    {
        // "middle" is the device part expected between the prefix and the time stamp; "warnings"
        // is how many refused texts are logged.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("crc");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<int>("warnings");
        QTest::newRow("no device") << "" << "" << "" << "" << 0;
        QTest::newRow("model only") << "M1" << "" << "" << "_M1" << 0;
        QTest::newRow("version only") << "" << "V2.01" << "" << "_V2.01" << 0;
        QTest::newRow("CRC only") << "" << "" << "A1B2" << "_A1B2" << 0;
        QTest::newRow("all three") << "M1" << "V2.01" << "A1B2" << "_M1_V2.01_A1B2" << 0;
        // A text that contains '/', '\', ':' or that is "..", is dropped on its own with one
        // warning, and the other texts are kept; for example "M/1" with "V2" leaves "_V2".
        QTest::newRow("model with a slash") << "M/1" << "V2" << "" << "_V2" << 1;
        QTest::newRow("model ..") << ".." << "" << "C3" << "_C3" << 1;
        // A text that would lead out of the data folder is refused outright, not shortened.
        QTest::newRow("model leaving the folder") << "../../etc" << "" << "" << "" << 1;
        QTest::newRow("version with a backslash") << "M1" << "1\\2" << "C3" << "_M1_C3" << 1;
        // All three refused: no device part at all and three warnings, one for each text.
        QTest::newRow("all refused") << "a/b" << ".." << "x:y" << "" << 3;
    }

    // The data folder, the prefix, the device texts that are valid file
    // name parts, and the time.
    void proposedExportPath()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QString, crc);
        QFETCH(QString, middle);
        QFETCH(int, warnings);
        setDeviceModel(model);
        setDeviceVersion(version);
        setDeviceCrc(crc);
        LogCapture log;
        const QDateTime before = QDateTime::currentDateTime();
        const QString path = makeDataFilePath(QStringLiteral("TCP Messages"));
        const QDateTime after = QDateTime::currentDateTime();

        // Example: with "M1", "V2.01" and "A1B2", the path is the data folder, "/TCP
        // Messages_M1_V2.01_A1B2_" and a time such as "2024-03-05_14.07.09", with no extension.
        const QString start = dataDirPath() + QStringLiteral("/TCP Messages") + middle + QLatin1Char('_');
        QVERIFY2(path.startsWith(start), qPrintable(path));
        const QString time = path.mid(start.size());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d$")).match(time).hasMatch(),
                 qPrintable(time));
        const QDateTime stamp = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd_hh.mm.ss"));
        // The stamp has whole seconds, so the lower bound drops the milliseconds of "before";
        // 14:07:09.734 becomes 14:07:09.000, and a stamp of 14:07:09 passes.
        QVERIFY(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after);
        // The file must sit directly in the data folder, which also proves that no device text
        // added a folder level.
        QCOMPARE(QFileInfo(path).absolutePath(), QDir::cleanPath(dataDirPath()));
        QCOMPARE(log.messages(QtWarningMsg).size(), warnings);
    }

    void existingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        LogCapture log;
        QVERIFY(ensurePathExists(dir.path()));
        // An existing folder counts as success and is not logged.
        QVERIFY(log.messages().isEmpty());
    }

    void nestedFolderIsCreated()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString nested = dir.filePath(QStringLiteral("FaultRecord/WaveFiles/M1"));
        LogCapture log;
        QVERIFY(ensurePathExists(nested));
        QVERIFY(QFileInfo(nested).isDir());
        QCOMPARE(log.messages(QtDebugMsg), QStringList({QStringLiteral("Path \"%1\" created.").arg(nested)}));
    }

    // The message stands in the log also when the folder cannot be made.
    void impossibleFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("plain"));
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // A path below a regular file, which no call can create.
        const QString below = file + QStringLiteral("/data");
        LogCapture log;
        QVERIFY(!ensurePathExists(below));
        QVERIFY(!QFileInfo(below).exists());
        QCOMPARE(log.messages(QtDebugMsg), QStringList({QStringLiteral("Path \"%1\" created.").arg(below)}));
    }

    void folderQuestionOpensTheFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("TCP Messages_2024-03-05_14.07.09.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        FolderOpener opener;
        // File URLs go to the opener's open slot instead of the desktop's file manager.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        openContainingFolder(path);
        // A file that does not exist must open nothing, so only the first call appears in the
        // recorded URLs.
        openContainingFolder(dir.filePath(QStringLiteral("no such file.txt")));
        // Removed before any comparison can end the case, so the handler never outlives the local
        // opener.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(opener.urls, QList<QUrl>({QUrl::fromLocalFile(QFileInfo(path).absolutePath())}));
        QVERIFY(opener.urls.first().isLocalFile());
    }
};

ZEVO_GUI_TEST_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"
