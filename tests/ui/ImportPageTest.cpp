// The import page: its triggers, a run with its protocol and counters, the
// window during a long import, and the figures of a progress report.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "core/EntryStore.h"
#include "core/FtpAccounts.h"
#include "core/ImportServices.h"
#include "core/VantreloDB_Lib.h"
#include "tests/common/ScopedService.h"
#include "tests/ui/ExchangePagesFixture.h"
#include "tests/ui/OverviewFixture.h"
#include "tests/ui/PageOf.h"
#include "ui/entry/EintragPage.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/widgets/DelayTimer.h"
#include "ui/window/MenuList.h"

class ImportPageTest : public ExchangePagesFixture {
protected:
    QString importFile(const QString& name) const { return QDir(vantrelo().ImportPath()).filePath(name); }
    QString protocol() const { return importPage()->memImportProtokoll()->toPlainText(); }
};

TEST_F(ImportPageTest, ImportingFromTheMenuShowsTheProtocolAndTheCounters) {
    writeFile(importFile("fremd.vtd"), ForeignVtd({"Zander, Zoe", "Yilmaz, Yusuf", "Xaver, Xenia"}));
    writeFile(importFile("Vantrelo_Piloten.vts"), "Name;VorName;hatSchulungsnachweis;\r\n\"Meier\";\"Max\";True;\r\n");
    writeFile(importFile("Vantrelo_Orte.vts"), "Bezeichnung;Strasse;Plz;Ort;\r\n\"Wiese\";\"\";\"\";\"Au\";\r\n");
    const QString pilotBefore = window->OverviewPage()->AuswahlStrip()->cbPilot()->currentText();
    const QString siteBefore = window->OverviewPage()->AuswahlStrip()->cbGelaende()->currentText();
    // An entry the window holds stays valid when the cache is emptied.
    const int own = addEintrag(vantrelo(), Now(), 0);
    TVantreloEintragPtr held = vantrelo().Entries().GetEintrag(own);
    PageOf<TEintragPage>(*window)->SetEintrag(held);

    clickMenu("lbMenuImportXML");
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));
    EXPECT_TRUE(window->IsJobRunning());
    EXPECT_TRUE(overlayShown());
    ASSERT_TRUE(waitForJob());

    TImportPage* page = importPage();
    EXPECT_EQ(page->ImportParams().UseFtp, ftp_More);
    EXPECT_FALSE(page->ImportToDo().GoUebersicht);
    const QString heute = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(page->lbImportVom()->text(), heute);
    EXPECT_EQ(page->lbImportBis()->text(), heute);
    EXPECT_EQ(page->lbImportAnzDateien()->text(), QStringLiteral("3"));
    EXPECT_EQ(page->lbImportAnzEintraege()->text(), QStringLiteral("3"));
    // The import gives no total of its lines: nothing to count, so 0.
    EXPECT_EQ(page->ProgressBarImportEintraege()->value(), 0);
    EXPECT_TRUE(protocol().startsWith(QStringLiteral("Datei Import startet..."))) << protocol().toStdString();
    EXPECT_TRUE(protocol().contains(QStringLiteral("Import beendet."))) << protocol().toStdString();
    EXPECT_TRUE(protocol().contains(QStringLiteral("1 Pilot wurde importiert!"))) << protocol().toStdString();
    EXPECT_FALSE(overlayShown());

    // The overview lists the new lines, the pickers offer the new pilot.
    EXPECT_EQ(listedPilots(), (QStringList{"Huber, Anna", "Xaver, Xenia", "Yilmaz, Yusuf", "Zander, Zoe"}));
    EXPECT_GE(
        window->OverviewPage()->AuswahlStrip()->cbPilot()->findText(QStringLiteral("Meier, Max"), Qt::MatchStartsWith),
        0);
    EXPECT_GE(
        window->OverviewPage()->AuswahlStrip()->cbGelaende()->findText(QStringLiteral("Wiese"), Qt::MatchStartsWith),
        0);
    // Storing another device's master data does not change what the strip
    // has selected: the next check-in is still that pilot's, at that site.
    EXPECT_EQ(window->OverviewPage()->AuswahlStrip()->cbPilot()->currentText(), pilotBefore);
    EXPECT_EQ(window->OverviewPage()->AuswahlStrip()->cbGelaende()->currentText(), siteBefore);
    // Nor what the pickers preselect when they are filled next.
    window->FillAuswahlCombos();
    EXPECT_EQ(window->OverviewPage()->AuswahlStrip()->cbPilot()->currentText(), pilotBefore);
    EXPECT_EQ(window->OverviewPage()->AuswahlStrip()->cbGelaende()->currentText(), siteBefore);
    EXPECT_EQ(vantrelo().Entries().Eintraege().Count(), 0);
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag(), held);
    EXPECT_EQ(held->ID(), own);

    // Without a download of today's folder the page stays, once whatever
    // was put off has run.
    ASSERT_TRUE(waitFor([] { return DelayTimerList().Count() == 0; }));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));

    // Asked again while the page is shown, the next run starts all the same,
    // on a page cleared of the last run's figures and protocol.
    writeFile(importFile("noch.vtd"), ForeignVtd({"Weber, Willi"}, 30));
    clickMenu("lbMenuImportXML");
    ASSERT_TRUE(window->IsJobRunning());
    EXPECT_TRUE(protocol().isEmpty()) << protocol().toStdString();
    for (QLabel* figure :
         {page->lbImportVom(), page->lbImportBis(), page->lbImportAnzDateien(), page->lbImportAnzEintraege()})
        EXPECT_TRUE(figure->text().isEmpty()) << figure->objectName().toStdString();
    EXPECT_EQ(page->ProgressBarImportDateien()->value(), 0);
    EXPECT_EQ(page->ProgressBarImportEintraege()->value(), 0);
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(page->lbImportAnzEintraege()->text(), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo::exists(QDir(vantrelo().BackupPath()).filePath("noch.vtd")));
}

