// Throughput of the receive path in stream mode (TCP): a long stream of mixed
// answers fed in bursts, at two sizes ten times apart, to show the cost is
// linear in the input. Not a test; scripts/bench.sh builds and runs it.
#include "IEC103MessageDispatcher.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QByteArray hex(const char* text)
{
    // Spaces are removed before decoding, so the byte strings below can be written in groups.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// One of each kind of answer the stream can cut by its own bytes.
QByteArray mixedBatch()
{
    // Each block repeats one element several times and changes one byte to the loop index i, so
    // the elements in a block differ.
    QByteArray batch;
    // General interrogation: binary inputs and measured values.
    QByteArray gi = hex("0A 81 09 01 FE F1 00 28");
    for (int i = 0; i < 20; ++i) {
        // Two elements per step, so this block holds 40 elements.
        gi += QByteArray::fromHex("08") + char(i) + hex("01 09 01 01 02");
        gi += QByteArray::fromHex("07") + char(i) + hex("01 07 04 01 00 00 C0 3F");
    }
    batch += gi;
    // Names as device texts.
    QByteArray names = hex("0A 81 2A 01 FE F1 80 10");
    for (int i = 0; i < 16; ++i)
        names += hex("F1") + char(i) + hex("0A 01 0C 01 B1 A3 BB A4 B5 E7 D1 B9 41 42 00 00");
    batch += names;
    // Setting ranges, three floats each.
    QByteArray ranges = hex("0A 81 2A 01 FE F1 08 0A");
    for (int i = 0; i < 10; ++i)
        ranges += hex("03") + char(i) + hex("03 07 04 03 00 00 00 3F 00 00 C8 42 0A D7 23 3C");
    batch += ranges;
    // A report page.
    QByteArray reports = hex("0A 81 2A 01 FE F4 06 08");
    for (int i = 0; i < 8; ++i)
        reports += hex("11") + char(i) + hex("01 12 13 01 EA 07 0C 0E 0F 28 A0 4F FF 03 0C 00 22 6B 56 7B 00 00 00");
    batch += reports;
    // Disturbance values, 200 samples.
    QByteArray values = hex("1E 81 1F 01 FE 00 00 00 02 00 03 C8 00 00 00");
    for (int i = 0; i < 200; ++i)
        values += char(i) + QByteArray(1, char(i >> 1));
    batch += values;
    batch += hex("17 02 1F 01 FE 00 01 00 00 A0 4F 28 0F 0E 0C 1A 02 01 00 00 00 00 00 01 01 00");
    batch += hex("1D 81 1F 01 FE 00 00 00 02 0A 00 00 03 01 2C 01 00 07 00");
    return batch;
}

struct Result
{
    // The length of the built stream, which may be longer than the target.
    qint64 bytes = 0;
    qint64 nanoseconds = 0;
    // Incremented once for every signal emitted from any of the six connected signals.
    qint64 signalCount = 0;
};

// The batch is repeated until the stream reaches the target, so the stream is always a whole
// number of batches and can run over the target by up to one batch less a byte; reserving one
// extra batch keeps the appends from reallocating.
Result run(const QByteArray& batch, qint64 targetBytes, int burstBytes)
{
    QByteArray stream;
    stream.reserve(int(targetBytes + batch.size()));
    while (stream.size() < targetBytes)
        stream += batch;

    // A new dispatcher for every run, so no state from an earlier run carries over.
    IEC103MessageDispatcher engine;
    engine.setAddress(1);
    Result result;
    const auto count = [&result] { ++result.signalCount; };
    QObject::connect(&engine, &IEC103MessageDispatcher::yaoCeValuesReady, count);
    QObject::connect(&engine, &IEC103MessageDispatcher::yaoCeNameReady, count);
    QObject::connect(&engine, &IEC103MessageDispatcher::settingRangeReady, count);
    QObject::connect(&engine, &IEC103MessageDispatcher::reportReady, count);
    QObject::connect(&engine, &IEC103MessageDispatcher::faultRecordAnalogChannelNewArrivedValueReady, count);
    QObject::connect(&engine, &IEC103MessageDispatcher::faultRecordListReady, count);

    QElapsedTimer timer;
    timer.start();
    // The stream is cut into slices without copying; the last slice holds whatever is left over.
    for (int at = 0; at < stream.size(); at += burstBytes)
        engine.processData(QByteArray::fromRawData(stream.constData() + at, qMin(burstBytes, stream.size() - at)), false);
    // Only the processData calls are timed; building the stream and connecting the signals come
    // before the timer starts.
    result.nanoseconds = timer.nsecsElapsed();
    result.bytes = stream.size();
    return result;
}

double mbPerSecond(const Result& r)
{
    // Binary megabytes per second, the same unit as the printed sizes.
    return (double(r.bytes) / (1024.0 * 1024.0)) / (double(r.nanoseconds) / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quiet);
    const qint64 largeMb = argc > 1 ? std::atoll(argv[1]) : 100;
    const QByteArray batch = mixedBatch();
    std::printf("mixed batch: %d bytes, 7 ASDUs (GI, names, ranges, reports, values, fault list, tags)\n",
                batch.size());

    // Each burst size is run at both stream sizes, so the two results show how the time scales for
    // that size.
    for (int burst : {1460, 64 * 1024}) {
        const Result small = run(batch, largeMb * 1024 * 1024 / 10, burst);
        const Result large = run(batch, largeMb * 1024 * 1024, burst);
        std::printf("bursts of %6d bytes: %7.1f MB in %7.3f s = %6.1f MB/s (%lld signals)\n", burst,
                    double(large.bytes) / (1024.0 * 1024.0), double(large.nanoseconds) / 1e9, mbPerSecond(large),
                    static_cast<long long>(large.signalCount));
        // A figure near 10 means the cost grows linearly with the input.
        std::printf("                      %7.1f MB in %7.3f s = %6.1f MB/s; 10x the input took %.2fx the time\n",
                    double(small.bytes) / (1024.0 * 1024.0), double(small.nanoseconds) / 1e9, mbPerSecond(small),
                    double(large.nanoseconds) / double(small.nanoseconds));
    }
    return 0;
}
