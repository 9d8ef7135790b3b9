#pragma once

#include "DFRViewWidget.h"
#include "Patience.h"

#include "ConnectionInterface.h"
#include "DeviceState.h"
#include "FaultRecordScript.h"
#include "HexText.h"
#include "ModalDriver.h"
#include "RelayBench.h"
#include "SignalRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

// The fault-record page on a scripted relay over TCP, with the main
// window's part played here: the link, the engine fed with its data, the
// connected flag (also when the link goes away) and the connection.

namespace dfr {

constexpr uchar kAddress = ScriptedRelay::kAddress;
const QString kModel = QStringLiteral("ZR301");
constexpr int kAlgorithm = 9;

inline QString waveDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/FaultRecord/WaveFiles");
}

// Everything in the wave folder, hidden and temporary files included.
inline QStringList waveFiles()
{
    return QDir(waveDir()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline PeerAsdu::Fault listEntry(quint16 fan, int month, int milliseconds)
{
    PeerAsdu::Fault fault;
    fault.fan = fan;
    fault.year = 2027;
    fault.month = month; // 0: no valid time
    fault.day = 3;
    fault.hour = 4;
    fault.minute = 5;
    fault.milliseconds = milliseconds;
    return fault;
}

// The channel names the relay gives, in channel order: with "=" in two.
inline QStringList channelNamePool()
{
    return {"Ia", "DC1=", "U=a", "Uz2", "Ib", "Ic", "3I0"};
}

inline QList<qint16> channelSamples(int channel, int count)
{
    QList<qint16> values;
    for (int j = 0; j < count; ++j)
        values << qint16(std::lround(1000.0 * channel * std::sin(j * 3.14159265358979 / 10.0 + channel)));
    return values;
}

// A record of the given number of channels, answered step by step. Its
// list holds three entries, the second without a valid time; the third
// (FAN 7, shown in row 1) is the one the tests pick. The selection answer
// names another FAN.
inline FaultRecordScript recordScript(int channels, int samples = 250, int perAsdu = 100)
{
    FaultRecordScript s;
    s.stepwise = true;
    s.list = {listEntry(5, 1, 1000), listEntry(6, 0, 2000), listEntry(7, 2, 6007)};
    s.selectedFan = 99;
    s.nof = 1;
    s.elements = quint16(samples);
    s.interval = 1000;
    s.hour = 4;
    s.minute = 5;
    s.msecond = 6107;
    s.originalStates = {1, 2};
    s.changes = {{3, 1, 2}, {120, 2, 1}};
    for (int k = 1; k <= channels; ++k) {
        FaultRecordScript::Channel c;
        c.reference = 0.01f * float(k);
        c.values = channelSamples(k, samples);
        s.channels << c;
    }
    s.valuesPerAsdu = perAsdu;
    s.analogNames = channelNamePool().mid(0, channels);
    s.digitalNames = QStringList{"BI1 Trip", "BI2"};
    s.dcValues = {1.0f, 200.0f, 8.0f, 1e-5f, 0.5f, -2.0f};
    return s;
}

inline QString requestText(const char* form, int fan, int acc = 0)
{
    return QString::fromLatin1(form).arg(fan & 0xFF, 2, 16, QLatin1Char('0')).arg(acc, 2, 16, QLatin1Char('0')).toUpper();
}

// The requests of one whole upload of the script's record, picked as FAN fan.
inline QList<QByteArray> wholeUploadRequests(const FaultRecordScript& s, int fan, bool dc)
{
    QStringList texts{QStringLiteral("18 81 1F 03 FE 00 18 01 00 00 00"),
                      requestText("18 81 1F 03 FE 00 01 01 %1 00 00", fan),
                      requestText("18 81 1F 03 FE 00 02 01 %1 00 00", fan)};
    for (int i = 0; i < 3; ++i)
        texts << requestText("18 81 1F 03 FE 00 10 01 %1 00 00", fan);
    const int noc = s.channelCount < 0 ? s.channels.size() : s.channelCount;
    for (int k = 1; k <= noc; ++k) {
        texts << requestText("19 81 1F 03 FE 00 44 01 %1 00 %2", fan, k);
        const int values = k <= s.channels.size() ? s.channels.at(k - 1).values.size() : 0;
        const int chunks = (values + s.valuesPerAsdu - 1) / s.valuesPerAsdu;
        for (int i = 0; i <= chunks; ++i)
            texts << requestText("18 81 1F 03 FE 00 08 01 %1 00 %2", fan, k);
    }
    texts << QStringLiteral("15 81 2A 03 FE F1 01 01 10 00 0A") << QStringLiteral("15 81 2A 03 FE F1 02 01 11 00 0A");
    if (dc)
        texts << QStringLiteral("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 50")
              << QStringLiteral("15 81 2A 03 FE F1 0B 01 03 00 01");
    QList<QByteArray> frames;
    for (const QString& text : texts)
        frames << hex(text);
    return frames;
}

inline QJsonArray jsonTexts(const QStringList& texts)
{
    return QJsonArray::fromStringList(texts);
}

// What the page collects of the script's record, for the independent
// writer: the FAN and time of the row picked, the rest of the answers.
inline QJsonObject expectedRecord(const FaultRecordScript& s, const PeerAsdu::Fault& picked,
                                  const QMap<QString, QString>& dcParameters)
{
    QJsonObject o;
    o["deviceModel"] = kModel;
    o["algorithmCode"] = kAlgorithm;
    o["faultNumber"] = picked.fan;
    o["faultTime"] = QStringLiteral("%1/%2/%3 %4:%5:%6.%7")
                         .arg(picked.year)
                         .arg(picked.month, 2, 10, QLatin1Char('0'))
                         .arg(picked.day, 2, 10, QLatin1Char('0'))
                         .arg(picked.hour, 2, 10, QLatin1Char('0'))
                         .arg(picked.minute, 2, 10, QLatin1Char('0'))
                         .arg(picked.milliseconds / 1000, 2, 10, QLatin1Char('0'))
                         .arg(picked.milliseconds % 1000, 3, 10, QLatin1Char('0'));
    o["faultHour"] = s.hour;
    o["faultMinute"] = s.minute;
    o["faultMsecond"] = s.msecond;
    o["sampleInterval"] = s.interval;
    QStringList originals, positions, channels, states;
    for (uchar state : s.originalStates)
        originals << QString::number(state);
    for (const PeerAsdu::Tag& tag : s.changes) {
        positions << QString::number(tag.position);
        channels << QString::number(tag.channel);
        states << QString::number(tag.state);
    }
    o["digitalChannelOriginalValues"] = jsonTexts(originals);
    o["waveIds"] = jsonTexts(positions);
    o["digitalIds"] = jsonTexts(channels);
    o["newStates"] = jsonTexts(states);
    QJsonArray factors;
    QJsonArray values;
    // Channel k's values are entry k - 1; a channel after the last with
    // values leaves no entry.
    int lastWithValues = 0;
    for (int k = 1; k <= s.channels.size(); ++k) {
        factors.append(double(1.0f / s.channels.at(k - 1).reference));
        if (!s.channels.at(k - 1).values.isEmpty())
            lastWithValues = k;
    }
    for (int k = 1; k <= lastWithValues; ++k) {
        QStringList texts;
        for (qint16 v : s.channels.at(k - 1).values)
            texts << QString::number(v);
        values.append(jsonTexts(texts));
    }
    o["channelFactors"] = factors;
    o["analogChannelValues"] = values;
    QStringList names = s.analogNames;
    for (QString& name : names)
        name.remove(QLatin1Char('='));
    o["analogChannelNames"] = jsonTexts(names);
    o["digitalChannelNames"] = jsonTexts(s.digitalNames);
    QJsonObject dc;
    for (auto it = dcParameters.cbegin(); it != dcParameters.cend(); ++it)
        dc[it.key()] = it.value();
    o["dcParameters"] = dc;
    return o;
}

// The triple the independent writer makes of the record: its .cfg path.
inline QString writeWithScript(const QJsonObject& record, const QString& dir)
{
    QFile json(dir + QStringLiteral("/record.json"));
    if (!json.open(QIODevice::WriteOnly))
        return QString();
    json.write(QJsonDocument(record).toJson());
    json.close();
    const QString out = dir + QStringLiteral("/out");
    QDir().mkpath(out);
    QProcess script;
    script.start(QStringLiteral(PYTHON), {QStringLiteral(COMTRADE_WRITER), json.fileName(), out});
    if (!script.waitForFinished(kPatienceMs) || script.exitCode() != 0)
        return QString();
    return QString::fromUtf8(script.readAllStandardOutput()).trimmed();
}

// What the list dialog showed when the user acted on it.
struct ListSeen
{
    QString title;
    QSize size;
    bool modal = false;
    bool helpButton = true;
    QStringList headers;
    QStringList rows; // "number|time|button text" per row
    QList<int> rowHeights;
    int actionWidth = 0;
    bool iconSet = false;
};

// Looks at the list dialog, then presses the Upload button of the row
// (-1: closes the dialog with Escape).
inline ModalDriver::Step pickRow(int row, ListSeen* seen = nullptr)
{
    return [row, seen](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>();
        if (!table)
            return;
        if (seen) {
            seen->title = dialog->windowTitle();
            seen->size = dialog->size();
            seen->modal = dialog->windowModality() == Qt::ApplicationModal;
            seen->helpButton = dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
            seen->iconSet = !dialog->windowIcon().isNull();
            for (int c = 0; c < table->columnCount(); ++c)
                seen->headers << table->horizontalHeaderItem(c)->text();
            for (int r = 0; r < table->rowCount(); ++r) {
                auto* button = qobject_cast<QPushButton*>(table->cellWidget(r, 2));
                seen->rows << QStringLiteral("%1|%2|%3")
                                  .arg(table->item(r, 0)->text(), table->item(r, 1)->text(),
                                       button ? button->text() : QString());
                seen->rowHeights << table->rowHeight(r);
            }
            seen->actionWidth = table->columnWidth(2);
        }
        if (row < 0 || row >= table->rowCount()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        QTest::mouseClick(qobject_cast<QPushButton*>(table->cellWidget(row, 2)), Qt::LeftButton);
    };
}

inline QAction* tabAction(DFRViewWidget& page, const QString& text)
{
    auto* tabs = page.findChild<QTabWidget*>();
    QWidget* tab = tabs ? tabs->currentWidget() : nullptr;
    auto* bar = tab ? tab->findChild<QToolBar*>() : nullptr;
    if (!bar)
        return nullptr;
    for (QAction* action : bar->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

struct Fixture
{
    explicit Fixture(const FaultRecordScript& script = recordScript(2, 30, 20))
    {
        setDeviceModel(kModel);
        setComtradeAlgorithm(kAlgorithm);
        bench.relay.update([&](ScriptedRelay& relay) { relay.faultRecord = script; });
        ok = connect();
        page.resize(900, 600);
        page.show();
        ok = ok && QTest::qWaitForWindowExposed(&page, kPatienceMs);
    }
    ~Fixture() { resetGlobals(); }

    // Connects the relay and hands the page the link, as the main window
    // does after a connect; when the link goes away the page is told.
    bool connect()
    {
        if (!bench.connectRelay())
            return false;
        bench.attach(page);
        ConnectionInterface* link = bench.manager.connection(bench.linkId());
        if (!link)
            return false;
        QObject::connect(link, &ConnectionInterface::disconnected, &page, [this] {
            page.setConnected(false);
            ++disconnects;
        });
        return true;
    }

    void script(const std::function<void(FaultRecordScript&)>& change)
    {
        bench.relay.update([&](ScriptedRelay& relay) { change(relay.faultRecord); });
    }

    // From the current tab; when it shows a record, from a new tab, as the
    // user opens one with "+".
    void upload()
    {
        QAction* action = tabAction(page, QStringLiteral("Upload"));
        if (!action) {
            auto* tabs = page.findChild<QTabWidget*>();
            if (auto* plus = tabs->cornerWidget(Qt::TopRightCorner)->findChild<QToolButton*>())
                QTest::mouseClick(plus, Qt::LeftButton);
            action = tabAction(page, QStringLiteral("Upload"));
        }
        if (action)
            action->trigger();
    }

    bool progressDone() const { return recorder.texts().contains(QStringLiteral("progressChange(100)")); }
    bool waitForProgressDone(int timeoutMs = kPatienceMs) const
    {
        return QTest::qWaitFor([this] { return progressDone(); }, timeoutMs);
    }
    // Until the relay has received nothing new for quietMs.
    void waitQuiet(int quietMs = 300)
    {
        int seen = -1;
        while (seen != bench.requests().size()) {
            seen = bench.requests().size();
            QTest::qWait(quietMs);
        }
    }
    QStringList progress() const { return recorder.texts(QStringLiteral("progressChange")); }
    QString tabText() const
    {
        auto* tabs = page.findChild<QTabWidget*>();
        return tabs->tabText(tabs->currentIndex());
    }

    bool ok = false;
    int disconnects = 0;
    RelayBench bench;
    DFRViewWidget page;
    SignalRecorder recorder{&page};
    ModalDriver user;
};

} // namespace dfr

Q_DECLARE_METATYPE(FaultRecordScript)
