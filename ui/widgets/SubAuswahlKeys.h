#pragma once
// The keys that open a pick list of the window on the control that opens
// it with a tap: Enter, and unless the control has a list of its own
// (the model combo, whose Space and Alt+Down open its own choice) Space
// and Alt+Down as well. A control that took no focus takes it now, by
// Tab and by a tap, so the keys can reach it.

#include <functional>

class QWidget;

enum class TOpenKeys { EnterSpaceAltDown, EnterOnly };

void OpenPickListOnKeys(QWidget* opener, std::function<void()> open, TOpenKeys keys = TOpenKeys::EnterSpaceAltDown);
