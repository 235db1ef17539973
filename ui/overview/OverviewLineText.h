#pragma once
// What a screen reader says for a line of the overview: everything the line
// shows (times, pilot, model or flight-director duty) and whether it is
// still open, in the window's language. Without it every line of a pilot
// would be read as the same name. The day and the site are its header's,
// read once as the line's description.

#include <QString>

struct TOverviewRow;

QString OverviewLineSpokenText(const TOverviewRow& row);
