#include "exchange/FtpLib.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "core/Environment.h"
#include "core/FileWriting.h"
#include "exchange/CurlSession.h"
#include "exchange/FtpListing.h"
#include "exchange/SFTPFolderReader.h"
#include "lang/Translate.h"

namespace {

// Known SFTP host keys are kept beside the program's other files.
const char* const KnownHostsName = "known_hosts";

bool hasControlChar(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString cleanRemotePath(const QString& path) {
    const QString cleaned = QDir::cleanPath(path);
    return cleaned.isEmpty() || cleaned == QLatin1String(".") ? QStringLiteral("/") : cleaned;
}

QString sizeText(qint64 bytes) {
    constexpr qint64 kMegabyte = 1024 * 1024;
    if (bytes >= kMegabyte)
        return QStringLiteral("%1 MB").arg(bytes / kMegabyte);
    return QStringLiteral("%1 Bytes").arg(bytes);
}

QString incompleteTransferText() {
    return TranslateText("Die Datei wurde nicht vollständig übertragen.");
}

}  // namespace

TFtpManager::TFtpManager(bool UseFTPS, const QString& HostName, const QString& UserName, const QString& Password,
                         const QString& Port, const QString& FtpDir)
    : fFtpDir(FtpDir), fAktDir(FtpDir), fBaseDir(FtpDir), fUseFTPS(UseFTPS) {
    bool ok = false;
    fPort = Port.trimmed().toInt(&ok);
    if (!ok || fPort <= 0 || fPort > 65535)
        fPort = UseFTPS ? 21 : 22;
    TServerAccess access;
    access.UseFTPS = UseFTPS;
    access.Host = HostName;
    access.Port = fPort;
    access.User = UserName;
    access.Password = Password;
    access.KnownHostsFile = QDir::current().absoluteFilePath(KnownHostsName);
    access.CaFile = Environment::CaFile();
    fSession = std::make_unique<TCurlSession>(access);
}

TFtpManager::~TFtpManager() {
    Disconnect();
}

QString TFtpManager::AktDir() const {
    if (fAktDir.isEmpty())
        return QStringLiteral("/");
    if (fAktDir.endsWith(u'/') || fAktDir.endsWith(u'\\'))
        return fAktDir;
    return fAktDir + u'/';
}

QString TFtpManager::RemotePath(const QString& name) const {
    return AktDir() + name;
}

void TFtpManager::SetErrorMessage(const QString& text) {
    fLastError = text;
}

bool TFtpManager::Connect(bool readRootDir) {
    fLastError.clear();
    TCurlRequest login;
    login.NoBody = true;
    TCurlResult result;
    if (QString text; !Perform(login, result, &text)) {
        if (result.NetworkFailure)
            text += "\r\n" + TranslateText("Prüfen Sie Ihre Internet/Wlan Verbindung!");
        SetErrorMessage(text);
        return false;
    }
    const QString loginDir = result.EntryPath.isEmpty() ? QStringLiteral("/") : result.EntryPath;
    if (fUseFTPS)
        fBaseDir = loginDir;
    else
        fBaseDir = cleanRemotePath(fFtpDir.startsWith(u'/') ? fFtpDir : loginDir + u'/' + fFtpDir);
    fAktDir = fBaseDir;
    fConnected = true;
    return !readRootDir || OpenDir(QString());
}

void TFtpManager::Disconnect() {
    fSession->Close();
    fConnected = false;
}

bool TFtpManager::OpenDir(const QString& DirName) {
    fLastError.clear();
    fListingNote.clear();
    fFileList.clear();
    fDirList.clear();
    QString target = fAktDir;
    if (!DirName.isEmpty())
        target = DirName.startsWith(u'/') ? DirName : AktDir() + DirName;
    target = cleanRemotePath(target);

    QBuffer listing;
    listing.open(QIODevice::WriteOnly);
    TCurlRequest request;
    request.Path = target;
    request.IsDir = true;
    request.Sink = &listing;
    // A listing that never ends would take all the memory there is.
    request.MaxDown = fListingLimit;
    TCurlResult result;
    QByteArray lines;
    bool overLimit = false;
    if (QString error; Perform(request, result, &error)) {
        lines = listing.data();
    } else if (result.OverLimit) {
        // The entries that arrived whole are kept; the line cut off is not.
        lines = listing.data().left(listing.data().lastIndexOf('\n') + 1);
        overLimit = true;
    } else if (!fUseFTPS && result.Code == CURLE_SSH) {
        // curl gives up on the whole SFTP listing at one name longer than
        // its buffer; read without such a limit, every other entry counts.
        TSftpFolderListing direct;
        if (!ReadSftpFolder(*fSession, target, fListingLimit, fCancel, fCancelText, direct, &error)) {
            SetErrorMessage(error);
            return false;
        }
        lines = direct.Lines;
        overLimit = direct.OverLimit;
    } else {
        SetErrorMessage(error);
        return false;
    }
    if (overLimit)
        fListingNote = TranslateText("Die Liste des Ordners %1 ist länger als %2 Bytes; nur ihr Anfang wurde gelesen.")
                           .arg(target)
                           .arg(fListingLimit);
    fAktDir = target;
    const QString path = fAktDir.trimmed();
    for (const TFtpListEntry& entry : ParseFtpListing(lines, fUseFTPS)) {
        const TDateTime modified = entry.Modified.isValid() ? DateTimeFromQt(entry.Modified) : 0;
        if (entry.IsDir)
            fDirList.append({path, entry.Name, modified});
        else
            fFileList.append({path, entry.Name, modified, entry.Size});
    }
    return true;
}

bool TFtpManager::DirExists(const QString& dirName) const {
    const QString name = dirName.mid(dirName.lastIndexOf(u'/') + 1);
    return std::any_of(fDirList.begin(), fDirList.end(), [&](const TFtpDirData& d) { return d.Dirname == name; });
}

bool TFtpManager::SendCommands(const QStringList& commands, QString* error) {
    // A line break in a name would start a second protocol command.
    if (std::any_of(commands.begin(), commands.end(), hasControlChar)) {
        *error = TranslateText("Der Name enthält ein Steuerzeichen.");
        return false;
    }
    TCurlRequest request;
    request.NoBody = true;
    request.Quote = commands;
    TCurlResult result;
    return Perform(request, result, error);
}

bool TFtpManager::RunCommands(const QStringList& commands, const QString& prefix) {
    QString error;
    if (SendCommands(commands, &error))
        return true;
    SetErrorMessage(prefix + " " + error);
    return false;
}

bool TFtpManager::CreateDir(const QString& dirname) {
    if (DirExists(dirname))
        return true;
    const QString path = RemotePath(dirname);
    return RunCommands({fUseFTPS ? "MKD " + path : "mkdir " + TCurlSession::SftpQuoted(path)},
                       TranslateText("Verzeichnis konnte nicht erstellt werden:"));
}

bool TFtpManager::CheckRemoteName(const QString& name, const QString& prefix) {
    if (IsSafeRemoteName(name))
        return true;
    SetErrorMessage(prefix + TranslateText("Ungültiger Dateiname:") + " " + name);
    return false;
}

bool TFtpManager::UploadFileStream(const QString& aFile, const QString& remoteName) {
    fLastError.clear();
    const QString prefix = TranslateText("Fehler beim Upload:") + " ";
    const QString name = remoteName.isEmpty() ? QFileInfo(aFile).fileName() : remoteName;
    if (!CheckRemoteName(name, prefix))
        return false;
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly)) {
        SetErrorMessage(prefix + file.errorString());
        return false;
    }
    QString error;
    const bool ok = UploadViaTempName(file, name, &error);
    if (fUseFTPS) {
        // An upload never reads the TLS session ticket that the server sends
        // on its data connection. Servers that want every data connection to
        // resume the session and hand out single-use tickets (vsftpd under
        // TLS 1.3) would refuse the next transfer ("522 ... session reuse
        // required"), so it starts on a new control connection.
        fSession->Close();
    }
    if (!ok)
        SetErrorMessage(prefix + error);
    return ok;
}

