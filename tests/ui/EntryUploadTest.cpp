// The automatic upload that follows the saves of check-in, check-out and
// timed entries: it comes after the step's own database work, so what it
// exports holds what the step has just stored.

#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <mutex>
#include <thread>

#include "core/ExportServices.h"
#include "core/FtpAccounts.h"
#include "core/Settings.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "tests/common/ScopedService.h"
#include "tests/ui/EntryWindowFixture.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/CheckInActions.h"
#include "ui/overview/TimerTab.h"
#include "ui/widgets/SubAuswahlManager.h"

namespace {
// Records, for every export, the ends of the lines stored at that moment.
class SnapshotExportServices : public IExportServices {
public:
    TExportResultRec Export(const TExportEinstRec& einst, TSqlDatabase& db, const QString&, const QString&,
                            const QString& aExportPath) override {
        QMap<int, TDateTime> lines;
        TSqlQuery q(db, QStringLiteral("select ID, Ende from tbVantrelo"));
        while (q.next()) lines.insert(q.value(0).toInt(), VariantToDateTime(q.value(1)));
        std::lock_guard lock(fMutex);
        fSnapshots.push_back(lines);
        fUploadAsked.push_back(einst.ExFTP);
        TExportResultRec result;
        result.resultStr = QStringLiteral("Daten wurden exportiert.");
        result.CreatedFiles << aExportPath + QStringLiteral("/Vantrelo.VTD");
        return result;
    }
    bool Upload(const TFTPRec&, const QStringList&, QString& answer) override {
        answer = QStringLiteral("Upload erfolgreich");
        return true;
    }
    std::vector<QMap<int, TDateTime>> Snapshots() const {
        std::lock_guard lock(fMutex);
        return fSnapshots;
    }
    std::vector<bool> UploadAsked() const {
        std::lock_guard lock(fMutex);
        return fUploadAsked;
    }

private:
    mutable std::mutex fMutex;
    std::vector<QMap<int, TDateTime>> fSnapshots;
    std::vector<bool> fUploadAsked;
};
}  // namespace

class EntryUploadTest : public EntryWindowTest {
protected:
    void MakeClub(TClubBuilder& club) override {
        EntryWindowTest::MakeClub(club);
        TVantrelo& v = club.Vantrelo();
        v.Settings().setValue(TIniKey::ShowTimerMode, true);
        v.Settings().setValue(TIniKey::AutomatischerFtpUpload, true);
        TFTPRec standard;
        standard.Init();
        standard.HostName = QStringLiteral("verein.example.org");
        standard.UserName = QStringLiteral("verein");
        standard.Password = QStringLiteral("geheim");
        standard.Port = QStringLiteral("22");
        standard.OrtId = -1;
        EXPECT_TRUE(v.FtpAccounts().SaveFtpDaten(standard));
    }
    // Waits for the upload job; the lines the export saw.
    QMap<int, TDateTime> upload(size_t number) {
        EXPECT_TRUE(waitFor([&] { return services->Snapshots().size() >= number; }));
        EXPECT_TRUE(waitForJob());
        EXPECT_EQ(services->Snapshots().size(), number);
        EXPECT_TRUE(services->UploadAsked().back());
        return services->Snapshots().empty() ? QMap<int, TDateTime>() : services->Snapshots().back();
    }
    // No upload follows: none started with the step, nor queued after it.
    void noUpload(size_t number) {
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->IsJobRunning());
        EXPECT_EQ(services->Snapshots().size(), number);
    }

    std::shared_ptr<SnapshotExportServices> services = std::make_shared<SnapshotExportServices>();
    TScopedService<SetExportServices> scope{services};
};

TEST_F(EntryUploadTest, EachSaveUploadsWhatItHasJustStored) {
    click("btAnmelden");
    // Started earlier: a check-out in the same second would leave it open.
    control<QTimeEdit>("teEintragStart")->setTime(QTime(0, 0, 1));
    click("btEintragSpeichern");
    const int modell = lastId();
    QMap<int, TDateTime> seen = upload(1);
    ASSERT_TRUE(seen.contains(modell));
    EXPECT_EQ(seen.value(modell), 0);

    page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeFlugleiter());
    click("imgFlugleiterStart");
    const int flugleiter = lastId();
    EXPECT_TRUE(upload(2).contains(flugleiter));

    // A check-out that ended the model's line uploads it ended; one that
    // ended nothing uploads nothing.
    page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeModell());
    prompter().queueAnswer(true);
    click("btPilotAbmelden");
    seen = upload(3);
    EXPECT_NE(seen.value(modell), 0);
    EXPECT_EQ(seen.value(flugleiter), 0);
    prompter().queueAnswer(true);
    click("btPilotAbmelden");
    EXPECT_EQ(prompter().messages().last(), QStringLiteral("0 Einträge wurden als beendet eingetragen."));
    noUpload(3);

    // Several models at once: stored, not uploaded.
    page->AuswahlStrip()->mnuMultiModellauswahl()->trigger();
    QListWidget* list = window->AuswahlManager()->ListBox();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(window->AuswahlManager()->DoneButton(), Qt::LeftButton);
    EXPECT_EQ(lineCount(), 3);
    noUpload(3);

    page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeTimer());
    click("btTimeStart");
    const int timed = lastId();
    seen = upload(4);
    ASSERT_TRUE(seen.contains(timed));
    EXPECT_EQ(seen.value(timed), 0);
    click("btTimeStop");
    EXPECT_NE(upload(5).value(timed), 0);
}

// The first save after the start, with an account to upload to, derives
// no key on the window's thread: the settings database is opened on a
// thread of its own after the first frame (which a person sees before
// tapping anything), and the save waits for that.
TEST_F(EntryUploadTest, TheFirstSaveOpensNoDatabaseOnTheWindowsThread) {
    ASSERT_TRUE(waitFor([&] { return window->Vantrelo()->DatabaseManager().SettingsOpenedBy() != std::thread::id(); }));
    click("btAnmelden");
    click("btEintragSpeichern");
    upload(1);
    const std::thread::id openedBy = window->Vantrelo()->DatabaseManager().SettingsOpenedBy();
    EXPECT_NE(openedBy, std::thread::id());
    EXPECT_NE(openedBy, std::this_thread::get_id());
}
