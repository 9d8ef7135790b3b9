#include "GuiTestMain.h"
#include "LogCapture.h"
#include "ModalDriver.h"
#include "ModalWatch.h"
#include "Patience.h"
#include "ViewerDriving.h"
#include "WaveformRecords.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// Export Image as a user runs it: the file dialog, the image written (or
// the warning), the question after the save and the folder it opens.
// SCALE_FACTOR builds the same cases on a screen of two device pixels per
// pixel.

namespace {

const QColor kBackground("#CCE8CF");

RecordDescription exportRecord()
{
    RecordDescription d;
    d.analog = {{"IA", 0.01, sineSamples(1000, 24)},
                {"UA", 0.1, sineSamples(1000, 24, 30)},
                {"UB", 0.1, sineSamples(1000, 24, -90)}};
    d.digital = QStringList{"BI1"};
    d.digitalOriginals = QStringList{"1"};
    d.digitalChanges = {{1, 12, 2}};
    return d;
}

QString imageDirectory()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/FaultRecord/Images");
}

QPushButton* dialogButton(QWidget* dialog, QDialogButtonBox::ButtonRole role)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    if (!box)
        return nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == role)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The first row of the region, from the top, with a pixel that is not the
// background; -1 when there is none.
int firstDrawnRow(const QImage& image, const QRect& region)
{
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (image.pixelColor(x, y) != kBackground)
                return y;
        }
    }
    return -1;
}

bool hasColour(const QImage& image, const QRect& region, const QColor& colour)
{
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

class TestWaveformExport : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl& url) { m_opened << url; }

