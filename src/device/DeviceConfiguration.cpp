#include "DeviceConfiguration.h"

#include "DeviceTemplates.h"
#include "FileNames.h"
#include "XlsxReader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr double kPulseFactorWhenEmpty = 1000.0;

bool isFileReadable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

bool hasValue(const XlsxReader& workbook, int row, int column)
{
    return !workbook.read(row, column).isNull();
}

QString cellText(const XlsxReader& workbook, int row, int column)
{
    return workbook.read(row, column).toString().trimmed();
}

// A plain decimal number with an optional exponent; anything else (also
// "nan", "inf", hex or a group separator) is 0.
double factorValue(const QString& text, double whenEmpty)
{
    if (text.isEmpty())
        return whenEmpty;
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!plainNumber.match(text).hasMatch())
        return 0.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

// The texts of one row from the column rightwards, up to the first cell
// without a value.
QStringList rowTexts(const XlsxReader& workbook, int row, int firstColumn)
{
    QStringList texts;
    for (int column = firstColumn; column <= XlsxReader::kMaxColumns && hasValue(workbook, row, column); ++column)
        texts.append(cellText(workbook, row, column));
    return texts;
}

QStringList columnTexts(const XlsxReader& workbook, int firstRow, int column)
{
    QStringList texts;
    for (int row = firstRow; row <= XlsxReader::kMaxRows && hasValue(workbook, row, column); ++row)
        texts.append(cellText(workbook, row, column));
    return texts;
}

// Calls visit(row, key) for each row from row 1 down to the first row whose
// column A has no value.
template <typename Visit>
void forEachKeyedRow(const XlsxReader& workbook, Visit visit)
{
    for (int row = 1; row <= XlsxReader::kMaxRows && hasValue(workbook, row, 1); ++row)
        visit(row, cellText(workbook, row, 1));
}

QString analogueText(const Analogue& item)
{
    return QStringLiteral("Analogue{name='%1', unit='%2', cc2=%3, useMultiply=%4}")
        .arg(item.name, item.unit, QString::number(item.cc2, 'g', 6),
             item.useMultiply ? QStringLiteral("true") : QStringLiteral("false"));
}

void logLine(const QString& text)
{
    qDebug().noquote() << text;
}

} // namespace

DeviceConfiguration::DeviceConfiguration(QObject* parent)
    : QObject(parent)
{
}

QString DeviceConfiguration::baseDirectory() const
{
    return m_baseDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : m_baseDirectory;
}

void DeviceConfiguration::clearTemplates()
{
    qDebug() << "Clearing old device template configurations.";
    G_protectConfigs.clear();
    G_analogueConfigs.clear();
    G_digitalConfigs.clear();
    G_relayConfigs.clear();
    G_pulseConfigs.clear();
    G_recordConfigs.clear();
    G_controlWordColumnHeaders.clear();
    G_controlWordRowHeaders.clear();
    G_nfMaps.clear();
    G_controlWordColumnHeadersForExtended.clear();
    G_settingsPageToShow = defaultSettingsPagesToShow();
    G_controlWordKeyListExtended = defaultControlWordKeyListExtended();
}

QString DeviceConfiguration::findConfigFile(const QString& deviceModel, const QString& version,
                                            const QString& language) const
{
    qDebug() << "device:" << deviceModel << "version:" << version << "lang:" << language;
    if (!isValidFileName(deviceModel)) {
        qWarning() << "Device model is not a valid folder name; no template workbook for it:" << deviceModel;
        qDebug() << "No valid config file found.";
        return {};
    }
    const QString directory = QStringLiteral("%1/xlsx/%2").arg(baseDirectory(), deviceModel);
    const QStringList names{
        QStringLiteral("%1_%2_%3.xlsx").arg(deviceModel, version, language),
        QStringLiteral("%1_%2_Chinese.xlsx").arg(deviceModel, version),
        QStringLiteral("%1_%2.xlsx").arg(deviceModel, language),
        QStringLiteral("%1_Chinese.xlsx").arg(deviceModel),
    };
    for (const QString& name : names) {
        // The version is a device text as well: a name it makes invalid is
        // passed over, the names without it are still tried.
        if (!isValidFileName(name)) {
            qWarning() << "Template workbook name is not a valid file name, skipped:" << name;
            continue;
        }
        const QString path = directory + QLatin1Char('/') + name;
        if (QFileInfo::exists(path)) {
            qDebug() << "Found config file:" << path;
            return path;
        }
    }
    qDebug() << "No valid config file found.";
    return {};
}

void DeviceConfiguration::loadFromXlsx(const QString& path)
{
    qDebug() << "Loading device template configurations from file:" << path;
    if (!isFileReadable(path)) {
        qWarning() << "Excel file is currently in use or locked.";
        emit loadConfigFileError(path);
        return;
    }
    XlsxReader workbook;
    if (!workbook.open(path)) {
        qWarning() << "Failed to load the Excel file.";
        emit loadConfigFileError(path);
        return;
    }

    const bool hasMainSheet = workbook.sheetNames().contains(QStringLiteral("Sheet1"))
                                  ? workbook.selectSheet(QStringLiteral("Sheet1"))
                                  : workbook.selectSheet(0);
    if (hasMainSheet)
        readMainSheet(workbook);
    emit progressUpdated(10);
    readControlWordSheets(workbook);
    emit progressUpdated(20);
    readNfSheet(workbook);
    emit progressUpdated(30);
    readGeneralSheet(workbook);
    dumpTemplates();
}

