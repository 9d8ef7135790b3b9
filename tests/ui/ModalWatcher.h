/*
 * Polls for the active modal QDialog, the way a user sees dialogs come up. It records the dialog's
 * title, its non-empty label texts joined by newlines, and the milliseconds since construction. It
 * then accepts or rejects the dialog, or leaves it, as the constructor's answer says. Tests block
 * in waitFor(), whose event processing keeps the poll timer firing.
 */
#pragma once

#include "Patience.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>

// Watches for modal dialogs, the way a user sees them come up: records the
// title and texts of each and answers it (or leaves it to close itself).
class ModalWatcher : public QObject
{
public:
    enum Answer { Reject, Accept, Leave };
    struct Seen
    {
        QString title;
        QString text;
        qint64 atMs = 0;
    };

    explicit ModalWatcher(Answer answer = Reject, int pollMs = 20)
        : m_answer(answer)
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(pollMs);
    }

    QList<Seen> seen() const { return m_seen; }
    int count() const { return m_seen.size(); }
    bool waitFor(int count, int timeoutMs = kPatienceMs) const
    {
        return QTest::qWaitFor([&] { return m_seen.size() >= count; }, timeoutMs);
    }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // m_last stops a dialog that stays open, under Leave or while closing, from being recorded
        // again on every tick. Because it is a QPointer, it turns null once that dialog is
        // destroyed.
        if (!dialog || dialog == m_last)
            return;
        Seen seen{dialog->windowTitle(), QString(), m_clock.elapsed()};
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        QStringList texts;
        for (const QLabel* label : labels) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        seen.text = texts.join(QLatin1Char('\n'));
        m_seen << seen;
        m_last = dialog;
        if (m_answer == Accept)
            dialog->accept();
        else if (m_answer == Reject)
            dialog->reject();
    }

    Answer m_answer;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<QDialog> m_last;
    QList<Seen> m_seen;
};
