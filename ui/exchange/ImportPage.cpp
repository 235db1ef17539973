#include "ui/exchange/ImportPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/EntryStore.h"
#include "core/FtpAccounts.h"
#include "core/LogbookImport.h"
#include "core/MainThread.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/VantreloObjects.h"
#include "exchange/SFTPImporter.h"
#include "lang/Translate.h"
#include "ui/widgets/DelayTimer.h"
#include "ui/widgets/PageControls.h"
#include "ui/window/JobControl.h"
#include "ui/window/Selection.h"

namespace {
// The page is drawn once before the run begins.
constexpr int kStartDelay = 100;
// Long enough to read the final figures.
constexpr int kUebersichtDelay = 1000;

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Figures and dates are data, never translated.
QLabel* valueLabel(const QString& name, QWidget* parent) {
    QLabel* l = label(name, QString(), parent);
    l->setProperty(kKeepTextsProperty, true);
    return l;
}

QProgressBar* progressBar(const QString& name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

QString dateText(TDateTime value) {
    return value > 0 ? QLocale().toString(DateOf(value), QLocale::ShortFormat) : QString();
}

// Share of done in total as 0 to 100; a total of 0 or less gives 0.
int percent(int done, int total) {
    if (total <= 0)
        return 0;
    return qBound(0, int(qint64(done) * 100 / total), 100);
}
}  // namespace

TImportPage::TImportPage(IPageHost& host) : TPage(QStringLiteral("tabImport"), host) {
    fLabel11 = label(QStringLiteral("Label11"), QStringLiteral("Vantrelo Import"), this);
    QFont captionFont = fLabel11->font();
    captionFont.setBold(true);
    fLabel11->setFont(captionFont);
    PageLayout()->addWidget(fLabel11);

    fGridPanelLayoutImport = new QWidget(this);
    fGridPanelLayoutImport->setObjectName(QStringLiteral("GridPanelLayoutImport"));
    auto* grid = new QGridLayout(fGridPanelLayoutImport);
    grid->setContentsMargins(0, 0, 0, 0);
    fLbImportVom = valueLabel(QStringLiteral("lbImportVom"), fGridPanelLayoutImport);
    fLbImportBis = valueLabel(QStringLiteral("lbImportBis"), fGridPanelLayoutImport);
    fLbImportAnzDateien = valueLabel(QStringLiteral("lbImportAnzDateien"), fGridPanelLayoutImport);
    fLbImportAnzEintraege = valueLabel(QStringLiteral("lbImportAnzEintraege"), fGridPanelLayoutImport);
    const struct {
        const char* name;
        const char* text;
        QLabel* value;
    } rows[] = {
        {"Label13", "Import vom:", fLbImportVom},
        {"Label14", "Import bis:", fLbImportBis},
        {"Label15", "Anzahl Dateien:", fLbImportAnzDateien},
        {"Label17", "Anzahl Einträge:", fLbImportAnzEintraege},
    };
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(FieldLabel(QString::fromLatin1(r.name), QString::fromUtf8(r.text), r.value), row, 0);
        ReadOnlyTabStop(r.value);
        grid->addWidget(r.value, row++, 1);
    }
    fMemImportProtokoll = new QPlainTextEdit(fGridPanelLayoutImport);
    fMemImportProtokoll->setObjectName(QStringLiteral("memImportProtokoll"));
    SetAccessibleCaption(fMemImportProtokoll, QStringLiteral("Vantrelo Import"));
    fMemImportProtokoll->setReadOnly(true);
    fMemImportProtokoll->setProperty(kKeepTextsProperty, true);
    grid->addWidget(fMemImportProtokoll, row, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    PageLayout()->addWidget(fGridPanelLayoutImport, 1);

    fProgressBarImportDateien = progressBar(QStringLiteral("ProgressBarImportDateien"), this);
    fProgressBarImportEintraege = progressBar(QStringLiteral("ProgressBarImportEintraege"), this);
    PageLayout()->addWidget(fProgressBarImportDateien);
    PageLayout()->addWidget(fProgressBarImportEintraege);
}

// --- triggers ---

void TImportPage::ImportDateienClick() {
    RequestImport(ftp_More);
}

void TImportPage::btImportClick() {
    RequestImport(ftp_More);
}

// Without an account the pull only ends, silently.
void TImportPage::lvVantreloPullRefresh() {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo || !vantrelo->HasDBConnection() || Host().Jobs().IsRunning() ||
        !vantrelo->FtpAccounts().HatFTPDaten(Host().Selection().OrtId())) {
        emit PullRefreshEnded();
        return;
    }
    RequestImport(ftp_Today);
}

