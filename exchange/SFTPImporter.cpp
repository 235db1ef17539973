#include "exchange/SFTPImporter.h"

#include <limits.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "core/FtpAccounts.h"
#include "core/VantreloConst.h"
#include "core/VantreloObjects.h"
#include "exchange/FtpLib.h"
#include "exchange/FtpListing.h"
#include "exchange/VantreloExporter.h"
#include "lang/Translate.h"

namespace {

QString abrufFehler(const QString& text) {
    return TranslateText(QStringLiteral("Fehler beim FTP-Abruf:")) + QLatin1Char(' ') + text;
}

std::mutex& limitsMutex() {
    static std::mutex mutex;
    return mutex;
}

TDownloadLimits& currentLimits() {
    static TDownloadLimits limits;
    return limits;
}

// A name of thousands of characters would make a protocol line nobody reads.
QString shortName(const QString& name) {
    constexpr qsizetype kHead = 40;
    constexpr qsizetype kTail = 8;
    if (name.size() <= kHead + kTail + 1)
        return name;
    return name.left(kHead) + QChar(0x2026) + name.right(kTail);
}

QString megabytes(qint64 bytes) {
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

// One pass over the day folders with one server client.
class TFtpDownloadPass {
public:
    TFtpDownloadPass(const TVantreloImporter& importer, const TOnChangeImportRec& onChange,
                     const TImportRec& ImportEinst)
        : fImporter(importer), fOnChange(onChange), fResult(ImportEinst) {
        std::lock_guard lock(limitsMutex());
        fLimits = currentLimits();
    }

    QStringList Run() {
        if (fImporter.importPath().isEmpty())
            return {};
        if (!fLimits.Clock)
            fLimits.Clock = [] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            };
        fDeadline = fLimits.Clock() + qint64(fLimits.DeadlineSeconds) * 1000;
        const TFTPRec& account = fResult.FtpRec;
        TFtpManager ftp(account.UseFTPS, account.HostName, account.UserName, account.Password, account.Port,
                        account.Dir);
        ftp.SetListingLimit(fLimits.MaxListingBytes);
        ftp.SetCancel([this] { return TimeIsUp(); }, DeadlineText());
        if (!ftp.Connect(true)) {
            // A refused connection always tells why, even without the client's reason.
            const QString error = ftp.LastError().isEmpty() ? abrufFehler(account.HostName) : ftp.LastError();
            fProtokoll << error;
            fResult.Protokoll = error;
            Report();
            return fProtokoll;
        }
        AddListingNote(ftp);
        LoadDays(ftp);
        ftp.Disconnect();
        if (fTimeUp)
            fProtokoll << DeadlineText();
        else if (fLeftOver > 0)
            fProtokoll << TranslateText(QStringLiteral("Ein Abruf holt höchstens %1 Dateien; %2 weitere folgen beim "
                                                       "nächsten Abruf."))
                              .arg(fLimits.MaxFiles)
                              .arg(fLeftOver);
        return fProtokoll;
    }

private:
    void Report() {
        if (fOnChange)
            fOnChange(fResult);
    }

    // Once past the deadline the pass stays past it, whatever the clock says.
    bool TimeIsUp() {
        fTimeUp = fTimeUp || fLimits.Clock() >= fDeadline;
        return fTimeUp;
    }

    QString DeadlineText() const {
        return TranslateText(QStringLiteral("Der Abruf wurde nach %1 Sekunden beendet; die übrigen Dateien folgen "
                                            "beim nächsten Abruf."))
            .arg(fLimits.DeadlineSeconds);
    }

    void AddListingNote(const TFtpManager& ftp) {
        if (!ftp.ListingNote().isEmpty())
            fProtokoll << ftp.ListingNote();
    }

    void LoadDays(TFtpManager& ftp) {
        QStringList dayFolders;
        for (const TFtpDirData& d : ftp.DirList()) dayFolders << d.Dirname;
        fResult.Protokoll = TranslateText(QStringLiteral("Lade Dateien vom FTP Server")) + QStringLiteral(" ...");
        fResult.AnzahlDateien = 0;
        const QDate bis = DateOf(fImporter.ZeitraumBis());
        for (QDate day = DateOf(fImporter.ZeitraumVon()); day <= bis && !TimeIsUp(); day = day.addDays(1)) {
            ++fResult.AnzahlDateien;
            Report();
            const QString name = DateToDDMMYYYY(EncodeDateTime(day));
            if (!dayFolders.contains(name))
                continue;
            // A day that cannot be read is reported; the other days still count.
            if (!ftp.OpenDir(name)) {
                if (TimeIsUp())
                    return;
                fProtokoll << abrufFehler(name + QStringLiteral(": ") + ftp.LastError());
            } else {
                AddListingNote(ftp);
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
            // No file of this device takes such a name: it is left on the
            // server, and the protocol names it short enough to be read.
            if (QFile::encodeName(name).size() > NAME_MAX) {
                fProtokoll << shortName(name) + QStringLiteral(": ") +
                                  TranslateText(QStringLiteral("Der Name ist mit %1 Zeichen zu lang für eine Datei; "
                                                               "sie wird nicht geholt."))
                                      .arg(name.size());
                continue;
            }
            // A file in the Backup folder was imported once (or is being
            // imported: an import cut short goes on from that copy).
            if (!backupPath.isEmpty() && QFileInfo::exists(QDir(backupPath).filePath(name)))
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
            // The files past the pass's limit are only counted, for the
            // next pass to fetch.
            if (fAttempted >= fLimits.MaxFiles) {
                ++fLeftOver;
                continue;
            }
            if (TimeIsUp())
                return;
            ++fAttempted;
            Fetch(ftp, name, target);
        }
    }

    void Fetch(TFtpManager& ftp, const QString& name, const QString& target) {
        const auto failed = [&](const QString& why) {
            // A transfer the deadline stopped is told once, by the pass.
            if (!TimeIsUp())
                fProtokoll << name + QStringLiteral(": ") + why;
        };
        qint64 size = -1;
        if (!ftp.AnnouncedSize(name, size))
            return failed(ftp.LastError());
        const qint64 maxBytes = fLimits.MaxFileBytes >= 0 ? fLimits.MaxFileBytes : MaxImportFileBytes(name);
        if (size > maxBytes)
            return failed(TranslateText(QStringLiteral("Fehler beim Download:")) + QLatin1Char(' ') +
                          TFtpManager::TooLargeText(size, maxBytes));
        // A file that would leave the logbook no room to store it waits on
        // the server; an unknown size is the largest one taken.
        const qint64 needed = (size >= 0 ? size : maxBytes) + fLimits.FreeSpaceMargin;
        const qint64 free = QStorageInfo(fImporter.importPath()).bytesAvailable();
        if (free >= 0 && free < needed)
            return failed(TranslateText(QStringLiteral("Nicht genug Platz auf dem Gerät: Die Datei braucht mit "
                                                       "Reserve %1 MB, frei sind %2 MB. Sie bleibt für einen "
                                                       "späteren Abruf auf dem Server."))
                              .arg(megabytes(needed), megabytes(free)));
        if (!ftp.DownloadFile(name, target, false, maxBytes, size))
            failed(ftp.LastError());
    }

    const TVantreloImporter& fImporter;
    const TOnChangeImportRec& fOnChange;
    TImportRec fResult;
    TDownloadLimits fLimits;
    qint64 fDeadline = 0;
    bool fTimeUp = false;
    int fAttempted = 0;
    int fLeftOver = 0;
    QStringList fProtokoll;
};

}  // namespace

TDownloadLimits SetDownloadLimits(TDownloadLimits limits) {
    std::lock_guard lock(limitsMutex());
    std::swap(currentLimits(), limits);
    return limits;
}

qint64 MaxImportFileBytes(const QString& fileName) {
    const QString lower = fileName.toLower();
    if (lower.endsWith(QStringLiteral(".vts")))
        return ImportLimits::kMaxVtsBytes;
    if (lower.endsWith(QStringLiteral(".vtd")))
        return ImportLimits::kMaxVtdBytes;
    // An archive holds no more than it unpacks to (stored members take as
    // much as they unpack to, and a little for their names).
    return ImportLimits::kMaxZipTotalBytes;
}

QStringList DownloadFromFtp(const TVantreloImporter& importer, const TOnChangeImportRec& onChange,
                            const TImportRec& ImportEinst) {
    return TFtpDownloadPass(importer, onChange, ImportEinst).Run();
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
    fProtokoll = DownloadFromFtp(fImporter, onChange, rec);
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
    const int ortId = aVantrelo.FtpAccounts().HatAktivenGastzugang() ? -2 : FtpOrtId;
    if (Mode != ftp_None && aVantrelo.FtpAccounts().GetFtpDaten(rec.FtpRec, ortId, false) &&
        !rec.FtpRec.istGastZugang()) {
        rec.importPath = aVantrelo.ImportPath();
        rec.backupPath = aVantrelo.BackupPath();
        rec.AppGuid = aVantrelo.AppGuid();
        rec.vonDatum = aVantrelo.ZeitraumVon();
        rec.bisDatum = aVantrelo.ZeitraumBis();
        rec.FTPMode = Mode;
        TSFTPImporter importer;
        ok = importer.DoStart(rec, onChange, error);
    }
    Mode = ftp_None;
    return ok;
}
