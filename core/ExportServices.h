#pragma once
// What the export orchestration needs from the exchange layer: writing the
// export files and uploading them to a server account. The core only
// decides what is exported and where it goes; the exchange layer installs
// the exporter and the server upload at start (InstallExportServices).

#include <QString>
#include <QStringList>
#include <memory>

#include "core/VantreloRecords.h"

class TSqlDatabase;

class IExportServices {
public:
    virtual ~IExportServices() = default;

    // One export with the exporter made for these folders: the files it
    // wrote (none when there was nothing to export), its result text and
    // what went wrong on the way (Notices). aAppGuid is the installation id
    // with hyphens. Nothing is thrown.
    virtual TExportResultRec Export(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection,
                                    const QString& aAppGuid, const QString& aPdfPath, const QString& aExportPath) = 0;

    // Uploads the files into today's day folder of the account. True only
    // when every file arrived; answer is the server's answer text (the
    // translated "Upload erfolgreich", or the reason of the failure, empty
    // when the connection failed without one).
    virtual bool Upload(const TFTPRec& FtpRec, const QStringList& files, QString& answer) = 0;
};

// The services in use; none until the exchange layer installs them.
// Installing returns the services it replaces.
std::shared_ptr<IExportServices> SetExportServices(std::shared_ptr<IExportServices> services);
std::shared_ptr<IExportServices> ExportServices();
