#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/DbTable.h"
#include "core/EntryStore.h"
#include "core/ExportServices.h"
#include "core/MasterData.h"
#include "core/MutexLib.h"
#include "exchange/InstallExportServices.h"
#include "tests/ui/PageOf.h"
#include "tests/ui/WindowFixture.h"
#include "ui/entry/EintragPage.h"
#include "ui/overview/TimerTab.h"
#include "ui/wizard/WizardHost.h"

// Starts of the program over a folder the test prepares: an empty one by
// default, a first start.
class StartUpTest : public WindowFixture {
public:
    void MakeClub(TClubBuilder&) override {}
    bool StartsAtSetUp() const override { return false; }

    QString lastStart() const { return path(QStringLiteral("LastStart.txt")); }
    // A logbook of the small club, and an open entry of its pilot started
    // at start named in the recovery file; gives the entry's id.
    int prepareRunningEntry(TDateTime start) {
        TVantrelo vantrelo;
        TClubBuilder club(vantrelo);
        club.Site({.name = QStringLiteral("Berg")});
        const int pilot = club.Pilot({.name = QStringLiteral("Huber"), .firstName = QStringLiteral("Anna")});
        const int id = club.Line({.pilot = QStringLiteral("Huber, Anna"),
                                  .site = QStringLiteral("Berg"),
                                  .start = start,
                                  .model = QStringLiteral("Segler"),
                                  .pilotId = pilot});
        writeFile(lastStart(), vantrelo.Entries().GetEintrag(id)->AsJson().toUtf8());
        return id;
    }
    static bool entryStored(int id) {
        TVantrelo vantrelo;
        return vantrelo.tbVantrelo()->locate(QStringLiteral("ID"), id);
    }
};

TEST_F(StartUpTest, FirstStartOffersTheWizard) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        prompter().clear();
        prompter().queueAnswer(yes);
        window = makeWindow();
        QSignalSpy wizard(&window->WizardHost(), &TWizardHost::ErstEinrichtungRequested);
        window->FormShow();
        EXPECT_EQ(prompter().questions(), QStringList{QStringLiteral("Einrichtungsassistenten starten?")});
        EXPECT_EQ(wizard.wait(600), yes);
        EXPECT_FALSE(window->IsTimerRunning());
        window.reset();
    }
}

TEST_F(StartUpTest, ShowingTheWindowRunsTheShowHandlerOnce) {
    window = makeWindow();
    window->show();
    QTRY_COMPARE(prompter().questions().size(), 1);
    window->hide();
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter().questions().size(), 1);
}

TEST_F(StartUpTest, WaitingImportFilesAreAnnounced) {
    {
        TVantrelo vantrelo;
        addSiteAndPilot(vantrelo);
        writeFile(QDir(vantrelo.ImportPath()).filePath(QStringLiteral("fremd.vtd")), "<Vantrelo/>");
    }
    window = makeWindow();
    QWidget* callout = window->findChild<QWidget*>(QStringLiteral("LayoutNeueImportDaten"));
    EXPECT_FALSE(callout->isVisibleTo(window.get()));
    window->FormShow();
    EXPECT_TRUE(callout->isVisibleTo(window.get()));
    EXPECT_TRUE(prompter().events().empty());
}

TEST_F(StartUpTest, ResumingARunningEntryOfToday) {
    // An hour ago, but never before today's midnight (a run just after it).
    const TDateTime now = Now();
    const TDateTime start = now - std::min(1.0 / 24, (now - std::floor(now)) / 2);
    const int id = prepareRunningEntry(start);
    {
        TVantrelo vantrelo;
        TPilot* pilot = vantrelo.MasterData().ListPiloten().Items(0);
        pilot->Unterschrift = QByteArray("PNG-Unterschrift");
        ASSERT_TRUE(vantrelo.MasterData().SavePilot(*pilot));
    }
    prompter().queueAnswer(true);
    window = makeWindow();
    window->FormShow();
    const QString expected = QStringLiteral("Letzte Erfassung fortsetzen? (%1)")
                                 .arg(DateTimeToQt(start).toString(QStringLiteral("dd.MM.yy HH:mm:ss")));
    EXPECT_EQ(prompter().questions(), QStringList{expected});
    // The running entry is held by the timer, not by the entry page.
    ASSERT_NE(window->tabModeTimer()->RunningEntry(), nullptr);
    EXPECT_EQ(window->tabModeTimer()->RunningEntry()->ID(), id);
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag(), nullptr);
    EXPECT_TRUE(window->IsTimerRunning());
    // The focus is on Stop, as after a start.
    EXPECT_EQ(window->focusWidget(), window->tabModeTimer()->btTimeStop());
    // The signature of the entry's pilot goes with the entry.
    EXPECT_EQ(window->tabModeTimer()->RunningEntry()->Unterschrift, QByteArray("PNG-Unterschrift"));
    EXPECT_TRUE(QFile::exists(lastStart()));
    // Neither the import notice nor the wizard offer came.
    EXPECT_EQ(prompter().events().size(), 1u);
    // The menu is closed to a running timed entry.
    window->btMenuClick();
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Timer ist noch aktiv!")});
}

