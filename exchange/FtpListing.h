#pragma once
// Reading the folder listings that FTP servers (LIST) and SFTP servers (the
// long form of a directory read) send, and the rule for which listed names
// may be used at all.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct TFtpListEntry {
    QString Name;
    bool IsDir = false;
    QDateTime Modified;  // local time; invalid when the line gave none
    qint64 Size = -1;    // bytes, as the line gives them; -1 when it gives none
};

// A name from a server that may stand for one entry of the folder: not
// empty, not "." or "..", no "/" or "\" and no control character. Anything
// else could lead a local path out of its folder or into a protocol command.
bool IsSafeRemoteName(const QString& name);

// The name an upload travels under before it is renamed to name: hidden,
// and with an extension that no import reads, so that a cut-off file is
// never taken for a finished one.
QString UploadTempName(const QString& name);
// Whether a listed name is such a name (a download leaves it alone).
bool IsUploadTempName(const QString& name);

// Reads a Unix "ls -l" style listing (what vsftpd, ProFTPD and OpenSSH send)
// or a DOS style one (IIS). Only folders and plain files are kept; links,
// devices, lines that cannot be read and names that are not safe are left
// out. timesInUtc: the listing shows times in UTC (FTP servers) rather than
// in the server's local time (OpenSSH's long names); now decides the year
// of a recent "Mon dd HH:mm" entry.
QList<TFtpListEntry> ParseFtpListing(const QByteArray& listing, bool timesInUtc,
                                     const QDateTime& now = QDateTime::currentDateTime());
