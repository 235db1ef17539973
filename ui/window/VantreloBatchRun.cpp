#include "ui/window/VantreloBatchRun.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

#include "core/FieldBoard.h"
#include "core/FileWriting.h"
#include "core/FtpAccounts.h"
#include "core/LogbookExport.h"
#include "core/LogbookImport.h"
#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SafetyCopy.h"
#include "core/SafetyCopyRestore.h"
#include "core/Settings.h"
#include "core/StatisticsServices.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "exchange/SFTPImporter.h"
#include "lang/Translate.h"

namespace {

// What the import folder holds: the download's files are those that are
// new or changed afterwards.
using TFolderSnapshot = QHash<QString, QPair<qint64, QDateTime>>;

TFolderSnapshot snapshotOf(const QString& folder) {
    TFolderSnapshot files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files.insert(file.fileName(), {file.size(), file.lastModified()});
    return files;
}

bool hasNewFiles(const TFolderSnapshot& before, const TFolderSnapshot& after) {
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            return true;
    return false;
}

int masterDataCount(TVantrelo& vantrelo) {
    return vantrelo.MasterData().ListOrte().Count() + vantrelo.MasterData().ListPiloten().Count() +
           vantrelo.MasterData().ListFlugmodelle().Count();
}

// The notices and, when no file came of it, the answer of an export.
int ExportExitStatus(const TExportResultRec& result) {
    for (const QString& notice : std::as_const(result.Notices)) ShowMessageToast(notice);
    if (result.CreatedFiles.isEmpty()) {
        if (!result.resultStr.isEmpty())
            Prompter()->message(result.resultStr);
        return kExitNothingDone;
    }
    return kExitDone;
}

int RunBatchExport(TVantrelo& vantrelo, const TBatchCommand& command) {
    TExportEinstRec einst;
    einst.Init();
    einst.vonDatum = command.Von;
    einst.bisDatum = command.Bis;
    einst.ExPDF = command.Art == TBatchArt::Pdf;
    einst.ExCSV = command.Art == TBatchArt::Csv;
    einst.ExXML = command.Art == TBatchArt::Vtd;
    if (einst.ExPDF)
        einst.PrintModellbezeichnung = vantrelo.Settings().Bool(TIniKey::PrintModellbezeichnung);
    TExportResultRec result;
    result.Init();
    vantrelo.Export().DoExport(einst, result);
    return ExportExitStatus(result);
}

// The figures of every site in the period.
int RunBatchStatistics(TVantrelo& vantrelo, const TBatchCommand& command) {
    TStatisticsRequest request;
    request.Von = DateOf(command.Von);
    request.Bis = DateOf(command.Bis);
    TExportResultRec result;
    DoStatisticsExport(vantrelo, request, result, command.File);
    return ExportExitStatus(result);
}

// The import's counters cannot tell what was stored: a file that could not
// be moved still counts as begun, lines read count before they are stored,
// and a master object counts also when its save failed. What was stored
// shows in the period of the stored lines (0 when none) and in the
// master-data lists, which take only objects whose save succeeded.
int RunBatchFtpImport(TVantrelo& vantrelo, const TBatchCommand& command, int ortId) {
    // Nothing is fetched and nothing imported: one line says why.
    if (!vantrelo.FtpAccounts().HatFTPDaten(ortId)) {
        Prompter()->message(TranslateText(QStringLiteral("Keine FTP-Zugangsdaten hinterlegt!")));
        return kExitNothingDone;
    }
    TImportParams params;
    params.Init();
    params.UseFtp = ftp_More;
    vantrelo.setZeitraumVon(command.Von);
    vantrelo.setZeitraumBis(command.Bis);
    const QString importPath = vantrelo.ImportPath();
    const TFolderSnapshot waiting = snapshotOf(importPath);
    if (QString protocol; !StartSFTPImport(vantrelo, params.UseFtp, ortId, TOnChangeImportRec(), &protocol))
        ShowMessageToast(TranslateText(QStringLiteral("Fehler beim Import:")) + QLatin1Char(' ') + protocol, false);
    const bool fetched = hasNewFiles(waiting, snapshotOf(importPath));

    const int masterDataBefore = masterDataCount(vantrelo);
    TImportRec outcome;
    QStringList notices;
    vantrelo.Import().DoImport([&outcome](const TImportRec& rec) { outcome = rec; }, QString(), &notices);
    for (const QString& notice : std::as_const(notices)) ShowMessageToast(notice);
    const bool stored = outcome.vonDatum != 0 || outcome.bisDatum != 0 || masterDataCount(vantrelo) > masterDataBefore;
    const bool done = fetched || stored;
    // A run that did nothing, or was stopped, tells the whole protocol; one
    // that did its work the files it refused and what failed, which a
    // protocol shown only for nothing done would hide beside a good file.
    if (!done || !outcome.Fertig)
        Prompter()->message(outcome.Protokoll);
    else if (!outcome.Meldungen.isEmpty())
        Prompter()->message(outcome.Meldungen.join(QStringLiteral("\r\n")));
    // An import stopped by a failure (a full disk, the database) has not
    // done its work, whatever it fetched or stored before.
    if (!outcome.Fertig)
        return kExitRefused;
    return done ? kExitDone : kExitNothingDone;
}

// The copy is made while the program may run elsewhere and save.
int RunBatchSafetyCopy(TVantrelo& vantrelo, const TBatchCommand& command) {
    const QString folder = command.Datei.isEmpty() ? DefaultSafetyCopyFolder(vantrelo.AppPath()) : command.Datei;
    QString fileName;
    TSafetyCopyContents contents;
    if (QString error; !MakeSafetyCopy(vantrelo, folder, fileName, contents, &error)) {
        Prompter()->message(TranslateText(QStringLiteral("Fehler bei der Datensicherung:")) + QLatin1Char(' ') + error);
        return kExitNothingDone;
    }
    Prompter()->message(
        TranslateText(QStringLiteral("Sicherung gespeichert: %1")).arg(QDir::toNativeSeparators(fileName)) +
        QLatin1Char('\n') + SafetyCopyContentsText(contents));
    return kExitDone;
}

// Named on the command line, the copy is restored without a question; the
// data before is copied aside all the same. The run's end finishes it.
int RunBatchRestore(TVantrelo& vantrelo, const TBatchCommand& command) {
    TSafetyCopyContents contents;
    QString error;
    QString aside;
    const bool decided = PrepareRestore(vantrelo.AppPath(), command.Datei, contents, &error) &&
                         CommitRestore(vantrelo, contents, aside, &error);
    if (!decided) {
        DiscardRestore(vantrelo.AppPath());
        Prompter()->message(RestoreRefusedText(error));
        return kExitNothingDone;
    }
    Prompter()->message(SafetyCopyContentsText(contents));
    return kExitDone;
}

// The board of every site, or of the one named by its name or by its
// address as the site list shows it; nobody in the air is "nothing done",
// so a script can tell it without reading the text.
int RunBatchAmPlatz(TVantrelo& vantrelo, const TBatchCommand& command) {
    QList<const TOrt*> orte;
    for (const TOrt* ort : vantrelo.MasterData().ListOrte())
        if (command.Datei.isEmpty() || ort->OrtsName().compare(command.Datei, Qt::CaseInsensitive) == 0 ||
            ort->Adresse().compare(command.Datei, Qt::CaseInsensitive) == 0)
            orte << ort;
    if (orte.isEmpty() && !command.Datei.isEmpty()) {
        Prompter()->message(TranslateText(QString::fromUtf8("Kein Fluggelände heißt „%1“.")).arg(command.Datei));
        return kExitRefused;
    }
    QList<TOpenLine> open;
    if (QString error; !ReadOpenLines(vantrelo, DateOf(Today()), open, &error)) {
        Prompter()->message(error);
        return kExitRefused;
    }
    const int timerId = RunningTimerId(vantrelo);
    QStringList boards;
    bool flying = false;
    for (const TOrt* ort : std::as_const(orte)) {
        const TFieldBoard board = MakeFieldBoard(open, *ort, timerId);
        flying = flying || !board.InDerLuft.isEmpty();
        boards << FieldBoardText(board);
    }
    if (!PrintToStandardOutput(boards.join(QLatin1Char('\n'))))
        return kExitRefused;
    return flying ? kExitDone : kExitNothingDone;
}

// An argument of the period that is no date: the old switches keep their
// period (today, or the one date before it) and say which it is; our own
// "-statistik" refuses, as a report of a period nobody asked for is of no use.
bool TellNotADate(const TBatchCommand& command) {
    if (command.NotADate.isEmpty())
        return true;
    const QString notADate =
        TranslateText(QString::fromUtf8("„%1“ ist kein Datum (TT.MM.JJJJ oder TT.MM.JJ).")).arg(command.NotADate);
    if (command.Art == TBatchArt::Statistics) {
        Prompter()->message(notADate);
        return false;
    }
    const QString format = QStringLiteral("dd.MM.yyyy");
    Prompter()->message(notADate + QLatin1Char(' ') +
                        TranslateText(QStringLiteral("Zeitraum: %1 bis %2"))
                            .arg(DateOf(command.Von).toString(format), DateOf(command.Bis).toString(format)));
    return true;
}

}  // namespace

int RunBatchCommand(TVantrelo& vantrelo, const TBatchCommand& command, int ortId) {
    if (!TellNotADate(command))
        return kExitRefused;
    switch (command.Art) {
        case TBatchArt::None:
            return kExitDone;
        case TBatchArt::FtpImport:
            return RunBatchFtpImport(vantrelo, command, ortId);
        case TBatchArt::Statistics:
            return RunBatchStatistics(vantrelo, command);
        case TBatchArt::SafetyCopy:
            return RunBatchSafetyCopy(vantrelo, command);
        case TBatchArt::Restore:
            return RunBatchRestore(vantrelo, command);
        case TBatchArt::AmPlatz:
            return RunBatchAmPlatz(vantrelo, command);
        default:
            return RunBatchExport(vantrelo, command);
    }
}