TEST_F(StartUpTest, DecliningTheResumeDeletesTheEntryAndTheFile) {
    const int id = prepareRunningEntry(Now());
    prompter().queueAnswer(false);
    window = makeWindow();
    window->FormShow();
    EXPECT_EQ(prompter().questions().size(), 1);
    EXPECT_EQ(window->tabModeTimer()->RunningEntry(), nullptr);
    EXPECT_FALSE(window->IsTimerRunning());
    window.reset();
    EXPECT_FALSE(QFile::exists(lastStart()));
    EXPECT_FALSE(entryStored(id));
}

// Escape or the close button on the question is no No: the flight goes on
// being timed and its line stays.
TEST_F(StartUpTest, LeavingTheResumeQuestionKeepsTheEntryRunning) {
    const int id = prepareRunningEntry(Now());
    prompter().queueLeaving();
    window = makeWindow();
    window->FormShow();
    EXPECT_EQ(prompter().questions().size(), 1);
    ASSERT_NE(window->tabModeTimer()->RunningEntry(), nullptr);
    EXPECT_EQ(window->tabModeTimer()->RunningEntry()->ID(), id);
    EXPECT_TRUE(window->IsTimerRunning());
    EXPECT_TRUE(QFile::exists(lastStart()));
    EXPECT_TRUE(entryStored(id));
}

TEST_F(StartUpTest, StaleRecoveryFilesGoWithoutAQuestion) {
    const struct {
        const char* name;
        std::function<void(StartUpTest&)> prepare;
    } cases[] = {
        {"yesterday", [](StartUpTest& t) { t.prepareRunningEntry(Now() - 1); }},
        {"unknown id",
         [](StartUpTest& t) {
             const int id = t.prepareRunningEntry(Now());
             TVantrelo vantrelo;
             vantrelo.Entries().DeleteEintrag(id);
         }},
        {"no JSON",
         [](StartUpTest& t) {
             t.prepareRunningEntry(Now());
             writeFile(t.lastStart(), "kein JSON \xff");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(QStringLiteral("Vantrelo.db")));
        c.prepare(*this);
        prompter().clear();
        window = makeWindow();
        window->FormShow();
        EXPECT_FALSE(QFile::exists(lastStart()));
        EXPECT_TRUE(prompter().events().empty())
            << (prompter().messages() + prompter().questions()).join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(window->IsTimerRunning());
        window.reset();
    }
}

TEST_F(StartUpTest, ASecondInstanceIsRefused) {
    const QString guid = QString::fromLatin1(kVantreloMutexGuid);
    // This process may hold the lock already from an earlier window.
    TMutexClass::Current().FreeMutex();
    TMutexClass other;
    ASSERT_TRUE(other.InitMutex(guid));
    for (const QStringList& arguments : {QStringList{}, QStringList{"vantrelo", "-csv", "01.05.2026", "31.05.2026"}}) {
        prompter().clear();
        window = makeWindow(arguments);
        EXPECT_TRUE(window->TerminationRequested());
        EXPECT_EQ(window->ExitCode(), 2);
        EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Das Programm ist bereits gestartet.")});
        window.reset();
    }
    EXPECT_FALSE(QDir(path(QStringLiteral("Export"))).entryList({"*.CSV"}).size() > 0);
    other.FreeMutex();
    window = makeWindow();
    EXPECT_FALSE(window->TerminationRequested());
}

// What the start could not write is told once, by the window, before it is
// shown; the window starts all the same.
TEST_F(StartUpTest, SettingsTheStartCannotWriteAreTold) {
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("Vantrelo.ini")));  // a folder in the file's place
    auto window = makeWindow();
    ASSERT_EQ(prompter().messages().size(), 1) << prompter().messages().join('\n').toStdString();
    EXPECT_TRUE(prompter().messages()[0].startsWith(QStringLiteral("Fehler beim Speichern: ")))
        << prompter().messages()[0].toStdString();
    EXPECT_TRUE(window->Vantrelo()->HasDBConnection());
}
