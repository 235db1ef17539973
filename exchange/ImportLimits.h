#pragma once
// How much an imported file may hold. Files reach every installation of a
// club from any member, so a broken or hostile one must never make an
// installation crash, run for minutes or keep a monster row for good. The
// limits sit far above what a real logbook, master-data file or archive
// needs.

#include <QtGlobal>

namespace ImportLimits {

// A VTD of a busy club's whole year with a signature on every line stays
// far below this; a VTS holds no signatures at all. Every object of a VTS
// stays in memory for good (the master-data lists), and a row can be a few
// bytes: 2 MB of such rows already cost an import about 130 MB. Ten
// thousand sites, pilots or models with all their values stay below 1 MB.
constexpr qint64 kMaxVtdBytes = 256LL * 1024 * 1024;
constexpr qint64 kMaxVtsBytes = 2LL * 1024 * 1024;

// The longest text a name, a designation, a note or a code field needs.
constexpr qsizetype kMaxTextChars = 4000;
// A signature image, and its Base64 text with the line breaks it travels with.
constexpr qsizetype kMaxSignatureBytes = 1024 * 1024;
constexpr qsizetype kMaxSignatureChars = kMaxSignatureBytes / 3 * 4 * 78 / 76 + 1024;

// A logbook line needs three levels (root, line, field); anything much
// deeper is no exchange file, and deep enough nesting exhausts the stack
// of whoever walks it.
constexpr int kMaxXmlDepth = 16;
// One token of a VTD: a text, a comment, an element with its attributes.
// The parser keeps a token whole in memory before it reports it; the
// largest a real file holds is a signature near its limit, and an
// overlong field up to here still only leaves its line out.
constexpr qint64 kMaxXmlTokenBytes = 8LL * 1024 * 1024;
// What the entity references of one VTD may expand to in all; the files
// the program writes declare no entities at all.
constexpr qsizetype kMaxEntityExpansion = 64 * 1024;

// The members of an archive: the size of one, what all of them unpack to,
// and how far one may be compressed (deflate of real files stays below
// 20:1; only a bomb reaches 1000:1).
constexpr qint64 kMaxZipMemberBytes = 256LL * 1024 * 1024;
constexpr qint64 kMaxZipTotalBytes = 512LL * 1024 * 1024;
constexpr qint64 kMaxZipRatio = 1000;
// The members of one archive. libzip builds its whole directory before a
// single member is read, at some 330 bytes a member: 500,000 members cost
// 166 MB, and an archive of a few tens of MB can name millions. An export
// archive holds a handful of files (a VTD, a PDF, a CSV, three VTS), a
// collection of a whole year's uploads a few hundred.
constexpr qint64 kMaxZipMembers = 10000;

// What the server download pass takes from an exchange server. A listing
// line takes some 70 bytes: a day folder of 50,000 files lists in 4 MB,
// far more than a club uploads in a year.
constexpr qint64 kMaxListingBytes = 4LL * 1024 * 1024;
// The files one pass fetches; the rest wait on the server for the next.
// A busy club uploads a few dozen a day, so a month's pass stays below.
constexpr int kMaxFilesPerPass = 1000;
// How long one pass may take in all: the longest file a reader takes
// (256 MB) arrives in that time at a little under 1 MB a second, and a
// server sending a byte a second ends no pass later than this.
constexpr int kPassDeadlineSeconds = 300;
// Free space that a file fetched must leave on the device: the logbook
// still has to take the file's lines, and the program its settings.
constexpr qint64 kFreeSpaceMargin = 64LL * 1024 * 1024;

}  // namespace ImportLimits
