/*
 * Opens links and local files in the program the system associates with them, through the
 * prompter's openUrl, and keeps a table from file extensions to MIME types. OpenExternal decides
 * whether the text is a local path or a link, builds the URL to match and reports failures through
 * fail. TMyFileHandler owns one TMyMimeTable and opens a file only when it exists.
 */
#include "exchange/ShowFileLib.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QUrl>

namespace {
// A scheme of one letter is a Windows drive ("C:\..."), not a link.
bool isLocalPath(const QString& text) {
    const QUrl url(text);
    // An empty scheme, as in a plain or absolute path such as "/tmp/a.pdf", also counts as local;
    // "https" has five letters, so it is a link.
    return url.scheme().size() <= 1;
}

// Always returns false, so callers can return its result directly; the dialog appears only when
// reportFailure is set.
bool fail(bool reportFailure, const QString& reason) {
    if (reportFailure)
        ShowMessageDialog(QStringLiteral("Error: ") + reason);
    return false;
}
}  // namespace

bool OpenExternal(const QString& linkOrPath, bool reportFailure) {
    if (linkOrPath.trimmed().isEmpty())
        return fail(reportFailure, QStringLiteral("nothing to open"));
    QUrl url;
    if (isLocalPath(linkOrPath)) {
        // A file URL writes a quote in the name as "%22" itself and keeps the
        // name intact, quote included.
        url = QUrl::fromLocalFile(QFileInfo(linkOrPath).absoluteFilePath());
    } else {
        QString link = linkOrPath;
        link.replace(QLatin1Char('"'), QStringLiteral("%22"));
        url = QUrl(link, QUrl::TolerantMode);
    }
    if (!url.isValid())
        return fail(reportFailure, url.errorString());
    if (!Prompter()->openUrl(url))
        return fail(reportFailure, QStringLiteral("no program could open ") + url.toDisplayString());
    return true;
}

TMyMimeTable::TMyMimeTable() {
    const QMimeDatabase db;
    QSet<QString> seen;
    // Only the first type to claim an extension keeps it, so each extension has one entry and
    // indexOf finds that one.
    for (const QMimeType& type : db.allMimeTypes())
        for (const QString& suffix : type.suffixes()) {
            const QString ext = QLatin1Char('.') + suffix;
            if (!seen.contains(ext)) {
                seen.insert(ext);
                Add(ext, type.name());
            }
        }
    static const char* const kWanted[][2] = {
        {".xls", "application/vnd.ms-excel"},
        {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {".eml", "application/eml"},
    };
    for (const auto& [ext, type] : kWanted) {
        const QString e = QString::fromLatin1(ext);
        const QString t = QString::fromLatin1(type);
        // An extension is replaced only when the database gave it no type or a different one; a
        // type that differs only in case is kept.
        if (MimeTypeOf(e).compare(t, Qt::CaseInsensitive) != 0) {
            RemoveExt(e);
            Add(e, t);
        }
    }
}

void TMyMimeTable::RemoveExt(const QString& ext) {
    const qsizetype i = fExtensions.indexOf(ext);
    if (i < 0)
        return;
    fExtensions.removeAt(i);
    fTypes.removeAt(i);
}

void TMyMimeTable::Add(const QString& ext, const QString& mimeType) {
    fExtensions.append(ext);
    fTypes.append(mimeType);
}

QString TMyMimeTable::MimeTypeOf(const QString& ext) const {
    const qsizetype i = fExtensions.indexOf(ext);
    return i < 0 ? QString() : fTypes.at(i);
}

TMyFileHandler::TMyFileHandler() : fIdMimeTable(std::make_unique<TMyMimeTable>()) {}

TMyFileHandler::~TMyFileHandler() = default;

void TMyFileHandler::ShowFile(const QString& aFilename) {
    // The name is stored even for a missing file, so FilenameToShow gives the last request, not
    // the last file opened.
    fFilenameToShow = aFilename;
    // Asking the desktop to open a missing file would let it show an error
    // of its own; nothing is to be shown then.
    if (!QFileInfo(aFilename).isFile())
        return;
    Prompter()->openUrl(QUrl::fromLocalFile(QFileInfo(aFilename).absoluteFilePath()));
}
