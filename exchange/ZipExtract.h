#pragma once
// Unpacking of ZIP archives that arrive from servers and by mail, so their
// entry names are outside input: nothing is ever written outside the
// target folder.

#include <QString>
#include <QStringList>

// Unpacks every entry below targetDir with its relative path ("\" counts
// as a separator). An entry with an absolute name (also "C:..."), a ".."
// component or the attributes of a link is not written; the answer holds
// one protocol line for each. Throws EVantreloImportError when the archive
// cannot be opened (missing, not a ZIP, damaged directory) or an entry
// cannot be read (damaged data, wrong checksum) or written; files unpacked
// before stay in targetDir for the caller to remove.
QStringList ExtractZip(const QString& zipFile, const QString& targetDir);
