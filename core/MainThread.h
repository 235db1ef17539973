#pragma once
// The one way from a worker to the main thread. Dialogs, shown files and
// the mail hand-off belong to the main thread; workers reach it only here.

#include <functional>

// True on the application's main thread, and when no application object
// exists (nothing else could run the work then).
bool IsMainThread();

// Runs work on the main thread and returns when it has run. On the main
// thread it runs at once. The caller's references stay valid meanwhile.
void RunOnMainThread(const std::function<void()>& work);

// Queues work to the main thread and returns at once; queued calls run in
// the order they were posted. On the main thread, or without an
// application object, it runs at once.
void PostToMainThread(std::function<void()> work);
