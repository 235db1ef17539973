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
#include <memory>

#include "core/DateTimeLib.h"

class QFile;
class TCurlSession;

// A plain file of a listing.
struct TFtpFileData {
    QString Path;
    QString Filename;
    TDateTime LastModify = 0;  // local time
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
    bool OpenDir(const QString& DirName);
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
    // Downloads a file of the current folder. The local file is written
    // under a temporary name and replaces destinationFile only when complete.
    bool DownloadFile(const QString& sourceFilename, const QString& destinationFile, bool deleteAfterDownload);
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
};