private:
    QTemporaryDir m_dir;
    QString m_cfg;
    QList<QUrl> m_opened;

    // Runs Export Image from its shortcut: the file dialog answered with
    // fileName (empty: cancelled), then the dialog that follows, if any,
    // handed to next. The export runs to its end inside the shortcut's
    // key press, so a dialog that follows has come when it returns; the
    // watch for it stays quietMs longer, for a dialog that must not come.
    // Both watches end here. Returns the file dialog's proposed file.
    QString exportBy(ComtradePlotWidget* viewer, const QString& fileName, std::function<void(QWidget*)> next,
                     bool* nextRan = nullptr, int quietMs = 0)
    {
        QString proposed;
        std::unique_ptr<ModalWatch> followed;
        const ModalWatch fileDialog([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                modal->close();
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Export Waveform"));
            QCOMPARE(dialog->nameFilters(), QStringList({"PNG Image (*.png)", "JPEG Image (*.jpg)"}));
            proposed = dialog->selectedFiles().value(0);
            if (next)
                followed = std::make_unique<ModalWatch>(next, dialog);
            if (fileName.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(fileName);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        if (nextRan)
            *nextRan = false;
        // After an earlier dialog the viewer is made the active window again.
        QApplication::setActiveWindow(viewer);
        if (!QTest::qWaitForWindowActive(viewer, kPatienceMs))
            return QStringLiteral("(viewer not active)");
        QTest::keyClick(viewer, Qt::Key_E, Qt::ControlModifier);
        if (!fileDialog.ran())
            return QStringLiteral("(no file dialog)");
        if (followed && quietMs > 0)
            QTest::qWait(quietMs);
        if (nextRan)
            *nextRan = followed && followed->ran();
        return proposed;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        QVERIFY(m_dir.isValid());
        // A dot in the name: the image is proposed under the part before it.
        m_cfg = writeRecord(exportRecord(), m_dir.path(), "fault.v2");
        QVERIFY(!m_cfg.isEmpty());
        QDir(QCoreApplication::applicationDirPath() + "/FaultRecord").removeRecursively();
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDir(QCoreApplication::applicationDirPath() + "/FaultRecord").removeRecursively();
    }

    void init() { m_opened.clear(); }

    void imagesInThePngAndJpegFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "wave.png" << QByteArray("png");
        QTest::newRow("PNG") << "WAVE.PNG" << QByteArray("png");
        QTest::newRow("jpg") << "wave.jpg" << QByteArray("jpeg");
        QTest::newRow("JPG") << "WAVE.JPG" << QByteArray("jpeg");
    }

    // The table at the left with its first row 30 pixels below the time
    // axis, the time axis at the top right, the strips below it, the rest
    // of the background colour; then the question, whose OK opens the folder.
    void imagesInThePngAndJpegFormats()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        auto viewer = openRecord(m_cfg);
        QVERIFY(showViewer(viewer.get()));
        const QString fileName = m_dir.filePath(name);
        QString question;
        bool asked = false;
        const QString proposed = exportBy(viewer.get(), fileName, [&](QWidget* dialog) {
            question = dialog->windowTitle() + "|" + dialog->findChildren<QLabel*>().last()->text();
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::AcceptRole), Qt::LeftButton);
        }, &asked);
        QCOMPARE(proposed, imageDirectory() + "/fault");
        QVERIFY(QFileInfo(imageDirectory()).isDir());
        QVERIFY(asked);
        QVERIFY2(question.startsWith("Save|The file was saved successfully. Do you want to open the folder "
                                     "containing the file?\n" + fileName),
                 qPrintable(question));
        QCOMPARE(m_opened, QList<QUrl>({QUrl::fromLocalFile(m_dir.path())}));

        QImageReader reader(fileName);
        QCOMPARE(reader.format(), format);
        const QImage image = rgb(reader.read());
        // Device pixels: r per pixel of the layout.
        const int r = int(qApp->devicePixelRatio());
        QCustomPlot* timePlot = viewer->timeAxisPlot();
        QCustomPlot* plot = viewer->channelPlot();
        const int rows = viewer->channelTable()->model()->rowCount();
        const int plotsWidth = qMax(timePlot->width(), plot->width());
        QCOMPARE(image.width() % r, 0);
        const int tableWidth = image.width() / r - plotsWidth;
        QVERIFY(tableWidth > 200);
        QCOMPARE(image.height(), r * (timePlot->height() + qMax(plot->height(), 80 * rows)));
        if (format != "png")
            return;
        // The plots as they are drawn.
        QCOMPARE(image.copy(r * tableWidth, 0, r * timePlot->width(), r * timePlot->height()),
                 rgb(timePlot->toPixmap(timePlot->width(), timePlot->height(), r).toImage()));
        QCOMPARE(image.copy(r * tableWidth, r * timePlot->height(), r * plot->width(), r * plot->height()),
                 rgb(plot->toPixmap(plot->width(), plot->height(), r).toImage()));
        // Nothing above the table; its first row begins 30 pixels below the time axis.
        const int tableTop = r * (timePlot->height() + 30);
        QCOMPARE(firstDrawnRow(image, QRect(0, 0, r * tableWidth, tableTop + 80 * r)), tableTop);
        QVERIFY(firstDrawnRow(image, QRect(0, tableTop + 5 * r, r * tableWidth, 70 * r)) > 0);
        QCOMPARE(image.pixelColor(0, 0), kBackground);
        QCOMPARE(image.pixelColor(0, image.height() - 1), kBackground);
    }

    // The name the dialog proposes has no extension; accepted as it stands,
    // or any name typed without one, it gets the selected filter's. A name
    // typed with the other filter's extension keeps it.
    void aNameWithoutExtensionGetsTheFilters_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the proposed name accepted
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved"); // in the image folder when typed is empty
        QTest::addColumn<QByteArray>("signature");
        const QByteArray png = QByteArray::fromHex("89504E470D0A1A0A");
        const QByteArray jpeg = QByteArray::fromHex("FFD8FF");
        QTest::newRow("proposed, PNG filter") << "" << "PNG Image (*.png)" << "fault.png" << png;
        QTest::newRow("proposed, JPEG filter") << "" << "JPEG Image (*.jpg)" << "fault.jpg" << jpeg;
        QTest::newRow("typed bare, JPEG filter") << "bare" << "JPEG Image (*.jpg)" << "bare.jpg" << jpeg;
        QTest::newRow("typed .jpg, PNG filter") << "typed.jpg" << "PNG Image (*.png)" << "typed.jpg" << jpeg;
    }

    void aNameWithoutExtensionGetsTheFilters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QFETCH(QByteArray, signature);
        auto viewer = openRecord(m_cfg);
        QVERIFY(showViewer(viewer.get()));
        const QString folder = typed.isEmpty() ? imageDirectory() : m_dir.path();
        const QString path = QDir(folder).filePath(saved);
        QFile::remove(path);
        ModalDriver dialogs;
        const ModalDriver::Step name =
            typed.isEmpty() ? ModalDriver::pressOk() : ModalDriver::fillFile(m_dir.filePath(typed));
        dialogs.then(ModalDriver::chooseFilter(filter, name));
        dialogs.cancel();
        toolAction(viewer.get(), QStringLiteral("Export Image"))->trigger();
        QVERIFY(dialogs.waitDone());
        QCOMPARE(dialogs.seen().size(), 2);
        QCOMPARE(dialogs.seen().at(0).proposed, imageDirectory() + "/fault");
        QCOMPARE(dialogs.seen().at(1).text,
                 "The file was saved successfully. Do you want to open the folder containing the file?\n" + path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(signature.size()), signature);
        QVERIFY(!QFileInfo::exists(imageDirectory() + "/fault"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("bare")));
        QVERIFY(m_opened.isEmpty());
    }

    // Any other name: the one plain message box, and nothing written. A
    // typed extension stays as it is, the four letters of ".jpeg" too.
    void anotherFormatIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bmp") << "wave.bmp";
        QTest::newRow("jpeg") << "wave.jpeg";
    }

    void anotherFormatIsRefused()
    {
        QFETCH(QString, name);
        auto viewer = openRecord(m_cfg);
        QVERIFY(showViewer(viewer.get()));
        const QString fileName = m_dir.filePath(name);
        QString shown;
        bool warned = false;
        exportBy(viewer.get(), fileName, [&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box) {
                // Not the warning (the question after a save, say): closed all the same.
                shown = dialog->windowTitle();
                qobject_cast<QDialog*>(dialog)->reject();
                return;
            }
            shown = box->windowTitle() + "|" + box->text();
            QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->button(QMessageBox::Ok)->click();
        }, &warned);
        QVERIFY(warned);
        QCOMPARE(shown, QStringLiteral("Unsupported Format|Only PNG and JPG supported."));
        QCOMPARE(QDir(m_dir.path()).entryList({name + "*"}, QDir::Files), QStringList());
        QVERIFY(m_opened.isEmpty());
    }

    void cancelAndCloseWriteOrOpenNothing()
    {
        auto viewer = openRecord(m_cfg);
        QVERIFY(showViewer(viewer.get()));
        // Cancelled file dialog: nothing follows.
        bool followed = true;
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        QCOMPARE(exportBy(viewer.get(), QString(), [](QWidget* dialog) { dialog->close(); }, &followed, 300),
                 imageDirectory() + "/fault");
        QVERIFY(!followed);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);

        // Saved, but the question answered with Cancel: no folder opened.
        const QString fileName = m_dir.filePath("kept.png");
        QCOMPARE(exportBy(viewer.get(), fileName, [](QWidget* dialog) {
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::RejectRole), Qt::LeftButton);
        }, &followed), imageDirectory() + "/fault");
        QVERIFY(followed);
        QVERIFY(QFileInfo::exists(fileName));
        QVERIFY(m_opened.isEmpty());
    }

    // A save that fails asks nothing; an earlier file of that name stays.
    void aFailedSaveAsksNothing()
    {
        auto viewer = openRecord(m_cfg);
        QVERIFY(showViewer(viewer.get()));
        LogCapture log;
        viewer->exportWaveformImage(viewer->channelTable(), viewer->timeAxisPlot(), viewer->channelPlot(),
                                    m_dir.filePath("missing/folder/wave.png"));
        QVERIFY(log.contains(QtWarningMsg, "Failed to save waveform image:"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("missing/folder/wave.png")));
        QVERIFY(m_opened.isEmpty());
    }

    // Strips scrolled out of the viewer's view are in the image all the same.
    void theImageHoldsEveryStrip()
    {
        auto viewer = openRecord(m_cfg);
        QVERIFY(showViewer(viewer.get(), QSize(1000, 330)));
        QCustomPlot* plot = viewer->channelPlot();
        QCPAxisRect* last = plot->axisRect(plot->axisRectCount() - 1);
        const QString fileName = m_dir.filePath("all.png");
        const ModalWatch asked([](QWidget* question) {
            QTest::mouseClick(dialogButton(question, QDialogButtonBox::RejectRole), Qt::LeftButton);
        });
        viewer->exportWaveformImage(viewer->channelTable(), viewer->timeAxisPlot(), plot, fileName);
        QVERIFY(asked.ran());
        const QImage image = rgb(QImage(fileName));
        QVERIFY(!image.isNull());
        const int r = int(qApp->devicePixelRatio());
        const int left = image.width() / r - qMax(viewer->timeAxisPlot()->width(), plot->width());
        const int top = viewer->timeAxisPlot()->height();
        // The binary input's blue line in the last strip.
        const QRect lastStrip(r * (left + last->left()), r * (top + last->top()), r * last->width(), r * last->height());
        QVERIFY(image.rect().contains(lastStrip));
        QVERIFY(hasColour(image, lastStrip, QColor(Qt::blue)));
    }
};

#ifdef SCALE_FACTOR
int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", SCALE_FACTOR);
    const auto app = createTestApplication(argc, argv);
    TestWaveformExport test;
    return QTest::qExec(&test, argc, argv);
}
#else
ZEVO_GUI_TEST_MAIN(TestWaveformExport)
#endif
#include "tst_waveformexport.moc"
