#pragma once
// Shell helpers every component uses: the notice routine and message box
// (kept with the prompter in core, re-exported here), opening a link or a
// file in the program the system associates with it, and the file handler
// that shows an exported PDF. Callers pass texts they have translated.

#include <QString>
#include <QStringList>
#include <memory>

#include "core/Prompter.h"  // ShowMessageToast, ShowMessageDialog

// Opens a link or a local file through the prompter. Double quotes in a
// link are written "%22"; a local path goes as a file URL. False when the
// text is no usable link or nothing could open it; with reportFailure a
// message "Error: " and the reason is shown. Main thread only.
bool OpenExternal(const QString& linkOrPath, bool reportFailure = false);

// Extensions (".pdf") and MIME types, one entry per extension, filled from
// the system's MIME database with a few office and mail types made sure of.
class TMyMimeTable {
public:
    TMyMimeTable();
    void RemoveExt(const QString& ext);
    void Add(const QString& ext, const QString& mimeType);
    // The type of ext (exact match); empty when unknown.
    QString MimeTypeOf(const QString& ext) const;
    int Count() const { return int(fExtensions.size()); }

private:
    QStringList fExtensions;
    QStringList fTypes;  // parallel to fExtensions
};

class TMyFileHandler {
public:
    TMyFileHandler();
    ~TMyFileHandler();
    // Opens the file in its associated program; a missing file opens nothing
    // and reports nothing. Main thread only.
    void ShowFile(const QString& aFilename);
    QString FilenameToShow() const { return fFilenameToShow; }
    const TMyMimeTable& MimeTable() const { return *fIdMimeTable; }

private:
    std::unique_ptr<TMyMimeTable> fIdMimeTable;
    QString fFilenameToShow;
};
