#pragma once

#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QStringList>

#include "Patience.h"

// Records every signal of an object, in the order they were emitted, as
// texts such as "settingGroupCheckReady(2)" or "yaoCeNameReady([Ia|Ib])":
// arguments separated by ";", a string list as its elements in brackets
// separated by "|". Connected directly, so it sees what a receiver in the
// sender's thread would see.
class SignalRecorder : public QObject
{
public:
    explicit SignalRecorder(QObject* sender, QObject* parent = nullptr);

    QStringList texts() const { return m_texts; }
    // Only the emissions of the named signal.
    QStringList texts(const QString& signalName) const;
    int count() const { return m_texts.size(); }
    void clear() { m_texts.clear(); }
    // Spins the event loop until count emissions were recorded.
    bool waitForCount(int count, int timeoutMs = kPatienceMs) const;

    int qt_metacall(QMetaObject::Call call, int id, void** argv) override;

private:
    QString format(const QMetaMethod& method, void** argv) const;

    QList<QMetaMethod> m_signals;
    QStringList m_texts;
};
