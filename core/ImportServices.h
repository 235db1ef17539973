#pragma once
// What the file import needs from the exchange layer: reading VTD and VTS
// files and unpacking ZIP archives. The core only drives the import; the
// exchange layer installs the readers at start (InstallImportServices), so
// the core never depends on the file formats.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "VantreloBasisObjects.h"
#include "VantreloConst.h"
#include "VantreloEintrag.h"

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
    // exchange file. take answers false to stop reading. Throws a
    // std::exception (message for the protocol) when the file cannot be
    // read or is damaged, possibly after lines were handed over: the
    // caller must then keep none of them.
    virtual void ReadVtdEntries(const QString& aFile, const std::function<bool(TVantreloEintragPtr)>& take) = 0;

    // The objects of one VTS master-data file of the kind Art (sa_None:
    // none). Throws a std::exception when the file cannot be read.
    virtual void ReadVtsFile(TStammArt Art, const QString& aFile, TImportStammdaten& result) = 0;

    // Unpacks every entry of the archive below targetDir with its relative
    // path. An entry that would land outside targetDir (absolute name, ".."
    // component) or that is a link is not written; the answer holds one
    // protocol line for each such entry. Throws a std::exception when the
    // archive cannot be opened or an entry cannot be read or written.
    virtual QStringList UnpackZip(const QString& zipFile, const QString& targetDir) = 0;
};

// The services in use; none until the exchange layer installs them.
// Installing returns the services it replaces.
std::shared_ptr<IImportServices> SetImportServices(std::shared_ptr<IImportServices> services);
std::shared_ptr<IImportServices> ImportServices();
