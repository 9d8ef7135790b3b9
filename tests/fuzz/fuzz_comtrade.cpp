// Feeds the COMTRADE reader arbitrary .cfg, .dat and .hdr texts, read from
// open devices: the input is cut in three at its first two NUL bytes (a
// missing part is empty). A record that loads goes on through the data
// building and the row values at a few cursors, under the analysis its
// .hdr names and one more chosen by the input; every row's extremes must
// be finite.
#include "ComtradeAnalysis.h"
#include "ComtradeData.h"
#include "ComtradeReader.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

const int kDeviceCodes[] = {1, 2, 4, 5, 6, 8, 9, 10};
constexpr int kMaxRows = 16;

QByteArray part(const QByteArray& input, int from, int to)
{
    if (from < 0 || from > input.size())
        return QByteArray();
    return input.mid(from, to < 0 ? -1 : to - from);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const int first = input.indexOf('\0');
    const int second = first < 0 ? -1 : input.indexOf('\0', first + 1);
    QByteArray cfgText = first < 0 ? input : input.left(first);
    QByteArray datText = first < 0 ? QByteArray() : part(input, first + 1, second);
    QByteArray hdrText = second < 0 ? QByteArray() : part(input, second + 1, -1);
    QBuffer cfg(&cfgText);
    QBuffer dat(&datText);
    QBuffer hdr(&hdrText);
    cfg.open(QIODevice::ReadOnly);
    dat.open(QIODevice::ReadOnly);
    hdr.open(QIODevice::ReadOnly);

    ComtradeReader reader;
    if (!reader.load(&cfg, &dat, &hdr))
        return 0;
    const ComtradeConfig& config = reader.config();
    const ComtradeData record = buildComtradeData(config, reader.samples(), kDeviceCodes[size % 8]);

    // The viewer scales by the extremes: they stay finite.
    for (const ChannelRow& row : record.rows) {
        if (!std::isfinite(row.maxValue) || !std::isfinite(row.minValue))
            __builtin_trap();
    }

    const int count = record.times.size();
    const int cursors[][2] = {{0, count - 1}, {2, 3}, {10, 11}, {count / 2, count}, {-1, 12}};
    const int algorithms[] = {plotAlgorithmFromName(config.algorithm, PlotAlgorithmDft), int(size % 8)};
    const QList<ComtradeValueKind> kinds = allValueKinds();
    for (int r = 0; r < record.rows.size() && r < kMaxRows; ++r) {
        ChannelRow row = record.rows.at(r);
        const QVector<double> processed = record.processedSamples.value(row.name);
        const QVector<double> raw = record.rawSamples.value(row.name);
        for (const int algorithm : algorithms) {
            for (const auto& t : cursors)
                updateCursorValues(row, t[0], t[1], processed, raw, kinds, algorithm, record.dcParameters);
        }
    }
    return 0;
}
