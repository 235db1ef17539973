#pragma once
// The one connection of the program to a club's exchange server: FTP with
// explicit TLS ("FTPS") or SFTP, behind one small interface: a current
// folder, its listing as folders and files, making a folder, uploading,
// downloading, renaming and deleting a file. A client lives for one
// operation and is used by one thread. An operation that fails gives false
// and keeps its reason in LastError for the caller, which tells the user;
// the client itself shows nothing.

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/DateTimeLib.h"
#include "exchange/ImportLimits.h"

class QFile;
class TCurlSession;
struct TCurlRequest;
struct TCurlResult;

// A plain file of a listing.
struct TFtpFileData {
    QString Path;
    QString Filename;
    TDateTime LastModify = 0;  // local time
    qint64 Size = -1;          // as listed; -1 when the listing gave none
};

// A folder of a listing.
struct TFtpDirData {
    QString Path;
    QString Dirname;
    TDateTime LastModify = 0;  // local time
};

class TListOfFtpFileData : public QList<TFtpFileData> {};

class TListOfFtpDirData : public QList<TFtpDirData> {
public:
    // Appends a copy of every entry of from; keeps what is there.
    void MakeCopyFrom(const TListOfFtpDirData& from) { append(from); }
};

class TFtpManager {
public:
    // Port: a whole number, else 21 (FTPS) or 22 (SFTP). FtpDir: the SFTP
    // base folder (relative names count from the account's home); an FTPS
    // connection starts in the folder the server opens at login.
    TFtpManager(bool UseFTPS, const QString& HostName, const QString& UserName, const QString& Password,
                const QString& Port, const QString& FtpDir);
    ~TFtpManager();
    TFtpManager(const TFtpManager&) = delete;
    TFtpManager& operator=(const TFtpManager&) = delete;

    // Logs in and fixes the base folder; lists it when readRootDir is set.
    bool Connect(bool readRootDir);
    void Disconnect();
    // Enters DirName (empty: stays; relative names count from AktDir) and
    // lists it. On failure the current folder stays and LastError tells why.
    // A listing longer than the limit keeps its first entries, and
    // ListingNote then says so.
    bool OpenDir(const QString& DirName);
    // What the last OpenDir left out (a listing cut at its limit); empty
    // when it read the whole folder.
    QString ListingNote() const { return fListingNote; }
    // How many bytes a listing may have.
    void SetListingLimit(qint64 bytes) { fListingLimit = bytes; }
    // Whether the last listing holds the folder (the part after the last "/").
    bool DirExists(const QString& dirName) const;
    // Makes AktDir + dirname unless the last listing holds it. Does not
    // empty LastError first, so a failure stays visible.
    bool CreateDir(const QString& dirname);
    // Uploads the local file into the current folder under remoteName (empty:
    // its own name), replacing a file of that name. The file travels under a
    // temporary name (UploadTempName) and gets its name only when every byte
    // has arrived.
    bool UploadFileStream(const QString& aFile, const QString& remoteName = QString());
    // The size the server gives for a file of the current folder before it
    // is fetched: SIZE (FTPS) or stat (SFTP), or the last listing's where
    // the server gives none; -1 when neither tells. False, with the reason
    // in LastError, when the request fails or the server's size differs
    // from the listing's (the file is being written or replaced).
    bool AnnouncedSize(const QString& name, qint64& size);
    // Downloads a file of the current folder. The local file is written
    // under a temporary name and replaces destinationFile only when every
    // byte announced (AnnouncedSize, asked here unless given) and no more
    // has arrived. maxBytes (-1: none): a file announced larger is not
    // fetched, a transfer that passes it is stopped.
    bool DownloadFile(const QString& sourceFilename, const QString& destinationFile, bool deleteAfterDownload,
                      qint64 maxBytes = -1, std::optional<qint64> announced = std::nullopt);
    // Why DownloadFile refuses a file of size bytes.
    static QString TooLargeText(qint64 size, qint64 maxBytes);
    // Asked while a request runs (a listing, a transfer); true stops it
    // with reason as its LastError. Empty: nothing is stopped.
    void SetCancel(std::function<bool()> cancel, const QString& reason);
    // Goes straight back to the base folder; lists it when asked.
    bool ResetDir(bool readRootDir);
    // Names are used unchanged (no folder is put in front).
    bool RenameFile(const QString& oldFileName, const QString& newFileName);
    bool DelFile(const QString& filename);
    // The first listed file of that name, ignoring letter case; nullptr for none.
    const TFtpFileData* GetFileData(const QString& searchFileName) const;
    // SFTP: log in keyboard-interactive, answering the password prompt.
    void SetSFTP_KeyboardInteractive(const QString& PasswordPrompt);

    bool isConnected() const { return fConnected; }
    const TListOfFtpFileData& FileList() const { return fFileList; }
    const TListOfFtpDirData& DirList() const { return fDirList; }
    // The reason the last operation failed; the caller tells the user.
    QString LastError() const { return fLastError; }
    // The current folder, always ending in a separator ("/" when empty).
    QString AktDir() const;
    // The port the client connects to.
    int Port() const { return fPort; }

private:
    // Keeps the reason of a failure in LastError.
    void SetErrorMessage(const QString& text);
    // Runs a protocol command in the base folder; on failure stores prefix + the error.
    bool RunCommands(const QStringList& commands, const QString& prefix);
    // Every request goes through here, so that SetCancel reaches it.
    bool Perform(TCurlRequest& request, TCurlResult& result, QString* error);
    // Runs protocol commands; on failure error tells why. Stores nothing.
    bool SendCommands(const QStringList& commands, QString* error);
    bool UploadViaTempName(QFile& file, const QString& name, QString* error);
    QString RemotePath(const QString& name) const;
    // A name of one entry of the current folder; otherwise stores prefix and the name.
    bool CheckRemoteName(const QString& name, const QString& prefix);

    std::unique_ptr<TCurlSession> fSession;
    QString fFtpDir;
    QString fAktDir;
    QString fBaseDir;
    QString fLastError;
    TListOfFtpFileData fFileList;
    TListOfFtpDirData fDirList;
    bool fUseFTPS = false;
    int fPort = 0;
    QString fPasswordPrompt;
    bool fConnected = false;
    qint64 fListingLimit = ImportLimits::kMaxListingBytes;
    QString fListingNote;
    std::function<bool()> fCancel;
    QString fCancelText;
};
