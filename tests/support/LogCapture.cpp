/*
 * Routes Qt's log messages into the capture that is alive. The constructor installs a static
 * handler and keeps the one it replaced. The handler appends each message under the capture's own
 * mutex and then chains to that previous handler. The destructor puts the previous handler back.
 */
#include "LogCapture.h"

#include <QMutexLocker>
#include <QTest>

namespace {
// Guards g_instance across threads, so the destructor cannot clear it while a handler call on
// another thread is still using it.
QMutex g_instanceMutex;
LogCapture* g_instance = nullptr;
} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&g_instanceMutex);
    g_instance = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    QMutexLocker lock(&g_instanceMutex);
    qInstallMessageHandler(m_previous);
    g_instance = nullptr;
}

QStringList LogCapture::messages() const
{
    QMutexLocker lock(&m_mutex);
    QStringList texts;
    for (const Entry& entry : m_entries)
        texts << entry.text;
    return texts;
}

QStringList LogCapture::messages(QtMsgType type) const
{
    QMutexLocker lock(&m_mutex);
    QStringList texts;
    for (const Entry& entry : m_entries) {
        if (entry.type == type)
            texts << entry.text;
    }
    return texts;
}

int LogCapture::count(QtMsgType type, const QString& text) const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    for (const Entry& entry : m_entries) {
        if (entry.type == type && entry.text.contains(text))
            ++n;
    }
    return n;
}

bool LogCapture::waitFor(QtMsgType type, const QString& text, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return contains(type, text); }, timeoutMs);
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Held through the chained call as well; the lock order is always the global lock first, then
    // the entries lock.
    QMutexLocker lock(&g_instanceMutex);
    if (!g_instance)
        return;
    {
        QMutexLocker entries(&g_instance->m_mutex);
        g_instance->m_entries.append({type, message});
    }
    if (g_instance->m_previous)
        g_instance->m_previous(type, context, message);
}
