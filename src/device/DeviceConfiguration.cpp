/*
 * Fills the global device template lists first from a workbook chosen by device model, version and
 * language, then from names the device uploads. These lists cover protection, measured, digital,
 * relay, pulse and report entries, control-word headers, NF option maps and the general page
 * lists. load() stops any running upload, connects the dispatcher's signals, clears the globals,
 * reads the first workbook found, and then arms a single-shot start timer that begins the upload.
 * The upload is a chain: each handler whose step passes accepts() sends the next request through
 * request(), which records the awaited step and arms either the step timer or the upload timer.
 * When either timer fires, the upload ends, the dispatcher is disconnected and
 * deviceConfigurationReady is emitted.
 */
#include "DeviceConfiguration.h"

#include "ConnectionManager.h"
#include "DeviceTemplates.h"
#include "FileNames.h"
#include "IEC103MessageDispatcher.h"
#include "XlsxReader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Factor for a pulse row whose workbook cell is empty, and for each pulse name the device uploads
// until its factors arrive.
constexpr double kPulseFactorWhenEmpty = 1000.0;

// Opening read-only and closing at once only probes access, so loadFromXlsx can report a file it
// cannot open before the reader is tried.
bool isFileReadable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

// A cell counts as present when the reader's value is not null; every row and column scan here
// stops at the first absent cell.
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
    // An empty text takes the caller's default: 1000 for workbook pulse rows and 0 for every other
    // caller.
    if (text.isEmpty())
        return whenEmpty;
    // For example "1.5e3" gives 1500, ".5" gives 0.5 and "5." gives 5, while "1,000" or "0x10"
    // fail the pattern and give 0.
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
    // The scan is also capped at kMaxColumns. With B1 "x", C1 "y" and D1 empty, scanning row 1
    // from column 2 gives {"x", "y"}; an empty B1 gives an empty list even if later cells hold
    // values.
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
    // Row 1 is itself a keyed row, so a sheet read this way has no header row, and a gap in column
    // A ends the sheet.
    for (int row = 1; row <= XlsxReader::kMaxRows && hasValue(workbook, row, 1); ++row)
        visit(row, cellText(workbook, row, 1));
}

// Log text for a protection or measured entry, with the factor at six significant digits.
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

// The device's lists replace the workbook's; an entry takes the element of
// its own position, an empty text when the list is shorter.
QList<Analogue> analoguesNamed(const QStringList& names)
{
    // Each uploaded name becomes an entry with an empty unit, factor 1.0 and multiplication, which
    // stays until the device sends factors and units.
    QList<Analogue> items;
    items.reserve(names.size());
    for (const QString& name : names)
        items.append({name, QString(), 1.0, true});
    return items;
}

template <typename Item>
void setUnits(QList<Item>& items, const QStringList& units)
{
    // The loop walks the entries, not the units: extra units are dropped, and an entry past the
    // list's end gets an empty text from value(i). For example, three entries with units {"V",
    // "A"} get V, A and an empty unit.
    for (int i = 0; i < items.size(); ++i)
        items[i].unit = units.value(i);
}

} // namespace

// All three timers are children of this object and single-shot. The start and step intervals are
// fixed here from the times given, while the upload timer gets its interval each time request()
// starts it.
DeviceConfiguration::DeviceConfiguration(QObject* parent, const UploadTimes& times)
    : QObject(parent)
    , m_times(times)
    , m_uploadTimer(new QTimer(this))
    , m_startTimer(new QTimer(this))
    , m_stepTimer(new QTimer(this))
{
    m_uploadTimer->setSingleShot(true);
    connect(m_uploadTimer, &QTimer::timeout, this, &DeviceConfiguration::onUploadTimeout);
    // One timer, not a single shot per load: a second load moves the start.
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(m_times.startDelayMs);
    connect(m_startTimer, &QTimer::timeout, this, &DeviceConfiguration::startUpload);
    m_stepTimer->setSingleShot(true);
    m_stepTimer->setInterval(m_times.stepMs);
    connect(m_stepTimer, &QTimer::timeout, this, &DeviceConfiguration::onStepTimeout);
}

// Without a base directory set, workbooks are looked up under the executable's directory.
QString DeviceConfiguration::baseDirectory() const
{
    return m_baseDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : m_baseDirectory;
}

