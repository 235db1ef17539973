#pragma once
// Every check-in (the entry page, the flight director's tap, the timer,
// the multi-model choice, a scanned code) asks here before it stores a new
// open line, so no action stores the same open line twice.

class TVantrelo;
class TVantreloEintrag;

// The same open line is stored already (core/SameOpenLine.h): nothing is
// to be stored; with tell the member is told so. A search that fails
// leaves the save to try, and to tell its own failure.
bool IsAlreadyOpen(TVantrelo& vantrelo, const TVantreloEintrag& eintrag, bool tell = true);
// What the member is told.
void ShowAlreadyOpenNotice();
