#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// What openpyxl, an independent reader, finds in an .xlsx file: the sheet
// names and, for the first sheet, each stored cell and the column widths.
// The workbooks the program writes are checked with it, never with the
// program's own reader.
struct WorkbookDump
{
    struct Cell
    {
        QVariant value;  // QString, double, bool, or null for a blank cell
        QString type;    // openpyxl's data type: "s", "n", "b", ...
        QString font;
    };

    // Runs /usr/bin/python3 on the file; ok is false (and error says why)
    // when openpyxl could not load it.
    static WorkbookDump read(const QString& path);

    bool ok = false;
    QString error;
    QStringList sheets;
    QMap<QString, Cell> cells; // by reference, "A1"
    QMap<QString, double> widths; // by column letter, as stored

    QVariant value(const QString& reference) const { return cells.value(reference).value; }
    QString type(const QString& reference) const { return cells.value(reference).type; }
    // The references of the stored cells, in row then column order.
    QStringList references() const;
};
