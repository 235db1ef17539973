// The export orchestration: which exports run, which account each upload
// goes to and how the answers are joined; first with recording services,
// then against real FTPS and SFTP servers on loopback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <vector>

#include "core/ExportServices.h"
#include "core/FtpAccounts.h"
#include "core/LogbookExport.h"
#include "core/MasterData.h"
#include "core/VantreloObjects.h"
#include "tests/common/ClubBuilder.h"
#include "tests/common/TestSupport.h"
#include "tests/exchange/ServerExchangeFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The text the recording Upload answers with when no answer is set for a host; the tests also
// expect it as the whole result when every upload succeeded.
const QString kErfolg = QStringLiteral("Upload erfolgreich");
// The text the recording Export gives when no files are set for its site filter; the tests expect
// DoExport to pass it on when no site had anything to send.
const QString kKeineDaten = QStringLiteral("Keine Daten zum exportieren vorhanden!");

// Exports the files set up for each site filter (or fails as set up for
// it, as a full disk makes the exporter fail) and answers each upload as
// set up for its host (success by default).
class RecordingExportServices : public IExportServices {
public:
    // One recorded Upload, in call order: the account's host name and the file list it was handed.
    struct UploadCall {
        QString host;
        QStringList files;
    };

    // Records the settings and the app guid of every call before answering, so even a failing
    // export shows up in exports and guids.
    TExportResultRec Export(const TExportEinstRec& einst, TSqlDatabase&, const QString& appGuid, const QString&,
                            const QString&) override {
        exports.push_back(einst);
        guids << appGuid;
        TExportResultRec r;
        // The failure is checked before filesFor, so a site set up with both fails and hands on no
        // files, as a full disk would.
        if (const auto failed = failureFor.find(einst.FilterOrtId); failed != failureFor.end()) {
            r.resultStr = failed->second;
            return r;
        }
        // operator[] on the maps gives an empty list for an id nobody set up, so such a site
        // exports nothing and reads as kKeineDaten.
        r.CreatedFiles = filesFor[einst.FilterOrtId];
        r.Notices = noticesFor[einst.FilterOrtId];
        // An empty file list gives kKeineDaten, any files give "exportiert"; the tests use this to
        // tell "nothing to export" from an export that happened.
        r.resultStr = r.CreatedFiles.isEmpty() ? kKeineDaten : QStringLiteral("exportiert");
        return r;
    }

    // Every call is recorded, including those answered with a failure, so uploadHosts shows each
    // attempt in order.
    bool Upload(const TFTPRec& rec, const QStringList& files, QString& answer) override {
        uploads.push_back({rec.HostName, files});
        const auto it = answers.find(rec.HostName);
        if (it == answers.end()) {
            answer = kErfolg;
            return true;
        }
        // The pair's first half is the return value and the second the answer text, set
        // independently; this lets a test answer false with the text kErfolg, or true with odd
        // letter case.
        answer = it->second.second;
        return it->second.first;
    }

    // One "FilterOrt:FilterOrtId" per Export call in call order; an unfiltered export with no site
    // name reads ":-1".
    QStringList exportedSites() const {
        QStringList sites;
        for (const TExportEinstRec& e : exports) sites << QStringLiteral("%1:%2").arg(e.FilterOrt).arg(e.FilterOrtId);
        return sites;
    }
    QStringList uploadHosts() const {
        QStringList hosts;
        for (const UploadCall& u : uploads) hosts << u.host;
        return hosts;
    }

    // Keyed by FilterOrtId; -1 is the key the tests use for the export made without a site filter.
    std::map<int, QStringList> filesFor;    // by FilterOrtId
    std::map<int, QString> failureFor;      // by FilterOrtId: no file, this result
    std::map<int, QStringList> noticesFor;  // by FilterOrtId: what the export tells
    // Keyed by host name: whether the upload arrived and the answer text; a host missing here
    // succeeds with kErfolg.
    std::map<QString, std::pair<bool, QString>> answers;
    // exports, guids and uploads only grow; tests clear exports and uploads between runs, guids is
    // left as is.
    std::vector<TExportEinstRec> exports;
    QStringList guids;
    std::vector<UploadCall> uploads;
};