bool TFtpManager::UploadViaTempName(QFile& file, const QString& name, QString* error) {
    // Other installations may list the folder at any time: the file carries
    // its final name only once all of it has arrived.
    const QString target = RemotePath(name);
    const QString temporary = RemotePath(UploadTempName(name));
    TCurlRequest request;
    request.Path = temporary;
    request.Source = &file;
    request.SourceSize = file.size();
    if (!fUseFTPS) {
        // SFTP keeps the file's own time, in UTC as the protocol counts it.
        const QDateTime modified = QFileInfo(file).lastModified().toUTC();
        request.PostQuote << "mtime " + TCurlSession::SftpQuoted(modified.toString("yyyyMMdd HH:mm:ss") + " +0000") +
                                 " " + TCurlSession::SftpQuoted(temporary);
    }
    TCurlResult result;
    const bool sent = Perform(request, result, error);
    if (!sent || result.BytesUp != request.SourceSize) {
        if (sent)
            *error = incompleteTransferText();
        // Over a line that still works the cut-off file is not left behind.
        if (!result.NetworkFailure) {
            QString ignored;
            SendCommands({fUseFTPS ? "*DELE " + temporary : "*rm " + TCurlSession::SftpQuoted(temporary)}, &ignored);
        }
        return false;
    }
    // An SFTP rename does not replace a file of the final name; FTP's does.
    const QStringList rename =
        fUseFTPS
            ? QStringList{"RNFR " + temporary, "RNTO " + target}
            : QStringList{"*rm " + TCurlSession::SftpQuoted(target),
                          "rename " + TCurlSession::SftpQuoted(temporary) + " " + TCurlSession::SftpQuoted(target)};
    return SendCommands(rename, error);
}

