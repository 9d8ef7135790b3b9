#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "Patience.h"

// Collects every log message while it lives, from any thread, and passes
// each on to the handler that was installed before.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const;
    QStringList messages(QtMsgType type) const;
    // Messages of the type that contain the text.
    int count(QtMsgType type, const QString& text) const;
    bool contains(QtMsgType type, const QString& text) const { return count(type, text) > 0; }
    // Spins the event loop until a message of the type contains the text.
    bool waitFor(QtMsgType type, const QString& text, int timeoutMs = kPatienceMs) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    struct Entry
    {
        QtMsgType type;
        QString text;
    };
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    QtMessageHandler m_previous = nullptr;
};
