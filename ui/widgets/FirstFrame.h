#pragma once
// Work a start does once its window stands on the screen: it costs the
// user nothing before he sees the window.

#include <functional>

class QWidget;

// Runs work in the turn of the event loop after window has painted its
// first frame. Called before the window is first shown; the work is
// dropped with the window.
void AfterFirstFrame(QWidget* window, std::function<void()> work);