// Every template list is emptied, and the settings pages and extended control-word keys go back to
// their defaults, so nothing from an earlier device survives into the next load.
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

// Tries up to four names in xlsx/<model> under the base directory, from most to least specific:
// model, version and language; model and version in Chinese; model and language; model alone in
// Chinese. For model X, version 2 and language English, X_2_English.xlsx is tried first, and the
// first existing file wins.
QString DeviceConfiguration::findConfigFile(const QString& deviceModel, const QString& version,
                                            const QString& language) const
{
    qDebug() << "device:" << deviceModel << "version:" << version << "lang:" << language;
    // The model becomes a folder name, so it is checked before any path is built; an invalid one
    // gives an empty result, and load then relies on the upload alone.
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
    // Both failures emit loadConfigFileError and return without touching the templates, which load
    // has already cleared.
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

    // Prefers a sheet named Sheet1 and otherwise uses the first sheet. If neither can be selected,
    // the main lists are skipped but the control-word, NF and General sheets are still read.
    const bool hasMainSheet = workbook.sheetNames().contains(QStringLiteral("Sheet1"))
                                  ? workbook.selectSheet(QStringLiteral("Sheet1"))
                                  : workbook.selectSheet(0);
    if (hasMainSheet)
        readMainSheet(workbook);
    // Progress up to 30 comes from the workbook; the upload handlers continue from 32, and the end
    // of the upload reports 100.
    emit progressUpdated(10);
    readControlWordSheets(workbook);
    emit progressUpdated(20);
    readNfSheet(workbook);
    emit progressUpdated(30);
    readGeneralSheet(workbook);
    dumpTemplates();
}

// Column A holds the category, C the name, E the unit and G the factor, and rows with other
// categories are skipped. A Relay row takes its two names from C and E, and a Records row takes
// its name from E. An Analogue row with an empty factor cell gets 0 and multiplies; a Pulse row
// gets 1000.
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
    // Each control-word sheet present gives its column headers from row 1, starting at column B,
    // and its row headers from column A, starting at row 2. A missing sheet adds no entry for its
    // keyword.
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
    // Each key in column A maps to the option texts from column B rightwards, up to the first
    // empty cell.
    forEachKeyedRow(workbook, [&workbook](int row, const QString& key) {
        G_nfMaps.insert(key, rowTexts(workbook, row, 2));
    });
}

