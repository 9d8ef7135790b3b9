// Reads arbitrary .dat text twice: whole in the calling thread, and in
// blocks of a few bytes by several threads. Samples and log must be the
// same. The first input byte chooses the channel counts, the second the
// threads, the block size and whether long lines are cut early.
#include "ComtradeDatReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QMutex>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

QMutex g_logMutex;
QStringList g_log;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_logMutex);
    g_log << message;
}

struct Read
{
    QVector<ComtradeSample> samples;
    QStringList log;
};

Read read(const QByteArray& dat, int analog, int digital, const DatReadOptions& options)
{
    QByteArray bytes = dat;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    {
        QMutexLocker lock(&g_logMutex);
        g_log.clear();
    }
    Read result;
    readComtradeDat(&device, analog, digital, &result.samples, options);
    QMutexLocker lock(&g_logMutex);
    result.log = g_log;
    return result;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

bool same(const Read& a, const Read& b)
{
    if (a.log != b.log || a.samples.size() != b.samples.size())
        return false;
    for (int n = 0; n < a.samples.size(); ++n) {
        const ComtradeSample& x = a.samples.at(n);
        const ComtradeSample& y = b.samples.at(n);
        if (x.index != y.index || !sameBits(x.timestamp, y.timestamp) || x.digitalValues != y.digitalValues
            || x.analogValues.size() != y.analogValues.size())
            return false;
        for (int i = 0; i < x.analogValues.size(); ++i) {
            if (!sameBits(x.analogValues.at(i), y.analogValues.at(i)))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(collect);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int analog = data[0] % 5;
    const int digital = (data[0] / 5) % 4;
    DatReadOptions whole;
    whole.threads = 1;
    if (data[1] & 0x80)
        whole.maxLineBytes = 4 + data[0] % 29;
    DatReadOptions cut = whole;
    cut.threads = 2 + data[1] % 3;
    cut.blockBytes = 1 + (data[1] >> 2) % 16;
    const QByteArray dat(reinterpret_cast<const char*>(data) + 2, int(size - 2));
    if (!same(read(dat, analog, digital, whole), read(dat, analog, digital, cut)))
        std::abort();
    return 0;
}
