#pragma once
// The batch work of a command line: an export of the period into a file,
// the statistics report of the period (PDF and CSV), a server download
// of the period followed by the import of every file waiting in the import
// folder, a safety copy, or the restore of one (decided here, finished by
// the run's end once the data is closed). Runs on the main thread to its end, with
// messages going to the installed prompter (standard error in a batch run).

#include "core/CommandLine.h"

class TVantrelo;

// The exit status of the run: kExitDone when an export or statistics file
// was written, or when the import stored at least one logbook line or
// master-data object or the download fetched a file; otherwise
// kExitNothingDone, and the import's protocol is shown; kExitRefused, with
// the protocol, when the import was stopped by a failure. The download's
// protocol, and the import's lines of refused files and failures, are
// shown in every case. A safety copy made, or a restore decided, is
// kExitDone; one refused kExitNothingDone, with its reason. ortId is the
// site whose server account the download uses.
int RunBatchCommand(TVantrelo& vantrelo, const TBatchCommand& command, int ortId);
