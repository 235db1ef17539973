#include "core/MainThread.h"

#include <QCoreApplication>
#include <QThread>

bool IsMainThread() {
    auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void RunOnMainThread(const std::function<void()>& work) {
    if (IsMainThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::BlockingQueuedConnection);
}

void PostToMainThread(std::function<void()> work) {
    if (IsMainThread()) {
        work();
        return;
    }
    // The queued call owns its copy, so a worker that ends at once still
    // has its work done.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}
