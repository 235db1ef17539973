/*
 * Runs one callable on a QThread and catches every exception inside run, keeping a message for
 * LastError. StartWorkerThread starts threads through a global starter that SetThreadStarter can
 * replace.
 */
#include "ui/window/WorkerThread.h"

#include <exception>

#include "lang/Translate.h"

namespace {
TThreadStarter gThreadStarter;
}  // namespace

TWorkerThread::TWorkerThread(std::function<void()> body, QObject* parent) : QThread(parent), fBody(std::move(body)) {}

void TWorkerThread::run() {
    try {
        fBody();
        return;
    } catch (const std::exception& e) {
        fLastError = QString::fromLocal8Bit(e.what());
    } catch (...) {
        fLastError.clear();
    }
    // A reason is shown in any case, also for an exception without a message.
    if (fLastError.isEmpty())
        fLastError = TranslateText(QStringLiteral("Unbekannter Fehler"));
}

TThreadStarter SetThreadStarter(TThreadStarter starter) {
    // The swap hands the previous starter back to the caller.
    std::swap(gThreadStarter, starter);
    return starter;
}

void StartWorkerThread(QThread& thread) {
    if (gThreadStarter)
        gThreadStarter(thread);
    else
        thread.start();
}
