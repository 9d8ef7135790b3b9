#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs action on the next modal dialog that comes up other than skip (an
// outer dialog still open), as a user would act on it while its exec()
// runs. Polls every 10 ms for up to timeoutMs. The returned flag tells
// whether the action ran.
inline std::shared_ptr<bool> onNextModal(std::function<void(QWidget*)> action, QWidget* skip = nullptr,
                                         int timeoutMs = 10000)
{
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QPointer<QWidget> skipped(skip);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        *waited += 10;
        if (modal && modal != skipped.data() && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *ran = true;
            action(modal);
        } else if (*waited >= timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return ran;
}
