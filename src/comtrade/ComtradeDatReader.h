#pragma once

#include "ComtradeRecord.h"

#include <QVector>

class QIODevice;

// How readComtradeDat cuts its work; the defaults are the reader's.
struct DatReadOptions
{
    // Parsing threads, the calling one among them: 0 picks one per
    // processor the process may run on (at most kMaxDatThreads) once the
    // device holds parallelFrom bytes; 1 parses in the calling thread.
    int threads = 0;
    // Bytes read from the device at a time; each block ends at a line break.
    int blockBytes = 512 * 1024;
    // A line longer than this is cut after this many bytes (the rest is
    // the next line), as the reader of the other files does.
    int maxLineBytes = 256 * 1024 * 1024;
    qint64 parallelFrom = 4 * 1024 * 1024;
};

constexpr int kMaxDatThreads = 4;

// Reads every line of an ASCII .dat to the end of the device and appends
// a sample per full line, in file order: field 0 the index, field 1 the
// time stamp, then analogCount numbers and digitalCount integers (each
// trimmed, extra fields ignored). A line without a comma logs
// "Invalid line(discarded):", one with too few fields "Incomplete sample
// data line:", with the line; both are skipped. Each line comes without
// its '\n' and with every '\r' removed.
// Several threads read a random-access device (a file, a buffer) one after
// another, in blocks of whole lines, and parse the blocks at the same
// time; a sequential device is read in the calling thread only. Only the
// calling thread logs. Samples and log are the same whatever the options.
void readComtradeDat(QIODevice* device, int analogCount, int digitalCount, QVector<ComtradeSample>* samples,
                     const DatReadOptions& options = DatReadOptions());
