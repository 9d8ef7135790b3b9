#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// The texts a widget showed one after another, read after every timeout of
// the timers under owner (its countdown, its time-out): each text the
// timers set is seen as it is set, however late the test itself looks.
// Connected after the owner's own slots, so it reads what they left. Only
// the timers that exist when it is made are watched.
class TextTrail : public QObject
{
public:
    TextTrail(QObject* owner, std::function<QString()> text)
        : m_text(std::move(text))
        , m_texts{m_text()}
    {
        const QList<QTimer*> timers = owner->findChildren<QTimer*>();
        for (QTimer* timer : timers)
            connect(timer, &QTimer::timeout, this, [this] { note(); });
    }

    // Also called by a test after a change of its own.
    void note()
    {
        const QString now = m_text();
        if (now != m_texts.last()) {
            m_texts << now;
            if (onChange)
                onChange(now);
        }
    }

    QStringList texts() const { return m_texts; }

    // Runs on every new text, right where the timer set it.
    std::function<void(const QString&)> onChange;

private:
    std::function<QString()> m_text;
    QStringList m_texts;
};
