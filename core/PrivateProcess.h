#pragma once
// The logbook holds members' names and signatures, and the process holds
// the server passwords and the settings key in its memory. On a computer
// that several people share, neither is for other users' eyes, and a core
// file or another program of the same user attached to the process would
// show the passwords in the clear.

// Called first thing in the program, before any thread or file exists:
// every file and folder the process makes from then on is its owner's
// alone (files that exist keep their modes), no core file is written, and
// no other process of the same user may attach to this one or read its
// memory, as password managers do.
void MakeProcessPrivate();

// For a child process between fork and exec that starts another program
// of the user's (the mail hand-off): gives it back the user's own file
// creation mask, so what that program makes later is not private by our
// choice. Async-signal-safe.
void RestoreUserFileMask();