void TImportPage::mnuFtpDownloadClick() {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo || !vantrelo->HasDBConnection() || Host().Jobs().IsRunning())
        return;
    if (!vantrelo->FtpAccounts().HatFTPDaten(Host().Selection().OrtId())) {
        Prompter()->message(TranslateText(QStringLiteral("Keine FTP-Zugangsdaten hinterlegt!")));
        return;
    }
    RequestImport(ftp_Today);
}

// A page that is shown already is not entered again: the run starts here.
void TImportPage::RequestImport(TSftpMode mode) {
    if (Host().Jobs().IsRunning())
        return;
    fImportParams.Init();
    fImportParams.UseFtp = mode;
    if (Host().ActivePage() == this)
        StartRun();
    else
        Host().ShowPage(this);
}

void TImportPage::PageEntered() {
    StartRun();
}

void TImportPage::StartRun() {
    const TJobRef job = Host().Jobs().NewJob();
    if (!job)
        return;
    ClearProgress();
    // The run's job waits with the delay.
    DelayTimerList().CreateTimer(kStartDelay, [page = QPointer<TImportPage>(this), job] {
        if (page)
            page->DoImport(job, page->fImportParams);
    });
}

// --- the run ---

void TImportPage::DoImport(const TImportParams& ImportParams) {
    if (const TJobRef job = Host().Jobs().NewJob())
        DoImport(job, ImportParams);
}

void TImportPage::DoImport(const TJobRef& job, const TImportParams& ImportParams) {
    const TImportParams params = ImportParams;
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return;
    vantrelo->HasPermission(
        [this, vantrelo, params, job] {
            vantrelo->setZeitraumVon(Host().Selection().VonDatum());
            vantrelo->setZeitraumBis(Host().Selection().BisDatum());
            fImportToDo.ReadSingleFile = params.aFile;
            fImportToDo.DoDeleteAfterImport = params.DoDeleteAfterImport;
            fImportToDo.GoUebersicht = params.UseFtp == ftp_Today;
            fHasFertigRec = false;
            ClearProgress();
            // Read here: the worker touches no widget.
            const int ortId = Host().Selection().OrtId();
            const TOnChangeImportRec progress = ProgressHandler();
            // The download's problems are told from its worker, queued to the
            // main thread; the import of what waits follows all the same.
            job->RunWorker(
                [vantrelo, mode = params.UseFtp, ortId, progress]() mutable {
                    if (QString protocol; !StartSFTPImport(*vantrelo, mode, ortId, progress, &protocol))
                        ShowMessageToast(
                            TranslateText(QStringLiteral("Fehler beim Import:")) + QLatin1Char(' ') + protocol, false);
                },
                [this, job](const QString& error) { AfterSftpImport(job, error); });
        },
        [this] {
            Host().ShowUebersicht();
            ShowMessageToast(TranslateText(QStringLiteral("Berechtigungen für externen Speicherzugriff fehlen!")));
        });
}

// A failed download leaves the files waiting in the import folder: they
// are imported all the same.
void TImportPage::AfterSftpImport(const TJobRef& job, const QString& error) {
    if (!error.isEmpty())
        ShowMessageToast(TranslateText(QStringLiteral("Fehler beim Import:")) + QLatin1Char(' ') +
                             TranslateText(QStringLiteral("Fehler beim FTP-Abruf:")) + QLatin1Char(' ') + error,
                         false);
    StartDateiImportThread(job, fImportToDo.ReadSingleFile, fImportToDo.DoDeleteAfterImport);
}

void TImportPage::StartDateiImportThread(const QString& aFile, bool DoDeleteAfterImport) {
    if (const TJobRef job = Host().Jobs().NewJob())
        StartDateiImportThread(job, aFile, DoDeleteAfterImport);
}

void TImportPage::StartDateiImportThread(const TJobRef& job, const QString& aFile, bool DoDeleteAfterImport) {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return;
    fAuswahlOrt = vantrelo->Settings().Integer(TIniKey::LastOrt);
    fAuswahlPilot = vantrelo->Settings().Integer(TIniKey::LastPilot);
    fAuswahlModell = vantrelo->Settings().Integer(TIniKey::LastModell);
    const TOnChangeImportRec progress = ProgressHandler();
    // The import moves each file it takes into the backup folder before it
    // reads it, so after the import a file asked to be deleted is either
    // gone from its place already or was not imported at all (a kind the
    // import does not read, a move that failed): it is never deleted.
    Q_UNUSED(DoDeleteAfterImport);
    job->RunWorker(
        [vantrelo, progress, aFile] {
            // A line that could not be stored is told from the worker, queued to the main thread.
            QStringList notices;
            vantrelo->Import().DoImport(progress, aFile, &notices);
            for (const QString& notice : std::as_const(notices)) ShowMessageToast(notice);
        },
        [this](const QString& error) { AfterImport(error); });
}