// The account is Init()ed before the fields are set so the rest keep their defaults; ortId -1 is
// how the tests store accounts bound to no site ("standard", "gast", the caller's). The host name
// doubles as the key into answers and as what uploadHosts reports.
TFTPRec konto(const QString& host, int ortId) {
    TFTPRec rec;
    rec.Init();
    rec.HostName = host;
    rec.UserName = QStringLiteral("verein");
    rec.Password = QStringLiteral("geheim");
    rec.OrtId = ortId;
    return rec;
}

}  // namespace

// Each test gets a fresh TVantrelo with a database, the recording services set as the export
// services for the test's length, and three sites.
class UploadOrchestrationTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        v = std::make_unique<TVantrelo>();
        ASSERT_TRUE(v->HasDBConnection());
        services = std::make_shared<RecordingExportServices>();
        // The scope is emplaced once services exists and is reset in TearDown before v, so the
        // recording services are set for exactly as long as the installation is used.
        servicesScope.emplace(services);
        alpha = ort(QStringLiteral("Alpha"));
        beta = ort(QStringLiteral("Beta"));
        // The trailing blanks are deliberate: the site-by-site test expects the name trimmed to
        // "Gamma" in the export settings.
        gamma = ort(QStringLiteral("Gamma  "));
    }
    void TearDown() override {
        servicesScope.reset();
        v.reset();
        TempDirTest::TearDown();
    }

    // Returns the new site's id, which the tests use as FilterOrtId, account OrtId and key into
    // the recording maps.
    int ort(const QString& name) { return TClubBuilder(*v).Site({.name = name}); }
    void store(TFTPRec rec) { ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(rec)); }

    // An upload export of today, the caller's account "aufrufer".
    static TExportEinstRec upload(int filterOrtId = -1) {
        // The caller's own account, host "aufrufer", bound to no site; filterOrtId -1 means no
        // site filter, which DoExport may still split site by site when site accounts or a guest
        // access apply.
        TExportEinstRec e = UploadEinst(konto(QStringLiteral("aufrufer"), -1));
        e.FilterOrtId = filterOrtId;
        return e;
    }

    // r starts filled with "stale" so a test sees whether DoExport replaced the result and emptied
    // or kept CreatedFiles, e.g. the site-by-site case expects the list empty afterwards.
    TExportResultRec run(const TExportEinstRec& e) {
        TExportResultRec r;
        r.resultStr = QStringLiteral("stale");
        r.CreatedFiles << QStringLiteral("stale");
        v->Export().DoExport(e, r);
        return r;
    }

    std::unique_ptr<TVantrelo> v;
    std::shared_ptr<RecordingExportServices> services;
    std::optional<TScopedService<SetExportServices>> servicesScope;
    // -1 until SetUp has made the sites.
    int alpha = -1, beta = -1, gamma = -1;
};

TEST_F(UploadOrchestrationTest, OneExportToTheCallersAccountWithASiteFilterOrOnlyAStandardAccount) {
    store(konto(QStringLiteral("standard"), -1));
    services->filesFor[-1] = {QStringLiteral("alle.VTD")};
    TExportResultRec r = run(upload());
    // Only the standard account is stored and no site account, so one unfiltered export goes to
    // the caller; its site name is empty, hence ":-1".
    EXPECT_EQ(services->exportedSites(), QStringList{":-1"});
    EXPECT_EQ(services->uploadHosts(), QStringList{"aufrufer"});
    EXPECT_EQ(services->uploads[0].files, QStringList{"alle.VTD"});
    EXPECT_EQ(services->guids, QStringList{v->AppGuid()});
    EXPECT_EQ(r.resultStr, kErfolg);
    EXPECT_EQ(r.CreatedFiles, QStringList{"alle.VTD"});

    // With site accounts stored, a site filter still gives one export to the caller's account.
    store(konto(QStringLiteral("alpha.example"), alpha));
    // Only the recordings are cleared; filesFor[-1] from above stays set up.
    services->exports.clear();
    services->uploads.clear();
    services->filesFor[alpha] = {QStringLiteral("alpha.VTD")};
    TExportEinstRec e = upload(alpha);
    e.FilterOrt = QStringLiteral("Alpha");
    r = run(e);
    EXPECT_EQ(services->exportedSites(), QStringList{QStringLiteral("Alpha:%1").arg(alpha)});
    EXPECT_EQ(services->uploadHosts(), QStringList{"aufrufer"});
    EXPECT_EQ(r.resultStr, kErfolg);
}

