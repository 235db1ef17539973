#pragma once
// What the file import needs from the exchange layer: reading VTD and VTS
// files and unpacking ZIP archives. The core only drives the import; the
// exchange layer installs the readers at start (InstallImportServices), so
// the core never depends on the file formats.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/VantreloBasisObjects.h"
#include "core/VantreloConst.h"
#include "core/VantreloEintrag.h"

// The new, unsaved master objects of one VTS file, in file order; only the
// list of the file's kind is filled.
struct TImportStammdaten {
    TListOfOrt Orte;
    TListOfPilot Piloten;
    TListOfModell Modelle;
};

class IImportServices {
public:
    virtual ~IImportServices() = default;

    // The lines of one VTD file as new entries marked as imported, handed
    // to take in file order as they are read; none for a file that is no
    // exchange file. take answers false to stop reading; it must not throw.
    // protocol gets one line for every line left out and for a file that is
    // no exchange file. False, with the reason in *error, when the file
    // could not be read to its end (not opened, too large, damaged, cut
    // off): the lines handed over before are complete and may be kept.
    virtual bool ReadVtdEntries(const QString& aFile, const std::function<bool(TVantreloEintragPtr)>& take,
                                QStringList& protocol, QString* error) = 0;

    // The objects of one VTS master-data file of the kind Art (sa_None:
    // none); protocol gets one line for every row left out and for a header
    // naming other columns. False, with the reason in *error, when the file
    // cannot be read.
    virtual bool ReadVtsFile(TStammArt Art, const QString& aFile, TImportStammdaten& result, QStringList& protocol,
                             QString* error) = 0;

    // Unpacks every entry of the archive below targetDir with its relative
    // path. An entry that would land outside targetDir (absolute name, ".."
    // component) or that is a link is not written; protocol gets one line
    // for each. False, with the reason in *error, when the archive cannot be
    // opened, an entry cannot be read or written, or it unpacks past the
    // limits of size and compression. *writeFailed is set when the failure
    // lies not in the archive but in the machine (a full disk, a failing
    // disk), so the archive may unpack well later.
    virtual bool UnpackZip(const QString& zipFile, const QString& targetDir, QStringList& protocol, QString* error,
                           bool* writeFailed) = 0;
};

// The services in use; none until the exchange layer installs them.
// Installing returns the services it replaces.
std::shared_ptr<IImportServices> SetImportServices(std::shared_ptr<IImportServices> services);
std::shared_ptr<IImportServices> ImportServices();
