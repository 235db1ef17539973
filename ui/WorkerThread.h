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