bool TFtpManager::AnnouncedSize(const QString& name, qint64& size) {
    fLastError.clear();
    size = -1;
    const QString prefix = TranslateText("Fehler beim Download:") + " ";
    if (!CheckRemoteName(name, prefix))
        return false;
    TCurlRequest request;
    request.Path = RemotePath(name);
    request.NoBody = true;
    TCurlResult result;
    if (QString error; !Perform(request, result, &error)) {
        SetErrorMessage(prefix + error);
        return false;
    }
    const auto listed = std::find_if(fFileList.cbegin(), fFileList.cend(),
                                     [&name](const TFtpFileData& f) { return f.Filename == name; });
    const qint64 listedSize = listed == fFileList.cend() ? -1 : listed->Size;
    // Two answers that differ tell of a file that is being written or
    // replaced: whatever arrived would be a mix of the two.
    if (listedSize >= 0 && result.ExpectedDown >= 0 && listedSize != result.ExpectedDown) {
        SetErrorMessage(prefix + TranslateText("Die Datei ändert sich auf dem Server: Die Liste des Ordners "
                                               "nennt %1 Bytes, der Server jetzt %2 Bytes.")
                                     .arg(listedSize)
                                     .arg(result.ExpectedDown));
        return false;
    }
    size = result.ExpectedDown >= 0 ? result.ExpectedDown : listedSize;
    return true;
}

