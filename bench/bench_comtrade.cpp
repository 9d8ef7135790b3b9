// Reading and writing a large ASCII COMTRADE record (32 analog and 32
// digital channels): write throughput of the .dat writer, read throughput
// beside `wc -l` on the same .dat (both warm), at two sizes ten times apart,
// and the peak memory of a process that only reads, against the decoded
// samples. Not a test; scripts/bench.sh builds and runs it.
//   bench_comtrade [MB]          (size of the large record, default 100)
//   bench_comtrade --read CFG    (only reads the record; used for the memory figure)
//   bench_comtrade --time CFG N  (the best of N reads of a record, in seconds)
#include "ComtradeReader.h"
#include "ComtradeWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawnp takes the environment explicitly; passing this process's own environ gives each
// child the same environment as the benchmark.
extern char** environ;

namespace {

constexpr int kAnalog = 32;
constexpr int kDigital = 32;
// 64 channel fields plus 2 more make 66 fields of 11 bytes, so 726 bytes per line. main divides
// the wanted size by this to get a sample count; 100 MB gives 104857600 / 726 = 144431 samples.
constexpr int kLineBytes = (2 + kAnalog + kDigital) * 11; // ten characters and a comma or line break each

// Installed in main so that Qt's own messages do not mix with the printed figures, which a parent
// process also parses from stdout.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

double mb(qint64 bytes)
{
    // Divides by 1024 * 1024, so every "MB" printed is a binary megabyte.
    return double(bytes) / (1024.0 * 1024.0);
}

// Builds every sample as decimal text in memory before any writing starts, so writeRecord can
// leave this work out of its timing.
FaultRecord makeRecord(int samples)
{
    FaultRecord r;
    r.deviceModel = "ZV-301";
    r.algorithmCode = 9;
    r.faultNumber = 1;
    r.faultTime = "2024/01/31 14:23:05.007";
    r.faultHour = 14;
    r.faultMinute = 23;
    r.faultMsecond = 5007;
    r.sampleInterval = 1667;
    for (int j = 0; j < kAnalog; ++j) {
        // The first three channels are named UA, UB and UC; the rest are I3 to I31.
        r.analogChannelNames << (j < 3 ? QString("U%1").arg(QChar('A' + j)) : QString("I%1").arg(j));
        r.channelFactors << 0.01f * float(j + 1);
        QStringList values;
        values.reserve(samples);
        for (int n = 0; n < samples; ++n)
            values << QString::number(int(std::lround(30000 * std::sin(0.5236 * n + j))));
        r.analogChannelValues << values;
    }
    for (int k = 0; k < kDigital; ++k) {
        r.digitalChannelNames << QString("BI%1").arg(k + 1);
        // Original states alternate 1, 2, 1, 2 over the channels.
        r.digitalChannelOriginalValues << QString::number(1 + k % 2);
        // Each digital channel changes state at most four times, first at sample 7k, then every
        // samples / 4 + 1 samples. With one sample, only channel 0 gets a change (at 0, step 1);
        // 7k is already past the end for every other channel.
        for (int at = k * 7; at < samples; at += samples / 4 + 1) {
            r.digitalIds << QString::number(k + 1);
            r.waveIds << QString::number(at);
            // The new state is 1 or 2, from the parity of at / 7 + k.
            r.newStates << QString::number(1 + (at / 7 + k) % 2);
        }
    }
    return r;
}

bool writeText(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    QFile file(path);
    // False on the first failing step: open, a short write, or flush.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// One written record: its .cfg path, the .dat size on disk, the write time, and the sample count
// that a reader must return.
struct Written
{
    QString cfg;
    qint64 datBytes = 0;
    qint64 nanoseconds = 0;
    int samples = 0;
};

Written writeRecord(const QString& dir, const QString& name, int samples)
{
    const FaultRecord record = makeRecord(samples);
    Written w;
    w.samples = samples;
    w.cfg = dir + "/" + name + ".cfg";
    QFile dat(comtradeDatPath(w.cfg));
    QElapsedTimer timer;
    timer.start();
    // The timer covers the .cfg, .dat and .hdr writes only; the record was built before it
    // started. The && chain stops at the first failure.
    const bool ok = writeText(w.cfg, comtradeCfgText(record)) && dat.open(QIODevice::WriteOnly)
        && writeComtradeDat(record, &dat) && dat.flush() && writeText(comtradeHdrPath(w.cfg), comtradeHdrText(record));
    w.nanoseconds = timer.nsecsElapsed();
    // The file is closed after the timer is read, so closing is left out of the write time.
    dat.close();
    if (!ok) {
        std::fprintf(stderr, "writing %s failed\n", qPrintable(w.cfg));
        std::exit(1);
    }
    // The size is taken after close, from the file on disk.
    w.datBytes = QFileInfo(comtradeDatPath(w.cfg)).size();
    return w;
}

// Runs a program to its end and keeps what it printed. Every child is
// started by this process while it is still small: a child's peak resident
// size counts the memory of the process it was started from.
struct Run
{
    // The time from spawn to reaping, so it includes process start-up.
    qint64 nanoseconds = 0;
    // ru_maxrss of the reaped child, as reported by wait4.
    long maxRssKb = 0;
    // The raw wait status; it stays -1 if the pipe, spawn or wait failed, so a caller checking for
    // 0 treats these cases as failure.
    int status = -1;
    QByteArray output;
};

Run run(const QList<QByteArray>& arguments)
{
    // The pointers point into the caller's arguments, which must outlive the spawn; the list ends
    // with nullptr as posix_spawn requires.
    QVector<char*> argv;
    for (const QByteArray& a : arguments)
        argv << const_cast<char*>(a.constData());
    argv << nullptr;
    int out[2];
    if (pipe(out) != 0)
        return Run();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    Run result;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    // The parent must drop its write end; otherwise read below would never see end of file,
    // because one writer would still be open.
    close(out[1]);
    char buffer[4096];
    ssize_t got = 0;
    // The whole output is drained before waiting, so a child that fills the pipe cannot block
    // while the parent waits for it.
    while ((got = read(out[0], buffer, sizeof(buffer))) > 0)
        result.output.append(buffer, int(got));
    close(out[0]);
    if (started) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            result.status = status;
            result.maxRssKb = usage.ru_maxrss;
        }
    }
    result.nanoseconds = timer.nsecsElapsed();
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

QByteArray self()
{
    // Linux-specific: the canonical path of the running executable, so each child runs this same
    // binary.
    return QFileInfo("/proc/self/exe").canonicalFilePath().toLocal8Bit();
}

// A record written by a child process: the writer's time in its output.
Written writeInChild(const QString& dir, const QString& name, int samples)
{
    // The record is built in the child, so its strings never grow this process, whose size would
    // otherwise show up in the children's peak memory. The child prints its write time in
    // nanoseconds.
    const Run r = run({self(), "--write", dir.toLocal8Bit(), name.toLocal8Bit(), QByteArray::number(samples)});
    if (r.status != 0) {
        std::fprintf(stderr, "writing %s failed\n", qPrintable(name));
        std::exit(1);
    }
    Written w;
    w.samples = samples;
    w.cfg = dir + "/" + name + ".cfg";
    // Output that is not a number gives 0.
    w.nanoseconds = r.output.trimmed().toLongLong();
    w.datBytes = QFileInfo(comtradeDatPath(w.cfg)).size();
    return w;
}

long readingPeakKb(const Written& w)
{
    const Run r = run({self(), "--read", w.cfg.toLocal8Bit()});
    // The child must exit with 0 and print exactly the sample count that was written.
    if (r.status != 0 || r.output.trimmed().toInt() != w.samples) {
        std::fprintf(stderr, "the reading process failed on %s\n", qPrintable(w.cfg));
        std::exit(1);
    }
    return r.maxRssKb;
}

// The fastest of three wc -l runs, each timed through run like the other children, or -1 if any
// run fails.
qint64 bestWcLines(const QString& dat)
{
    qint64 best = -1;
    for (int i = 0; i < 3; ++i) {
        const Run r = run({"wc", "-l", dat.toLocal8Bit()});
        if (r.status != 0)
            return -1;
        best = best < 0 ? r.nanoseconds : qMin(best, r.nanoseconds);
    }
    return best;
}

// A fresh reader for each round; only load is timed, and the result is the fastest round.
qint64 bestRead(const Written& w, int times = 3)
{
    qint64 best = -1;
    for (int i = 0; i < times; ++i) {
        ComtradeReader reader;
        QElapsedTimer timer;
        timer.start();
        const bool loaded = reader.load(w.cfg, comtradeDatPath(w.cfg), comtradeHdrPath(w.cfg));
        const qint64 elapsed = timer.nsecsElapsed();
        // A missing file or a wrong sample count ends the whole program.
        if (!loaded || reader.samples().size() != w.samples) {
            std::fprintf(stderr, "reading %s failed\n", qPrintable(w.cfg));
            std::exit(1);
        }
        best = best < 0 ? elapsed : qMin(best, elapsed);
    }
    return best;
}

int readOnly(const char* cfg)
{
    ComtradeReader reader;
    const QString path = QString::fromLocal8Bit(cfg);
    if (!reader.load(path, comtradeDatPath(path), comtradeHdrPath(path)))
        return 1;
    // The parent compares this count with the one it wrote.
    std::printf("%d\n", reader.samples().size());
    return 0;
}

int writeOnly(const char* dir, const char* name, const char* samples)
{
    const Written w = writeRecord(QString::fromLocal8Bit(dir), QString::fromLocal8Bit(name), std::atoi(samples));
    // Parsed by writeInChild as the write time.
    std::printf("%lld\n", static_cast<long long>(w.nanoseconds));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quiet);
    if (argc == 3 && QByteArray(argv[1]) == "--read")
        return readOnly(argv[2]);
    if (argc == 4 && QByteArray(argv[1]) == "--time") {
        ComtradeReader probe;
        const QString cfg = QString::fromLocal8Bit(argv[2]);
        Written w;
        w.cfg = cfg;
        // The count comes from a first, untimed load, so --time works on any record; if that load
        // fails, -1 can never match, and bestRead exits.
        w.samples = probe.load(cfg, comtradeDatPath(cfg), comtradeHdrPath(cfg)) ? probe.samples().size() : -1;
        std::printf("%.4f\n", double(bestRead(w, std::atoi(argv[3]))) / 1e9);
        return 0;
    }
    if (argc == 5 && QByteArray(argv[1]) == "--write")
        return writeOnly(argv[2], argv[3], argv[4]);
    const qint64 largeMb = argc > 1 ? std::atoll(argv[1]) : 100;
    // The directory and every record in it are removed when main returns.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    std::printf("ASCII records of %d analog and %d digital channels, %d bytes per .dat line\n", kAnalog, kDigital,
                kLineBytes);
    // A one-sample record gives the baseline memory of a reading process.
    const Written one = writeInChild(dir.path(), "one", 1);
    // With the default 100 MB, the small record has 10485760 / 726 = 14443 samples and the large
    // one 144431.
    const Written records[2] = {writeInChild(dir.path(), "small", int(largeMb * 1024 * 1024 / 10 / kLineBytes)),
                                writeInChild(dir.path(), "large", int(largeMb * 1024 * 1024 / kLineBytes))};

    // Peak memory first, while this process is small.
    const long oneKb = readingPeakKb(one);
    // The large record's peak, less the baseline, is the growth caused by the samples.
    const long largeKb = readingPeakKb(records[1]);

    qint64 readNs[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const Written& w = records[i];
        const QString dat = comtradeDatPath(w.cfg);
        // The result is discarded; this round only brings the .dat into the page cache, so both
        // timed reads are warm.
        bestWcLines(dat); // warms the file
        const qint64 wc = bestWcLines(dat);
        readNs[i] = bestRead(w);
        std::printf("%7.1f MB, %6d samples: write %6.1f MB/s; read %7.3f s = %6.1f MB/s; wc -l %7.3f s; "
                    "read / wc -l = %.2f\n",
                    mb(w.datBytes), w.samples, mb(w.datBytes) / (double(w.nanoseconds) / 1e9),
                    double(readNs[i]) / 1e9, mb(w.datBytes) / (double(readNs[i]) / 1e9), double(wc) / 1e9,
                    wc > 0 ? double(readNs[i]) / double(wc) : 0.0);
    }
    // A figure near 10 means read time grows linearly with the size of the record.
    std::printf("10x the record took %.2fx the time to read\n", double(readNs[1]) / double(readNs[0]));

    // Counts 8 bytes per analog value and 4 per digital value; at 144431 samples that is 144431 *
    // 384 = 55461504 bytes, about 52.9 MB.
    const double decoded = double(records[1].samples) * (kAnalog * 8 + kDigital * 4);
    // Growth over the one-sample baseline, converted from kB to bytes.
    const double grown = double(largeKb - oneKb) * 1024.0;
    std::printf("peak resident size of a process that only reads: %ld kB (one sample), %ld kB (%d samples): "
                "%.1f MB more for %.1f MB of decoded samples = %.2fx\n",
                oneKb, largeKb, records[1].samples, mb(qint64(grown)), mb(qint64(decoded)), grown / decoded);
    return 0;
}
