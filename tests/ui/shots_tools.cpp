// Screenshots of the frame log, the log viewer and the ASDU parser in
// Chinese, English and Russian, in the program's style, for looking at:
// shots_tools DIR.
#include "ScreenshotApp.h"
#include "HexText.h"
#include "IEC103MessageDispatcher.h"
#include "Iec103AsduWidget.h"
#include "LogViewerWidget.h"
#include "LogWidget.h"
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

// Shows the widget and processes pending events so it is laid out and painted before the grab.
void save(QWidget& widget, const QString& dir, const QString& name)
{
    widget.show();
    QApplication::processEvents();
    widget.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

void saveMenu(QMenu* menu, const QString& dir, const QString& name)
{
    // Null when no popup appeared; the shot is then skipped.
    if (!menu)
        return;
    QApplication::processEvents();
    menu->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    // Hidden after the grab, so the menu does not stay open over the next widget.
    menu->hide();
}

// Parses the frame's ASDU and returns the offsets where its items start, handed to appendLog with
// the answer frames.
QSet<int> itemStarts(const QByteArray& asdu)
{
    return IEC103MessageDispatcher::itemStartOffsets(IEC103MessageDispatcher::parseAsdu(asdu));
}

} // namespace

int main(int argc, char** argv)
{
    const ScreenshotApp shots = startScreenshots(argc, argv, QStringLiteral("shots"));
    const QString dir = shots.folder;

    // The log file lives in a temporary folder that is removed when main returns.
    QTemporaryDir logs;
    const QString logPath = logs.filePath(QStringLiteral("app.log"));
    {
        QFile log(logPath);
        // The viewer shots need this file, so the program stops with 1 if it cannot be written.
        if (!log.open(QIODevice::WriteOnly))
            return 1;
        log.write("[2024-03-05 14:07:09.001] [Info] [Thread:0x00001a2c] Connecting to 127.0.0.1\n"
                  "[2024-03-05 14:07:09.120] [Debug] [Thread:0x00001a2c] Identification request sent\n"
                  "[2024-03-05 14:07:10.355] [Warning] [Thread:0x00002b10] Unexpected addr: 0x02, expected: 0x01\n"
                  "[2024-03-05 14:07:10.356] [Debug] [Thread:0x00001a2c] 2 warnings so far, a prewarning too\n"
                  "[2024-03-05 14:07:11.002] [Critical] [Thread:0x00001a2c] Link lost\n"
                  "[2024-03-05 14:07:11.400] [Info] [Thread:0x00001a2c] Reconnecting\n");
    }

    const QByteArray request = hex("15 81 2A 01 FE F1 00 01 04 00 0A");
    const QByteArray answer = hex("0A 81 2A 01 FE F1 00 03 | 01 0A 0A 03 01 01 05 | 02 0B 01 07 04 01 00 00 80 3F"
                                  " | 03 04 0A 01 04 01 41 42 00 00");
    QByteArray names = hex("0A 81 2A 01 FE F1 80 06");
    // Six items, identical except for the byte char(i), appended to one frame.
    for (int i = 0; i < 6; ++i)
        names += hex("F1") + char(i) + hex("0A 01 0C 01 B1 A3 BB A4 B5 E7 D1 B9 41 42 00 00");

    // Every widget is built again inside each language scope, so its texts are in that language.
    for (const QString& language : {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ru")}) {
        LanguageScope scope(language);
        {
            LogWidget log;
            log.setWindowTitle(QStringLiteral("TCP Messages"));
            log.resize(900, 430);
            log.appendLog(hex("14 81 05 01 FE 04 01 00"), true);
            log.appendLog(request, true);
            log.appendLog(answer, false, itemStarts(answer));
            log.appendLog(names, false, itemStarts(names));
            save(log, dir, QStringLiteral("framelog_%1").arg(language));
            // The signal is emitted directly to open the frame log's context menu without a mouse
            // click.
            emit log.logView()->customContextMenuRequested(QPoint(40, 40));
            // The menu is taken from whatever popup is active, which may be none.
            saveMenu(qobject_cast<QMenu*>(QApplication::activePopupWidget()), dir,
                     QStringLiteral("framelog_menu_%1").arg(language));
        }
        {
            LogViewerWidget viewer;
            viewer.resize(900, 260);
            viewer.openLog(logPath);
            save(viewer, dir, QStringLiteral("logviewer_%1").arg(language));
            // The viewer's menu is then found as a child of the viewer and grabbed.
            viewer.showContextMenu();
            saveMenu(viewer.findChild<QMenu*>(), dir, QStringLiteral("logviewer_menu_%1").arg(language));
        }
        {
            Iec103AsduWidget parser;
            parser.resize(1000, 320);
            // A frame with four items, one more than the logged answer, so the parser shows a
            // filled table.
            parser.onDataChanged(hex("0A 81 2A 01 FE F1 00 04 | 01 0A 0A 03 01 01 05 | 02 0B 01 07 04 01 00 00 80 3F"
                                     " | 03 04 0A 01 04 01 41 42 00 00 | 01 02 01 03 00 01"));
            save(parser, dir, QStringLiteral("asduparser_%1").arg(language));
        }
        {
            // A parser given no data, shot for its empty state.
            Iec103AsduWidget parser;
            parser.resize(1000, 200);
            save(parser, dir, QStringLiteral("asduparser_empty_%1").arg(language));
        }
    }
    return 0;
}
