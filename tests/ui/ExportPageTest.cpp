// The export page: what each action hands to the export, the refused
// export, the stored settings, the export as a job under the wait overlay,
// the upload and the automatic-upload decision.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/FtpAccounts.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "exchange/VantreloExporter.h"
#include "tests/ui/ExchangePagesFixture.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/PeriodStrip.h"
#include "ui/widgets/DelayTimer.h"
#include "ui/widgets/Expander.h"
#include "ui/window/Selection.h"

namespace {

// A zero date is written as "0" so an unset date stays distinct; any other value is reduced to its
// date part in ISO form.
QString day(TDateTime value) {
    return value == 0 ? QStringLiteral("0") : DateOf(value).toString(Qt::ISODate);
}

// The fields of an export record as "name=value" texts, so a table can
// name what it expects and a difference shows by name.
QStringList Describe(const TExportEinstRec& r) {
    // The master-data kinds are listed in the fixed order sa_Ort, sa_Pilot, sa_Modell as their
    // integer values, whatever order the set holds them in.
    QStringList stamm;
    for (TStammArt art : {sa_Ort, sa_Pilot, sa_Modell})
        if (r.ExStamm.contains(art))
            stamm << QString::number(int(art));
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // As name=value texts, a failed list comparison shows which field differs. ZipName keeps only
    // the file name, so the folder is checked separately.
    return {
        "von=" + day(r.vonDatum),
        "bis=" + day(r.bisDatum),
        "PDF=" + flag(r.ExPDF),
        "CSV=" + flag(r.ExCSV),
        "XML=" + flag(r.ExXML),
        "Email=" + flag(r.ExEmail),
        "Zip=" + flag(r.ExZip),
        "FTP=" + flag(r.ExFTP),
        "Stamm=" + stamm.join(','),
        "PDFAnzeigen=" + flag(r.PDFAnzeigen),
        "An=" + r.ExEmailAn,
        "CC=" + r.ExEmailCC,
        "FilterOrt=" + r.FilterOrt,
        "FilterOrtId=" + QString::number(r.FilterOrtId),
        "FilterPilot=" + r.FilterPilot,
        "OrderByFlugleiter=" + flag(r.OrderByFlugleiter),
        "BackUp=" + flag(r.isBackUp),
        "ZipName=" + QFileInfo(r.ExZipFilename).fileName(),
        "Host=" + r.FtpRec.HostName,
        "PrintModell=" + flag(r.PrintModellbezeichnung),
    };
}

}  // namespace

// WindowShown opens the export page after the window is shown. The scope installs the recording
// services as the export services for the test's lifetime.
class ExportPageTest : public ExchangePagesFixture {
protected:
    void WindowShown() override { window->ShowExportPage(); }

    // Runs the action and gives the record the export got.
    TExportEinstRec Run(const std::function<void()>& action) {
        // Counting before the action lets several cases in one test share the growing record list.
        const size_t before = services->Exports().size();
        action();
        EXPECT_TRUE(waitForJob());
        const std::vector<TExportEinstRec> exports = services->Exports();
        // When no export came, an empty record is returned instead of indexing an empty vector;
        // the EXPECTs above already report the failure.
        EXPECT_EQ(exports.size(), before + 1);
        return exports.empty() ? TExportEinstRec() : exports.back();
    }

    // Declared before scope so it is built first, since scope is constructed from it.
    std::shared_ptr<ScriptedExportServices> services = std::make_shared<ScriptedExportServices>();
    TScopedService<SetExportServices> scope{services};
};