bool TFtpManager::DownloadFile(const QString& sourceFilename, const QString& destinationFile, bool deleteAfterDownload,
                               qint64 maxBytes, std::optional<qint64> announced) {
    fLastError.clear();
    const QString prefix = TranslateText("Fehler beim Download:") + " ";
    qint64 expected = -1;
    if (announced)
        expected = *announced;
    else if (!AnnouncedSize(sourceFilename, expected))
        return false;
    if (!CheckRemoteName(sourceFilename, prefix))
        return false;
    if (maxBytes >= 0 && expected > maxBytes) {
        SetErrorMessage(prefix + TooLargeText(expected, maxBytes));
        return false;
    }
    // Written beside the target and renamed over it only when complete, so
    // a broken transfer leaves no truncated file and keeps an older copy.
    QSaveFile out(destinationFile);
    if (!out.open(QIODevice::WriteOnly)) {
        SetErrorMessage(prefix + out.errorString());
        return false;
    }
    TCurlRequest request;
    request.Path = RemotePath(sourceFilename);
    request.Sink = &out;
    // A byte past the size announced already makes the file another one.
    request.MaxDown = expected >= 0 ? expected : maxBytes;
    request.ReadPastSize = true;
    request.WantFileTime = true;
    TCurlResult result;
    QString failure;
    const bool sent = Perform(request, result, &failure);
    // Only the bytes announced before the transfer, all of them, are the
    // file: a server (or a line) that ends early or sends on must not get
    // a cut-off or foreign file taken for the one it listed.
    if (result.OverLimit && expected >= 0)
        failure = TranslateText("Der Server hat mehr als die angekündigten %1 Bytes gesendet.").arg(expected);
    else if (result.OverLimit)
        failure = TooLargeText(result.BytesOffered, maxBytes);
    else if ((sent || result.Partial) && expected >= 0 && result.BytesDown != expected)
        failure = TranslateText(
                      "Die Datei wurde nicht vollständig übertragen: angekündigt %1 Bytes, empfangen %2 "
                      "Bytes.")
                      .arg(expected)
                      .arg(result.BytesDown);
    // The last buffered part is written only now; on a full disk a plain
    // commit() would put a cut-off file into the import folder.
    else if (QString reason; sent && !CommitSaveFile(out, &reason))
        failure = reason;
    if (!failure.isEmpty()) {
        out.cancelWriting();
        SetErrorMessage(prefix + failure);
        return false;
    }
    if (result.FileTime >= 0) {
        QFile local(destinationFile);
        if (local.open(QIODevice::Append))
            local.setFileTime(QDateTime::fromSecsSinceEpoch(result.FileTime).toLocalTime(),
                              QFileDevice::FileModificationTime);
    }
    if (deleteAfterDownload) {
        const QString path = request.Path;
        return RunCommands({fUseFTPS ? "DELE " + path : "rm " + TCurlSession::SftpQuoted(path)},
                           TranslateText("Fehler beim Download:"));
    }
    return true;
}

QString TFtpManager::TooLargeText(qint64 size, qint64 maxBytes) {
    return TranslateText("Die Datei ist größer als die %1, die ein Import liest (%2).")
        .arg(sizeText(maxBytes), sizeText(size));
}

void TFtpManager::SetCancel(std::function<bool()> cancel, const QString& reason) {
    fCancel = std::move(cancel);
    fCancelText = reason;
}

bool TFtpManager::Perform(TCurlRequest& request, TCurlResult& result, QString* error) {
    request.Cancel = fCancel;
    request.CancelText = fCancelText;
    return fSession->Perform(request, result, error);
}

bool TFtpManager::ResetDir(bool readRootDir) {
    fAktDir = fBaseDir;
    return !readRootDir || OpenDir(QString());
}

bool TFtpManager::RenameFile(const QString& oldFileName, const QString& newFileName) {
    const QStringList commands = fUseFTPS ? QStringList{"RNFR " + oldFileName, "RNTO " + newFileName}
                                          : QStringList{"rename " + TCurlSession::SftpQuoted(oldFileName) + " " +
                                                        TCurlSession::SftpQuoted(newFileName)};
    return RunCommands(commands, TranslateText("Fehler Rename File:"));
}

bool TFtpManager::DelFile(const QString& filename) {
    return RunCommands({fUseFTPS ? "DELE " + filename : "rm " + TCurlSession::SftpQuoted(filename)},
                       TranslateText("Fehler beim Löschen:"));
}

const TFtpFileData* TFtpManager::GetFileData(const QString& searchFileName) const {
    for (const TFtpFileData& file : fFileList) {
        if (file.Filename.compare(searchFileName, Qt::CaseInsensitive) == 0)
            return &file;
    }
    return nullptr;
}

void TFtpManager::SetSFTP_KeyboardInteractive(const QString& PasswordPrompt) {
    if (fUseFTPS)
        return;
    fPasswordPrompt = PasswordPrompt;
    fSession->SetKeyboardInteractive(true);
}