TEST_F(UploadOrchestrationTest, SiteBySiteEachSiteGoesToTheAccountThatAppliesToIt) {
    struct Case {
        bool standard;
        QStringList sites;
        QStringList hosts;
    };
    const QString a = QStringLiteral("Alpha:%1").arg(alpha);
    const QString b = QStringLiteral("Beta:%1").arg(beta);
    const QString c = QStringLiteral("Gamma:%1").arg(gamma);
    // Without a standard account Gamma has no account and is not exported; with one, Gamma goes to
    // "standard". Alpha, Beta, Gamma is name order.
    for (const Case& k : {Case{false, {a, b}, {"alpha.example", "beta.example"}},
                          Case{true, {a, b, c}, {"alpha.example", "beta.example", "standard"}}}) {
        SCOPED_TRACE(k.standard);
        // Removes the standard account a previous case may have left, so the first case really
        // runs without one.
        v->FtpAccounts().DeleteFTPdatenByOrtId(-1);
        store(konto(QStringLiteral("alpha.example"), alpha));
        store(konto(QStringLiteral("beta.example"), beta));
        if (k.standard)
            store(konto(QStringLiteral("standard"), -1));
        services->exports.clear();
        services->uploads.clear();
        for (int id : {alpha, beta, gamma}) services->filesFor[id] = {QStringLiteral("site%1.VTD").arg(id)};

        const TExportResultRec r = run(upload());
        // In list order (by name), the site's name trimmed; a site without account is not exported.
        EXPECT_EQ(services->exportedSites(), k.sites);
        EXPECT_EQ(services->uploadHosts(), k.hosts);
        // Each site's upload carries only that site's files: the first upload holds Alpha's file
        // alone.
        EXPECT_EQ(services->uploads[0].files, QStringList{QStringLiteral("site%1.VTD").arg(alpha)});
        EXPECT_EQ(r.resultStr, kErfolg);
        EXPECT_TRUE(r.CreatedFiles.isEmpty());
    }
}

// A guest access valid today wins over the stored standard account: all three sites are exported,
// but Beta has no files set up, so only two uploads go to "gast".
TEST_F(UploadOrchestrationTest, AGuestAccessValidTodayTakesEverySiteAndSplitsTheExport) {
    store(konto(QStringLiteral("standard"), -1));
    TFTPRec gast = konto(QStringLiteral("gast"), -1);
    gast.Gueltigkeit = Today();
    store(gast);
    services->filesFor[alpha] = {QStringLiteral("a.VTD")};
    services->filesFor[gamma] = {QStringLiteral("g.VTD")};
    const TExportResultRec r = run(upload());
    EXPECT_EQ(services->uploadHosts(), QStringList({"gast", "gast"}));
    EXPECT_EQ(services->exports.size(), 3u);
    EXPECT_EQ(r.resultStr, kErfolg);
}