void DeviceConfiguration::readMainSheet(const XlsxReader& workbook)
{
    forEachKeyedRow(workbook, [&workbook](int row, const QString& category) {
        if (category == QLatin1String("Analogue")) {
            Analogue item;
            item.name = cellText(workbook, row, 3);
            item.unit = cellText(workbook, row, 5);
            item.cc2 = factorValue(cellText(workbook, row, 7), 0.0);
            item.useMultiply = true;
            G_analogueConfigs.append(item);
        } else if (category == QLatin1String("Digital")) {
            G_digitalConfigs.append({cellText(workbook, row, 3)});
        } else if (category == QLatin1String("Relay")) {
            G_relayConfigs.append({cellText(workbook, row, 3), cellText(workbook, row, 5)});
        } else if (category == QLatin1String("Pulse")) {
            Pulse item;
            item.name = cellText(workbook, row, 3);
            item.unit = cellText(workbook, row, 5);
            item.cc2 = factorValue(cellText(workbook, row, 7), kPulseFactorWhenEmpty);
            G_pulseConfigs.append(item);
        } else if (category == QLatin1String("Records")) {
            G_recordConfigs.append({cellText(workbook, row, 5)});
        }
    });
}

void DeviceConfiguration::readControlWordSheets(XlsxReader& workbook)
{
    for (const QString& keyword : G_controlWordSheets) {
        if (!workbook.selectSheet(keyword))
            continue;
        G_controlWordColumnHeaders.insert(keyword, rowTexts(workbook, 1, 2));
        G_controlWordRowHeaders.insert(keyword, columnTexts(workbook, 2, 1));
    }
}

void DeviceConfiguration::readNfSheet(XlsxReader& workbook)
{
    if (!workbook.selectSheet(QStringLiteral("NF")))
        return;
    forEachKeyedRow(workbook, [&workbook](int row, const QString& key) {
        G_nfMaps.insert(key, rowTexts(workbook, row, 2));
    });
}

void DeviceConfiguration::readGeneralSheet(XlsxReader& workbook)
{
    if (!workbook.selectSheet(QStringLiteral("General")))
        return;
    forEachKeyedRow(workbook, [&workbook](int row, const QString& key) {
        const QStringList list = rowTexts(workbook, row, 2);
        if (key == QLatin1String("Settings"))
            G_settingsPageToShow = list;
        else if (key == QLatin1String("ControlWord"))
            G_controlWordKeyListExtended = list;
        else
            G_controlWordColumnHeadersForExtended.insert(key, list);
    });
}

void DeviceConfiguration::dumpTemplates() const
{
    logLine(QStringLiteral("========= Protect ========="));
    for (const Analogue& item : qAsConst(G_protectConfigs))
        logLine(analogueText(item));
    logLine(QStringLiteral("========= Analogue ========="));
    for (const Analogue& item : qAsConst(G_analogueConfigs))
        logLine(analogueText(item));
    logLine(QStringLiteral("========= Digital ========="));
    for (const Digital& item : qAsConst(G_digitalConfigs))
        logLine(QStringLiteral("Digital{name='%1'}").arg(item.name));
    logLine(QStringLiteral("========= Relay ========="));
    for (const Relay& item : qAsConst(G_relayConfigs))
        logLine(QStringLiteral("Relay{name1='%1', name2='%2'}").arg(item.name1, item.name2));
    logLine(QStringLiteral("========= Pulse ========="));
    for (const Pulse& item : qAsConst(G_pulseConfigs))
        logLine(QStringLiteral("Pulse{name='%1', unit='%2', cc2=%3}")
                    .arg(item.name, item.unit, QString::number(item.cc2, 'g', 6)));
    logLine(QStringLiteral("========= Record ========="));
    for (const Record& item : qAsConst(G_recordConfigs))
        logLine(QStringLiteral("Record{name='%1'}").arg(item.name));

    logLine(QStringLiteral("========= ControlWord Headers ========="));
    for (const QString& keyword : G_controlWordSheets) {
        logLine(QStringLiteral("Sheet: %1").arg(keyword));
        qDebug() << "  Columns:" << G_controlWordColumnHeaders.value(keyword);
        qDebug() << "  Rows:" << G_controlWordRowHeaders.value(keyword);
    }

    logLine(QStringLiteral("========= NF Maps ========="));
    for (auto it = G_nfMaps.constBegin(); it != G_nfMaps.constEnd(); ++it)
        logLine(QStringLiteral("Header: %1 => Options: %2").arg(it.key(), it.value().join(QStringLiteral(", "))));

    logLine(QStringLiteral("====== General Configuration ======"));
    logLine(QStringLiteral("Settings Pages to Show (G_settingsPageToShow):"));
    for (const QString& page : qAsConst(G_settingsPageToShow))
        logLine(QStringLiteral(" - ") + page);
    logLine(QStringLiteral("Extended Control Word Keywords (G_controlWordKeyListExtended):"));
    for (const QString& key : qAsConst(G_controlWordKeyListExtended))
        logLine(QStringLiteral(" - ") + key);
    logLine(QStringLiteral("Column Headers for Extended Control Words (G_controlWordColumnHeadersForExtended):"));
    for (auto it = G_controlWordColumnHeadersForExtended.constBegin();
         it != G_controlWordColumnHeadersForExtended.constEnd(); ++it) {
        qDebug() << "Keyword:" << it.key();
        qDebug() << "Column Headers:" << it.value();
    }
    logLine(QStringLiteral("====== End of Configuration ======"));
}
