/*
 * Test helpers for the export and import pages. ScriptedExportServices implements the export
 * interface: it records every export record and upload under one mutex, and while held it blocks
 * Export on a condition variable until Release. This lets a test inspect a job that is still
 * running. Account and GuestAccount build account records for tests to save, and ForeignVtd builds
 * logbook bytes for an import to find. ExchangePagesFixture, built on WindowFixture, reaches both
 * pages and drives the overview's filter, site combo, listing and pull gesture.
 */
#pragma once
// The window of the small club for the export and import pages; a
// scripted export service that records what it was asked and can hold an
// export until the test lets it go; accounts; logbook files of another
// installation.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "core/ExportServices.h"
#include "tests/ui/OverviewFixture.h"
#include "tests/ui/WindowFixture.h"
#include "ui/exchange/ExportPage.h"
#include "ui/exchange/ImportPage.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewPage.h"
#include "ui/widgets/SperrLayout.h"
#include "ui/window/JobControl.h"

class ScriptedExportServices : public IExportServices {
public:
    // One Upload call as received; Uploads() returns them in call order, so back() is the latest.
    struct UploadCall {
        TFTPRec account;
        QStringList files;
    };

    TExportResultRec Export(const TExportEinstRec& ExportEinst, TSqlDatabase&, const QString&, const QString&,
                            const QString& aExportPath) override {
        // The record is stored before the wait, so a held export already shows in Exports(). wait
        // releases the mutex while blocked, so the test can still call Exports(), Uploads() and
        // Release.
        std::unique_lock lock(fMutex);
        fExports.push_back(ExportEinst);
        fGate.wait(lock, [this] { return !fHold; });
        // The check comes after the gate, so a held export throws only once released; an empty
        // message means no throw.
        if (!fThrow.isEmpty())
            throw std::runtime_error(fThrow.toStdString());
        TExportResultRec result;
        result.resultStr = fResultText;
        // With Answer(..., false) CreatedFiles stays empty, which the tests use for the case of an
        // export that produced nothing.
        if (fCreatesFiles)
            result.CreatedFiles << aExportPath + QStringLiteral("/Vantrelo.VTD");
        return result;
    }

    // Always succeeds, and its fixed answer text is the notice the upload tests expect to see.
    bool Upload(const TFTPRec& FtpRec, const QStringList& files, QString& answer) override {
        std::lock_guard lock(fMutex);
        fUploads.push_back({FtpRec, files});
        answer = QStringLiteral("Upload erfolgreich");
        return true;
    }

    // Exports wait until Release.
    void Hold() {
        std::lock_guard lock(fMutex);
        fHold = true;
    }
    // The flag is cleared under the lock and notify_all comes after the scope ends, so the woken
    // waiter can take the mutex at once; the predicate in Export guards against spurious wakes.
    void Release() {
        {
            std::lock_guard lock(fMutex);
            fHold = false;
        }
        fGate.notify_all();
    }
    // The message persists for every later export until Throw is called with an empty text.
    void Throw(const QString& message) {
        std::lock_guard lock(fMutex);
        fThrow = message;
    }
    void Answer(const QString& resultText, bool createsFiles) {
        std::lock_guard lock(fMutex);
        fResultText = resultText;
        fCreatesFiles = createsFiles;
    }

    // Returns a copy taken under the lock, so the caller can read it while an export on another
    // thread appends.
    std::vector<TExportEinstRec> Exports() const {
        std::lock_guard lock(fMutex);
        return fExports;
    }
    std::vector<UploadCall> Uploads() const {
        std::lock_guard lock(fMutex);
        return fUploads;
    }

private:
    // mutable so the const getters can lock it.
    mutable std::mutex fMutex;
    std::condition_variable fGate;
    bool fHold = false;
    QString fThrow;
    QString fResultText = QStringLiteral("Daten wurden exportiert.");
    bool fCreatesFiles = true;
    std::vector<TExportEinstRec> fExports;
    std::vector<UploadCall> fUploads;
};

