#include "exchange/SFTPImporter.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "core/ImportJournal.h"
#include "core/VantreloConst.h"
#include "core/VantreloObjects.h"
#include "exchange/FtpLib.h"
#include "exchange/FtpListing.h"
#include "exchange/VantreloExporter.h"
#include "lang/SprachenLib.h"

namespace {

QString abrufFehler(const QString& text) {
    return TranslateText(QStringLiteral("Fehler beim FTP-Abruf:")) + QLatin1Char(' ') + text;
}

// One pass over the day folders with one server client.
class TFtpDownloadPass {
public:
    TFtpDownloadPass(const TVantreloImporter& importer, const TOnChangeImportRec& onChange,
                     const TImportRec& ImportEinst, const QString& unfinished)
        : fImporter(importer), fOnChange(onChange), fResult(ImportEinst), fUnfinished(unfinished) {}

    QStringList Run() {
        if (fImporter.importPath().isEmpty())
            return {};
        const TFTPRec& account = fResult.FtpRec;
        TFtpManager ftp(account.UseFTPS, account.HostName, account.UserName, account.Password, account.Port,
                        account.Dir);
        if (!ftp.Connect(true)) {
            // A refused connection always tells why, even without the client's reason.
            const QString error = ftp.LastError().isEmpty() ? abrufFehler(account.HostName) : ftp.LastError();
            fProtokoll << error;
            fResult.Protokoll = error;
            Report();
            return fProtokoll;
        }
        LoadDays(ftp);
        ftp.Disconnect();
        return fProtokoll;
    }

private:
    void Report() {
        if (fOnChange)
            fOnChange(fResult);
    }

    void LoadDays(TFtpManager& ftp) {
        QStringList dayFolders;
        for (const TFtpDirData& d : ftp.DirList()) dayFolders << d.Dirname;
        fResult.Protokoll = TranslateText(QStringLiteral("Lade Dateien vom FTP Server")) + QStringLiteral(" ...");
        fResult.AnzahlDateien = 0;
        const QDate bis = DateOf(fImporter.ZeitraumBis());
        for (QDate day = DateOf(fImporter.ZeitraumVon()); day <= bis; day = day.addDays(1)) {
            ++fResult.AnzahlDateien;
            Report();
            const QString name = DateToDDMMYYYY(EncodeDateTime(day));
            if (!dayFolders.contains(name))
                continue;
            // A day that cannot be read is reported; the other days still count.
            if (!ftp.OpenDir(name)) {
                fProtokoll << abrufFehler(name + QStringLiteral(": ") + ftp.LastError());
            } else {
                LoadDayFolder(ftp);
            }
            if (!ftp.ResetDir(false)) {
                fProtokoll << abrufFehler(ftp.LastError());
                return;
            }
        }
    }

    void LoadDayFolder(TFtpManager& ftp) {
        const QString importPath = fImporter.importPath();
        const QString backupPath = fImporter.backupPath();
        const QString guid = fImporter.AppGuid();
        const TListOfFtpFileData files = ftp.FileList();
        for (const TFtpFileData& file : files) {
            const QString& name = file.Filename;
            // A listed name never chooses a path outside the import folder;
            // an upload still on its way (or cut off) is not fetched.
            if (!IsSafeRemoteName(name) || IsUploadTempName(name))
                continue;
            // A file in the Backup folder was imported once: fetching it
            // again would only bring it twice. The file an import has not
            // finished is fetched all the same, in case its copy there
            // cannot be read; its lines still come in once.
            if (!backupPath.isEmpty() && name != fUnfinished && QFileInfo::exists(QDir(backupPath).filePath(name)))
                continue;
            if (!guid.isEmpty() && (name.contains(guid) || name.contains(RemoveMinus(guid))))
                continue;
            const QString target = QDir(importPath).filePath(name);
            const QFileInfo existing(target);
            if (existing.isSymLink() || (existing.exists() && !existing.isFile())) {
                fProtokoll << name + QStringLiteral(": ") + TranslateText(QStringLiteral("Fehler beim Download:")) +
                                  QLatin1Char(' ') + QDir::toNativeSeparators(target);
                continue;
            }
            if (!ftp.DownloadFile(name, target, false))
                fProtokoll << name + QStringLiteral(": ") + ftp.LastError();
        }
    }

    const TVantreloImporter& fImporter;
    const TOnChangeImportRec& fOnChange;
    TImportRec fResult;
    QString fUnfinished;
    QStringList fProtokoll;
};

}  // namespace

QStringList DownloadFromFtp(const TVantreloImporter& importer, const TOnChangeImportRec& onChange,
                            const TImportRec& ImportEinst, const QString& unfinished) {
    return TFtpDownloadPass(importer, onChange, ImportEinst, unfinished).Run();
}

bool TSFTPImporter::DoStart(const TImportRec& FtpEinstellungen, const TOnChangeImportRec& onChange, QString* error) {
    TImportRec rec = FtpEinstellungen;
    if (rec.FTPMode == ftp_None)
        return true;
    rec.ImportSFTP = true;
    rec.Protokoll = TranslateText(QStringLiteral("Verbinde zum SFTP-Server")) + QStringLiteral(" ...");
    fImporter.setBackupPath(rec.backupPath);
    fImporter.setAppGuid(rec.AppGuid);
    fImporter.setImportPath(rec.importPath);
    const bool more = rec.FTPMode == ftp_More;
    fImporter.setZeitraumVon(more ? rec.vonDatum : Now());
    fImporter.setZeitraumBis(more ? rec.bisDatum : Now());
    rec.maxDateien = std::abs(DateOf(fImporter.ZeitraumVon()).daysTo(DateOf(fImporter.ZeitraumBis()))) + 1;
    rec.AnzahlDateien = 0;
    fProtokoll = DownloadFromFtp(fImporter, onChange, rec, fUnfinished);
    if (fProtokoll.isEmpty())
        return true;
    if (error)
        *error = Protokoll();
    return false;
}

QString TSFTPImporter::Protokoll() const {
    QString text;
    for (const QString& line : fProtokoll) text += line + QStringLiteral("\r\n");
    return text;
}

bool StartSFTPImport(TVantrelo& aVantrelo, TSftpMode& Mode, int FtpOrtId, const TOnChangeImportRec& onChange,
                     QString* error) {
    TImportRec rec;
    rec.Init();
    bool ok = true;
    // While a guest access is valid today it only uploads: no download runs.
    const int ortId = aVantrelo.HatAktivenGastzugang() ? -2 : FtpOrtId;
    if (Mode != ftp_None && aVantrelo.GetFtpDaten(rec.FtpRec, ortId, false) && !rec.FtpRec.istGastZugang()) {
        rec.importPath = aVantrelo.ImportPath();
        rec.backupPath = aVantrelo.BackupPath();
        rec.AppGuid = aVantrelo.AppGuid();
        rec.vonDatum = aVantrelo.ZeitraumVon();
        rec.bisDatum = aVantrelo.ZeitraumBis();
        rec.FTPMode = Mode;
        TSFTPImporter importer;
        // A journal that cannot be read names no file; the import reports it.
        std::optional<TImportJournal::TEntry> unfinished;
        if (TImportJournal(aVantrelo.ImportJournalFileName()).Read(unfinished, nullptr) && unfinished)
            importer.SetUnfinished(unfinished->File);
        ok = importer.DoStart(rec, onChange, error);
    }
    Mode = ftp_None;
    return ok;
}
