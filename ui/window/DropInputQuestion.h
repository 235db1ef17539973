#pragma once
// The one question before typed input is dropped: every way out of a page
// (Escape, the back key, the back button, the menu, the window's close
// button, a page's own steps to another record) and of a dialog that holds
// input leaves it only once the user has agreed to lose what was typed
// there and not saved. No is the default, so a key pressed by mistake
// keeps the input.

class TPage;
class TPrompter;

// True when nothing typed is held, or the user said Yes to dropping it.
bool MayDropInput(const TPage& page, TPrompter& prompter);
bool MayDropInput(bool holdsUnsavedInput, TPrompter& prompter);
