#pragma once

#include "HexText.h"
#include "RelayBench.h"
#include "WorkbookDump.h"

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QAbstractItemView;
class QModelIndex;
class QTabWidget;
class QTableView;
class QWidget;

// What the page tests share: the frames the relay received as hex texts,
// clicks and typing as a user does them, buttons found by object name, the
// texts of a table and what its delegates paint, and a receiver for the
// folder a page opens.

QStringList hexFrames(const QList<QByteArray>& frames);
// The requests as hex texts once count of them have come.
QStringList waitForRequests(RelayBench& bench, int count, int timeoutMs = kPatienceMs);

// A mouse click at the middle of the widget.
void click(QWidget* widget);
void clickTab(QTabWidget* tabs, int index);
// A mouse click at a point inside the cell, from its left edge.
void clickCell(QAbstractItemView* view, const QModelIndex& index, int fromLeft);
// Types the text as key presses; a letter no key of QTest names (Cyrillic,
// Chinese) comes as the text of a key event, as an input method sends it.
void typeText(QWidget* widget, const QString& text);
// Double-clicks the cell, selects the editor's text, types the text and
// presses Enter; true once the editor has closed.
bool typeIntoCell(QAbstractItemView* view, const QModelIndex& index, const QString& text);

template <class Button = QAbstractButton>
Button* buttonIn(QWidget* scope, const char* name)
{
    return scope->findChild<Button*>(QLatin1String(name));
}

// The display texts of a table: one cell, one column, or a row per entry
// with its columns joined by "|".
QString cellText(const QAbstractItemView* view, int row, int column);
QStringList columnTexts(const QAbstractItemView* view, int column);
QStringList tableTexts(const QAbstractItemView* view);
// Whether the cell lies within the visible part of the view.
bool isCellVisible(QTableView* view, const QModelIndex& index);

// What the view paints in a cell, its delegate included.
struct PaintedCell
{
    QStringList texts;
    QList<QImage> images;
    // Whether one of the images is the icon at 16 x 16 pixels.
    bool shows(const QString& icon) const;
};
PaintedCell paintedCell(QTableView* view, const QModelIndex& index);

// The dialogs of a successful save as the page shows them, in its
// translation context: the file dialog, then the question with the path.
QStringList savedDialogLines(const char* context, const QString& path);

// The workbook a page saved for a name typed without an extension: at the
// name with ".xlsx", read back by openpyxl; not ok when anything was saved
// at the bare name.
WorkbookDump readSavedWithExtension(const QString& typed);

// Save without a connection: a cancelled file dialog writes nothing, and a
// write that fails, as on a full disk, shows the page's failure note,
// leaves no file and opens no folder.
void verifySaveCancelledOrFailed(QWidget* saveButton);

// Takes the "file" URLs QDesktopServices is asked to open, so no file
// manager starts.
class FolderCatcher : public QObject
{
    Q_OBJECT
public:
    FolderCatcher();
    ~FolderCatcher() override;

    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl& url) { opened << url; }
};
