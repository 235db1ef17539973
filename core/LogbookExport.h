#pragma once
// The central object's export (TVantrelo::Export()): every export and
// upload ends here, and the export page's stored settings ("ExportSettings"
// of "Vantrelo.ini"). The file formats are the exchange layer's, reached
// through IExportServices (core/ExportServices.h). Definitions:
// VantreloExport.cpp.

#include <QString>
#include <functional>

#include "core/VantreloRecords.h"

class IExportServices;
class TVantrelo;

class TLogbookExport {
public:
    explicit TLogbookExport(TVantrelo& vantrelo) : fVantrelo(vantrelo) {}
    TLogbookExport(const TLogbookExport&) = delete;
    TLogbookExport& operator=(const TLogbookExport&) = delete;

    // Every export ends here: writes the files the record asks for and,
    // with ExFTP, uploads them. With site accounts stored and no site
    // filter, each site is exported and uploaded on its own to the account
    // that applies to it, and the answers are joined into resultStr;
    // UploadOk tells whether every upload arrived. What went wrong on the
    // way is in Notices, in order, for the caller to show before resultStr.
    // ExportEinst is not changed. Without the exchange layer's export
    // services nothing is exported and resultStr says so. onStep (may be
    // empty) is told, on the export's thread, the text of each step as it
    // begins: an export (with its site when exported site by site) or an
    // upload to a server.
    void DoExport(const TExportEinstRec& ExportEinst, TExportResultRec& resultRec,
                  const std::function<void(const QString& step)>& onStep = {});

    TExportEinstRec LoadIniDatenExport() const;
    // False when a key could not be written; *error as with the setters.
    bool SaveIniDatenExport(const TExportEinstRec& ExportEinst, QString* error = nullptr);

private:
    void DoExportByOrt(IExportServices& services, TExportEinstRec& einst, TExportResultRec& resultRec,
                       const std::function<void(const QString& step)>& onStep);

    TVantrelo& fVantrelo;
};
