/*
 * Helpers for the page tests that turn relay frames into hex texts, act on widgets with QTest
 * mouse and key events at computed points, read a view's model as display texts, and capture what
 * a table viewport paints for one cell through a PaintRecorder. The save helpers set up a
 * ModalDriver script before clicking, so the dialogs the click opens are answered from inside.
 * FolderCatcher holds the "file" URL handler from its construction to its destruction and collects
 * every URL sent to it.
 */
#include "PageTestKit.h"

#include "FileSizeLimit.h"
#include "ModalDriver.h"
#include "PaintRecorder.h"
#include "UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

QStringList hexFrames(const QList<QByteArray>& frames)
{
    QStringList texts;
    for (const QByteArray& frame : frames)
        texts << hexText(frame);
    return texts;
}

// The result of the wait is not checked: whatever requests came before the timeout are returned,
// so a short list shows up when the caller compares it.
QStringList waitForRequests(RelayBench& bench, int count, int timeoutMs)
{
    bench.waitForRequests(count, timeoutMs);
    return hexFrames(bench.requests());
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    // The click lands on the tab's rectangle in the bar, so the switch goes through the tab bar as
    // a user's would.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

void clickCell(QAbstractItemView* view, const QModelIndex& index, int fromLeft)
{
    // Scrolling first makes visualRect give viewport coordinates of a shown cell; for a cell
    // outside the viewport the point would miss it. Example: a cell whose left edge is at 100,
    // with fromLeft 5, is clicked at x 105 and at its vertical middle.
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    const QPoint point(cell.left() + fromLeft, cell.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Characters below 0x80 go through keyClick(char); anything else, such as "Д", is sent
        // with Key_unknown and the character as the event text.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

bool typeIntoCell(QAbstractItemView* view, const QModelIndex& index, const QString& text)
{
    // A note that closed leaves no window active under the offscreen platform.
    QApplication::setActiveWindow(view->window());
    view->scrollTo(index);
    doubleClick(view->viewport(), view->visualRect(index).center());
    // A QPointer, so the wait below notices when the view deletes the editor instead of touching a
    // dangling pointer.
    const QPointer<QWidget> editor = view->indexWidget(index);
    // False when the double-click opened no editor, for example on a cell that cannot be edited.
    if (!editor)
        return false;
    editor->setFocus();
    // Ctrl+A selects the editor's current text, so the typed text replaces it rather than adding
    // to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Enter);
    // The view commits and closes the editor a moment later.
    return QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }, kPatienceMs);
}

QString cellText(const QAbstractItemView* view, int row, int column)
{
    // Reads the display role of the index; a row or column outside the model gives an invalid
    // index and so an empty string.
    return view->model()->index(row, column).data().toString();
}

QStringList columnTexts(const QAbstractItemView* view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << cellText(view, row, column);
    return texts;
}

QStringList tableTexts(const QAbstractItemView* view)
{
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << cellText(view, row, column);
        // Example: a row with cells "1", "Ia" and an empty one gives "1|Ia|".
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

bool isCellVisible(QTableView* view, const QModelIndex& index)
{
    // The whole cell rectangle must fit in the viewport; a partly shown cell counts as not
    // visible.
    return view->viewport()->rect().contains(view->visualRect(index));
}

bool PaintedCell::shows(const QString& icon) const
{
    // The icon is rendered at 16 x 16, and both sides are converted to ARGB32 so that a difference
    // in format alone does not make them unequal. A missing resource gives a null image, and the
    // result is then false instead of matching an empty picture.
    const QImage wanted = QIcon(icon).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    if (wanted.isNull())
        return false;
    for (const QImage& image : images) {
        if (image.convertToFormat(QImage::Format_ARGB32) == wanted)
            return true;
    }
    return false;
}

PaintedCell paintedCell(QTableView* view, const QModelIndex& index)
{
    // The viewport is rendered into the recorder at its own size, after the cell was scrolled into
    // view; only texts and pixmaps inside the cell's rectangle are then kept.
    view->scrollTo(index);
    PaintRecorder recorder(view->viewport()->size());
    view->viewport()->render(&recorder);
    const QRect cell = view->visualRect(index);
    PaintedCell painted;
    painted.texts = recorder.textStringsIn(cell);
    for (const PaintRecorder::Pixmap& pixmap : recorder.pixmapsIn(cell))
        painted.images << pixmap.image;
    return painted;
}

QStringList savedDialogLines(const char* context, const QString& path)
{
    // Expected texts go through the context the caller names, so they match the page in whatever
    // language is loaded.
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    return {QStringLiteral("file|%1|%2").arg(tr("Save Excel File"), tr("Excel Files (*.xlsx)")),
            ModalDriver::message(
                tr("Save"),
                tr("The file was saved successfully. Do you want to open the folder containing the file?") + "\n" + path,
                10, "about")};
}

WorkbookDump readSavedWithExtension(const QString& typed)
{
    // A file at the bare name means the page wrote it without adding ".xlsx"; that is reported as
    // the dump's error instead of reading anything.
    if (QFile::exists(typed)) {
        WorkbookDump failed;
        failed.error = QStringLiteral("saved without the extension at ") + typed;
        return failed;
    }
    // Example: typed "out/table" is read from "out/table.xlsx".
    return WorkbookDump::read(typed + QStringLiteral(".xlsx"));
}

void verifySaveCancelledOrFailed(QWidget* saveButton)
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Created before any click, so a folder the page tries to open is caught for the check at the
    // end.
    FolderCatcher folders;

    ModalDriver cancelled;
    // The script must be in place before the click, because the dialog may run inside the click.
    cancelled.cancel();
    click(saveButton);
    QVERIFY(cancelled.waitDone());
    // Only the file dialog is kept: cancelling it brings up no further dialog.
    QCOMPARE(cancelled.lines().size(), 1);
    QVERIFY(QDir(dir.path()).isEmpty());

    const QString path = dir.filePath(QStringLiteral("table.xlsx"));
    ModalDriver failed;
    failed.file(path).ok();
    {
        // The limit lasts only for this block, while the save runs; isSet is checked so the
        // failure cannot pass without the limit taking effect.
        FileSizeLimit limit(512);
        QVERIFY(limit.isSet());
        click(saveButton);
        QVERIFY(failed.waitDone());
    }
    // Untranslated texts, unlike savedDialogLines, since no translation context is given here.
    QCOMPARE(failed.lines(),
             QStringList({QStringLiteral("file|Save Excel File|Excel Files (*.xlsx)"),
                          ModalDriver::message(
                              "Save", "Failed to save the file. Please check if the file is currently open or in use.",
                              10, "failure")}));
    QVERIFY(!QFile::exists(path));
    QVERIFY(folders.opened.isEmpty());
}

FolderCatcher::FolderCatcher()
{
    // The slot is registered by name and is declared under "public slots", so QDesktopServices can
    // call it.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
}

FolderCatcher::~FolderCatcher()
{
    // The handler is removed here, so no later open reaches this destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}
