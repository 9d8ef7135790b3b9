#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reads the cell values of an .xlsx workbook: the sheets in workbook order
// and, for the selected sheet, each cell's value as a QVariant (a QString,
// a double or a bool; null when the cell holds no value). Formatting,
// formulas and everything else of the file are not read.
//
// The whole file is read and checked when it is opened; a damaged or
// foreign file, or one beyond the limits, does not load.
class XlsxReader
{
public:
    struct Limits
    {
        qint64 maxFileSize = 64 * 1024 * 1024;
        int maxEntries = 10000; // zip entries
        qint64 maxPartSize = 32 * 1024 * 1024; // uncompressed size of one part
        qint64 maxTotalSize = 128 * 1024 * 1024; // uncompressed size of all parts read
        int maxSheets = 10000;
        qint64 maxCells = 2000000; // cells with a value, all sheets together
    };

    // The largest sheet a workbook can have; cells beyond it are not read.
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    XlsxReader() = default;
    explicit XlsxReader(const Limits& limits);

    bool open(const QString& path);
    bool openData(const QByteArray& data);
    bool isLoaded() const { return m_loaded; }

    QStringList sheetNames() const;
    // Exact, case-sensitive name; false (and the selection unchanged) when
    // there is no such sheet.
    bool selectSheet(const QString& name);
    // Position in workbook order, from 0.
    bool selectSheet(int index);
    // The selected sheet; after opening, the sheet the workbook was saved
    // with as active. Empty (-1) when the workbook has no sheets.
    QString currentSheetName() const;
    int currentSheetIndex() const { return m_current; }

    // Row and column from 1. A null QVariant for a cell without a value,
    // outside the sheet, or when no sheet is selected.
    QVariant read(int row, int column) const;

private:
    using Cells = QHash<quint64, QVariant>;
    struct Sheet
    {
        QString name;
        Cells cells;
    };

    void clear();
    bool load(const QByteArray& data);

    Limits m_limits;
    bool m_loaded = false;
    QList<Sheet> m_sheets;
    int m_current = -1;
};
