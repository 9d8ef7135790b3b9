#pragma once

#include "RelayBench.h"
#include "ScriptedRelay.h"
#include "SettingViewWidget.h"
#include "SignalRecorder.h"

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QAbstractItemView;
class QPushButton;
class QTableView;
class QWidget;
class SettingsGroupModel;

// Answers the modal dialogs of a test one after the other, as a user
// would: each dialog that becomes the active modal widget is recorded
// ("title: text", the countdown left out) and handed to the next queued
// action. A dialog with no action left is closed as rejected.
class DialogDriver : public QObject
{
public:
    using Action = std::function<void(QWidget* dialog)>;

    DialogDriver();

    DialogDriver& then(const Action& action);
    QStringList seen() const { return m_seen; }
    int pending() const { return m_actions.size(); }
    // Spins the event loop until count dialogs were seen.
    bool waitForSeen(int count, int timeoutMs = 15000) const;
    void clear();

    // The dialog's text as recorded: its title and the texts of its labels.
    static QString describe(QWidget* dialog);

    static Action pressOk();
    static Action pressCancel();
    static Action leaveOpen(); // until it closes itself
    static Action typeCode(const QString& code);
    static Action chooseGroup(int group);
    static Action chooseFile(const QString& path);
    // Runs check on the dialog, then the action.
    static Action inspect(const std::function<void(QWidget*)>& check, const Action& action);

private:
    void poll();

    QTimer m_timer;
    QList<Action> m_actions;
    QStringList m_seen;
};

// Clicks as a user does.
void clickButton(QWidget* button);
// Double-clicks the cell, selects the editor's text and types the text
// followed by Enter.
void typeIntoCell(QAbstractItemView* view, const QModelIndex& index, const QString& text);
// A mouse click at a point inside the cell, from its left edge.
void clickCell(QAbstractItemView* view, const QModelIndex& index, int fromLeft);
// The cell texts of a table, a row per entry, columns joined by "|".
QStringList tableTexts(const QTableView* view);
// Whether the cell lies within the visible part of the view.
bool isCellVisible(QTableView* view, const QModelIndex& index);

// Setting points of the scripted relay: a float, and an unsigned of width
// bytes; both send their precision as two numbers, 5 then the decimals.
ScriptedRelay::SettingPoint floatPoint(uchar entry, const QString& name, const QString& unit, float value,
                                       float min, float max, int decimals);
ScriptedRelay::SettingPoint wordPoint(uchar entry, const QString& name, const QString& unit, quint32 word,
                                      uchar width, float min, float max);

// The six requests of one upload of the group, as hex text, for address 3.
QStringList uploadRequests(uchar group);

// A settings category page on the relay bench, with the dialog driver and
// a recorder of its signals.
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
    bool waitForRequests(int count, int timeoutMs = 5000) const;

    RelayBench bench;
    SettingViewWidget page;
    DialogDriver dialogs;
    SignalRecorder busy;
};