// Each site has its own host, and hosts not listed in a case's answers succeed, so a case states
// only its failures.
TEST_F(UploadOrchestrationTest, FailuresStandOnceInSiteOrderAndNeverReadAsSuccess) {
    for (int id : {alpha, beta, gamma}) store(konto(QStringLiteral("host%1").arg(id), id));
    for (int id : {alpha, beta, gamma}) services->filesFor[id] = {QStringLiteral("f%1.VTD").arg(id)};
    const QString ha = QStringLiteral("host%1").arg(alpha);
    const QString hb = QStringLiteral("host%1").arg(beta);
    const QString hg = QStringLiteral("host%1").arg(gamma);

    struct Case {
        std::map<QString, std::pair<bool, QString>> answers;
        QString expected;
    };
    const QString boom = QStringLiteral("x: Verbindung abgebrochen");
    // Traced: Alpha and Beta both answer boom, Gamma succeeds, so the result is boom once; Alpha
    // "a: eins" and Gamma "g: zwei" join as "a: eins\r\ng: zwei" in site order.
    for (const Case& k : {
             // The same failure twice and one success: the failure once.
             Case{{{ha, {false, boom}}, {hb, {false, boom}}}, boom},
             // Different failures in site order, joined by CR LF.
             Case{{{ha, {false, "a: eins"}}, {hg, {false, "g: zwei"}}}, "a: eins\r\ng: zwei"},
             // A failure without any text still names the host and never counts as success.
             Case{{{hb, {false, ""}}}, hb + ": Upload fehlgeschlagen"},
             Case{{{hb, {false, kErfolg}}}, hb + ": Upload fehlgeschlagen"},
             // An answer in other letter case is a success.
             Case{{{ha, {true, "upload ERFOLGREICH"}}}, kErfolg},
         }) {
        // answers is replaced, not merged, so one case's failures never carry over into the next.
        services->answers = k.answers;
        EXPECT_EQ(run(upload()).resultStr, k.expected);
    }
}

// Whether an upload arrived is the uploader's word, never read from its
// answer; what the exporter had to tell of each site comes along, in site
// order, for the caller to show before the answer.
TEST_F(UploadOrchestrationTest, TheUploadersWordAndEachSitesNoticesReachTheCaller) {
    services->filesFor[-1] = {QStringLiteral("a.VTD")};
    services->answers[QStringLiteral("aufrufer")] = {true, QStringLiteral("gesendet")};
    TExportResultRec r = run(upload());
    // With one upload, UploadOk follows Upload's return value and resultStr is the uploader's own
    // text, here "gesendet" rather than kErfolg.
    EXPECT_TRUE(r.UploadOk);
    EXPECT_EQ(r.resultStr, QStringLiteral("gesendet"));
    services->answers[QStringLiteral("aufrufer")] = {false, QStringLiteral("aufrufer: abgelehnt")};
    r = run(upload());
    EXPECT_FALSE(r.UploadOk);
    EXPECT_EQ(r.resultStr, QStringLiteral("aufrufer: abgelehnt"));
    TExportEinstRec e = upload();
    // No upload requested: UploadOk stays false although the export made a file.
    e.ExFTP = false;
    EXPECT_FALSE(run(e).UploadOk) << "nothing was to go up";

    for (int id : {alpha, beta}) store(konto(QStringLiteral("host%1").arg(id), id));
    services->filesFor[alpha] = {QStringLiteral("a.VTD")};
    services->filesFor[beta] = {QStringLiteral("b.VTD")};
    services->noticesFor[alpha] = {QStringLiteral("Fehler beim Schreiben einer CSV: a")};
    services->noticesFor[beta] = {QStringLiteral("Mailweitergabe nicht möglich.")};
    r = run(upload());
    EXPECT_TRUE(r.UploadOk);
    EXPECT_EQ(r.resultStr, kErfolg);
    // Alpha's and Beta's notices are joined in site order, though both uploads succeeded.
    EXPECT_EQ(r.Notices, (QStringList{QStringLiteral("Fehler beim Schreiben einer CSV: a"),
                                      QStringLiteral("Mailweitergabe nicht möglich.")}));
    services->answers[QStringLiteral("host%1").arg(beta)] = {false, QStringLiteral("b: abgelehnt")};
    r = run(upload());
    EXPECT_FALSE(r.UploadOk);
    // One failed site makes UploadOk false, and the result holds only the failure; Alpha's success
    // text does not appear.
    EXPECT_EQ(r.resultStr, QStringLiteral("b: abgelehnt"));
    services->filesFor.clear();
    EXPECT_FALSE(run(upload()).UploadOk) << "no site had lines";
}

