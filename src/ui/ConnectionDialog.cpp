/*
 * Wraps one ConnectionWidget in a dialog without margins. The form's startConnecting and
 * startFinding signals are passed on as the dialog's own signals, and its adjustSizeRequest
 * resizes the dialog. Each public slot hands straight to the same slot on the form; onConnected
 * also closes the dialog.
 */
#include "ConnectionDialog.h"

#include "ZevoResources.h"

#include <QIcon>
#include <QVBoxLayout>

ConnectionDialog::ConnectionDialog(QWidget* parent, bool compact, SerialPortLister serialPorts)
    : QDialog(parent)
{
    initZevoResources();
    setWindowIcon(QIcon(QStringLiteral(":/icon/connection.png")));
    setWindowTitle(tr("New Connection"));
    // Before the form: new window flags take the focus off a child.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The dialog is the form's parent, so the form is deleted along with the dialog.
    connectionWidget = new ConnectionWidget(this, compact, std::move(serialPorts));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(connectionWidget);

    connect(connectionWidget, &ConnectionWidget::startConnecting, this, &ConnectionDialog::startConnecting);
    connect(connectionWidget, &ConnectionWidget::adjustSizeRequest, this, &QDialog::adjustSize);
    connect(connectionWidget, &ConnectionWidget::startFinding, this, &ConnectionDialog::startFinding);

    // Starts at the form's preferred size; with zero layout margins the two sizes match.
    resize(connectionWidget->sizeHint());
}

void ConnectionDialog::onStartConnecting()
{
    connectionWidget->onStartConnecting();
}

void ConnectionDialog::onConnected()
{
    connectionWidget->onConnected();
    // The form is reset first, so its timers stop before the window closes.
    close();
}

void ConnectionDialog::onTimeout()
{
    connectionWidget->onTimeout();
}

void ConnectionDialog::onPeerAddrReady(QString peerAddr)
{
    connectionWidget->onPeerAddrReady(peerAddr);
}

void ConnectionDialog::onRefreshSerialPorts()
{
    connectionWidget->onRefreshSerialPorts();
}

void ConnectionDialog::restoreState()
{
    connectionWidget->restoreState();
}

void ConnectionDialog::onConnectToIp(QString ip)
{
    connectionWidget->onConnectToIp(ip);
}
