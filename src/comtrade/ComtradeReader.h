#pragma once

#include "ComtradeRecord.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QVector>

class QIODevice;

// Reads a COMTRADE triple: the .cfg in the 1991 line order, an ASCII .dat
// and this program's .hdr. One reader per triple: parsing appends and never
// clears. Every count from a file is checked against the lines that are
// there before anything is kept for it.
class ComtradeReader
{
    Q_DECLARE_TR_FUNCTIONS(ComtradeReader)

public:
    // parseCfg, then parseDat, then parseHdr; true when the first two
    // succeeded, the data file type is ASCII and the .dat held a sample
    // (the .hdr never fails). errorString() tells why it failed.
    bool load(const QString& cfgPath, const QString& datPath, const QString& hdrPath);
    // The same on devices open for reading; a null or unreadable .hdr device
    // counts as a .hdr that cannot be opened.
    bool load(QIODevice* cfg, QIODevice* dat, QIODevice* hdr);

    bool parseCfg(const QString& path);
    bool parseDat(const QString& path);
    bool parseHdr(const QString& path);
    bool parseCfg(QIODevice* device);
    bool parseDat(QIODevice* device);
    bool parseHdr(QIODevice* device);

    // "M/d/yy,h:m:s.fraction" (year 2000 + yy, fraction in microseconds) in
    // UTC; invalid when the text does not match or is out of range.
    static QDateTime parseTimestamp(const QString& text);
    QDateTime parseDateTime(const QString& text) const { return parseTimestamp(text); }

    const ComtradeConfig& config() const { return m_config; }
    const QVector<ComtradeSample>& samples() const { return m_samples; }

    // The reason of the last failure, translated; empty when none failed.
    QString errorString() const { return m_error; }

    // ASCII (or no type line at all): the binary types are refused, since
    // their lines read as text would give false samples.
    static bool isSupportedDataFileType(const QString& type);

private:
    bool readCfg(QIODevice* device, const QString& name);
    bool readDat(QIODevice* device);
    void readHdr(QIODevice* device);
    void hdrUnavailable(const QString& name);
    bool fail(const QString& reason);

    ComtradeConfig m_config;
    QVector<ComtradeSample> m_samples;
    QString m_error;
};

// A [DCParameter] line: a DC channel name (see isDcChannelName), "=" and
// three numbers separated by commas, nothing after the last one.
bool isDcParameterLine(const QString& line);
// Reads the three numbers of such a line; false, leaving them alone, when
// it is not one.
bool parseDcParameterLine(const QString& line, double* p0, double* p1, double* p2);
