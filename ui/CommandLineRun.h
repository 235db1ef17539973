#pragma once
// How the window's creation ends for the command line it was given. A
// batch switch does its work while the window is being made, and the
// program then ends without the window being shown; so does a start that
// is refused: another instance runs, or a batch run finds no usable
// database (it has nobody to read the window's panel, so it says why).

#include <QStringList>

class TVantrelo;

class TCommandLineRun {
public:
    // The program name first.
    explicit TCommandLineRun(QStringList arguments) : fArguments(std::move(arguments)) {}

    // Without a usable database: a batch run ends refused.
    void RefuseWithoutDatabase(const QString& why);
    // With the database open and the settings loaded: refused when another
    // instance runs, else a batch switch's work (ortId: the site whose
    // server account a download uses).
    void Run(TVantrelo& vantrelo, int ortId);

    // The program is to end without showing the window; the run's exit status.
    bool TerminationRequested() const { return fTerminationRequested; }
    int ExitCode() const { return fExitCode; }

private:
    // No event loop runs yet: the window's maker reads TerminationRequested.
    void Finish(int exitCode);

    QStringList fArguments;
    bool fTerminationRequested = false;
    int fExitCode = 0;
};
