#pragma once
// What the panel over the window and a batch run's refusal say when the
// logbook database can be neither opened nor created. Apart from the panel,
// so the batch program, which has no widgets, links no widget code for it.

#include <QString>

// The message as three translated lines; without the line about the
// folder's rights when aboutRights is false (the reason lies elsewhere).
QString DatabaseErrorText(bool aboutRights = true);
