#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Keeps the program to one running copy: the first copy listens on a local
// server under the key (a Unix socket in the temporary folder here); a
// later copy finds it, knocks and is not primary. Deleting the guard frees
// the name at once.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    // How long the probe waits for a running copy to take the knock.
    static constexpr int kProbeTimeoutMs = 100;

    explicit SingleInstanceGuard(const QString& key, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    bool isPrimary() const { return m_primary; }

signals:
    void secondInstanceStarted();

public slots:
    void handleNewConnection();

private:
    QString m_key;
    QLocalServer* m_server = nullptr;
    bool m_primary = false;
};