TEST_F(UploadOrchestrationTest, NothingToExportGivesNoUpload) {
    store(konto(QStringLiteral("alpha.example"), alpha));
    store(konto(QStringLiteral("standard"), -1));
    // Site by site with both accounts, but no site has files, so nothing is uploaded and the
    // result is kKeineDaten.
    TExportResultRec r = run(upload());
    EXPECT_TRUE(services->uploads.empty());
    EXPECT_EQ(r.resultStr, kKeineDaten);

    // No site account, no file: the exporter's own text, no upload.
    v->FtpAccounts().DeleteFTPdatenByOrtId(alpha);
    // With the site account gone only the standard account is left, which gives the single
    // unfiltered export, here set up to fail.
    services->failureFor[-1] = QStringLiteral("Fehler beim Export: /e/a.VTD: kein Platz");
    r = run(upload());
    EXPECT_TRUE(services->uploads.empty());
    EXPECT_EQ(r.resultStr, QStringLiteral("Fehler beim Export: /e/a.VTD: kein Platz"));
}

// Site by site, a site whose file could not be written (a full disk) is a
// failure that says why, never "nothing to export" nor a success; it
// stands with the failed uploads, in site order.
TEST_F(UploadOrchestrationTest, ASiteWhoseFileCouldNotBeWrittenIsAFailure) {
    for (int id : {alpha, beta, gamma}) store(konto(QStringLiteral("host%1").arg(id), id));
    const QString hb = QStringLiteral("host%1").arg(beta);
    const QString noRoom = QStringLiteral("Fehler beim Export: /e/a.VTD: kein Platz");
    services->failureFor[alpha] = noRoom;
    services->filesFor[beta] = {QStringLiteral("b.VTD")};
    // Alpha's export fails, so nothing goes up for it; Beta uploads; Gamma has no files and no
    // upload. The result is Alpha's failure alone, not kKeineDaten or success.
    TExportResultRec r = run(upload());
    EXPECT_EQ(services->uploadHosts(), QStringList{hb});
    EXPECT_EQ(r.resultStr, noRoom);

    services->answers[hb] = {false, QStringLiteral("b: abgelehnt")};
    services->failureFor[gamma] = noRoom;
    // Site order Alpha (noRoom), Beta (b: abgelehnt), Gamma (noRoom): the repeated noRoom stands
    // once, giving noRoom CR LF "b: abgelehnt".
    EXPECT_EQ(run(upload()).resultStr, noRoom + QStringLiteral("\r\nb: abgelehnt"));

    services->filesFor.clear();
    // Alpha and Gamma still fail while Beta has no files: a failed export outweighs a site without
    // lines.
    EXPECT_EQ(run(upload()).resultStr, noRoom) << "no upload, but no site without lines either";
}

TEST_F(UploadOrchestrationTest, WithoutUploadOrWithAFailedOneTheSingleExportKeepsItsFiles) {
    store(konto(QStringLiteral("alpha.example"), alpha));
    services->filesFor[-1] = {QStringLiteral("a.PDF"), QStringLiteral("a.CSV")};
    TExportEinstRec e = upload();
    e.ExFTP = false;
    // Without upload a single export runs even though a site account exists, and the exporter's
    // result and files are handed back.
    TExportResultRec r = run(e);
    EXPECT_TRUE(services->uploads.empty());
    EXPECT_EQ(services->exports.size(), 1u);
    EXPECT_EQ(r.resultStr, QStringLiteral("exportiert"));
    EXPECT_EQ(r.CreatedFiles, QStringList({"a.PDF", "a.CSV"}));

    // A single upload that fails without a text reports the failure, not the export.
    v->FtpAccounts().DeleteFTPdatenByOrtId(alpha);
    // Once the site account is gone this is again the single export to the caller; an empty
    // failure text becomes "aufrufer: Upload fehlgeschlagen" while the files stay listed.
    services->answers[QStringLiteral("aufrufer")] = {false, QString()};
    r = run(upload());
    EXPECT_EQ(r.resultStr, QStringLiteral("aufrufer: Upload fehlgeschlagen"));
    EXPECT_EQ(r.CreatedFiles, QStringList({"a.PDF", "a.CSV"}));
}

