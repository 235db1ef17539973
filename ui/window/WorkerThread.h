#pragma once
// A thread made for one operation of a job (an export, a server download,
// a file import). Whatever the operation throws stays on its thread: the
// thread keeps the message for its end handler, so no exception ever ends
// the process.

#include <QString>
#include <QThread>
#include <functional>

class TWorkerThread : public QThread {
    Q_OBJECT
public:
    explicit TWorkerThread(std::function<void()> body, QObject* parent = nullptr);

    // Once the thread has finished: the message of the exception that left
    // the body, empty when none did.
    QString LastError() const { return fLastError; }

protected:
    void run() override;

private:
    std::function<void()> fBody;
    QString fLastError;
};

// How a worker's thread is started: QThread::start. A thread that could
// not start (the system out of threads) is neither running nor finished
// afterwards and never says so; tests put in a starter that starts nothing
// to see the program through that. Main thread only. Returns the starter
// it replaces; an empty one puts QThread::start back.
using TThreadStarter = std::function<void(QThread& thread)>;
TThreadStarter SetThreadStarter(TThreadStarter starter);
void StartWorkerThread(QThread& thread);
