#pragma once
// Lists an SFTP folder through libssh2 itself, for a folder whose listing
// curl cannot read: curl reads each entry into a buffer of a path's length
// and fails the whole listing on one longer name, so a single file of an
// overlong name would hide the whole day. Here every entry fits (an SFTP
// packet bounds a name), and the entries come in the long form that curl
// gives, for the same parser. The server's host key is checked against the
// same known-hosts file by the same rule as curl's connection
// (TCurlSession::AcceptHostKey).

#include <QByteArray>
#include <QString>
#include <functional>

class TCurlSession;

struct TSftpFolderListing {
    QByteArray Lines;        // one long-form line per entry, each ended by "\n"
    bool OverLimit = false;  // the listing passed maxBytes; Lines holds its first entries
};

// Lists the absolute folder path on the server of session's access. At most
// maxBytes of lines are kept (-1: no limit). cancel (may be empty) is asked
// while it waits for the server; true stops it with cancelText as reason.
// False, with the reason in *error, when the folder cannot be listed.
bool ReadSftpFolder(TCurlSession& session, const QString& path, qint64 maxBytes, const std::function<bool()>& cancel,
                    const QString& cancelText, TSftpFolderListing& listing, QString* error);
