#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Keeps the program to one running copy per user: the first copy listens on
// a local server under the key (a Unix socket in the temporary folder here,
// which every user of the machine shares, hence the user's id in the name
// the program uses); a later copy finds it, knocks and is not primary.
// Deleting the guard frees the name at once.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    // How long the probe waits for a running copy to take the knock.
    static constexpr int kProbeTimeoutMs = 100;

    // base with a suffix made from the user's numeric id: the name of that
    // user's copy. The second form names the copy of the current user.
    static QString userKey(const QString& base, quint64 userId);
    static QString userKey(const QString& base);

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
