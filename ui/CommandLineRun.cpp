/*
 * Records, while the window is made, whether the program should end early and with which exit
 * status, for a refused start or a finished batch command.
 */
#include "ui/CommandLineRun.h"

#include "core/Prompter.h"
#include "core/VantreloObjects.h"
#include "ui/DatabaseErrorPanel.h"
#include "ui/SingleInstance.h"
#include "ui/VantreloBatchRun.h"

void TCommandLineRun::RefuseWithoutDatabase(const QString& why) {
    // An interactive start is left running so the window's error panel can explain.
    if (BatchArtOf(fArguments) == TBatchArt::None)
        return;
    // A full disk is no matter of rights: the reason says what it is.
    Prompter()->message(TDatabaseErrorPanel::MessageText() +
                        (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
    Finish(kExitRefused);
}

void TCommandLineRun::Run(TVantrelo& vantrelo, int ortId) {
    // Checked before the arguments, so a plain second start is refused too.
    if (!CheckSingleInstance()) {
        Finish(kExitRefused);
        return;
    }
    if (fArguments.size() <= 1)
        return;
    const TBatchCommand command = ParseCommandLine(fArguments);
    if (command.Art != TBatchArt::None)
        Finish(RunBatchCommand(vantrelo, command, ortId));
}

void TCommandLineRun::Finish(int exitCode) {
    fTerminationRequested = true;
    fExitCode = exitCode;
}
