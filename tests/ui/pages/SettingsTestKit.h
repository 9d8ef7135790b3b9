#pragma once

#include "ModalDriver.h"
#include "PageTestKit.h"
#include "RelayBench.h"
#include "ScriptedRelay.h"
#include "SettingViewWidget.h"
#include "SignalRecorder.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableView;
class SettingsGroupModel;

// Setting points of the scripted relay: a float, and an unsigned of width
// bytes; both send their precision as two numbers, 5 then the decimals.
ScriptedRelay::SettingPoint floatPoint(uchar entry, const QString& name, const QString& unit, float value,
                                       float min, float max, int decimals);
ScriptedRelay::SettingPoint wordPoint(uchar entry, const QString& name, const QString& unit, quint32 word,
                                      uchar width, float min, float max);

// The six requests of one upload of the group, as hex text, for address 3.
QStringList uploadRequests(uchar group);

// A settings category page on the relay bench, with the user at its
// dialogs and a recorder of its signals.
class PageFixture
{
public:
    explicit PageFixture(uchar group = 0, bool isProtection = true, const SettingViewTimes& times = SettingViewTimes());

    // The link is up, the page attached as the main window would and shown.
    bool connect();
    // Clicks Upload and presses OK on the note; true when the note said
    // "Upload successful". The requests recorded so far are cleared first,
    // the dialogs seen after.
    bool upload();

    QPushButton* button(const QString& name) const;
    QTableView* table() const;
    SettingsGroupModel* model() const;
    QModelIndex newValueCell(int row) const;
    // Every request the relay received, as hex text.
    QStringList requests() const;
    // Waits until the relay has received count requests in all.
    bool waitForRequests(int count, int timeoutMs = kPatienceMs) const;

    RelayBench bench;
    SettingViewWidget page;
    ModalDriver dialogs;
    SignalRecorder busy;
};
