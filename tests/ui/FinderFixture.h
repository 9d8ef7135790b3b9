#pragma once

#include "NetworkInterfaces.h"
#include "TcpServer.h"
#include "UdpBroadcaster.h"
#include "UdpDeviceFinderWidget.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

// The finder kept on loopback: one interface whose broadcast address is
// 127.0.0.1, the server on 127.0.0.1, the announcer sending from an
// ephemeral port (the relay peer holds 1032 on this host).
struct FinderFixture
{
    static NetworkInterfaceInfo loopbackAsWired()
    {
        NetworkInterfaceInfo wired;
        wired.name = QStringLiteral("eth0");
        wired.up = wired.running = true;
        wired.entries.append({QHostAddress::LocalHost, QHostAddress(QStringLiteral("255.0.0.0")), QHostAddress::LocalHost});
        return wired;
    }

    FinderFixture()
        : status(finder.findChild<QLabel*>("statusLabel"))
        , startStop(finder.findChild<QToolButton*>("startStopButton"))
        , select(finder.findChild<QPushButton*>("selectButton"))
        , table(finder.findChild<QTableWidget*>("deviceTable"))
    {
        const NetworkInterfaceInfo wired = loopbackAsWired();
        finder.broadcaster()->setInterfaceLister([wired] { return QList<NetworkInterfaceInfo>{wired}; });
        finder.broadcaster()->setLocalPort(0);
        finder.server()->setListenAddress(QHostAddress::LocalHost);
    }

    // What the main window does on Find.
    void find()
    {
        finder.closeAllSockets();
        finder.startDeviceSearch();
        finder.show();
    }

    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString();
    }

    // The row of an address, -1 without one.
    int rowOf(const QString& ip) const
    {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (cell(row, 0) == ip)
                return row;
        }
        return -1;
    }

    QString infoOf(const QString& ip) const { return cell(rowOf(ip), 1); }

    void clickRow(int row)
    {
        const QRect rect = table->visualItemRect(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    UdpDeviceFinderWidget finder;
    QLabel* status;
    QToolButton* startStop;
    QPushButton* select;
    QTableWidget* table;
};

// The texts the row of an address showed one after another, each read as
// the table changes, however late the test looks: the waiting text stays
// seen when the answer follows at once.
class InfoTrail : public QObject
{
public:
    InfoTrail(const FinderFixture& f, const QString& ip)
        : m_f(f)
        , m_ip(ip)
    {
        const QAbstractItemModel* model = f.table->model();
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { note(); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { note(); });
        note();
    }

    QStringList texts() const { return m_texts; }

private:
    void note()
    {
        const QString now = m_f.infoOf(m_ip);
        if (!now.isEmpty() && (m_texts.isEmpty() || now != m_texts.last()))
            m_texts << now;
    }

    const FinderFixture& m_f;
    const QString m_ip;
    QStringList m_texts;
};
