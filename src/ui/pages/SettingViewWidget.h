#pragma once

#include "Setting.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QGroupBox;
class QModelIndex;
class QPushButton;
class QSpinBox;
class QTableView;
class SettingsGroupModel;

// The busy time-outs of a settings page; a chain of requests that has not
// ended within its time-out is over, and its late answers change nothing.
struct SettingViewTimes
{
    int uploadMs = 20000;
    int downloadMs = 30000;
    int activeGroupMs = 30000;
    int restartMs = 15000;
};

// One settings category: the table of one setting group with upload, the
// two-step download, the active group (protection only), Save and Open,
// and the control-word editors (SettingViewControlWords.cpp). Save and
// Open live in SettingViewWorkbook.cpp.
//
// Engine answers reach every page; each page acts only on the answers of a
// chain it started itself, for its own group, in the order the chain waits
// for them.
class SettingViewWidget : public QWidget
{
    Q_OBJECT
public:
    using Times = SettingViewTimes;

    SettingViewWidget(uchar group, bool isProtection, QWidget* parent = nullptr, const Times& times = Times());

    void setTitle(const QString& title);
    QString pageTitle() const { return title; }
    uchar settingGroup() const { return group; }

    // Neither the manager nor the engine is owned.
    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* engine);
    void setConnected(bool connected);

public slots:
    void onUploadActiveSettingGroup();
    void onDownloadActiveSettingGroup();
    void onUpload();
    void onDownload();
    void onSave();
    void onOpen();
    void clearTable();
    bool checkUser(const QString& password);
    bool checkUser();

    QHash<int, QSet<int>> getCheckedCellIndexForColumn(const QString& unit);
    QHash<int, QSet<int>> getCheckedCellIndexForRow(const QVector<int>& rows);
    void onBI();
    void onBO();
    void onLED();
    void onFUNC();
    void onCOMM();
    void onLED1(int row);
    void onControlWord(int row);
    void onControlWordInSummaryTable(const QString& unit);
    void onClickNewValueAtRow(int row);
    int getControlWordColumnCount(const QString& unit);
    int getControlWordCountForColumn(const QString& unit);
    int getControlWordRowCount(const QString& unit);
    int getControlWordCountForRow(const QString& unit);
    bool isControlWordCountMatch(const QString& unit, int settingCount);
    bool isControlWordCountMatchForBI(const QString& unit, int settingCount);

    bool getSettingRangeForUnit(const QString& unit, int& firstRow, int& count);
    QVector<int> getSettingRowsForUnit(const QString& unit);
    QStringList getSettingRowsName(const QVector<int>& v);
    void onActiveSettingGroupReady(int group);
    void onActiveSettingGroupDownloadReady(int group);
    void onSettingGroupCheckReady(uchar group);
    void onSettingNameReady(uchar group, const QStringList& indexes, const QStringList& values);
    void onSettingUnitReady(uchar group, const QStringList& indexes, const QStringList& values);
    void onSettingPrecisionReady(uchar group, const QStringList& indexes, const QStringList& values);
    void onSettingRangeReady(uchar group, const QStringList& indexes, const QStringList& mins,
                             const QStringList& maxs);
    void onSettingValueReady(uchar group, const QStringList& indexes, const QStringList& values,
                             uchar widthForUInt);
    void onSettingDownloadCheckReady(uchar group);
    void onSettingDownloadReady(uchar group, bool success);

signals:
    void loading(const QString& message, int timeout = 30000);
    void progressLoading(const QString& message, int timeout = 30000);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(const QString& msg);

private:
    // What the running chain waits for next.
    enum class Step {
        None,
        UploadGroupCheck,
        Names,
        Units,
        Precisions,
        Ranges,
        Values,
        DownloadGroupCheck,
        DownloadCheck,
        DownloadResult,
        ActiveGroupRead,
        ActiveGroupSwitch,
    };

    void setupUi();
    void connectSignals();
    bool isConnectedOrWarn();
    void send(const QByteArray& frame);
    void startChain(Step first, int timeoutMs);
    // Whether the running chain waits for step; a chain past its time-out
    // ends here.
    bool awaits(Step step);
    void endChain() { m_step = Step::None; }
    void finishDownload(bool success);

    // Whether the values answer gave the row an entry: only such rows are
    // written.
    bool rowHasEntry(int row) const;
    int writtenRowCount() const;
    // The row of the first New Value that the write frame cannot carry,
    // -1 when every row fits.
    int firstUnwritableRow() const;
    QByteArray buildWriteSettingValuesCommand(bool confirmStep);
    void refuseInvalidNewValue(const QModelIndex& cell, const QString& title);

    void updateControlWordButtons();
    void resetControlWordButtons();
    // Column layout (BO, LED, FUNC, COMM): the rows of the kind and the
    // words of each column.
    void editColumnLayout(const QString& kind, const QString& icon, const QString& caption);
    void writeWord(int row, int word);

    ConnectionManager* connectionManager = nullptr;
    QString connectionId;
    IEC103MessageDispatcher* dispatcher = nullptr;
    bool connected = false;
    QTableView* tableView = nullptr;
    SettingsGroupModel* model = nullptr;
    SettingsGroup uploadedSettings;
    QSpinBox* activeGroupSpinBox = nullptr;
    QSpinBox* groupSpinBox = nullptr;
    uchar group = 0;
    bool isProtection = false;
    QPushButton* downloadButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* openButton = nullptr;
    QGroupBox* controlWordBox = nullptr;
    QPushButton* biButton = nullptr;
    QPushButton* boButton = nullptr;
    QPushButton* ledButton = nullptr;
    QPushButton* funcButton = nullptr;
    QPushButton* commButton = nullptr;
    bool hasBI = false;
    bool hasBO = false;
    bool hasLED = false;
    bool hasFUNC = false;
    bool hasCOMM = false;
    QString title;
    uchar widthForUInt = 2;

    Times m_times;
    Step m_step = Step::None;
    QElapsedTimer m_chainClock;
    int m_chainTimeoutMs = 0;
    // The entry numbers of the names answer, by row (-1: none).
    QVector<int> m_nameEntries;
    // Rows the values answer gave an entry: only these are written.
    QVector<bool> m_rowHasEntry;
};
