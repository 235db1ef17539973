#pragma once
// The window shown with a site and a pilot, for the export and import
// pages; a scripted export service that records what it was asked and can
// hold an export until the test lets it go; logbook files of another
// installation.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "core/ExportServices.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/ExportPage.h"
#include "ui/ImportPage.h"
#include "ui/JobControl.h"
#include "ui/OverviewPage.h"
#include "ui/SperrLayout.h"

class ScriptedExportServices : public IExportServices {
public:
    struct UploadCall {
        TFTPRec account;
        QStringList files;
    };

    TExportResultRec Export(const TExportEinstRec& ExportEinst, TSqlDatabase&, const QString&, const QString&,
                            const QString& aExportPath) override {
        std::unique_lock lock(fMutex);
        fExports.push_back(ExportEinst);
        fGate.wait(lock, [this] { return !fHold; });
        if (!fThrow.isEmpty())
            throw std::runtime_error(fThrow.toStdString());
        TExportResultRec result;
        result.resultStr = fResultText;
        if (fCreatesFiles)
            result.CreatedFiles << aExportPath + QStringLiteral("/Vantrelo.VTD");
        return result;
    }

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
    void Release() {
        {
            std::lock_guard lock(fMutex);
            fHold = false;
        }
        fGate.notify_all();
    }
    void Throw(const QString& message) {
        std::lock_guard lock(fMutex);
        fThrow = message;
    }
    void Answer(const QString& resultText, bool createsFiles) {
        std::lock_guard lock(fMutex);
        fResultText = resultText;
        fCreatesFiles = createsFiles;
    }

    std::vector<TExportEinstRec> Exports() const {
        std::lock_guard lock(fMutex);
        return fExports;
    }
    std::vector<UploadCall> Uploads() const {
        std::lock_guard lock(fMutex);
        return fUploads;
    }

private:
    mutable std::mutex fMutex;
    std::condition_variable fGate;
    bool fHold = false;
    QString fThrow;
    QString fResultText = QStringLiteral("Daten wurden exportiert.");
    bool fCreatesFiles = true;
    std::vector<TExportEinstRec> fExports;
    std::vector<UploadCall> fUploads;
};

inline TFTPRec Account(int ortId, const QString& host = QStringLiteral("verein.example.org")) {
    TFTPRec rec;
    rec.HostName = host;
    rec.UserName = QStringLiteral("verein");
    rec.Password = QStringLiteral("geheim");
    rec.Port = QStringLiteral("22");
    rec.OrtId = ortId;
    return rec;
}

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
        const QDateTime start = eight.addSecs(60 * minute++);
        body +=
            QStringLiteral(
                "<Eintrag><PilotenName>%1</PilotenName><Start>%2</Start><Ende>%3</Ende>"
                "<Modellbezeichnung>Rex</Modellbezeichnung><Aufstiegsort>Berg</Aufstiegsort></Eintrag>\n")
                .arg(pilot, FormatDateTime(DateTimeFromQt(start)), FormatDateTime(DateTimeFromQt(start.addSecs(3600))));
    }
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo>\n") + body +
            QStringLiteral("</Vantrelo>\n"))
        .toUtf8();
}

class ExchangePagesFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        {
            TVantrelo vantrelo;
            addSiteAndPilot(vantrelo);
            Prepare(vantrelo);
        }
        window = makeWindow();
        window->resize(480, 800);
        window->show();
        ASSERT_TRUE(window->IsInit());
    }
    void TearDown() override {
        window.reset();
        MainWindowFixture::TearDown();
    }
    // Stored before the window is made.
    virtual void Prepare(TVantrelo&) {}

    template <class T = QWidget>
    T* control(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    TExportPage* exportPage() const { return static_cast<TExportPage*>(window->PageByName("tabExport")); }
    TImportPage* importPage() const { return static_cast<TImportPage*>(window->PageByName("tabImport")); }
    TVantrelo& vantrelo() const { return *window->Vantrelo(); }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Runs the event loop until the condition holds, as the program's own
    // loop runs: a worker's call to the main thread is taken at once (a
    // test's qWaitFor would sleep between its rounds).
    static bool waitFor(const std::function<bool()>& condition, int timeout = 30000) {
        if (condition())
            return true;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (condition())
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
        return condition();
    }
    // Until the running job has ended (and its queued notices are shown).
    bool waitForJob(int timeout = 30000) {
        const bool ended = waitFor([this] { return !window->IsJobRunning(); }, timeout);
        QCoreApplication::processEvents();
        return ended;
    }
    bool overlayShown() const { return window->Jobs().Overlay() && window->Jobs().Overlay()->isVisible(); }
    // The overview's list filter for the selected site and pilot.
    void filterBySiteAndPilot() {
        QListWidget kinds;
        for (const char* text : {"Geländebezeichnung", "Pilot", "aktive Piloten"})
            kinds.addItem(QString::fromUtf8(text));
        for (int row : {0, 1}) {
            kinds.item(row)->setCheckState(Qt::Checked);
            window->OverviewPage()->FilterItemClick(kinds.item(row));
        }
    }
    void selectNoSite() { window->OverviewPage()->cbGelaende()->setCurrentIndex(-1); }
    int siteId() const { return window->GetSelectedOrtId(); }

    std::unique_ptr<TVantreloMainDlg> window;
};
