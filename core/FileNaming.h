#pragma once
// Free names for the files the program writes beside others: a free name
// is kept, a taken one gets a number. So an export never replaces an
// earlier one of the same day, a ZIP archive never an older archive, the
// import's backup folder never an older copy, and an upload never a file
// of the server's day folder.

#include <QString>
#include <functional>

// A file name counts as taken when its folder holds an entry of that name,
// a link leading nowhere included: writing there would follow the link or
// replace it.
bool IsFileNameTaken(const QString& path);

// The first of candidate(0), candidate(1), candidate(2), ... that is not
// taken.
QString FirstFreeFileName(const std::function<QString(int number)>& candidate,
                          const std::function<bool(const QString&)>& taken = IsFileNameTaken);

// name when it is not taken, else the first free of base + separator + "1"
// + ext, base + separator + "2" + ext, ... (ext: the extension with its
// dot, base: what comes before it). taken tells which names are in use,
// the files on disk unless told otherwise.
QString GetUniqueFileName(const QString& name, const QString& separator,
                          const std::function<bool(const QString&)>& taken = IsFileNameTaken);
