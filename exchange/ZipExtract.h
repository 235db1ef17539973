#pragma once
// Unpacking of ZIP archives that arrive from servers and by mail, so their
// entry names and sizes are outside input: nothing is ever written outside
// the target folder, and a small archive never unpacks to a flood.

#include <QString>
#include <QStringList>

#include "exchange/ImportLimits.h"

// How far an archive may unpack: one member, all members together, and
// how far one member may be compressed; and how many members it may have.
struct TZipLimits {
    qint64 MaxMember = ImportLimits::kMaxZipMemberBytes;
    qint64 MaxTotal = ImportLimits::kMaxZipTotalBytes;
    qint64 MaxRatio = ImportLimits::kMaxZipRatio;
    qint64 MaxMembers = ImportLimits::kMaxZipMembers;
};

// Unpacks every entry below targetDir with its relative path ("\" counts
// as a separator). An entry with an absolute name (also "C:..."), a ".."
// component or the attributes of a link is not written, nor one of a name
// an entry before it bears (the first is kept); protocol gets one line for
// each. False, with the reason in *error, when the archive cannot
// be opened (missing, not a ZIP, damaged directory), has more members
// than its limit (refused before libzip reads its directory), an entry
// cannot be read (damaged data, wrong checksum) or written, or a member
// unpacks past one of the limits (unpacking stops there); files unpacked
// before stay in targetDir for the caller to remove. *writeFailed tells a failure that
// lies not in the archive but in the machine: a write that failed (a full
// disk), a folder or file that could not be made though no name of the
// archive stands in its way, the disk failing to give the archive's bytes.
// An archive that fails that way may unpack well later.
bool ExtractZip(const QString& zipFile, const QString& targetDir, QStringList& protocol, QString* error = nullptr,
                const TZipLimits& limits = {}, bool* writeFailed = nullptr);