TEST_F(ImportPageTest, TheCalloutButtonImportsTheWaitingFiles) {
    writeFile(importFile("fremd.vtd"), ForeignVtd({"Zander, Zoe"}));
    window->FormShow();
    QWidget* callout = control("LayoutNeueImportDaten");
    ASSERT_TRUE(callout->isVisibleTo(window.get()));
    click(control<QPushButton>("btImport"));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));
    EXPECT_FALSE(callout->isVisibleTo(window.get()));
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(importPage()->lbImportAnzEintraege()->text(), QStringLiteral("1"));
}

// The window keeps repainting and its timers keep firing while a long
// import runs, the counters move during the run, and no input reaches the
// window before the import has ended.
TEST_F(ImportPageTest, TheWindowStaysAliveButTakesNoInputDuringALongImport) {
    QStringList pilots;
    for (int i = 0; i < 10000; ++i) pilots << QStringLiteral("Pilot %1, Nr").arg(i, 5, 10, QLatin1Char('0'));
    writeFile(importFile("gross.vtd"), ForeignVtd(pilots));
    TImportPage* page = importPage();
    // Between the file import's first report and its last.
    const auto importing = [&] {
        const QString shown = protocol();
        return window->IsJobRunning() && shown.contains(QStringLiteral("Datei Import startet")) &&
               !shown.contains(QStringLiteral("Import beendet."));
    };

    // The counter label is painted again while the import runs.
    struct PaintCounter : QObject {
        std::function<bool()> counts;
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && counts())
                ++paints;
            return false;
        }
    } painted;
    painted.counts = importing;
    page->lbImportAnzEintraege()->installEventFilter(&painted);

    int ticks = 0;
    bool countedWhileRunning = false;
    bool inputTried = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!importing())
            return;
        ++ticks;
        if (page->lbImportAnzEintraege()->text() == QStringLiteral("10000"))
            countedWhileRunning = true;
        if (!inputTried && ticks > 2) {
            // Back button, back key and the menu: all held off.
            inputTried = true;
            click(control<QToolButton>("btZurueck"));
            QTest::keyClick(window.get(), Qt::Key_Back);
            click(control<QToolButton>("btMenu"));
        }
    });
    timer.start(2);
    clickMenu("lbMenuImportXML");
    ASSERT_TRUE(waitForJob(120000));
    timer.stop();

    EXPECT_TRUE(inputTried);
    EXPECT_GT(ticks, 3);
    EXPECT_GT(painted.paints, 0);
    EXPECT_TRUE(countedWhileRunning);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));
    EXPECT_FALSE(window->MenuList()->isVisible());
    EXPECT_EQ(page->lbImportAnzEintraege()->text(), QStringLiteral("10000"));
    EXPECT_TRUE(protocol().contains(QStringLiteral("Import beendet.")));
    EXPECT_EQ(window->OverviewPage()->lvVantrelo()->ListModel()->RecordCount(), 10000);
}