// The caller hears of each step as it begins, so it can show which one runs.
TEST_F(UploadOrchestrationTest, EachStepIsToldAsItBegins) {
    store(konto(QStringLiteral("alpha.example"), alpha));
    store(konto(QStringLiteral("standard"), -1));
    services->filesFor[alpha] = {QStringLiteral("alpha.VTD")};
    services->filesFor[beta] = {QStringLiteral("beta.VTD")};
    QStringList steps;
    TExportResultRec r;
    // The third argument is called with each step's text before the step runs. Gamma is exported
    // to the standard account's site list but has no files, so its export step has no upload step
    // after it.
    v->Export().DoExport(upload(), r, [&steps](const QString& step) { steps << step; });
    EXPECT_EQ(steps, (QStringList{"Export: Alpha ...", "FTP-Upload: alpha.example ...", "Export: Beta ...",
                                  "FTP-Upload: standard ...", "Export: Gamma ..."}));

    // One export without upload: one step.
    steps.clear();
    TExportEinstRec e = upload();
    e.ExFTP = false;
    v->Export().DoExport(e, r, [&steps](const QString& step) { steps << step; });
    EXPECT_EQ(steps, QStringList{"Export ..."});
}

TEST_F(UploadOrchestrationTest, WithoutExportServicesTheCallerHearsOfIt) {
    // Sets no export services for this scope; DoExport must answer with a text instead of
    // throwing.
    const TScopedService<SetExportServices> none(nullptr);
    TExportResultRec r;
    ASSERT_NO_THROW(r = run(upload()));
    EXPECT_TRUE(r.CreatedFiles.isEmpty());
    EXPECT_EQ(r.resultStr, QStringLiteral("Die Exportfunktionen sind nicht eingerichtet."));
}

// ---------------------------------------------------------------------------
// Against real servers

class UploadServerTest : public ServerExchangeTest {
protected:
    void SetUp() override {
        ServerExchangeTest::SetUp();
        // The base may have skipped (a server program is missing) or failed; no installation is
        // made then.
        if (IsSkipped() || HasFatalFailure())
            return;
        a = installation(QStringLiteral("A"));
    }
    void TearDown() override {
        a.reset();
        ServerExchangeTest::TearDown();
    }

    // Today's flight at a site.
    void flight(const QString& pilot, int ortId, int hour) {
        // Times are day numbers with the hour as a fraction: hour 9 gives Today()+0.375 to
        // Today()+10/24, a one-hour flight.
        TVantreloEintrag e = flug(pilot, Today() + hour / 24.0, Today() + (hour + 1) / 24.0);
        e.OrtID = ortId;
        store(*a, e);
    }

    QString vtdOnServer(const QString& folder) const {
        const QStringList files = onServer(folder);
        // Empty unless the folder holds exactly one file, so a missing or an extra file fails the
        // test's contains checks.
        return files.size() == 1 ? QString::fromUtf8(readFile(serverPath(folder + "/" + files[0]))) : QString();
    }

    std::unique_ptr<TVantrelo> a;
};

INSTANTIATE_TEST_SUITE_P(Both, UploadServerTest, ::testing::Values(TTestServer::Ftps, TTestServer::Sftp),
                         ServerKindName);

TEST_P(UploadServerTest, UploadsIntoANewAndThenTheExistingDayFolder) {
    TFTPRec standard = account();
    ASSERT_TRUE(a->FtpAccounts().SaveFtpDaten(standard));
    flight(QStringLiteral("Anna"), -1, 9);
    TExportResultRec r;
    a->Export().DoExport(UploadEinst(account()), r);
    EXPECT_EQ(r.resultStr, kErfolg);
    ASSERT_EQ(onServer(today()).size(), 1);
    EXPECT_THAT(vtdOnServer(today()).toStdString(), HasSubstr("Anna"));

    // The second upload finds today's folder and the first file already there; the new file gets a
    // "_1" before ".VTD" instead of replacing it.
    a->Export().DoExport(UploadEinst(account()), r);
    EXPECT_EQ(r.resultStr, kErfolg);
    const QStringList files = onServer(today());
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("_1.VTD"))) << files[1].toStdString();
}

