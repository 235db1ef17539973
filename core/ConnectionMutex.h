#pragma once
// The lock of one database connection: recursive, so a unit of work may run
// statements that take it again. A test can be told when a thread has to
// wait for it, and so let the thread that holds it go on at that moment
// rather than after a guessed time.

#include <atomic>
#include <functional>
#include <mutex>

class TConnectionMutex {
public:
    void lock() {
        if (fMutex.try_lock())
            return;
        if (const std::function<void()>* observer = fWaitObserver.load())
            (*observer)();
        fMutex.lock();
    }
    bool try_lock() { return fMutex.try_lock(); }
    void unlock() { fMutex.unlock(); }

    // Called on a thread that is about to wait, before it waits; none when
    // null. The function outlives its use.
    void SetWaitObserver(const std::function<void()>* observer) { fWaitObserver.store(observer); }

private:
    std::recursive_mutex fMutex;
    std::atomic<const std::function<void()>*> fWaitObserver{nullptr};
};