TEST_F(ImportPageTest, WithoutAnAccountTheDownloadTriggersStop) {
    // Pull-to-refresh stops silently.
    pullList();
    EXPECT_FALSE(window->OverviewPage()->lvVantrelo()->IsPullRefreshing());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    EXPECT_FALSE(window->IsJobRunning());
    EXPECT_TRUE(prompter().messages().isEmpty());

    // The list's item says why.
    window->OverviewPage()->lvVantrelo()->mnuFtpDownload()->trigger();
    EXPECT_EQ(prompter().messages(), QStringList{"Keine FTP-Zugangsdaten hinterlegt!"});
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    EXPECT_FALSE(window->IsJobRunning());
}

// With an account the pull asks for today's folder; a guest access of today
// only uploads, so the download does nothing and the waiting files are
// still imported; the overview returns a second after the import.
TEST_F(ImportPageTest, PullToRefreshWithAGuestAccessImportsWhatWaits) {
    TFTPRec standard = Account(-1, QStringLiteral("127.0.0.1"));
    standard.Port = QString::number(1);
    ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(standard));
    TFTPRec gast = GuestAccount(Today());
    ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(gast));
    writeFile(importFile("fremd.vtd"), ForeignVtd({"Zander, Zoe"}));

    QWidget* indicator = window->OverviewPage()->lvVantrelo()->PullRefreshIndicator();
    pullList();
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));
    EXPECT_TRUE(indicator->isVisibleTo(window->OverviewPage()));
    ASSERT_TRUE(waitForJob());
    EXPECT_FALSE(indicator->isVisibleTo(window->OverviewPage()));
    EXPECT_EQ(importPage()->ImportParams().UseFtp, ftp_Today);
    EXPECT_TRUE(importPage()->ImportToDo().GoUebersicht);
    EXPECT_EQ(importPage()->lbImportAnzEintraege()->text(), QStringLiteral("1"));
    EXPECT_TRUE(prompter().messages().isEmpty()) << prompter().messages().join('\n').toStdString();
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));
    EXPECT_TRUE(waitFor([&] { return currentPageName(*window) == QStringLiteral("tabUebersicht"); }, 3000));
    EXPECT_EQ(listedPilots(), QStringList{"Zander, Zoe"});
}

// Import services that fail with something that is no std::exception.
class ThrowingImportServices : public IImportServices {
public:
    bool ReadVtdEntries(const QString&, const std::function<bool(TVantreloEintragPtr)>&, QStringList&,
                        QString*) override {
        throw 42;
    }
    bool ReadVtsFile(TStammArt, const QString&, TImportStammdaten&, QStringList&, QString*) override { throw 42; }
    bool UnpackZip(const QString&, const QString&, QStringList&, QString*, bool*) override { throw 42; }
};

// What goes wrong in either worker reaches the user and the run still ends:
// a download from a dead server is told in a notice and the waiting files
// are imported all the same; what escapes the file import ends its protocol.
TEST_F(ImportPageTest, AFailedDownloadOrImportIsToldAndTheRunEnds) {
    TFTPRec dead = Account(-1, QStringLiteral("127.0.0.1"));
    dead.Port = QStringLiteral("1");
    ASSERT_TRUE(vantrelo().FtpAccounts().SaveFtpDaten(dead));
    writeFile(importFile("fremd.vtd"), ForeignVtd({"Zander, Zoe"}));
    window->OverviewPage()->lvVantrelo()->mnuFtpDownload()->trigger();
    ASSERT_TRUE(waitForJob());
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages()[0].startsWith(QStringLiteral("Fehler beim Import: ")) &&
                prompter().messages()[0].contains(QStringLiteral("127.0.0.1")))
        << prompter().messages()[0].toStdString();
    EXPECT_EQ(importPage()->lbImportAnzEintraege()->text(), QStringLiteral("1"));
    EXPECT_TRUE(protocol().contains(QStringLiteral("Import beendet."))) << protocol().toStdString();
    ASSERT_TRUE(waitFor([&] { return currentPageName(*window) == QStringLiteral("tabUebersicht"); }, 3000));

    TScopedService<SetImportServices> throwing{std::make_shared<ThrowingImportServices>()};
    writeFile(importFile("noch.vtd"), ForeignVtd({"Weber, Willi"}));
    clickMenu("lbMenuImportXML");
    ASSERT_TRUE(waitForJob());
    EXPECT_TRUE(protocol().endsWith(QStringLiteral("\nFehler beim Import: Unbekannter Fehler")))
        << protocol().toStdString();
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(window->ScrollBox()->isEnabled());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));
    // Nothing of the file is kept, and the file itself is not lost.
    EXPECT_EQ(listedPilots(), (QStringList{"Zander, Zoe"}));
    EXPECT_TRUE(QFileInfo::exists(QDir(vantrelo().BackupPath()).filePath("noch.vtd")));
}

