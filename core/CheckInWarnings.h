#pragma once
// What a check-in asks before it stores its open line, beside the check for
// the same open line (core/SameOpenLine.h): a channel that another open
// line at the site holds, and a site that flies only with a flight
// director while none is checked in there. Computed here once, so every
// way to check in (entry page, flight-director tap, timer, multi-model
// choice, QR code) asks the same questions.

#include <QList>
#include <QStringList>

#include "core/OpenLines.h"

class TVantrelo;
class TVantreloEintrag;

// The open line of another flight at the entry's site that holds the
// entry's channel on a band with one transmitter per channel; none when
// the entry's band shares its channels or the entry has no channel.
const TOpenLine* FindChannelClash(const QList<TOpenLine>& open, const TVantreloEintrag& eintrag);
// True when a model check-in at a site that flies only with a flight
// director finds no open flight-director line there.
bool LacksFlightDirector(const QList<TOpenLine>& open, const TVantreloEintrag& eintrag, bool siteNeedsOne);

// The questions to ask, translated, in the order they are asked; empty
// when the check-in may store at once. A new open line only: an edit or a
// line with an end asks nothing. False with the database's reason when the
// open lines could not be read; questions then stays empty, so a broken
// lookup never keeps a member from checking in.
bool CheckInQuestions(TVantrelo& vantrelo, const TVantreloEintrag& eintrag, QStringList& questions,
                      QString* error = nullptr);