TEST_P(UploadServerTest, SiteBySiteToSeveralAccountsAndADeadOne) {
    auto* nord = new TOrt;
    nord->setOrtsName(QStringLiteral("Nord"));
    auto* sued = new TOrt;
    sued->setOrtsName(QStringLiteral("Süd"));
    auto* ost = new TOrt;
    ost->setOrtsName(QStringLiteral("Ost"));
    for (TOrt* o : {nord, sued, ost}) ASSERT_TRUE(a->MasterData().SaveOrt(std::unique_ptr<TOrt>(o)));
    makeServerDir(QStringLiteral("nord"));
    makeServerDir(QStringLiteral("sued"));
    TFTPRec kNord = account(nord->ID(), QStringLiteral("nord"));
    TFTPRec kSued = account(sued->ID(), QStringLiteral("sued"));
    TFTPRec kOst = account(ost->ID());
    // Nothing listens on this port, so Ost's upload fails while Nord's and Süd's succeed.
    kOst.Port = QString::number(TTestServer::FreePort());
    for (TFTPRec* k : {&kNord, &kSued, &kOst}) ASSERT_TRUE(a->FtpAccounts().SaveFtpDaten(*k));
    flight(QStringLiteral("Nora Nord"), nord->ID(), 8);
    flight(QStringLiteral("Sven Süd"), sued->ID(), 9);
    flight(QStringLiteral("Olga Ost"), ost->ID(), 10);

    TExportResultRec r;
    a->Export().DoExport(UploadEinst(account()), r);
    // Only the dead account's failure is reported, with the network hint.
    EXPECT_THAT(r.resultStr.toStdString(), HasSubstr("127.0.0.1: "));
    EXPECT_THAT(r.resultStr.toStdString(), HasSubstr("Prüfen Sie Ihre Internet/Wlan Verbindung!"));
    EXPECT_THAT(r.resultStr.toStdString(), ::testing::Not(HasSubstr(kErfolg.toStdString())));

    if (ftps()) {
        // Both live accounts share the login folder.
        const QStringList files = onServer(today());
        ASSERT_EQ(files.size(), 2);
        const QString both = QString::fromUtf8(readFile(serverPath(today() + "/" + files[0])) +
                                               readFile(serverPath(today() + "/" + files[1])));
        EXPECT_EQ(both.count(QStringLiteral("<Eintrag>")), 2);
    } else {
        // SFTP: each live account writes into its own folder, each file holding only its own
        // site's pilot.
        const QString n = vtdOnServer(QStringLiteral("nord/") + today());
        const QString s = vtdOnServer(QStringLiteral("sued/") + today());
        EXPECT_TRUE(n.contains(QStringLiteral("Nora Nord")) && !n.contains(QStringLiteral("Sven")));
        EXPECT_TRUE(s.contains(QStringLiteral("Sven Süd")) && !s.contains(QStringLiteral("Nora")));
    }
}

TEST_P(UploadServerTest, AnUploadWithAFileThatFailedIsNoSuccess) {
    writeFile(path("gut.vtd"), "gut");
    QString answer;
    // The first file exists and the second does not: the upload reports failure naming the host,
    // yet the existing file still arrived.
    const bool ok = ExportServices()->Upload(account(), {path("gut.vtd"), path("fehlt.vtd")}, answer);
    EXPECT_FALSE(ok);
    EXPECT_THAT(answer.toStdString(), HasSubstr("127.0.0.1: "));
    EXPECT_NE(answer.trimmed(), kErfolg);
    EXPECT_EQ(onServer(today()), QStringList{"gut.vtd"});

    // An unreachable server answers with a reason too.
    TFTPRec dead = account();
    // Pointing the account at a port nobody listens on gives a failed upload that still has a
    // reason to tell.
    dead.Port = QString::number(TTestServer::FreePort());
    EXPECT_FALSE(ExportServices()->Upload(dead, {path("gut.vtd")}, answer));
    EXPECT_FALSE(answer.trimmed().isEmpty());
}
