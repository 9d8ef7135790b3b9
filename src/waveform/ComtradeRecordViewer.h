#pragma once

#include <QString>

#include <memory>

class ComtradePlotWidget;

// A fault record opened for viewing: the viewer, ready to be shown, or
// the reason why the record could not be read.
struct OpenedComtradeRecord
{
    std::unique_ptr<ComtradePlotWidget> viewer; // null when reading failed
    QString error; // the reader's reason, translated
};

// Reads the triple of cfgPath (the .dat and .hdr beside it, named by
// replacing its last four characters), builds the rows and samples of the
// record with the connected device's algorithm code and hands them to a new
// viewer without parent; the viewer owns its table model. A failure writes
// the warning "Failed to load COMTRADE data."; showing it is the caller's.
OpenedComtradeRecord openComtradeRecord(const QString& cfgPath);
