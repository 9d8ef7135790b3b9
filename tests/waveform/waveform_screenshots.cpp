// Saves the waveform viewer with a record open, its cursors placed, its
// dialogs and an exported image as PNG files, in every language, for a look
// at cut-off or untranslated texts:
//   QT_QPA_PLATFORM=offscreen waveform_screenshots <folder>
#include "ComtradeSettingsDialog.h"
#include "ComtradeSortChannelDialog.h"
#include "DeviceState.h"
#include "GuiTestMain.h"
#include "ModalWatch.h"
#include "Translations.h"
#include "ViewerDriving.h"
#include "WaveformRecords.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

#include <cmath>

namespace {

// A fault: the currents rise four times from sample 60 on, a DC channel,
// a voltage group, the trip and close inputs.
RecordDescription faultRecord()
{
    // Twelve samples per cycle in every analog channel, so 180 samples are 15 cycles, and sample
    // 60, where the currents step, starts the sixth cycle.
    constexpr int samples = 180;
    RecordDescription d;
    d.algorithmCode = ALGO_DCFILTERING_DFT;
    // The plot keys used below are multiples of this interval: sample n sits at key n * 1667.
    d.sampleInterval = 1667;
    const auto current = [](double phase) {
        QVector<double> v;
        for (int n = 0; n < samples; ++n)
            v << std::round((n < 60 ? 800 : 3200) * std::sin(2 * M_PI * n / 12 + phase * M_PI / 180));
        return v;
    };
    QVector<double> dc;
    // The DC channel steps down from 150 to 40 at the same sample where the currents step up.
    for (int n = 0; n < samples; ++n)
        dc << (n < 60 ? 150 : 40);
    // The voltages use the same 0, -120 and 120 degree offsets as the three currents.
    d.analog = {{"IA", 0.01, current(0)},           {"IB", 0.01, current(-120)},
                {"IC", 0.01, current(120)},         {"UA", 0.1, sineSamples(5700, samples)},
                {"UB", 0.1, sineSamples(5700, samples, -120)}, {"UC", 0.1, sineSamples(5700, samples, 120)},
                {"DC1", 1.0, dc}};
    d.digital = QStringList{"BI1 Trip", "BI2 Close"};
    d.digitalOriginals = QStringList{"1", "2"};
    d.digitalChanges = {{1, 72, 2}, {2, 80, 1}};
    d.dcParameters = {{"DC1", "1,200,8"}};
    return d;
}

// Returns the first reject-role button of the dialog's button box, cast to a push button, or
// nullptr when the box holds no such button.
QPushButton* rejectButton(QWidget* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == QDialogButtonBox::RejectRole)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

void save(QWidget* widget, const QString& folder, const QString& name)
{
    // grab() renders the widget as it stands at the moment of the call, which is why callers wait
    // briefly before calling this.
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The tool bar's icons enlarged, for a look at the drawings.
void saveIcons(ComtradePlotWidget* viewer, const QString& path)
{
    const QList<QAction*> actions = viewer->findChild<QToolBar*>()->actions();
    // The width allows 80 pixels per action, separators included, although only non-separator
    // actions advance x.
    QImage sheet(80 * actions.size(), 90, QImage::Format_ARGB32);
    sheet.fill(QColor("#CCE8CF"));
    QPainter painter(&sheet);
    int x = 8;
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        painter.drawPixmap(x, 8, action->icon().pixmap(64, 64));
        x += 80;
    }
    // One more icon from the resources, drawn after the tool bar's own icons.
    painter.drawPixmap(x, 8, QIcon(":/icon/comtrade-sort2.png").pixmap(64, 64));
    painter.end();
    sheet.save(path);
}

void shootLanguage(const QString& language, const QString& folder, const QString& cfg)
{
    // The scope object lives to the end of the function, so it covers the viewer, both dialogs and
    // both exports.
    LanguageScope scope(language);
    auto viewer = openRecord(cfg);
    // If the record fails to open or the viewer fails to show, this language gets no pictures at
    // all.
    if (!viewer || !showViewer(viewer.get(), QSize(1400, 860)))
        return;
    // A left click 300 past sample 40 and a right click 300 before sample 100 place the two
    // cursors inside the record, on either side of the step at sample 60.
    clickPlot(viewer.get(), pointAt(viewer.get(), 0, 40 * 1667 + 300));
    clickPlot(viewer.get(), pointAt(viewer.get(), 0, 100 * 1667 - 300), Qt::RightButton);
    // Gives the plot time to repaint before it is grabbed.
    QTest::qWait(50);
    save(viewer.get(), folder, language + QStringLiteral("_viewer"));
    // The cursors at the first and the last sample, each way round: tags
    // and time texts at both edges.
    const double lastKey = (180 - 1) * 1667.0;
    // With t1First true, the left click lands on key 0 and the right click on lastKey; the second
    // pass swaps them.
    for (const bool t1First : {true, false}) {
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, t1First ? 0 : lastKey));
        clickPlot(viewer.get(), pointAt(viewer.get(), 0, t1First ? lastKey : 0), Qt::RightButton);
        QTest::qWait(50);
        const QString name = t1First ? QStringLiteral("_viewer_edges") : QStringLiteral("_viewer_edges_swapped");
        save(viewer.get(), folder, language + name);
    }
    // Puts the cursors back where the first shot had them, so the zoom starts from the same cursor
    // positions.
    clickPlot(viewer.get(), pointAt(viewer.get(), 0, 40 * 1667 + 300));
    clickPlot(viewer.get(), pointAt(viewer.get(), 0, 100 * 1667 - 300), Qt::RightButton);
    // Thirty Ctrl+Plus presses are sent to the viewer.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(viewer.get(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::qWait(50);
    save(viewer.get(), folder, language + QStringLiteral("_viewer_zoomed"));
    // The icon sheet does not depend on the language, so it is written only once, during the
    // English pass.
    if (language == QStringLiteral("en"))
        saveIcons(viewer.get(), QDir(folder).filePath(QStringLiteral("icons.png")));

    {
        // Each dialog lives in its own block and is destroyed before the next one is made.
        ComtradeSettingsDialog dialog;
        dialog.show();
        QTest::qWait(20);
        save(&dialog, folder, language + QStringLiteral("_settings"));
    }
    {
        ComtradeSortChannelDialog dialog;
        QStringList names;
        // The sort dialog gets the viewer's channel names from column 0 of its channel table, row
        // by row.
        for (int row = 0; row < viewer->channelTable()->model()->rowCount(); ++row)
            names << viewer->channelTable()->model()->index(row, 0).data().toString();
        dialog.setChannels(names);
        dialog.show();
        QTest::qWait(20);
        save(&dialog, folder, language + QStringLiteral("_sort"));
    }
    // The watch is set up before the export whose dialog it handles: the handler grabs the dialog
    // and then presses its reject button, so the export call can return.
    const ModalWatch question([&](QWidget* dialog) {
        QTest::qWait(20);
        save(dialog, folder, language + QStringLiteral("_export_question"));
        QTest::mouseClick(rejectButton(dialog), Qt::LeftButton);
    });
    QTest::keyClick(viewer.get(), Qt::Key_R, Qt::ControlModifier);
    viewer->exportWaveformImage(viewer->channelTable(), viewer->timeAxisPlot(), viewer->channelPlot(),
                                QDir(folder).filePath(language + QStringLiteral("_export.png")));
    // A second watch, for the BMP export; its handler closes the dialog instead of pressing a
    // button.
    const ModalWatch warning([&](QWidget* dialog) {
        QTest::qWait(20);
        save(dialog, folder, language + QStringLiteral("_export_warning"));
        dialog->close();
    });
    viewer->exportWaveformImage(viewer->channelTable(), viewer->timeAxisPlot(), viewer->channelPlot(),
                                QDir(folder).filePath(language + QStringLiteral("_export.bmp")));
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = createTestApplication(argc, argv);
    // Without an argument, the pictures go to the working directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    // Formatting taken from the default locale then does not vary with the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setComtradeAlgorithm(ALGO_DCFILTERING_DFT);
    // The temporary folder that holds the written record is removed when main returns.
    QTemporaryDir dir;
    const QString cfg = writeRecord(faultRecord(), dir.path(), QStringLiteral("ZV-301@[3]@20240131-142305-007"));
    // Each language opens the same record file in a new viewer.
    for (const QString& language : {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ru")})
        shootLanguage(language, folder, cfg);
    return 0;
}
