#include "exchange/SFTPImporter.h"

#include <limits.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "core/FtpAccounts.h"
#include "core/VantreloConst.h"
#include "core/VantreloObjects.h"
#include "exchange/DownloadRetries.h"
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

// Files of one day folder that failed for the same reason, more than this
// many, share one protocol line that names the first of them: a thousand
// files the server cannot open make one line, not a thousand.
constexpr int kNamedAlike = 3;

// The protocol lines of the files of a day folder that were not fetched,
// in the order their reasons first came up.
QStringList failureLines(const QList<QPair<QString, QString>>& failures) {
    QStringList reasons;
    QHash<QString, QStringList> names;
    for (const auto& [name, reason] : failures) {
        if (!names.contains(reason))
            reasons << reason;
        names[reason] << name;
    }
    QStringList lines;
    for (const QString& reason : std::as_const(reasons)) {
        const QStringList& alike = names[reason];
        if (alike.size() <= kNamedAlike) {
            for (const QString& name : alike) lines << name + QStringLiteral(": ") + reason;
            continue;
        }
        QStringList first;
        for (qsizetype i = 0; i < kNamedAlike; ++i) first << shortName(alike[i]);
        lines << TranslateText(QStringLiteral("%1 Dateien, darunter %2: %3"))
                     .arg(alike.size())
                     .arg(first.join(QStringLiteral(", ")), reason);
    }
    return lines;
}

// One pass over the day folders with one server client.
class TFtpDownloadPass {
public:
    TFtpDownloadPass(const TVantreloImporter& importer, const TOnChangeImportRec& onChange,
                     const TImportRec& ImportEinst, const QString& retryFile)
        : fImporter(importer), fOnChange(onChange), fResult(ImportEinst), fRetries(retryFile) {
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
        SaveRetries();
        if (fTimeUp)
            fProtokoll << DeadlineText();
        else if (fLeftOver > 0 && fListingCut)
            // The files past a cut listing cannot be counted.
            fProtokoll << TranslateText(QStringLiteral("Ein Abruf holt höchstens %1 Dateien; %2 weitere des gelesenen "
                                                       "Teils der gekürzten Liste folgen beim nächsten Abruf, danach "
                                                       "die, die sie nicht enthielt."))
                              .arg(fLimits.MaxFiles)
                              .arg(fLeftOver);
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

    // True when the listing was read whole.
    bool AddListingNote(const TFtpManager& ftp) {
        if (ftp.ListingNote().isEmpty())
            return true;
        fProtokoll << ftp.ListingNote();
        return false;
    }

    // A memory that cannot be written is told once; the next pass then
    // tries the files in the order known before.
    void SaveRetries() {
        if (QString error; !fRetries.Save(&error) && !fRetriesUnsaved) {
            fRetriesUnsaved = true;
            fProtokoll << error;
        }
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
                const bool whole = AddListingNote(ftp);
                fListingCut = fListingCut || !whole;
                LoadDayFolder(ftp, name, whole);
                fProtokoll << failureLines(fFailures);
                fFailures.clear();
                SaveRetries();
            }
            if (!ftp.ResetDir(false)) {
                fProtokoll << abrufFehler(ftp.LastError());
                return;
            }
        }
    }

    void LoadDayFolder(TFtpManager& ftp, const QString& day, bool listedWhole) {
        const QString importPath = fImporter.importPath();
        const QString backupPath = fImporter.backupPath();
        const QString guid = fImporter.AppGuid();
        const TListOfFtpFileData& files = ftp.FileList();
        if (listedWhole) {
            QSet<QString> names;
            for (const TFtpFileData& file : files) names.insert(file.Filename);
            fRetries.Listed(day, names);
        }
        // The files not tried before first, in the listing's order, then
        // those that failed, the one that failed longest ago first.
        QList<std::pair<qint64, QString>> order;
        for (const TFtpFileData& file : files) order.append({fRetries.Place(day, file.Filename), file.Filename});
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [place, name] : order) {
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
            if (!backupPath.isEmpty() && QFileInfo::exists(QDir(backupPath).filePath(name))) {
                fRetries.Fetched(day, name);
                continue;
            }
            if (!guid.isEmpty() && (name.contains(guid) || name.contains(RemoveMinus(guid))))
                continue;
            const QString target = QDir(importPath).filePath(name);
            const QFileInfo existing(target);
            if (existing.isSymLink() || (existing.exists() && !existing.isFile())) {
                fProtokoll << name + QStringLiteral(": ") + TranslateText(QStringLiteral("Fehler beim Download:")) +
                                  QLatin1Char(' ') + QDir::toNativeSeparators(target);
                continue;
            }
            // A file waiting in the Import folder arrived whole before (a
            // download writes no file that is not): a pass cut short does
            // not fetch it a second time.
            if (existing.exists()) {
                fRetries.Fetched(day, name);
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
            if (Fetch(ftp, name, target))
                fRetries.Fetched(day, name);
            else
                fRetries.Failed(day, name);
        }
    }

    // False when the file was not fetched: it failed, was refused or the
    // deadline stopped it.
    bool Fetch(TFtpManager& ftp, const QString& name, const QString& target) {
        const auto failed = [&](const QString& why) {
            // A transfer the deadline stopped is told once, by the pass.
            if (!TimeIsUp())
                fFailures.append({name, why});
            return false;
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
        return ftp.DownloadFile(name, target, false, maxBytes, size) || failed(ftp.LastError());
    }

    const TVantreloImporter& fImporter;
    const TOnChangeImportRec& fOnChange;
    TImportRec fResult;
    TDownloadLimits fLimits;
    qint64 fDeadline = 0;
    bool fTimeUp = false;
    int fAttempted = 0;
    int fLeftOver = 0;
    // A day folder's listing was cut at its limit.
    bool fListingCut = false;
    QStringList fProtokoll;
    // The files of the day folder being loaded that were not fetched, and why.
    QList<QPair<QString, QString>> fFailures;
    TDownloadRetries fRetries;
    bool fRetriesUnsaved = false;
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
                            const TImportRec& ImportEinst, const QString& retryFile) {
    return TFtpDownloadPass(importer, onChange, ImportEinst, retryFile).Run();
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
    fProtokoll = DownloadFromFtp(fImporter, onChange, rec, fRetryFile);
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
        importer.SetRetryFile(QDir(aVantrelo.AppPath()).filePath(QString::fromLatin1(kDownloadRetryFileName)));
        ok = importer.DoStart(rec, onChange, error);
    }
    Mode = ftp_None;
    return ok;
}
