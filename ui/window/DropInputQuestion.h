#pragma once
// The one question before typed input is dropped: Escape, the back key and
// the back button leave a page (or the first-run wizard) only once the user
// has agreed to lose what was typed there and not saved. No is the default,
// so a key pressed by mistake keeps the input.

class TPage;
class TPrompter;

// True when nothing typed is held, or the user said Yes to dropping it.
bool MayDropInput(const TPage& page, TPrompter& prompter);
bool MayDropInput(bool holdsUnsavedInput, TPrompter& prompter);
