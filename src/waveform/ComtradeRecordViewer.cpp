/*
 * Loads a COMTRADE record from its .cfg path and the .dat and .hdr beside it. It turns the samples
 * into table rows and plot series and hands them to a new plot widget. When loading fails, the
 * result carries only the reader's error text.
 */
#include "ComtradeRecordViewer.h"

#include "ComtradeData.h"
#include "ComtradeModel.h"
#include "ComtradePlotWidget.h"
#include "ComtradeReader.h"
#include "ComtradeWriter.h"
#include "DeviceState.h"

#include <QDebug>

OpenedComtradeRecord openComtradeRecord(const QString& cfgPath)
{
    OpenedComtradeRecord opened;
    ComtradeReader reader;
    if (!reader.load(cfgPath, comtradeDatPath(cfgPath), comtradeHdrPath(cfgPath))) {
        qWarning() << "Failed to load COMTRADE data.";
        opened.error = reader.errorString();
        return opened;
    }
    const ComtradeConfig& config = reader.config();
    const ComtradeData data = buildComtradeData(config, reader.samples(), comtradeAlgorithm());

    auto* model = new ComtradeModel;
    model->setRows(data.rows);
    opened.viewer = std::make_unique<ComtradePlotWidget>();
    ComtradePlotWidget* viewer = opened.viewer.get();
    viewer->bind(model, data.channelNames, config.algorithm);
    // Parenting the model to the viewer once it is bound ties the model's lifetime to the widget,
    // so no other code has to delete it.
    model->setParent(viewer);
    viewer->setDcParameters(data.dcParameters);
    viewer->setSamples(data.times, data.rawSamples, data.processedSamples);
    viewer->setTitle(cfgPath);
    viewer->setStartTime(config.datetime);
    return opened;
}
