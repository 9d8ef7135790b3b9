// Export Image: the channel table, the time axis and the strips as one
// PNG or JPEG image.
#include "AutoCloseDialog.h"
#include "ComtradePlotWidget.h"
#include "FileHelpers.h"
#include "SaveFileDialog.h"
#include "WholeFile.h"

#include "ViewerPlot.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QTableView>

namespace {

// Each table row in the image is as tall as a strip.
constexpr int kRowHeight = 80;
// The table starts this far below the time axis, which equals the first strip's top margin in
// setupPlot, so the first row meets the first strip.
constexpr int kTableBelowTimeAxis = 30;

QSize logicalSize(const QPixmap& image)
{
    // Size in device-independent pixels: a 400×200 pixmap at ratio 2 is 200×100.
    return image.size() / image.devicePixelRatio();
}

// The table as the image shows it: every row, no headers, no scroll bar.
QPixmap tableImage(QTableView* source, int ratio)
{
    // A view that lives only for the picture, over the same model, so the viewer's table keeps its
    // headers, scroll position and sizes.
    QTableView table;
    table.setModel(source->model());
    QFont font = source->font();
    font.setPointSize(10);
    table.setFont(font);
    table.setStyleSheet(source->styleSheet());
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    table.horizontalHeader()->setStretchLastSection(true);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int rows = table.model() ? table.model()->rowCount() : 0;
    const int columns = table.model() ? table.model()->columnCount() : 0;
    for (int row = 0; row < rows; ++row)
        table.setRowHeight(row, kRowHeight);
    // The columns as wide as the viewer shows them: texts stay on their lines.
    for (int column = 0; column < columns; ++column)
        table.setColumnWidth(column, source->columnWidth(column));
    int width = table.verticalHeader()->width();
    for (int column = 0; column < columns; ++column)
        width += table.columnWidth(column);
    // The picture is exactly as tall as all rows, so nothing needs scrolling.
    const int height = kRowHeight * rows;
    table.resize(width, height);
    table.setFixedSize(width, height);

    // The pixmap has ratio times more pixels; with the ratio set on it, render draws in logical
    // coordinates.
    QPixmap image(width * ratio, height * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(kBackground);
    table.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

// The plot at its size, in full resolution.
QPixmap plotImage(QCustomPlot* plot, int ratio)
{
    // An immediate replot, so the pixmap shows the current state.
    plot->replot(QCustomPlot::rpRefreshHint);
    QPixmap image = plot->toPixmap(plot->width(), plot->height(), ratio);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

void ComtradePlotWidget::onExportImage()
{
    // Images go to FaultRecord/Images beside the executable, and the proposed name is the base
    // name of the title.
    const QString directory =
        QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("FaultRecord/Images"));
    if (!ensurePathExists(directory))
        return;
    const QString proposed = QStringLiteral("%1/%2").arg(directory, QFileInfo(title).baseName());
    const QString fileName =
        askSaveFileName(this, tr("Export Waveform"), proposed, tr("PNG Image (*.png);;JPEG Image (*.jpg)"));
    if (fileName.isEmpty())
        return;
    exportWaveformImage(tableView, timePlot, plot, fileName);
}

void ComtradePlotWidget::exportWaveformImage(QTableView* table, QCustomPlot* timeAxisPlot, QCustomPlot* channelPlot,
                                             const QString& fileName)
{
    // Every part is drawn at the screen's whole device pixel ratio and placed
    // in the same device-independent pixels, so a high-resolution screen gets
    // the same picture in finer pixels.
    const int ratio = qMax(1, int(qApp->devicePixelRatio()));
    const QPixmap tablePicture = tableImage(table, ratio);
    const QPixmap timePicture = plotImage(timeAxisPlot, ratio);
    // The image shows every strip, also those scrolled out of view.
    drawAllStrips = true;
    const QPixmap channelPicture = plotImage(channelPlot, ratio);
    // The flag is cleared right away, and a queued replot lets updateDrawnStrips hide the strips
    // that are out of view again.
    drawAllStrips = false;
    channelPlot->replot(QCustomPlot::rpQueuedReplot);
    const QSize tableSize = logicalSize(tablePicture);
    const QSize timeSize = logicalSize(timePicture);
    const QSize channelSize = logicalSize(channelPicture);

    // The table stands left of both plots. The width adds the wider plot, and the height adds the
    // taller of the strips and the table below the time axis. A 300×800 table, a 900×60 time axis
    // and 900×1200 strips give 1200×1260.
    const QSize size(tableSize.width() + qMax(timeSize.width(), channelSize.width()),
                     timeSize.height() + qMax(channelSize.height(), tableSize.height()));
    QPixmap combined(size * ratio);
    combined.setDevicePixelRatio(ratio);
    combined.fill(kBackground);
    QPainter painter(&combined);
    painter.drawPixmap(0, timeSize.height() + kTableBelowTimeAxis, tablePicture);
    painter.drawPixmap(tableSize.width(), 0, timePicture);
    painter.drawPixmap(tableSize.width(), timeSize.height(), channelPicture);
    painter.end();

    const char* format = nullptr;
    // The format comes from the extension alone, whatever filter was chosen, so a name ending in
    // .jpeg is refused.
    if (fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        format = "PNG";
    else if (fileName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        format = "JPG";
    if (!format) {
        QMessageBox::warning(nullptr, QObject::tr("Unsupported Format"), QObject::tr("Only PNG and JPG supported."),
                             QMessageBox::Ok);
        return;
    }

    // The image is encoded into memory first and then written in one piece by saveFileWhole; a
    // failure is only logged.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString error;
    if (!buffer.open(QIODevice::WriteOnly) || !combined.save(&buffer, format)
        || !saveFileWhole(fileName, bytes, &error)) {
        qWarning() << "Failed to save waveform image:" << fileName << error;
        return;
    }

    AutoCloseDialog question(
        tr("Save"),
        tr("The file was saved successfully. Do you want to open the folder containing the file?") + QLatin1Char('\n')
            + fileName,
        QIcon(QStringLiteral(":/icon/about.png")), 10, QString(), QString(), nullptr);
    // Accepting opens the folder that holds the file.
    if (question.exec() == QDialog::Accepted)
        openContainingFolder(fileName);
}