TEST_F(ExportPageTest, EachActionFillsTheExportRecordItsWay) {
    TVantrelo& v = vantrelo();
    // Both settings are switched on so the table shows which actions carry them into the record.
    v.Settings().setValue(TIniKey::ExportOrderByFlugleiter, true);
    v.Settings().setValue(TIniKey::PrintModellbezeichnung, true);
    TFTPRec standard = Account(-1);
    ASSERT_TRUE(v.FtpAccounts().SaveFtpDaten(standard));
    const TDateTime von = EncodeDateTime(QDate(2026, 5, 1));
    const TDateTime bis = EncodeDateTime(QDate(2026, 5, 3));
    // The selected period becomes von/bis for every entries export.
    window->Selection().SetZeitraum(von, bis);
    filterBySiteAndPilot();
    // Read after the filter is applied, so it is the site the filter selected.
    const QString ortId = QString::number(siteId());
    TExportPage* page = exportPage();
    page->cbExportPDF()->setChecked(true);
    page->cbExportCSV()->setChecked(true);
    page->cbExportXML()->setChecked(false);
    page->cbExportZip()->setChecked(true);
    // Padded addresses: the email case expects them trimmed in the record.
    page->edEmailAn()->setText(QStringLiteral("  vorstand@verein.de "));
    page->edEmailCC()->setText(QStringLiteral(" kasse@verein.de"));
    page->cbExStammOrte()->setChecked(true);
    page->cbExStammModelle()->setChecked(true);
    page->cbExStammZip()->setChecked(true);
    const QString heute = day(Now());
    // The master-data ZIP's expected name holds today's date in DDMMYY form.
    const QString stammZip = QStringLiteral("Stammdaten_%1.zip").arg(DateToDDMMYY(Now()));

    const struct {
        const char* name;
        std::function<void()> action;
        QStringList expected;
    } cases[] = {
        {"E-Mail Export of entries",
         [&] {
             // The current tab decides whether the shared email button exports the entries or the
             // master data.
             page->TabControlExport()->setCurrentWidget(page->tabExportEintraege());
             click(page->btEmailExport());
         },
         {"von=2026-05-01",
          "bis=2026-05-03",
          "PDF=1",
          "CSV=1",
          "XML=0",
          "Email=1",
          "Zip=1",
          "FTP=0",
          "Stamm=",
          "PDFAnzeigen=0",
          "An=vorstand@verein.de",
          "CC=kasse@verein.de",
          "FilterOrt=Berg",
          "FilterOrtId=" + ortId,
          "FilterPilot=Huber, Anna",
          "OrderByFlugleiter=1",
          "BackUp=0",
          "ZipName=",
          "Host=",
          "PrintModell=1"}},
        {"Backup Einträge of entries",
         [&] { page->btEmailExportTap(page->btBackupEintraege()); },
         {"von=2026-05-01",
          "bis=2026-05-03",
          "PDF=1",
          "CSV=1",
          "XML=0",
          "Email=0",
          "Zip=1",
          "FTP=0",
          "Stamm=",
          "PDFAnzeigen=0",
          "An=vorstand@verein.de",
          "CC=kasse@verein.de",
          "FilterOrt=Berg",
          "FilterOrtId=" + ortId,
          "FilterPilot=Huber, Anna",
          "OrderByFlugleiter=1",
          "BackUp=1",
          "ZipName=",
          "Host=",
          "PrintModell=1"}},
        {"PDF anzeigen",
         [&] { page->btShowPDFClick(); },
         {"von=2026-05-01",
          "bis=2026-05-03",
          "PDF=1",
          "CSV=0",
          "XML=0",
          "Email=0",
          "Zip=0",
          "FTP=0",
          "Stamm=",
          "PDFAnzeigen=1",
          "An=",
          "CC=",
          "FilterOrt=Berg",
          "FilterOrtId=" + ortId,
          "FilterPilot=Huber, Anna",
          "OrderByFlugleiter=1",
          "BackUp=0",
          "ZipName=",
          "Host=",
          "PrintModell=1"}},
        {"E-Mail Export of master data",
         [&] {
             // Same button, other tab: the record gets today as both dates, the checked kinds, no
             // filters and the ZIP name.
             page->TabControlExport()->setCurrentWidget(page->tabExportStammdaten());
             click(page->btEmailExport());
         },
         {"von=" + heute, "bis=" + heute,
          "PDF=0",        "CSV=0",
          "XML=0",        "Email=1",
          "Zip=1",        "FTP=0",
          "Stamm=1,3",    "PDFAnzeigen=0",
          "An=",          "CC=",
          "FilterOrt=",   "FilterOrtId=-1",
          "FilterPilot=", "OrderByFlugleiter=0",
          "BackUp=0",     "ZipName=" + stammZip,
          "Host=",        "PrintModell=1"}},
        {"Backup Einträge of master data",
         [&] { click(page->btBackupStammdaten()); },
         {"von=" + heute, "bis=" + heute,
          "PDF=0",        "CSV=0",
          "XML=0",        "Email=0",
          "Zip=1",        "FTP=0",
          "Stamm=1,3",    "PDFAnzeigen=0",
          "An=",          "CC=",
          "FilterOrt=",   "FilterOrtId=-1",
          "FilterPilot=", "OrderByFlugleiter=0",
          "BackUp=1",     "ZipName=" + stammZip,
          "Host=",        "PrintModell=0"}},
        {"upload",
         [&] { click(page->btSFTPUpload()); },
         {"von=2026-05-01",
          "bis=2026-05-03",
          "PDF=0",
          "CSV=0",
          "XML=1",
          "Email=0",
          "Zip=0",
          "FTP=1",
          "Stamm=",
          "PDFAnzeigen=0",
          "An=",
          "CC=",
          "FilterOrt=Berg",
          "FilterOrtId=" + ortId,
          "FilterPilot=Huber, Anna",
          "OrderByFlugleiter=0",
          "BackUp=0",
          "ZipName=",
          "Host=verein.example.org",
          "PrintModell=0"}},
    };
    // In the table, PDF anzeigen sets only PDF and leaves the addresses empty. The upload sets XML
    // and FTP with the standard account's host, and sets neither the order nor the print flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopened for each case, because the previous export ended on the overview.
        window->ShowExportPage();
        EXPECT_EQ(Describe(Run(c.action)), c.expected);
        // Every export ends on the overview.
        EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    }
    // The master-data ZIP lies in the export folder.
    EXPECT_EQ(QFileInfo(services->Exports()[3].ExZipFilename).absolutePath(),
              QFileInfo(vantrelo().ExportPath()).absoluteFilePath());
}

