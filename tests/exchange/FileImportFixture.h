#pragma once
// The file import's fixture: a fresh installation with the real readers,
// VTD files as other installations write them, raw ZIP archives, and a run
// of the import that keeps every report.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "core/EntryStore.h"
#include "core/ImportRec.h"
#include "core/ImportServices.h"
#include "core/LogbookImport.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/InstallImportServices.h"
#include "tests/common/TestSupport.h"

inline const QString kCrLf = QStringLiteral("\r\n");

// Nothing below the folder, hidden or not.
inline bool emptyFolder(const QString& folder) {
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// SQLite's own check of the database: "ok", or what is wrong.
inline QString integrity(TSqlDatabase& db) {
    TSqlQuery q(db, QStringLiteral("PRAGMA integrity_check"));
    return q.next() ? q.value(0).toString() : q.errorText();
}

inline TDateTime At(int day, int h, int m = 0) {
    return EncodeDateTime(QDate(2026, 5, day), QTime(h, m));
}

inline QString Text(TDateTime t) {
    return t == 0 ? QString() : FormatDateTime(t);
}

// One logbook line as another installation writes it.
struct Zeile {
    QString pilot;
    TDateTime start;
    TDateTime ende;
    QString notizen;
};

inline QByteArray Vtd(const std::vector<Zeile>& lines) {
    QString body;
    for (const Zeile& z : lines)
        body += QStringLiteral(
                    "<Eintrag><PilotenName>%1</PilotenName><Start>%2</Start><Ende>%3</Ende>"
                    "<Modellbezeichnung>Rex</Modellbezeichnung><Kanal>5</Kanal>"
                    "<Notizen><![CDATA[%4]]></Notizen></Eintrag>\n")
                    .arg(z.pilot, Text(z.start), Text(z.ende), z.notizen);
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo>\n") + body +
            QStringLiteral("</Vantrelo>\n"))
        .toUtf8();
}

// A ZIP archive with raw entry names; mode set marks a Unix file mode.
struct ZipEntry {
    QByteArray name;
    QByteArray data;
    quint32 unixMode = 0;
};

inline void WriteZip(const QString& file, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const ZipEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.name.constData();
        if (e.unixMode)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The logbook's lines and the pilots among them.
inline std::pair<int, int> LinesAndPilots(TSqlDatabase& db) {
    TSqlQuery q(db, QStringLiteral("select count(*), count(distinct PilotenName) from tbVantrelo"));
    return q.next() ? std::make_pair(q.value(0).toInt(), q.value(1).toInt()) : std::make_pair(-1, -1);
}

// One import of what waits in v's import folder; its last report.
inline TImportRec ImportOnce(TVantrelo& v) {
    TImportRec last;
    v.Import().DoImport([&last](const TImportRec& r) { last = r; }, QString());
    return last;
}

class FileImportTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        InstallImportServices();
        v = std::make_unique<TVantrelo>();
        ASSERT_TRUE(v->HasDBConnection());
    }
    void TearDown() override {
        v.reset();
        TempDirTest::TearDown();
    }

    QString import(const QString& name) const { return QDir(v->ImportPath()).filePath(name); }
    QString backup(const QString& name) const { return QDir(v->BackupPath()).filePath(name); }

    // Runs an import and keeps every report and what it gave the caller to tell.
    TImportRec run(const QString& avtdFile = QString()) {
        reports.clear();
        notices.clear();
        v->Import().DoImport([this](const TImportRec& r) { reports.push_back(r); }, avtdFile, &notices);
        return reports.empty() ? TImportRec() : reports.back();
    }

    void storeLocal(const QString& pilot, TDateTime start, TDateTime ende) {
        TVantreloEintrag e;
        e.Pilot = pilot;
        e.Start = start;
        e.Ende = ende;
        e.setModellbezeichnung(QStringLiteral("Rex"));
        e.Kanal = QStringLiteral("5");
        ASSERT_TRUE(v->Entries().SaveEintrag(e, false));
    }

    int rows(const QString& where = QStringLiteral("1")) {
        TSqlQuery q(v->DatabaseManager().Connection(),
                    QStringLiteral("select count(*) from tbVantrelo where ") + where);
        return q.next() ? q.value(0).toInt() : -1;
    }

    static QString lastLine(const QString& protokoll) { return protokoll.split(kCrLf).last(); }

    // The database refuses the pilot and the lines of this name, as a full
    // or damaged file would.
    void refuseSavesOf(const QString& name) {
        TSqlDatabase& db = v->DatabaseManager().Connection();
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON tbSteuerer WHEN NEW.Name = '%1' "
                                           "BEGIN SELECT RAISE(ABORT, 'Pilot abgelehnt'); END")
                                .arg(name)));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER auch BEFORE INSERT ON tbVantrelo WHEN NEW.PilotenName = "
                                           "'%1' BEGIN SELECT RAISE(ABORT, 'Zeile abgelehnt'); END")
                                .arg(name)));
    }

    std::unique_ptr<TVantrelo> v;
    std::vector<TImportRec> reports;
    QStringList notices;
};
