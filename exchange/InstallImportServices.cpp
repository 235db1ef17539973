/*
 * Registers an adapter that routes the core's VTD, VTS and ZIP reading to the exchange readers,
 * passing each argument through with its value unchanged.
 */
#include "exchange/InstallImportServices.h"

#include "core/ImportServices.h"
#include "exchange/VtdFile.h"
#include "exchange/VtsFiles.h"
#include "exchange/ZipExtract.h"

namespace {

class TExchangeImportServices : public IImportServices {
public:
    bool ReadVtdEntries(const QString& aFile, const std::function<bool(TVantreloEintragPtr)>& take,
                        QStringList& protocol, QString* error) override {
        // The global reader takes the protocol before the callback, the reverse of the interface's
        // order.
        return ::ReadVtdEntries(aFile, protocol, take, error);
    }

    bool ReadVtsFile(TStammArt Art, const QString& aFile, TImportStammdaten& result, QStringList& protocol,
                     QString* error) override {
        return ReadStammdatenFile(Art, aFile, result, protocol, error);
    }

    bool UnpackZip(const QString& zipFile, const QString& targetDir, QStringList& protocol, QString* error,
                   bool* writeFailed) override {
        return ExtractZip(zipFile, targetDir, protocol, error, {}, writeFailed);
    }
};

}  // namespace

void InstallImportServices() {
    SetImportServices(std::make_shared<TExchangeImportServices>());
}
