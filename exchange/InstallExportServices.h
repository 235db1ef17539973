#pragma once
// Gives the core's export orchestration its exporter, its server upload
// (through TFtpManager, into the account's day folder "dd.mm.yyyy"), the
// mail hand-off the exporter uses and the safety copy's archive; what draws
// (the PDF logbook report and the statistics report) comes with
// InstallDrawingServices.
// Called once at start (and by tests) before the first export.
// onLateMailFailure tells the user of a mail hand-off that failed after its
// export had ended (see TMailHandOff).

#include "exchange/MailHandOff.h"

void InstallExportServices(TLateMailNotice onLateMailFailure = {});
