#pragma once
// Every check-in (the entry page, the timer, the multi-model choice, a
// scanned code) asks here, after the check for the same open line, before
// it stores a new open line: a channel in use at the site, a site that
// flies only with a flight director while none is checked in.

class TVantrelo;
class TVantreloEintrag;

// Asks each question of core/CheckInWarnings.h with Nein as the default:
// a hurried Enter stores nothing. False when one is answered Nein, and
// nothing is to be stored; true when none is asked or each is answered Ja.
bool MayCheckIn(TVantrelo& vantrelo, const TVantreloEintrag& eintrag);
