#pragma once
// A check-in never stores the same open line twice: a second tap on
// "Flugleiter anmelden", a model code scanned twice or a hurried double
// click would otherwise leave two open lines of one flight, and ending one
// of them would leave the other open for ever.

#include <QString>

class TVantrelo;
class TVantreloEintrag;

// The id of a stored line that is the same open line as the new entry: the
// same pilot (by id, by name for a pilot without one), site, duty or model
// (id and designation), open, and started on the same day; -1 when there is
// none. False with the database's reason when it could not be looked for.
bool FindSameOpenLine(TVantrelo& vantrelo, const TVantreloEintrag& eintrag, int& id, QString* error = nullptr);