// The list and the pickers are read again only here, once the import's
// worker has ended: during a report the import may still hold the
// database, and the main thread must never wait for it there.
void TImportPage::AfterImport(const QString& error) {
    if (!error.isEmpty())
        AppendProtokoll(TranslateText(QStringLiteral("Fehler beim Import:")) + QLatin1Char(' ') + error);
    emit PullRefreshEnded();
    Host().SetFrameEnabled(true);
    RestoreAuswahl();
    if (fHasFertigRec) {
        fHasFertigRec = false;
        if (fFertigRec.vonDatum > 0 && fFertigRec.bisDatum > 0)
            Host().RefreshEintragListe(fFertigRec.vonDatum, fFertigRec.bisDatum);
        if (fFertigRec.AnzahlOrte > 0 || fFertigRec.AnzahlPiloten > 0 || fFertigRec.AnzahlModelle > 0)
            Host().FillAuswahlCombos();
    }
    Host().RefreshListDataset();
    // Entries the window holds (the running timed entry) stay valid.
    Vantrelo()->Entries().Eintraege().Clear();
    if (fImportToDo.GoUebersicht)
        DelayTimerList().CreateTimer(kUebersichtDelay, [page = QPointer<TImportPage>(this)] {
            if (page)
                page->Host().ShowUebersicht();
        });
}

// Storing an imported site, pilot or model makes it the last one used,
// which the pickers preselect when they are filled again. A pilot of
// another device's master data must not take the place of the one chosen
// in the strip (the next check-in would be his), also after an import that
// failed half way.
void TImportPage::RestoreAuswahl() {
    TVantrelo* vantrelo = Vantrelo();
    QString error;
    if (vantrelo->Settings().Integer(TIniKey::LastOrt) != fAuswahlOrt)
        vantrelo->Settings().setValue(TIniKey::LastOrt, fAuswahlOrt, &error);
    if (vantrelo->Settings().Integer(TIniKey::LastPilot) != fAuswahlPilot)
        vantrelo->Settings().setValue(TIniKey::LastPilot, fAuswahlPilot, &error);
    if (vantrelo->Settings().Integer(TIniKey::LastModell) != fAuswahlModell)
        vantrelo->Settings().setValue(TIniKey::LastModell, fAuswahlModell, &error);
    ShowMessageToast(SaveErrorText(error));
}

// --- progress ---

// Each report waits until the page has shown it; the main thread's event
// loop runs between the reports, so the window repaints meanwhile.
TOnChangeImportRec TImportPage::ProgressHandler() {
    return
        [this](const TImportRec& ImportRec) { RunOnMainThread([this, &ImportRec] { ShowImportProgress(ImportRec); }); };
}

void TImportPage::ShowImportProgress(const TImportRec& ImportRec) {
    ShowImportValues(ImportRec);
    fProgressBarImportDateien->setValue(percent(ImportRec.AnzahlDateien, ImportRec.maxDateien));
    fProgressBarImportEintraege->setValue(percent(ImportRec.AnzahlEintraege, ImportRec.maxEintraege));
    if (ImportRec.Fertig && !ImportRec.ImportSFTP) {
        fFertigRec = ImportRec;
        fHasFertigRec = true;
    }
}

// A run starts on an empty page: figures or a protocol of the run before
// would be read as this one's.
void TImportPage::ClearProgress() {
    fLbImportVom->clear();
    fLbImportBis->clear();
    fLbImportAnzDateien->clear();
    fLbImportAnzEintraege->clear();
    fShownProtokoll.clear();
    fMemImportProtokoll->clear();
    fProgressBarImportDateien->setValue(0);
    fProgressBarImportEintraege->setValue(0);
}

// Called for every stored line: only what changed is set, and Qt paints
// the page once the report has returned, with everything it wrote.
void TImportPage::ShowImportValues(const TImportRec& ImportRec) {
    fLbImportVom->setText(dateText(ImportRec.vonDatum));
    fLbImportBis->setText(dateText(ImportRec.bisDatum));
    fLbImportAnzDateien->setText(QString::number(ImportRec.AnzahlDateien));
    fLbImportAnzEintraege->setText(QString::number(ImportRec.AnzahlEintraege));
    if (ImportRec.Protokoll != fShownProtokoll) {
        fShownProtokoll = ImportRec.Protokoll;
        QString text = fShownProtokoll;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        fMemImportProtokoll->setPlainText(text);
        // The newest line in view.
        fMemImportProtokoll->verticalScrollBar()->setValue(fMemImportProtokoll->verticalScrollBar()->maximum());
    }
}

void TImportPage::AppendProtokoll(const QString& line) {
    fShownProtokoll += QStringLiteral("\r\n") + line;
    fMemImportProtokoll->appendPlainText(line);
}
