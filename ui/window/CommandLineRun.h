#pragma once
// What a start does with its command line. A batch switch runs its work
// with the central object alone: no window, no page and no camera are made
// for a run nobody watches, and the program ends with the run's exit
// status. An interactive start is refused when another instance runs.
// A batch run refused (another instance, or no usable database) says why
// through the installed prompter.

#include <QStringList>

#include "core/SafetyCopyRestore.h"

class TVantrelo;

class TCommandLineRun {
public:
    // The program name first.
    explicit TCommandLineRun(QStringList arguments) : fArguments(std::move(arguments)) {}

    // The whole batch run in baseDir (empty: the current directory): the
    // central object opened, the stored language, refused without a usable
    // database or when another instance runs, else the batch switch's work.
    // Returns the exit status (core/CommandLine.h).
    int RunBatch(const QString& baseDir = QString());

    // Before anything of a start opens the data (baseDir empty: the
    // current directory): a restore decided is finished, one begun and not
    // decided removed (SafetyCopyRestore.h), unless another instance runs.
    // What it did, for the user once the language is applied.
    static TRestoreOutcome FinishRestore(const QString& baseDir);

    // The window's start, with the database open: refused when another
    // instance runs. The arguments are not read: a batch run makes no window.
    void CheckInteractiveStart();

    // The program is to end without showing the window; the run's exit status.
    bool TerminationRequested() const { return fTerminationRequested; }
    int ExitCode() const { return fExitCode; }

private:
    // Without a usable database a batch run ends refused.
    void RefuseWithoutDatabase(const QString& why, bool aboutRights);
    // The site whose server account a download uses: the one the
    // selection strip would start on.
    static int StartOrtId(TVantrelo& vantrelo);
    void Finish(int exitCode);

    QStringList fArguments;
    bool fTerminationRequested = false;
    int fExitCode = 0;
};
