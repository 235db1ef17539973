#pragma once
// What the fuzz targets share: the readers take file names, so each input
// is written to a file in a folder of the process's own first.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// A folder of this process, made on first use and removed at its end.
QString FuzzFolder();
// Writes the input to name in FuzzFolder() and gives the file's path.
QString FuzzFile(const QString& name, const uint8_t* data, size_t size);
// Stops the run as a finding: the reader broke one of its promises.
[[noreturn]] void FuzzFinding(const char* what);
