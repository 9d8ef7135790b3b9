/*
 * Runs an external Python script on a workbook and turns the JSON it prints into a WorkbookDump of
 * sheet names, cells keyed by reference and column widths. A failed process or unparsable output
 * leaves ok false, with the reason in error. references() then orders the cell keys by row, then
 * by column.
 */
#include "WorkbookDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

WorkbookDump WorkbookDump::read(const QString& path)
{
    WorkbookDump dump;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(WORKBOOK_DUMP_SCRIPT), path});
    // A run longer than sixty seconds, a crash and a nonzero exit code all count as failure.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        dump.error = QString::fromUtf8(python.readAllStandardError());
        // With nothing on stderr, for example when the interpreter never started, QProcess's own
        // error text is used instead.
        if (dump.error.isEmpty())
            dump.error = python.errorString();
        return dump;
    }
    QJsonParseError parseError;
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        dump.error = parseError.errorString();
        return dump;
    }
    for (const QJsonValue& sheet : root.value(QStringLiteral("sheets")).toArray())
        dump.sheets << sheet.toString();
    const QJsonObject cells = root.value(QStringLiteral("cells")).toObject();
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it) {
        const QJsonObject cell = it.value().toObject();
        dump.cells.insert(it.key(), Cell{cell.value(QStringLiteral("value")).toVariant(),
                                         cell.value(QStringLiteral("type")).toString(),
                                         cell.value(QStringLiteral("font")).toString()});
    }
    const QJsonObject widths = root.value(QStringLiteral("widths")).toObject();
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it)
        dump.widths.insert(it.key(), it.value().toDouble());
    // Absent keys only give empty lists or maps, so ok means that the process ran and the JSON
    // parsed.
    dump.ok = true;
    return dump;
}

QStringList WorkbookDump::references() const
{
    static const QRegularExpression parts(QStringLiteral("^([A-Z]+)(\\d+)$"));
    const auto key = [](const QString& reference) {
        const QRegularExpressionMatch match = parts.match(reference);
        const QString letters = match.captured(1);
        // The key is (row, (letter count, letters)). B2 gives (2,(1,"B")), AA2 gives (2,(2,"AA"))
        // and A10 gives (10,(1,"A")), so they sort as B2, AA2, A10.
        return qMakePair(match.captured(2).toInt(), qMakePair(letters.size(), letters));
    };
    QStringList list = cells.keys();
    std::sort(list.begin(), list.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
    return list;
}
