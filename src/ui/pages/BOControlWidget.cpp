/*
 * Builds one tab of kButtonCount buttons, two to a row, and turns a button press into a single
 * binary-output control frame for that button's grid row and column. A press first needs the
 * confirm-code prompt and a live link, which setConnection and setConnected supply. It then sends
 * the frame and raises the busy display. The dispatcher's boControlReady answer, connected in
 * connectSignals, ends the busy display and reports the outcome. updateButtonNames relabels the
 * buttons from G_relayConfigs and hides those without a relay name.
 */
#include "BOControlWidget.h"

#include "ConnectionManager.h"
#include "DeviceTemplates.h"
#include "IEC103MessageDispatcher.h"
#include "PageHelpers.h"
#include "SettingsManager.h"
#include "ZevoResources.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The relay name a button shows, as the device gave it.
const char* const kRelayName = "relayName";
} // namespace

BOControlWidget::BOControlWidget(QWidget* parent)
    : QWidget(parent)
{
    initZevoResources();
    tabWidget = new QTabWidget(this);
    tabWidget->addTab(createTestPage(), QIcon(QStringLiteral(":/icon/kaichu-chuandong.png")), tr("BO TEST"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabWidget);
}

QWidget* BOControlWidget::createTestPage()
{
    auto* page = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(page);
    auto* holder = new QWidget(page);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setContentsMargins(0, 0, 0, 0);
    // Button i sits at row i >> 1 and column i & 1, so button 7 (i = 6) is at row 3, column 0. The
    // lambda captures these values once, and they stay with that button.
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new QPushButton(QIcon(QStringLiteral(":/icon/switch.png")),
                                       QStringLiteral("%1 %2").arg(tr("BO")).arg(i + 1), holder);
        button->setIconSize(QSize(26, 26));
        button->setFixedWidth(200);
        button->setMinimumHeight(60);
        buttons.append(button);
        const int row = i >> 1;
        const int column = i & 1;
        grid->addWidget(button, row, column);
        connect(button, &QPushButton::clicked, this,
                [this, button, row, column] { onButtonPressed(button, row, column); });
    }
    holder->setLayout(grid);

    auto* centred = new QHBoxLayout;
    centred->addStretch(0);
    centred->addWidget(holder);
    centred->addStretch(0);
    pageLayout->addStretch(0);
    pageLayout->addLayout(centred);
    pageLayout->addStretch(0);
    return page;
}

void BOControlWidget::setConnection(ConnectionManager* manager, const QString& connectionId,
                                    IEC103MessageDispatcher* dispatcher)
{
    connectionManager = manager;
    this->connectionId = connectionId;
    this->dispatcher = dispatcher;
    // Connecting here means each new dispatcher is wired as soon as it is handed over.
    connectSignals();
}

void BOControlWidget::connectSignals()
{
    // Qt::UniqueConnection lets setConnection run again with the same dispatcher without one
    // answer being handled twice.
    if (dispatcher)
        connect(dispatcher, &IEC103MessageDispatcher::boControlReady, this, &BOControlWidget::onBOControlReady,
                Qt::UniqueConnection);
}

void BOControlWidget::updateButtonNames()
{
    // Each entry of G_relayConfigs names two buttons. With 3 entries, buttons 0 to 5 take their
    // names and buttons 6 to 11 are hidden.
    const int pairs = G_relayConfigs.size();
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* button = buttons.at(i);
        if (i >= 2 * pairs) {
            button->hide();
            continue;
        }
        const Relay& relay = G_relayConfigs.at(i / 2);
        button->show();
        // Even buttons take the pair's first name and odd buttons its second, matching the column
        // the button sits in.
        const QString name = i % 2 == 0 ? relay.name1 : relay.name2;
        button->setText(literalButtonText(name));
        button->setProperty(kRelayName, name);
        // A pair with only one name shows only that button.
        if (name.isEmpty())
            button->hide();
    }
}

bool BOControlWidget::isConnectedOrWarn()
{
    // Without the link the main window hands over there is nothing to send on.
    if (connected && connectionManager && dispatcher)
        return true;
    runMessage(tr("Not connected"), tr("Not connected to the device yet. Please connect first."),
               QStringLiteral(":/icon/warning.png"), 10);
    return false;
}

void BOControlWidget::onButtonPressed(QPushButton* button, int row, int column)
{
    if (!checkUser())
        return;
    if (!isConnectedOrWarn())
        return;
    qDebug() << "BO" << button->property(kRelayName).toString() << "clicked.";
    // The device numbers from 1, so button 7 (row 3, column 0) sends 4 and 1.
    const QByteArray frame = dispatcher->buildBOControlCommand(uchar(row + 1), uchar(column + 1));
    connectionManager->sendData(connectionId, frame);
    // The busy display stays up until onBOControlReady or the time-out, whichever comes first.
    emit loading(tr("Running..."), kBusyTimeoutMs);
}

// Every acknowledgement gets its note, however late: no command is tracked.
void BOControlWidget::onBOControlReady(bool success)
{
    // Ends the busy display before the note, so the note is not hidden behind it.
    emit doneLoading();
    if (success)
        runMessage(tr("BO TEST"), tr("Operation Successful"), QStringLiteral(":/icon/success.png"), 3);
    else
        runMessage(tr("BO TEST"), tr("Operation Failed"), QStringLiteral(":/icon/failure.png"), 10);
}

bool BOControlWidget::checkUser(const QString& password)
{
    return runCodePrompt(this, password);
}

bool BOControlWidget::checkUser()
{
    // The no-argument form checks against the code stored in SettingsManager.
    return checkUser(SettingsManager::confirmCode());
}
