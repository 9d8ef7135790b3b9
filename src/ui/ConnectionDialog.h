#pragma once

#include "ConnectionWidget.h"

#include <QDialog>

// The "New Connection" dialog: one connection form, whose signals it passes on.
class ConnectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectionDialog(QWidget* parent = nullptr, bool compact = false,
                              SerialPortLister serialPorts = systemSerialPortNames);

    // The form, for the owner to call directly.
    ConnectionWidget* connectionWidget = nullptr;

signals:
    void startConnecting(bool usingNetwork, QString addr, int baudRate, int cpu);
    void startFinding(int cpu);
    void adjustSizeRequest();

public slots:
    void onStartConnecting();
    void onConnected();
    void onTimeout();
    void onPeerAddrReady(QString peerAddr);
    void onRefreshSerialPorts();
    void restoreState();
    void onConnectToIp(QString ip);
};
