#pragma once

#include "Patience.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs action on the next modal dialog that comes up other than skip (an
// outer dialog still open), as a user would act on it while its exec()
// runs. Polls every 10 ms for up to timeoutMs of real time. The watch ends
// with context (the dialog the test runs, say), so a dialog that never
// came leaves no watch behind to reach a later test case's dialog or what
// the action captured. The returned flag tells whether the action ran.
inline std::shared_ptr<bool> onNextModal(QObject* context, std::function<void(QWidget*)> action,
                                         QWidget* skip = nullptr, int timeoutMs = kPatienceMs)
{
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer(context);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<QWidget> skipped(skip);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != skipped.data() && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *ran = true;
            action(modal);
        } else if (clock->elapsed() >= timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return ran;
}
