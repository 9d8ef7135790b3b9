/*
 * Tests the save-name helpers: withFilterExtension, which decides whether a name already ends in
 * an extension or needs the chosen filter's first one, and askSaveFileName, which shows the modal
 * file dialog. ModalDriver holds the answers for the modal windows, queued before askSaveFileName
 * is called, because that call blocks until the dialog closes. Each test then checks the driver's
 * record of the windows it saw (lines(), seen()) for the kind, title, filters, proposed name and
 * question text. One QTemporaryDir, shared by every test, holds the names typed and the files
 * created beforehand.
 */
#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "SaveFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The save dialog every save of the program goes through: the extension a
// bare name gets, and the dialog run as a user answers it.

namespace {

// Two filters in Qt's ";;"-separated form; theDialogAsTheUserAnswersIt expects this exact text
// back in the driver's record.
const QString kImages = QStringLiteral("PNG Image (*.png);;JPEG Image (*.jpg)");

// Creates or truncates the file and writes 7 bytes; true only if both the open and the whole write
// succeed, so a test can require the file to exist before the dialog looks for it.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("earlier") == 7;
}

} // namespace

class TestSaveFileDialog : public QObject
{
    Q_OBJECT

private:
    // Every path typed into a dialog is made inside this folder, which is removed with the test
    // object.
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // By these rows, an ending after the last dot of the file name counts as an extension only if
    // it is the filter's own in any case, one of several the filter lists, or another type of
    // three or four letters; digits or five letters are part of the name and get the filter's
    // first extension.
    void extensionOfTheFilter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        const QString xlsx = QStringLiteral("Excel Files (*.xlsx)");
        const QString png = QStringLiteral("PNG Image (*.png)");
        QTest::newRow("bare") << "/d/wave" << png << "/d/wave.png";
        // The ending after the last dot here is "05", digits only, so it is no extension and
        // ".txt" is appended.
        QTest::newRow("the time of a proposed name is no extension")
            << "/d/TCP Messages_ZR301_V2.10_BEEF_2024-01-31_14.23.05" << "Text Files (*.txt)"
            << "/d/TCP Messages_ZR301_V2.10_BEEF_2024-01-31_14.23.05.txt";
        QTest::newRow("nor a version") << "/d/ZR301_V1.02" << xlsx << "/d/ZR301_V1.02.xlsx";
        // Only the file name's own dots count; "a.b" is the folder.
        QTest::newRow("dots in the folder only") << "/d/a.b/report" << xlsx << "/d/a.b/report.xlsx";
        QTest::newRow("the filter's own") << "/d/wave.png" << png << "/d/wave.png";
        QTest::newRow("the filter's own, in capitals") << "/d/WAVE.PNG" << png << "/d/WAVE.PNG";
        QTest::newRow("another filter's") << "/d/wave.jpg" << png << "/d/wave.jpg";
        QTest::newRow("another type altogether") << "/d/wave.bmp" << png << "/d/wave.bmp";
        QTest::newRow("four letters of another type") << "/d/wave.jpeg" << png << "/d/wave.jpeg";
        QTest::newRow("four letters, in capitals") << "/d/WAVE.TIFF" << png << "/d/WAVE.TIFF";
        QTest::newRow("a page for a text filter") << "/d/frames.html" << "Text Files (*.txt)" << "/d/frames.html";
        // "large" has five letters, so "wave.large" is treated as a bare name:
        // "/d/wave.large.png".
        QTest::newRow("five letters are a word") << "/d/wave.large" << png << "/d/wave.large.png";
        QTest::newRow("a word after a dot") << "/d/report.final" << xlsx << "/d/report.final.xlsx";
        // The lone trailing dot takes the extension, giving "wave.png" rather than "wave..png".
        QTest::newRow("a trailing dot") << "/d/wave." << png << "/d/wave.png";
        // A name beginning with a dot still counts as bare and gets ".html".
        QTest::newRow("a hidden name") << "/d/.frames" << "HTML Files (*.html)" << "/d/.frames.html";
        // With several patterns the first, "htm", is added; a name already ending in any of them
        // keeps it.
        QTest::newRow("the first of several") << "/d/page" << "Web Pages (*.htm *.html)" << "/d/page.htm";
        QTest::newRow("the second of several") << "/d/page.html" << "Web Pages (*.htm *.html)" << "/d/page.html";
        // "*" carries no extension, so the name stays bare; an empty name stays empty.
        QTest::newRow("a filter without extension") << "/d/wave" << "All Files (*)" << "/d/wave";
        QTest::newRow("no name") << "" << png << "";
    }

    void extensionOfTheFilter()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QTEST(withFilterExtension(name, filter), "expected");
    }

    // A path naming an existing folder comes back unchanged though it has no extension;
    // initTestCase has made sure the folder exists.
    void aFolderKeepsItsName()
    {
        QCOMPARE(withFilterExtension(m_dir.path(), QStringLiteral("Text Files (*.txt)")), m_dir.path());
    }

    void theDialogAsTheUserAnswersIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("bare, first filter") << "wave" << "PNG Image (*.png)" << "wave.png";
        QTest::newRow("bare, second filter") << "wave" << "JPEG Image (*.jpg)" << "wave.jpg";
        QTest::newRow("the other filter's extension kept") << "shot.jpg" << "PNG Image (*.png)" << "shot.jpg";
        QTest::newRow("a four-letter extension kept") << "shot.jpeg" << "PNG Image (*.png)" << "shot.jpeg";
        QTest::newRow("the time of a name") << "wave_14.23.05" << "PNG Image (*.png)" << "wave_14.23.05.png";
    }

    void theDialogAsTheUserAnswersIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QWidget parent;
        ModalDriver dialogs;
        // chooseFilter switches the dialog to the row's filter, then fillFile types the full path,
        // so the extension added depends on the filter chosen in the dialog, not on the first one
        // listed.
        dialogs.then(ModalDriver::chooseFilter(filter, ModalDriver::fillFile(m_dir.filePath(typed))));
        const QString name =
            askSaveFileName(&parent, QStringLiteral("Export"), m_dir.filePath(QStringLiteral("proposed")), kImages);
        QCOMPARE(name, m_dir.filePath(saved));
        // Exactly one window was shown, a file dialog titled "Export" carrying the filters
        // verbatim.
        QCOMPARE(dialogs.lines(), QStringList{"file|Export|PNG Image (*.png);;JPEG Image (*.jpg)"});
        // The dialog received the proposed path as passed, with no extension added beforehand.
        QCOMPARE(dialogs.seen().at(0).proposed, m_dir.filePath(QStringLiteral("proposed")));
    }

    // The proposed name accepted as it stands.
    void theProposedNameAccepted()
    {
        // ok() accepts the proposed name unchanged; ".txt" is still added because "05" is no
        // extension.
        ModalDriver dialogs;
        dialogs.ok();
        const QString proposed = m_dir.filePath(QStringLiteral("TCP Messages_2024-01-31_14.23.05"));
        QCOMPARE(askSaveFileName(nullptr, QStringLiteral("Save Text"), proposed, QStringLiteral("Text Files (*.txt)")),
                 proposed + QStringLiteral(".txt"));
        // Only one window: "…05.txt" does not exist, so no replace question follows.
        QCOMPARE(dialogs.lines().size(), 1);
    }

    // A bare name whose file exists with the extension: the dialog asks
    // whether to replace that file, as it would for the whole name typed.
    void replacingTheFileWithTheExtension_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replaced") << true;
        QTest::newRow("kept") << false;
    }

    void replacingTheFileWithTheExtension()
    {
        QFETCH(bool, replace);
        // The data tag puts "replaced" or "kept" in the file name, so the two rows never share a
        // file.
        const QString path = m_dir.filePath(QStringLiteral("frames-%1.txt").arg(QTest::currentDataTag()));
        QVERIFY(touch(path));
        bool stillOpen = false;
        ModalDriver dialogs;
        dialogs.then([&](QWidget* dialog) {
            const QPointer<QWidget> files(dialog);
            // chopped(4) drops ".txt", so the dialog gets the bare name whose extended form
            // exists.
            ModalDriver::fillFile(path.chopped(4))(dialog);
            // This runs only after the queued question handler has answered the box; QPointer
            // turns null if the file dialog was destroyed meanwhile. After "No" the dialog is
            // still up and is cancelled, so askSaveFileName returns an empty name.
            stillOpen = files && files->isVisible();
            if (stillOpen)
                ModalDriver::pressCancel()(files);
        });
        dialogs.then([replace](QWidget* question) {
            auto* box = qobject_cast<QMessageBox*>(question);
            QVERIFY(box);
            QTest::mouseClick(box->button(replace ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
        });
        const QString name = askSaveFileName(nullptr, QStringLiteral("Save Text"), m_dir.filePath("proposed"),
                                             QStringLiteral("Text Files (*.txt)"));
        QCOMPARE(dialogs.seen().size(), 2);
        // The question names the file with its extension; on failure the whole text is printed.
        QVERIFY2(dialogs.seen().at(1).text.startsWith(QFileInfo(path).fileName() + QStringLiteral(" already exists")),
                 qPrintable(dialogs.seen().at(1).text));
        QCOMPARE(name, replace ? path : QString());
        QCOMPARE(stillOpen, !replace);
    }

    // cancel() closes the dialog without a name; the result is an empty string and no further
    // window appears.
    void cancelled()
    {
        ModalDriver dialogs;
        dialogs.cancel();
        QCOMPARE(askSaveFileName(nullptr, QStringLiteral("Save Text"), m_dir.filePath("proposed"),
                                 QStringLiteral("Text Files (*.txt)")),
                 QString());
        QCOMPARE(dialogs.lines().size(), 1);
    }
};

ZEVO_GUI_TEST_MAIN(TestSaveFileDialog)
#include "tst_savefiledialog.moc"
