// Screenshots of the fault-record page, its list dialog, a record in a tab
// and its notes in Chinese, English and Russian, for looking at:
// shots_dfrpage DIR [RECORD.cfg].
#include "AutoCloseDialog.h"
#include "DFRViewWidget.h"
#include "ScreenshotApp.h"
#include "Translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

void save(QWidget* widget, const QString& path)
{
    // A failed write is only warned about, so the remaining pictures are still taken.
    if (!widget->grab().save(path))
        qWarning().noquote() << "Could not write" << path;
}

void saveNote(const QString& title, const QString& text, const char* icon, const QString& path)
{
    // 0 is passed as seconds; callers write the countdown into the text themselves.
    AutoCloseDialog note(title, text, QIcon(QString::fromLatin1(icon)), 0);
    note.show();
    // Lets the note lay out and paint before it is grabbed.
    QCoreApplication::processEvents();
    save(&note, path);
}

// The list dialog the page runs, grabbed and closed from a timer.
void saveListDialog(DFRViewWidget& page, const QString& path)
{
    // The timer is started before the call, because the call does not return while the page's
    // dialog runs; after 200 ms the timer grabs whatever modal widget is active and closes it.
    QTimer::singleShot(200, [path] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            save(dialog, path);
            dialog->close();
        }
    });
    // Five records, one of them with an empty time, so that case is in the picture too.
    page.onFaultRecordListReady({"12", "13", "14", "15", "16"},
                                {"2027/02/03 04:05:06.007", "", "2027/02/05 11:42:17.320", "2027/02/09 23:01:55.004",
                                 "2027/02/11 08:30:00.250"});
}

} // namespace

int main(int argc, char** argv)
{
    const ScreenshotApp shots = startScreenshots(argc, argv);
    const QString dir = shots.folder;
    // The record file is optional; without it the record picture is left out.
    const QString record = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const QString& language : {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ru")}) {
        // The page is built inside the scope, so it takes its texts in this language.
        LanguageScope scope(language);
        DFRViewWidget page;
        page.resize(1100, 700);
        page.show();
        QCoreApplication::processEvents();
        save(&page, QStringLiteral("%1/dfr_empty_%2.png").arg(dir, language));
        saveListDialog(page, QStringLiteral("%1/dfr_list_%2.png").arg(dir, language));
        if (!record.isEmpty()) {
            page.loadComtrade(record);
            QCoreApplication::processEvents();
            save(&page, QStringLiteral("%1/dfr_record_%2.png").arg(dir, language));
        }
        // The texts go through the DFRViewWidget context, so the notes match the page's
        // translation.
        saveNote(DFRViewWidget::tr("Upload"), DFRViewWidget::tr("The recorded waveform data is invalid.") + " (10s)",
                 ":/icon/warning.png", QStringLiteral("%1/note_invalid_%2.png").arg(dir, language));
        saveNote(DFRViewWidget::tr("Error"), DFRViewWidget::tr("Unable to save wave files.") + " (10s)",
                 ":/icon/failure.png", QStringLiteral("%1/note_save_error_%2.png").arg(dir, language));
    }
    return 0;
}