// A complete account for the given site id; the tests use -1 for the club's standard account, and
// the default host differs from the guest's so a case can tell them apart.
inline TFTPRec Account(int ortId, const QString& host = QStringLiteral("verein.example.org")) {
    TFTPRec rec;
    rec.HostName = host;
    rec.UserName = QStringLiteral("verein");
    rec.Password = QStringLiteral("geheim");
    rec.Port = QStringLiteral("22");
    rec.OrtId = ortId;
    return rec;
}

// A guest access is an account with site id -1 plus a validity day; the tests expect one valid for
// today to count and one valid for yesterday not to.
inline TFTPRec GuestAccount(TDateTime day) {
    TFTPRec rec = Account(-1, QStringLiteral("gast.example.org"));
    rec.Gueltigkeit = day;
    return rec;
}

// A VTD file of another installation: one line per pilot, starting at the
// given minutes past 8 o'clock today, each an hour long.
inline QByteArray ForeignVtd(const QStringList& pilots, int firstMinute = 0) {
    QString body;
    const QDateTime eight(QDate::currentDate(), QTime(8, 0));
    int minute = firstMinute;
    for (const QString& pilot : pilots) {
        // minute++ gives each pilot a start one minute later: with firstMinute 0 and two pilots,
        // the flights are 8:00–9:00 and 8:01–9:01. A firstMinute of -1440 moves the first start to
        // 8:00 the day before.
        const QDateTime start = eight.addSecs(60 * minute++);
        body +=
            QStringLiteral(
                "<Eintrag><PilotenName>%1</PilotenName><Start>%2</Start><Ende>%3</Ende>"
                "<Modellbezeichnung>Rex</Modellbezeichnung><Aufstiegsort>Berg</Aufstiegsort></Eintrag>\n")
                .arg(pilot, FormatDateTime(DateTimeFromQt(start)), FormatDateTime(DateTimeFromQt(start.addSecs(3600))));
    }
    // The entries are wrapped in the XML declaration and root element, then encoded as UTF-8
    // bytes, ready to be written as a file.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo>\n") + body +
            QStringLiteral("</Vantrelo>\n"))
        .toUtf8();
}

// The window of the small club for the export and import pages.
class ExchangePagesFixture : public WindowFixture {
protected:
    TExportPage* exportPage() const { return pageNamed<TExportPage>("tabExport"); }
    TImportPage* importPage() const { return pageNamed<TImportPage>("tabImport"); }

    // The overview's list filter for the selected site and pilot.
    void filterBySiteAndPilot() {
        // A throwaway list with the three filter kinds; only the items' text and check state reach
        // FilterItemClick.
        QListWidget kinds;
        for (const char* text : {"Geländebezeichnung", "Pilot", "aktive Piloten"})
            kinds.addItem(QString::fromUtf8(text));
        // Rows 0 and 1 (site and pilot) are checked and clicked one after the other; row 2 stays
        // unchecked, so no active-pilot filter is applied.
        for (int row : {0, 1}) {
            kinds.item(row)->setCheckState(Qt::Checked);
            window->OverviewPage()->AuswahlStrip()->FilterItemClick(kinds.item(row));
        }
    }
    // Index -1 leaves the site combo with no current item.
    void selectNoSite() { window->OverviewPage()->AuswahlStrip()->cbGelaende()->setCurrentIndex(-1); }
    int siteId() const { return window->GetSelectedOrtId(); }
    // The pilots of the overview's lines, sorted.
    QStringList listedPilots() const {
        QStringList pilots;
        for (const QString& row : OverviewRows(*window->OverviewPage()->lvVantrelo()->ListModel()))
            if (!row.startsWith(QStringLiteral("H:")))
                pilots << row;
        pilots.sort();
        return pilots;
    }
    // A downward pull at the top of the overview's list.
    void pullList() {
        QWidget* viewport = window->OverviewPage()->lvVantrelo()->viewport();
        // The press starts 5 pixels below the viewport's top edge, and the move goes 10 pixels
        // past kPullDistance, so the drag is past the list's pull threshold.
        const QPoint top(viewport->width() / 2, 5);
        const QPoint down = top + QPoint(0, TOverviewList::kPullDistance + 10);
        QTest::mousePress(viewport, Qt::LeftButton, {}, top);
        QTest::mouseMove(viewport, down);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, down);
    }
};
