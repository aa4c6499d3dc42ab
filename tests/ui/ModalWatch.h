// For the tests that exercise a real modal loop: finds the modal window once it is shown and acts on it.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace uitest {

// Polls for the active modal widget and hands it to act. When no modal widget appears within
// timeoutMs it gives up (the test then fails on its own checks); when the widget is still shown
// timeoutMs after act, the test fails and the widget is hidden, so a test never blocks.
inline void whenModalShown(std::function<void(QWidget*)> act, int timeoutMs = 5000) {
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, act = std::move(act), timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        *waited += timer->interval();
        if (!modal && *waited < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!modal)
            return;
        QPointer<QWidget> shown(modal);
        act(modal);
        QTimer::singleShot(timeoutMs, qApp, [shown] {
            if (!shown || !shown->isVisible())
                return;
            ADD_FAILURE() << "the modal window did not close";
            if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
                dialog->done(QDialog::Rejected);
            else
                shown->hide();
        });
    });
    timer->start(10);
}

} // namespace uitest
