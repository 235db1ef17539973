/*
 * Gives export tests a fresh logbook database with Export and Pdf folders and a recording mail
 * double. SetUp installs the double for the whole test through a scoped service. `insert` writes
 * `TRow` values straight into tbVantrelo by SQL. `einst` and `run` build the export settings and
 * run `TVantreloExporter` into the two folders under the fixed `kAppGuid`. `pdfText` reads back
 * the text of a written PDF with the pdftotext tool.
 */
#pragma once
// A logbook database in a fresh folder with the Export and Pdf folders, a
// way to put rows into it, and recording doubles for the mail hand-off.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <memory>

#include "core/DateTimeLib.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "exchange/VantreloExporter.h"
#include "tests/common/TestSupport.h"

inline const QString kAppGuid = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
// The same value as kAppGuid with its hyphens removed.
inline const QString kId = QStringLiteral("3F2504E04F8911D39A0C0305E82C3301");

// The year is fixed at 2026: at(5, 1, 14, 5) is 1 May 2026, 14:05.
inline TDateTime at(int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return EncodeDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// One logbook line as the exports read it.
struct TRow {
    QString pilot = QStringLiteral("Anna Berg");
    QString site = QStringLiteral("Flugplatz Nord");
    TDateTime start = at(5, 1, 14, 5);
    TDateTime ende = at(5, 1, 15, 30);
    QString modell = QStringLiteral("Piper Cub");
    // Code lists are stored as comma-separated text, the form the exports read back.
    QString gewichte = QStringLiteral("1");
    QString motoren = QStringLiteral("1, 2");
    QString notizen{};
    bool flugleiter = false;
    bool schulung = false;
    bool importiert = false;
    // An empty signature is stored as NULL by insert.
    int ortId = -1;
    QByteArray signature{};
};

// Records each hand-off instead of sending it; fThrow makes it fail with that text, and fAccept
// sets the result of a recorded call.
class RecordingMail : public IMailHandOff {
public:
    struct Mail {
        QStringList to, cc, attachments;
        QString body, subject;
    };
    bool SendEmailWithAttachment(const QStringList& to, const QStringList& cc, const QStringList&,
                                 const QStringList& attachments, const QString& body, const QString& subject,
                                 QString* error) override {
        // A failing call records nothing, so mails stays as it was.
        if (!fThrow.isEmpty()) {
            if (error)
                *error = fThrow;
            return false;
        }
        mails.push_back({to, cc, attachments, body, subject});
        // Holds whether the last recorded hand-off ran on the application's thread.
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        return fAccept;
    }
    std::vector<Mail> mails;
    bool fAccept = true;
    QString fThrow;
    bool onMainThread = false;
};

class ExportTest : public TempDirTest {
protected:
    // The mail double is installed last, once the database and folders exist, and stays in place
    // until TearDown.
    void SetUp() override {
        TempDirTest::SetUp();
        db = std::make_unique<TVantreloDBManager>();
        ASSERT_TRUE(db->HasConnection());
        QDir().mkpath(path(QStringLiteral("Export")));
        QDir().mkpath(path(QStringLiteral("Pdf")));
        mail = std::make_shared<RecordingMail>();
        mailScope.emplace(mail);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the service scope goes first, then the database.
        mailScope.reset();
        db.reset();
        TempDirTest::TearDown();
    }

    QString exportDir() const { return path(QStringLiteral("Export")); }
    QString pdfDir() const { return path(QStringLiteral("Pdf")); }

    void insert(const TRow& r) {
        TSqlQuery q(db->Connection(),
                    QStringLiteral("INSERT INTO tbVantrelo (PilotenName, Aufstiegsort, Start, Ende, Modellbezeichnung, "
                                   "Gewichtsklassen, MotorTypCodes, Notizen, istFlugleiter, hatSchulungsnachweis, "
                                   "wurdeImportiert, OrtID, Unterschrift) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        q.bind(1, r.pilot);
        q.bind(2, r.site);
        q.bindDateTime(3, r.start);
        q.bindDateTime(4, r.ende);
        q.bind(5, r.modell);
        q.bind(6, r.gewichte);
        q.bind(7, r.motoren);
        q.bind(8, r.notizen);
        q.bind(9, r.flugleiter ? 1 : 0);
        q.bind(10, r.schulung ? 1 : 0);
        q.bind(11, r.importiert ? 1 : 0);
        q.bind(12, r.ortId);
        // An empty QVariant binds NULL, so a row without a signature has no blob at all.
        q.bind(13, r.signature.isEmpty() ? QVariant() : QVariant(r.signature));
        ASSERT_TRUE(q.exec()) << q.errorText().toStdString();
    }

    TExportEinstRec einst(TDateTime von, TDateTime bis = 0) const {
        TExportEinstRec e;
        // Init sets the defaults before the dates are set.
        e.Init();
        e.vonDatum = von;
        e.bisDatum = bis;
        return e;
    }

    TExportResultRec run(const TExportEinstRec& e) {
        // A new exporter for each run, writing into this test's Pdf and Export folders.
        TVantreloExporter exporter(pdfDir(), exportDir());
        return exporter.DoExport(e, db->Connection(), kAppGuid);
    }

    static QByteArray signaturePng() {
        QImage image(150, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        // A blue zigzag on white: y = 25 + (x % 20) − 10, so x = 10 gives 25 and x = 19 gives 34,
        // within rows 15 to 34.
        for (int x = 10; x < 140; ++x) image.setPixel(x, 25 + (x % 20) - 10, qRgb(0, 0, 160));
        return PngBytes(image);
    }

    // The files of a folder, names only, sorted.
    static QStringList filesIn(const QString& folder) {
        // Hidden files are listed too, so a leftover temporary file would show up.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::unique_ptr<TVantreloDBManager> db;
    std::shared_ptr<RecordingMail> mail;
    std::optional<TScopedService<SetMailHandOff>> mailScope;
};

// The text of a PDF file as pdftotext lays it out; empty when the tool is missing.
inline QString pdfText(const QString& file, bool layout = true) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    p.start(tool, args << file << QStringLiteral("-"));
    // Waits up to a minute and reads whatever output there is, even if the tool has not finished.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
