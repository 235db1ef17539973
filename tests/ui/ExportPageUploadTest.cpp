// The export page's upload: the guest access shown, the account and site
// filter an upload takes, the automatic upload after a save, and one job at
// a time.

#include "tests/ui/ExportPageFixture.h"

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
        for (TFTPRec account : c.accounts) ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(account));
        window->ShowUebersicht();
        window->ShowExportPage();
        EXPECT_EQ(page->lbFtpUpload()->text(), c.label);
        EXPECT_EQ(page->btSFTPUpload()->property("styleLookup").toString(), c.style);
    }
}

TEST_F(ExportPageTest, UploadTakesTheAccountAndTheSiteFilterByTheRules) {
    const int berg = siteId();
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
        for (int ort : {-2, -1, tal}) vantrelo().FtpAccounts().DeleteFTPdatenByOrtId(ort);
        for (TFTPRec account : c.accounts) ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(account));
        window->FillAuswahlCombos();
        sites->setCurrentIndex(c.siteSelected ? sites->findText(QStringLiteral("Berg"), Qt::MatchStartsWith) : -1);
        prompter().clear();
        const size_t before = services->Exports().size();
        exportPage()->FtpUploadTap();
        ASSERT_TRUE(waitForJob());
        ASSERT_EQ(services->Exports().size(), before + c.exports);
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
        for (int ort : {-2, -1, berg, other}) v.FtpAccounts().DeleteFTPdatenByOrtId(ort);
        for (TFTPRec account : c.accounts) ASSERT_TRUE(v.FtpAccounts().SaveFtpDaten(account));
        v.Settings().setValue(TIniKey::AutomatischerFtpUpload, c.setting);
        EXPECT_EQ(window->AutoFtpUploadApplies(c.entrySite), c.expected);
    }
}

// The automatic upload after a save that comes while another job runs is
// not lost: it follows once that job has ended.
TEST_F(ExportPageTest, AnUploadAskedForDuringAJobFollowsIt) {
    TFTPRec standard = Account(-1);
    ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(standard));
    exportPage()->cbExportCSV()->setChecked(true);
    services->Hold();
    click(exportPage()->btEmailExport());
    ASSERT_TRUE(window->IsJobRunning());
    exportPage()->FtpUploadTap();
    exportPage()->FtpUploadTap();
    EXPECT_TRUE(exportPage()->IsUploadWaiting());
    services->Release();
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
    EXPECT_TRUE(page->IsUploadWaiting());
    job.reset();
    ASSERT_TRUE(waitFor([&] { return services->Exports().size() == 1 && !window->IsJobRunning(); }));
    EXPECT_TRUE(services->Exports()[0].ExFTP);
}