void DeviceConfiguration::readGeneralSheet(XlsxReader& workbook)
{
    if (!workbook.selectSheet(QStringLiteral("General")))
        return;
    // The Settings and ControlWord rows replace the defaults that clearTemplates restored; any
    // other key becomes a column-header list for an extended control word.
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
    // Lists every known control-word keyword; a sheet the workbook lacked shows empty lists, since
    // value() yields an empty list for a missing key.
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

// Only stores the pair. request() sends frames through it, and startUpload does nothing while no
// manager is set.
void DeviceConfiguration::setConnection(ConnectionManager* manager, const QString& connectionId)
{
    m_connectionManager = manager;
    m_connectionId = connectionId;
}

// Moving to another dispatcher drops all of the old one's connections to this object; the new one
// is connected by setupConnections on the next load.
void DeviceConfiguration::setDispatcher(IEC103MessageDispatcher* dispatcher)
{
    if (m_dispatcher && m_dispatcher != dispatcher)
        disconnect(m_dispatcher, nullptr, this, nullptr);
    m_dispatcher = dispatcher;
}

void DeviceConfiguration::load(const QString& deviceModel, const QString& version, const QString& language)
{
    // An upload still running ends here; its answers are no longer awaited.
    stopUpload();
    // Connections are made before the start timer runs, so the first answer reaches its handler;
    // UniqueConnection keeps a repeated load from connecting a handler twice.
    setupConnections();
    clearTemplates();
    qDebug() << "Loading device template configurations. Please wait...";
    const QString path = findConfigFile(deviceModel, version, language);
    if (!path.isEmpty()) {
        loadFromXlsx(path);
        qDebug() << "Completed loading device template configurations from file.";
    } else {
        qWarning() << "Device template configuration file not found.";
        qInfo() << "Attempting to upload device template configurations from the device.";
    }
    // The upload follows even when a workbook loaded; names from the device then replace the
    // workbook's in each list the handlers rewrite.
    m_startTimer->start();
}

void DeviceConfiguration::setupConnections()
{
    qDebug() << "Setup connections for configurations...";
    IEC103MessageDispatcher* engine = m_dispatcher;
    // Without a dispatcher no handler is connected, and startUpload will refuse to begin.
    if (!engine)
        return;
    using D = IEC103MessageDispatcher;
    using C = DeviceConfiguration;
    connect(engine, &D::protectNameReady, this, &C::onProtectNameReady, Qt::UniqueConnection);
    connect(engine, &D::protectUnitReady, this, &C::onProtectUnitReady, Qt::UniqueConnection);
    connect(engine, &D::yaoCeNameReady, this, &C::onYaoCeNameReady, Qt::UniqueConnection);
    connect(engine, &D::yaoCeFactorReady, this, &C::onYaoCeFactorReady, Qt::UniqueConnection);
    connect(engine, &D::yaoCeUnitReady, this, &C::onYaoCeUnitReady, Qt::UniqueConnection);
    connect(engine, &D::yaoXinNameReady, this, &C::onYaoXinNameReady, Qt::UniqueConnection);
    connect(engine, &D::yaoKongNameReady, this, &C::onYaoKongNameReady, Qt::UniqueConnection);
    connect(engine, &D::pulseNameReady, this, &C::onPulseNameReady, Qt::UniqueConnection);
    connect(engine, &D::pulseFactorReady, this, &C::onPulseFactorReady, Qt::UniqueConnection);
    connect(engine, &D::pulseUnitReady, this, &C::onPulseUnitReady, Qt::UniqueConnection);
    connect(engine, &D::reportNameReady, this, &C::onReportNameReady, Qt::UniqueConnection);
}

// A missing manager ends silently and a missing dispatcher ends with a warning. In both cases no
// timer is armed, so deviceConfigurationReady is not emitted.
void DeviceConfiguration::startUpload()
{
    if (!m_connectionManager)
        return;
    if (!m_dispatcher) {
        qWarning() << "No engine given; device template configurations are not uploaded.";
        return;
    }
    qDebug() << "Uploading device template conifgurations from the device.";
    request(Step::ProtectNames, m_dispatcher->buildReadProtectNamesRequest());
}

// The awaited step is set before the frame goes out, so an answer sees it. A positive
// uploadTimerMs stops the step timer and waits that long on the upload timer; otherwise the step
// timer restarts with stepMs and the upload timer is left as it was.
void DeviceConfiguration::request(Step next, const QByteArray& frame, int uploadTimerMs)
{
    m_step = next;
    if (uploadTimerMs > 0) {
        m_stepTimer->stop();
        m_uploadTimer->start(uploadTimerMs);
    } else {
        m_stepTimer->start();
    }
    if (m_connectionManager)
        m_connectionManager->sendData(m_connectionId, frame);
}

// Leaves the step at None, which no handler checks for, so answers arriving after the end are
// ignored.
void DeviceConfiguration::stopUpload()
{
    m_startTimer->stop();
    m_uploadTimer->stop();
    m_stepTimer->stop();
    m_step = Step::None;
}

void DeviceConfiguration::onProtectNameReady(const QStringList& indexes, const QStringList& values)
{
    if (!accepts(Step::ProtectNames))
        return;
    // With no indexes, the protection units are skipped and the upload moves on to measured names.
    // The protection list stays empty, since the workbook never fills it.
    if (indexes.isEmpty()) {
        request(Step::YaoCeNames, m_dispatcher->buildReadYaoCeNamesRequest());
        return;
    }
    request(Step::ProtectUnits, m_dispatcher->buildReadProtectUnitsRequest());
    qDebug() << "Replace local protect names with uploaded names:" << values;
    G_protectConfigs = analoguesNamed(values);
    // Progress rises along the chain, 32 here, through 50 after the measured units, to 75 after
    // the pulse units.
    emit progressUpdated(32);
}

void DeviceConfiguration::onProtectUnitReady(const QStringList& indexes, const QStringList& values)
{
    Q_UNUSED(indexes);
    if (!accepts(Step::ProtectUnits))
        return;
    // The measured-names request waits measuredNamesMs on the upload timer instead of the step
    // timer.
    request(Step::YaoCeNames, m_dispatcher->buildReadYaoCeNamesRequest(), m_times.measuredNamesMs);
    qDebug() << "Replace local protect units with uploaded units:" << values;
    setUnits(G_protectConfigs, values);
    emit progressUpdated(38);
}

void DeviceConfiguration::onYaoCeNameReady(const QStringList& names)
{
    if (!accepts(Step::YaoCeNames))
        return;
    // Stopped by hand because the requests below only arm the step timer; left running, the upload
    // timer would end the upload partway through.
    m_uploadTimer->stop();
    // Without names from the device the workbook's measured values stay.
    if (names.isEmpty()) {
        request(Step::YaoXinNames, m_dispatcher->buildReadYaoXinNamesRequest());
        return;
    }
    request(Step::YaoCeFactors, m_dispatcher->buildReadYaoCeFactorsRequest());
    qDebug() << "Replace local analogue names with uploaded names:" << names;
    G_analogueConfigs = analoguesNamed(names);
    emit progressUpdated(40);
}

void DeviceConfiguration::onYaoCeFactorReady(const QStringList& factors)
{
    if (!accepts(Step::YaoCeFactors))
        return;
    request(Step::YaoCeUnits, m_dispatcher->buildReadYaoCeUnitsRequest());
    qDebug() << "Replace local analogue factors with uploaded factors:" << factors;
    // The device's factors divide.
    for (int i = 0; i < G_analogueConfigs.size(); ++i) {
        // Factors pair with entries by position. An entry without a factor, or with text that is
        // not a plain number, gets 0.
        G_analogueConfigs[i].cc2 = factorValue(factors.value(i), 0.0);
        G_analogueConfigs[i].useMultiply = false;
    }
    emit progressUpdated(45);
}

void DeviceConfiguration::onYaoCeUnitReady(const QStringList& units)
{
    if (!accepts(Step::YaoCeUnits))
        return;
    request(Step::YaoXinNames, m_dispatcher->buildReadYaoXinNamesRequest());
    qDebug() << "Replace local analogue units with uploaded units:" << units;
    setUnits(G_analogueConfigs, units);
    emit progressUpdated(50);
}

void DeviceConfiguration::onYaoXinNameReady(const QStringList& names)
{
    if (!accepts(Step::YaoXinNames))
        return;
    request(Step::YaoKongNames, m_dispatcher->buildReadYaoKongNamesRequest());
    qDebug() << "Replace local digital names with uploaded names:" << names;
    // The workbook's digital list is replaced even by an empty answer, unlike the measured and
    // protection names; the relay and pulse lists are replaced the same way.
    G_digitalConfigs.clear();
    for (const QString& name : names)
        G_digitalConfigs.append({name});
    emit progressUpdated(55);
}

void DeviceConfiguration::onYaoKongNameReady(const QStringList& indexes, const QStringList& names)
{
    if (!accepts(Step::YaoKongNames))
        return;
    request(Step::PulseNames, m_dispatcher->buildReadPulseNamesRequest());
    qDebug() << "Replace local relay names with uploaded names:" << names;
    // relayPairs places the names by their entry numbers and pairs them two to a relay.
    G_relayConfigs = relayPairs(indexes, names);
    emit progressUpdated(60);
}

void DeviceConfiguration::onPulseNameReady(const QStringList& names)
{
    if (!accepts(Step::PulseNames))
        return;
    request(Step::PulseFactors, m_dispatcher->buildReadPulseFactorsRequest());
    qDebug() << "Replace local pulse names with uploaded names:" << names;
    G_pulseConfigs.clear();
    for (const QString& name : names)
        G_pulseConfigs.append({name, QString(), kPulseFactorWhenEmpty});
    emit progressUpdated(65);
}

void DeviceConfiguration::onPulseFactorReady(const QStringList& factors)
{
    if (!accepts(Step::PulseFactors))
        return;
    request(Step::PulseUnits, m_dispatcher->buildReadPulseUnitsRequest());
    qDebug() << "Replace local pulse factors with uploaded factors:" << factors;
    // A missing or non-numeric factor gives 0 here, not the 1000 default.
    for (int i = 0; i < G_pulseConfigs.size(); ++i)
        G_pulseConfigs[i].cc2 = factorValue(factors.value(i), 0.0);
    emit progressUpdated(70);
}

void DeviceConfiguration::onPulseUnitReady(const QStringList& units)
{
    if (!accepts(Step::PulseUnits))
        return;
    // Report names are read one group at a time from kFirstReportGroup upwards; resetting the
    // counter makes every upload start at the first group.
    m_reportGroup = kFirstReportGroup;
    request(Step::ReportNames, m_dispatcher->buildReadReportNamesRequest(m_reportGroup));
    qDebug() << "Replace local pulse units with uploaded units:" << units;
    setUnits(G_pulseConfigs, units);
    emit progressUpdated(75);
}

void DeviceConfiguration::onReportNameReady(const QStringList& names)
{
    if (!accepts(Step::ReportNames))
        return;
    // The workbook's report names go as soon as the device sends its own.
    if (m_reportGroup == kFirstReportGroup)
        G_recordConfigs.clear();
    // The group number prints as two hex digits, for example 0x0A for group 10.
    qDebug().noquote() << QStringLiteral("New report segment: 0x%1, names: %2")
                              .arg(int(m_reportGroup), 2, 16, QLatin1Char('0'))
                              .arg(names.join(QStringLiteral(", ")));
    for (const QString& name : names)
        G_recordConfigs.append({name});
    // The engine reports names of the groups up to 0xEF only, so the
    // upload timer ends the upload after the request for 0xF0 at the latest.
    ++m_reportGroup;
    // The next group is requested even after an empty answer. With the step timer stopped, only
    // reportSegmentMs passing without an answer ends the upload.
    request(Step::ReportNames, m_dispatcher->buildReadReportNamesRequest(m_reportGroup), m_times.reportSegmentMs);
    // With the counter at 0xE8 (232) after an answer, progress is 2 × 232 − 373 = 91.
    emit progressUpdated(2 * int(m_reportGroup) - 373);
}

// A step left unanswered for stepMs ends the upload the same way as the upload timer, keeping
// whatever names had arrived.
void DeviceConfiguration::onStepTimeout()
{
    qWarning() << "The device did not answer the template upload in time; the upload ends.";
    onUploadTimeout();
}

void DeviceConfiguration::onUploadTimeout()
{
    // Disconnected before anyone hears of the end, so that a load started
    // from deviceConfigurationReady keeps its connections.
    stopUpload();
    if (m_dispatcher)
        disconnect(m_dispatcher, nullptr, this, nullptr);
    // Every end, whether early or after the last report group, reports 100 and readiness; the
    // lists keep what was uploaded up to that point.
    emit progressUpdated(100);
    emit deviceConfigurationReady();
    dumpTemplates();
}

// Places names by the decimal entry numbers in indexes and pairs consecutive entries into relays.
// For example, indexes {1, 2, 4} with names {a, b, c} give four entries, a, b, empty and c, and so
// the relays (a, b) and (empty, c).
QList<Relay> DeviceConfiguration::relayPairs(const QStringList& indexes, const QStringList& names)
{
    if (indexes.isEmpty())
        return {};
    bool isNumber = false;
    // The last index sets how many entries there are; a last index that is not a number gives
    // none, and an empty list has already returned.
    const int lastIndex = indexes.last().toInt(&isNumber, 10);
    // Entry numbers are one byte.
    const int last = isNumber ? qBound(0, lastIndex, 255) : 0;

    // Entry n takes the name at the cursor when the cursor's index is n; an
    // index out of order stops the cursor, and the names after it are lost.
    QStringList placed;
    int cursor = 0;
    for (int n = 1; n <= last; ++n) {
        bool matched = false;
        // Matching stops once either list runs out, so names beyond the indexes, or indexes beyond
        // the names, are never placed.
        if (cursor < indexes.size() && cursor < names.size()) {
            bool ok = false;
            matched = indexes.at(cursor).toInt(&ok, 10) == n && ok;
        }
        // A number with no matching index gets an empty name and leaves the cursor where it is.
        placed << (matched ? names.at(cursor++) : QString());
    }

    QList<Relay> pairs;
    // An odd count gives the last relay an empty second name through value(i + 1): three entries
    // a, b and c give (a, b) and (c, empty).
    for (int i = 0; i < placed.size(); i += 2)
        pairs.append({placed.at(i), placed.value(i + 1)});
    return pairs;
}