// A single file asked to be deleted after its import: the import takes it
// into the backup folder, and one it does not take stays where it was.
TEST_F(ImportPageTest, ASingleFileIsNeverDeletedUnimported) {
    const QString vtd = path(QStringLiteral("anhang.vtd"));
    const QString zip = path(QStringLiteral("anhang.zip"));
    writeFile(vtd, ForeignVtd({"Zander, Zoe"}));
    writeFile(zip, "PK kein Archiv");
    importPage()->StartDateiImportThread(vtd, true);
    ASSERT_TRUE(waitForJob());
    EXPECT_FALSE(QFileInfo::exists(vtd));
    EXPECT_TRUE(QFileInfo::exists(QDir(vantrelo().BackupPath()).filePath("anhang.vtd")));
    EXPECT_EQ(listedPilots(), QStringList{"Zander, Zoe"});

    importPage()->StartDateiImportThread(zip, true);
    ASSERT_TRUE(waitForJob());
    EXPECT_TRUE(QFileInfo::exists(zip));
    EXPECT_TRUE(prompter().messages().isEmpty()) << prompter().messages().join('\n').toStdString();
}

TEST_F(ImportPageTest, ProgressFiguresOfAReport) {
    TImportPage* page = importPage();
    const struct {
        const char* name;
        int dateien, maxDateien, eintraege, maxEintraege;
        bool fertig;
        int expectedDateien, expectedEintraege;
    } cases[] = {
        {"no totals", 3, 0, 7, 0, false, 0, 0},
        {"a share", 3, 4, 1, 8, false, 75, 12},
        {"more done than the list holds", 5, 2, 0, -1, false, 100, 0},
        {"finished with nothing to count", 3, 0, 7, 0, true, 0, 0},
        {"finished", 4, 4, 7, 8, true, 100, 87},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TImportRec rec;
        rec.AnzahlDateien = c.dateien;
        rec.maxDateien = c.maxDateien;
        rec.AnzahlEintraege = c.eintraege;
        rec.maxEintraege = c.maxEintraege;
        rec.Fertig = c.fertig;
        rec.Protokoll = QStringLiteral("Zeile 1\r\nZeile 2");
        page->ShowImportProgress(rec);
        EXPECT_EQ(page->ProgressBarImportDateien()->value(), c.expectedDateien);
        EXPECT_EQ(page->ProgressBarImportEintraege()->value(), c.expectedEintraege);
        EXPECT_EQ(page->lbImportAnzDateien()->text(), QString::number(c.dateien));
        EXPECT_EQ(page->lbImportAnzEintraege()->text(), QString::number(c.eintraege));
        // Dates of 0 give no text.
        EXPECT_TRUE(page->lbImportVom()->text().isEmpty());
        EXPECT_TRUE(page->lbImportBis()->text().isEmpty());
        EXPECT_EQ(protocol(), QStringLiteral("Zeile 1\nZeile 2"));
    }
}

// A line the database refuses is told in the words of its save, from the
// import's worker; the protocol ends with the file that stays for later.
TEST_F(ImportPageTest, ALineTheDatabaseRefusesIsToldByThePage) {
    ASSERT_TRUE(vantrelo().DatabaseManager().Connection().exec(
        QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON tbVantrelo WHEN NEW.PilotenName = 'Zander, Zoe' "
                       "BEGIN SELECT RAISE(ABORT, 'Zeile abgelehnt'); END")));
    writeFile(importFile("fremd.vtd"), ForeignVtd({"Zander, Zoe"}));
    clickMenu("lbMenuImportXML");
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(prompter().messages(), QStringList{"Fehler beim Speichern: Zeile abgelehnt"});
    EXPECT_TRUE(protocol().endsWith(QStringLiteral("\nFehler beim Import: fremd.vtd: Zeile abgelehnt")))
        << protocol().toStdString();
}
