/*
 * Runs the two data-safety actions as jobs of the page host. Each action makes a shared TOutcome
 * that its worker fills and its end handler reads; a failure is reported with the job's own error
 * when there is one, else with the outcome's Reason. A restore runs two workers in one job:
 * PrepareRestore, then the user's answer, then CommitRestore; a failure or a No discards the
 * prepared restore.
 */
#include "ui/settings/SafetyCopyActions.h"

#include <QDir>
#include <memory>

#include "core/Prompter.h"
#include "core/SafetyCopy.h"
#include "core/SafetyCopyRestore.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/window/JobControl.h"
#include "ui/window/PageHost.h"

namespace {

// What a worker hands to its end handler.
struct TOutcome {
    // False until the worker's step reports success.
    bool Ok = false;
    QString Reason;
    // Filled by MakeSafetyCopy with the copy's path; also handed to CommitRestore.
    QString FileName;
    TSafetyCopyContents Contents;
};

// An error from the job itself takes precedence over the step's own reason.
QString reasonOf(const QString& workerError, const TOutcome& outcome) {
    return workerError.isEmpty() ? outcome.Reason : workerError;
}

}  // namespace

TSafetyCopyActions::TSafetyCopyActions(IPageHost& host, QObject* parent) : QObject(parent), fHost(host) {}

void TSafetyCopyActions::MakeSafetyCopyClick() {
    TVantrelo* vantrelo = fHost.Vantrelo();
    // Without the central object or its database connection the click does nothing and shows
    // nothing.
    if (!vantrelo || !vantrelo->HasDBConnection())
        return;
    // When no job is granted, the click does nothing.
    const TJobRef job = fHost.Jobs().NewJob();
    if (!job)
        return;
    // Shared, so the worker and the end handler use the same outcome, and it lives as long as
    // either of them holds it.
    auto outcome = std::make_shared<TOutcome>();
    // The folder is worked out here, before the worker starts, and is passed to it by value.
    const QString folder = DefaultSafetyCopyFolder(vantrelo->AppPath());
    job->RunWorker(
        [vantrelo, folder, outcome] {
            outcome->Ok = MakeSafetyCopy(*vantrelo, folder, outcome->FileName, outcome->Contents, &outcome->Reason);
        },
        [this, outcome](const QString& error) {
            if (!error.isEmpty() || !outcome->Ok) {
                fHost.Prompter()->message(TranslateText(QStringLiteral("Fehler bei der Datensicherung:")) +
                                              QLatin1Char(' ') + reasonOf(error, *outcome),
                                          TDialogKind::Warning);
                return;
            }
            fHost.Prompter()->message(TranslateText(QStringLiteral("Sicherung gespeichert: %1"))
                                          .arg(QDir::toNativeSeparators(outcome->FileName)) +
                                      QLatin1Char('\n') + SafetyCopyContentsText(outcome->Contents));
        });
}

// The data the user has is replaced: only a Yes asked for replaces it.
bool TSafetyCopyActions::ConfirmRestore(const TSafetyCopyContents& contents) const {
    return fHost.Prompter()->question(
        SafetyCopyContentsText(contents) + QStringLiteral("\n\n") +
            TranslateText(QStringLiteral("Diese Sicherung wiederherstellen? Die jetzigen Daten werden zuerst "
                                         "gesichert und dann ersetzt; das Programm startet danach neu.")),
        false, TDialogKind::Warning);
}

void TSafetyCopyActions::RestoreClick() {
    TVantrelo* vantrelo = fHost.Vantrelo();
    if (!vantrelo || !vantrelo->HasDBConnection())
        return;
    const QString file = fHost.Prompter()->openFileName(
        TranslateText(QStringLiteral("Sicherung wiederherstellen")), DefaultSafetyCopyFolder(vantrelo->AppPath()),
        TranslateText(QStringLiteral("Vantrelo-Sicherung")) + QStringLiteral(" (*.zip)"));
    if (file.isEmpty())
        return;
    const TJobRef job = fHost.Jobs().NewJob();
    if (!job)
        return;
    auto outcome = std::make_shared<TOutcome>();
    const QString appPath = vantrelo->AppPath();
    // Used by both end handlers: the prepared restore is discarded before the refusal and its
    // reason are shown.
    const auto refuse = [this, appPath, outcome](const QString& error) {
        DiscardRestore(appPath);
        fHost.Prompter()->message(RestoreRefusedText(reasonOf(error, *outcome)), TDialogKind::Warning);
    };
    job->RunWorker(
        [appPath, file, outcome] { outcome->Ok = PrepareRestore(appPath, file, outcome->Contents, &outcome->Reason); },
        // The job goes on through the question: nothing may change the data
        // between the check and the restore.
        [this, job, vantrelo, appPath, outcome, refuse](const QString& error) {
            if (!error.isEmpty() || !outcome->Ok)
                return refuse(error);
            // A No discards the prepared restore without a message.
            if (!ConfirmRestore(outcome->Contents)) {
                DiscardRestore(appPath);
                return;
            }
            // The captured job runs the commit as its second worker, so the question and the
            // commit stay under one job.
            job->RunWorker(
                [vantrelo, outcome] {
                    outcome->Ok = CommitRestore(*vantrelo, outcome->Contents, outcome->FileName, &outcome->Reason);
                },
                [this, outcome, refuse](const QString& error) {
                    if (!error.isEmpty() || !outcome->Ok)
                        return refuse(error);
                    // Emitted only after CommitRestore has succeeded.
                    emit RestartRequested();
                });
        });
}