// Master data with no kind checked is nothing to export: the message, the
// entries' formats red, no job; the master-data backup opens the entries'
// settings as well. Entering the page again turns the formats blue.
TEST_F(ExportPageTest, AnExportWithoutFormatIsRefusedAndTheFormatsTurnRed) {
    TExportPage* page = exportPage();
    // Compares the raw ARGB value of the box's text colour.
    const auto colour = [](QCheckBox* box) { return box->palette().color(QPalette::WindowText).rgba(); };
    // The master-data tab with no kind checked, so both actions have nothing to export.
    page->TabControlExport()->setCurrentWidget(page->tabExportStammdaten());
    const struct {
        const char* name;
        std::function<void()> action;
        bool opensEntrySettings;
    } cases[] = {
        {"E-Mail Export", [&] { click(page->btEmailExport()); }, false},
        {"Backup Einträge", [&] { click(page->btBackupStammdaten()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving and re-entering the page resets the format colours, so each case starts from the
        // entered state.
        window->ShowUebersicht();
        window->ShowExportPage();
        prompter().clear();
        EXPECT_EQ(colour(page->cbExportPDF()), 0xFF0000FFu);
        // The entries' settings start closed; only the backup case is expected to open them.
        EXPECT_FALSE(page->ExpanderExportEintraege()->IsExpanded());
        c.action();
        EXPECT_EQ(prompter().messages(), QStringList{"Sie müssen ein Export-Format auswählen!"});
        for (QCheckBox* box : {page->cbExportPDF(), page->cbExportCSV(), page->cbExportXML()})
            EXPECT_EQ(colour(box), 0xFFFF0000u) << box->objectName().toStdString();
        // A refused export starts no job and shows no overlay.
        EXPECT_FALSE(window->IsJobRunning());
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(currentPageName(*window), QStringLiteral("tabExport"));
        EXPECT_EQ(page->ExpanderExportEintraege()->IsExpanded(), c.opensEntrySettings);
        EXPECT_TRUE(services->Exports().empty());
    }

    // "PDF anzeigen" sets its own format.
    page->btShowPDFClick();
    ASSERT_TRUE(waitForJob());
    ASSERT_EQ(services->Exports().size(), 1u);

    // Entering the page after that export turns the formats back to the entered colour.
    window->ShowExportPage();
    EXPECT_EQ(colour(page->cbExportPDF()), 0xFF0000FFu);
}

TEST_F(ExportPageTest, SettingsAreStoredOnlyByTheEntriesExports) {
    TExportPage* page = exportPage();
    // Reads the INI file straight from disk, so only what was really written counts.
    const auto storedAddress = [this] {
        TIniFile ini(path(QString::fromLatin1(TVantrelo::kIniFileName)));
        return ini.ReadString(QStringLiteral("ExportSettings"), QStringLiteral("EmailAn"), QString());
    };
    EXPECT_FALSE(page->HasChangedExport());
    page->edEmailAn()->setText(QStringLiteral("neu@verein.de"));
    EXPECT_TRUE(page->HasChangedExport());
    // PDF anzeigen changes nothing on disk, although the page reports a change.
    page->btShowPDFClick();
    ASSERT_TRUE(waitForJob());
    EXPECT_TRUE(storedAddress().isEmpty());

    window->ShowExportPage();
    page->cbExportCSV()->setChecked(true);
    // An entries email export writes the settings and clears the change mark.
    click(page->btEmailExport());
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(storedAddress(), QStringLiteral("neu@verein.de"));
    EXPECT_FALSE(page->HasChangedExport());

    // Loaded again at the next start, with nothing marked as changed.
    window.reset();
    window = makeWindow();
    EXPECT_EQ(exportPage()->edEmailAn()->text(), QStringLiteral("neu@verein.de"));
    EXPECT_TRUE(exportPage()->cbExportCSV()->isChecked());
    EXPECT_FALSE(exportPage()->HasChangedExport());
}

// While the export runs the window repaints and its timers fire, but no
// input reaches it: not a tap, not the back key.
TEST_F(ExportPageTest, TheExportRunsAsAJobUnderTheOverlay) {
    TExportPage* page = exportPage();
    page->cbExportCSV()->setChecked(true);
    // Held before the click, so the export blocks and the job stays open for the checks below.
    services->Hold();
    click(page->btEmailExport());
    // The click returned while the export is still blocked, so the job is observed mid-run.
    ASSERT_TRUE(window->IsJobRunning());
    EXPECT_TRUE(overlayShown());
    EXPECT_FALSE(window->ScrollBox()->isEnabled());
    EXPECT_FALSE(window->ToolBar()->isEnabled());
    EXPECT_EQ(window->Jobs().Overlay()->SperrLabel()->text(), QStringLiteral("Bitte warten ..."));
    // Once the record shows up, the export has reached Export and is waiting at the gate.
    ASSERT_TRUE(waitFor([&] { return services->Exports().size() == 1; }));
    // The step that runs.
    EXPECT_TRUE(waitFor([&] { return page->lbExportInfo()->text() == QStringLiteral("Export ..."); }));

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 5 ms timer: ticks prove the event loop keeps running while input is blocked.
    timer.start(5);
    QTest::keyClick(window.get(), Qt::Key_Back);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Back, Escape and another tap all arrive during the job; the page must stay and no second
    // export may appear.
    click(page->btEmailExport());
    EXPECT_TRUE(waitFor([&] { return ticks > 0; }));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabExport"));
    EXPECT_TRUE(overlayShown());
    // The page change of the back key never hides a job's overlay.
    window->HideSperrLayout();
    EXPECT_TRUE(overlayShown());

    // Releasing lets the export finish, and the job's end restores the window.
    services->Release();
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(services->Exports().size(), 1u);
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(window->ScrollBox()->isEnabled());
    EXPECT_TRUE(window->ToolBar()->isEnabled());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    // The info label is reset from the running step to its idle text.
    EXPECT_EQ(page->lbExportInfo()->text(), QStringLiteral("Info:"));
    EXPECT_EQ(prompter().messages(), QStringList{"Daten wurden exportiert."});

    // Input reaches the window again.
    click(window->OverviewPage()->PeriodStrip()->btExportAuswahl());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabExport"));
}

// However an export ends, the window is usable again on the overview;
// what the export has to say is the one notice.
TEST_F(ExportPageTest, EveryEndOfAnExportLeavesTheWindowUsableOnTheOverview) {
    TExportPage* page = exportPage();
    page->cbExportCSV()->setChecked(true);
    // A thrown message appears with the "Fehler beim Export: " prefix. An empty result text with
    // no files gives no notice at all.
    const struct {
        const char* name;
        QString thrown;
        QString result;
        std::function<void()> action;
        QStringList notices;
    } cases[] = {
        {"what the export throws",
         QStringLiteral("Platte voll"),
         {},
         [&] { click(page->btEmailExport()); },
         {QStringLiteral("Fehler beim Export: Platte voll")}},
        {"an empty result", {}, {}, [&] { page->btShowPDFClick(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->ShowExportPage();
        prompter().clear();
        // An empty thrown text clears the previous case's throw; Answer(..., false) means no files
        // are created.
        services->Throw(c.thrown);
        services->Answer(c.result, false);
        c.action();
        ASSERT_TRUE(waitForJob());
        EXPECT_EQ(prompter().messages(), c.notices);
        EXPECT_TRUE(window->ScrollBox()->isEnabled());
        EXPECT_TRUE(window->ToolBar()->isEnabled());
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
        EXPECT_EQ(page->lbExportInfo()->text(), QStringLiteral("Info:"));
    }
}

// What went wrong on the way is told before the export's answer.
TEST_F(ExportPageTest, TheExportsNoticesComeBeforeItsAnswer) {
    // Returns notices along with its result, to check that the notices are shown before the result
    // text.
    class TTellingServices : public IExportServices {
    public:
        TExportResultRec Export(const TExportEinstRec&, TSqlDatabase&, const QString&, const QString&,
                                const QString& aExportPath) override {
            TExportResultRec r;
            r.CreatedFiles << aExportPath + QStringLiteral("/Vantrelo.CSV");
            r.Notices << QStringLiteral("Fehler beim Schreiben einer PDF: voll")
                      << QStringLiteral("Mailweitergabe nicht möglich.");
            r.resultStr = QStringLiteral("Daten wurden exportiert.");
            return r;
        }
        bool Upload(const TFTPRec&, const QStringList&, QString&) override { return false; }
    };
    // This scope's services replace the fixture's for the rest of this test.
    const TScopedService<SetExportServices> telling(std::make_shared<TTellingServices>());
    exportPage()->cbExportCSV()->setChecked(true);
    click(exportPage()->btEmailExport());
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(prompter().messages(), (QStringList{"Fehler beim Schreiben einer PDF: voll",
                                                  "Mailweitergabe nicht möglich.", "Daten wurden exportiert."}));
}

TEST_F(ExportPageTest, TheUploadButtonShowsAGuestAccess) {
    TExportPage* page = exportPage();
    const struct {
        const char* name;
        std::vector<TFTPRec> accounts;
        QString label;
        QString style;
    } cases[] = {
        {"no guest access", {}, QStringLiteral("FTP Upload"), QStringLiteral("ButtonGelb")},
        {"a guest access of today",
         {GuestAccount(Today())},
         QStringLiteral("FTP-Gast Upload"),
         QStringLiteral("ButtonStyleRot")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Accounts are not cleared between cases, so the second case sees the guest account added
        // on top of the first's empty state.
        for (TFTPRec account : c.accounts) ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(account));
        window->ShowUebersicht();
        window->ShowExportPage();
        EXPECT_EQ(page->lbFtpUpload()->text(), c.label);
        // The button's style is read from its styleLookup property.
        EXPECT_EQ(page->btSFTPUpload()->property("styleLookup").toString(), c.style);
    }
}

TEST_F(ExportPageTest, UploadTakesTheAccountAndTheSiteFilterByTheRules) {
    const int berg = siteId();
    // A second site, so a case can export each site separately or only another site's.
    const int tal = AddOrt(vantrelo(), QStringLiteral("Tal"));
    const struct {
        const char* name;
        std::vector<TFTPRec> accounts;
        bool siteSelected;
        size_t exports;      // 0: refused
        QString host;        // of the record handed to the (last) export
        int filterOrtId;     // of that record
        QString uploadHost;  // where it went
    } cases[] = {
        {"no account at all", {}, true, 0, {}, -1, {}},
        {"standard account", {Account(-1)}, true, 1, "verein.example.org", -1, "verein.example.org"},
        {"guest of today, a site selected: only that site",
         {GuestAccount(Today())},
         true,
         1,
         "gast.example.org",
         berg,
         "gast.example.org"},
        // A stored guest access counts as a site account: each site on its own.
        {"guest of today, no site selected",
         {GuestAccount(Today())},
         false,
         2,
         "gast.example.org",
         tal,
         "gast.example.org"},
        {"only another site's account: the central object exports that site",
         {Account(tal, "tal.example.org")},
         false,
         1,
         {},
         tal,
         "tal.example.org"},
    };
    QComboBox* sites = window->OverviewPage()->AuswahlStrip()->cbGelaende();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every account the cases use (ids -2, -1 and the second site) is deleted first, so each
        // case starts from its own accounts alone.
        for (int ort : {-2, -1, tal}) vantrelo().FtpAccounts().DeleteFTPdatenByOrtId(ort);
        for (TFTPRec account : c.accounts) ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(account));
        // The combos are filled again so the new site is listed. findText matches "Berg" as a
        // prefix, and -1 leaves no site selected.
        window->FillAuswahlCombos();
        sites->setCurrentIndex(c.siteSelected ? sites->findText(QStringLiteral("Berg"), Qt::MatchStartsWith) : -1);
        prompter().clear();
        const size_t before = services->Exports().size();
        // Called directly, as after a tap, without the button.
        exportPage()->FtpUploadTap();
        ASSERT_TRUE(waitForJob());
        // With no site selected, a guest of today exports once per site. The last record then
        // carries the second site's filter, since two exports ran.
        ASSERT_EQ(services->Exports().size(), before + c.exports);
        // With no account at all, the upload is refused with a notice and no export.
        if (c.exports == 0) {
            EXPECT_EQ(prompter().messages(), QStringList{"Keine FTP-Zugangsdaten hinterlegt!"});
            continue;
        }
        const TExportEinstRec rec = services->Exports().back();
        EXPECT_TRUE(rec.ExFTP);
        EXPECT_EQ(rec.FtpRec.HostName, c.host);
        EXPECT_EQ(rec.FilterOrtId, c.filterOrtId);
        ASSERT_FALSE(services->Uploads().empty());
        EXPECT_EQ(services->Uploads().back().account.HostName, c.uploadHost);
        EXPECT_EQ(prompter().messages(), QStringList{"Upload erfolgreich"});
    }
}

// The decision after a save: a guest of today always; without site accounts
// the standard account alone; else the entry's site (or, for -1, the
// selected site) by the lookup order.
TEST_F(ExportPageTest, AutomaticUploadDecision) {
    TVantrelo& v = vantrelo();
    const int berg = siteId();
    const int other = AddOrt(v, QStringLiteral("Tal"));
    const struct {
        const char* name;
        bool setting;
        std::vector<TFTPRec> accounts;
        int entrySite;  // -1: none given, the selected site counts
        bool expected;
    } cases[] = {
        {"setting off", false, {Account(-1)}, berg, false},
        {"no account", true, {}, berg, false},
        {"standard account", true, {Account(-1)}, berg, true},
        {"standard account, entry of another site", true, {Account(-1)}, other, true},
        {"incomplete standard account",
         true,
         {[] {
             TFTPRec a = Account(-1);
             a.Password.clear();
             return a;
         }()},
         berg,
         false},
        {"guest of today, no account of the site", true, {GuestAccount(Today())}, other, true},
        {"guest of yesterday only", true, {GuestAccount(Today() - 1)}, berg, false},
        {"guest of today with the setting off", false, {GuestAccount(Today())}, berg, false},
        {"the entry's site has its own account", true, {Account(other)}, other, true},
        {"another site has an account, this one none", true, {Account(other)}, berg, false},
        {"site accounts and a standard account", true, {Account(other), Account(-1)}, berg, true},
        {"no site given: the selected site's account", true, {Account(berg)}, -1, true},
        {"no site given, only another site's account", true, {Account(other)}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with none of the accounts it could create.
        for (int ort : {-2, -1, berg, other}) v.FtpAccounts().DeleteFTPdatenByOrtId(ort);
        for (TFTPRec account : c.accounts) ASSERT_TRUE(v.FtpAccounts().SaveFtpDaten(account));
        v.Settings().setValue(TIniKey::AutomatischerFtpUpload, c.setting);
        // entrySite -1 stands for no site given, so the overview's selected site is used.
        EXPECT_EQ(window->AutoFtpUploadApplies(c.entrySite), c.expected);
    }
}

// The automatic upload after a save that comes while another job runs is
// not lost: it follows once that job has ended.
TEST_F(ExportPageTest, AnUploadAskedForDuringAJobFollowsIt) {
    TFTPRec standard = Account(-1);
    ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(standard));
    exportPage()->cbExportCSV()->setChecked(true);
    // The held export keeps a job running while the uploads are asked for.
    services->Hold();
    click(exportPage()->btEmailExport());
    ASSERT_TRUE(window->IsJobRunning());
    exportPage()->FtpUploadTap();
    // Two taps during the job still lead to only one waiting upload.
    exportPage()->FtpUploadTap();
    EXPECT_TRUE(exportPage()->IsUploadWaiting());
    services->Release();
    // After release the held export ends, and then the waiting upload runs as a second job.
    ASSERT_TRUE(waitFor([&] { return services->Exports().size() == 2 && !window->IsJobRunning(); }));
    // Nothing more is queued to follow.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->IsJobRunning());
    ASSERT_EQ(services->Exports().size(), 2u);
    EXPECT_TRUE(services->Exports()[1].ExFTP);
    EXPECT_EQ(services->Uploads().size(), 1u);
    EXPECT_FALSE(exportPage()->IsUploadWaiting());
}

// While a job runs, none of the actions that would start one does: not
// the export page's buttons, not the import triggers (also when called
// without a tap, as a delayed action would). Only the upload waits.
TEST_F(ExportPageTest, NoActionStartsASecondJob) {
    TFTPRec standard = Account(-1);
    ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(standard));
    TExportPage* page = exportPage();
    TImportPage* import = importPage();
    page->cbExportCSV()->setChecked(true);
    page->cbExStammOrte()->setChecked(true);
    // A job held open by the test, so each action finds one running; releasing the reference ends
    // it.
    TJobRef job = window->Jobs().NewJob();
    ASSERT_TRUE(job);
    const struct {
        const char* name;
        std::function<void()> action;
    } cases[] = {
        {"E-Mail Export", [&] { page->btEmailExportTap(page->btEmailExport()); }},
        {"Backup Einträge", [&] { page->btEmailExportTap(page->btBackupEintraege()); }},
        {"master-data backup", [&] { page->btBackupStammdatenClick(); }},
        {"PDF anzeigen", [&] { page->btShowPDFClick(); }},
        {"Importiere Dateien", [&] { import->ImportDateienClick(); }},
        {"callout Import", [&] { import->btImportClick(); }},
        {"pull-to-refresh", [&] { import->lvVantreloPullRefresh(); }},
        {"Einträge per FTP aktualisieren", [&] { import->mnuFtpDownloadClick(); }},
        {"upload", [&] { page->FtpUploadTap(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.action();
        // Whatever the action put off has run.
        ASSERT_TRUE(waitFor([] { return DelayTimerList().Count() == 0; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(services->Exports().empty());
        EXPECT_FALSE(window->Jobs().IsWorkerRunning());
        EXPECT_EQ(currentPageName(*window), QStringLiteral("tabExport"));
        EXPECT_TRUE(prompter().messages().isEmpty()) << prompter().messages().join('\n').toStdString();
    }
    // Of all the actions, only the upload stays waiting for the job to end.
    EXPECT_TRUE(page->IsUploadWaiting());
    // Ending the job lets the waiting upload run as the first and only export.
    job.reset();
    ASSERT_TRUE(waitFor([&] { return services->Exports().size() == 1 && !window->IsJobRunning(); }));
    EXPECT_TRUE(services->Exports()[0].ExFTP);
}
