#pragma once

#include "Patience.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs action once on the next modal dialog that comes up other than skip
// (an outer dialog still open), as a user would act on it while its exec()
// runs; as onNextModal does, but the watch ends with this object or with
// stop(), so no later dialog of another step or test case reaches the
// action or what it captured. Polls every 10 ms, for up to timeoutMs.
class ModalWatch
{
public:
    explicit ModalWatch(std::function<void(QWidget*)> action, QWidget* skip = nullptr, int timeoutMs = kPatienceMs)
        : m_action(std::move(action)), m_skip(skip), m_timeoutMs(timeoutMs)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_clock.start();
        m_timer.start(10);
    }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    bool ran() const { return m_ran; }
    void stop() { m_timer.stop(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != m_skip.data() && modal->isVisible()) {
            m_timer.stop();
            m_ran = true;
            m_action(modal);
        } else if (m_clock.elapsed() >= m_timeoutMs) {
            m_timer.stop();
        }
    }

    std::function<void(QWidget*)> m_action;
    QPointer<QWidget> m_skip;
    int m_timeoutMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_ran = false;
};
