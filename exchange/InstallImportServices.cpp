#include "InstallImportServices.h"

#include "ImportServices.h"
#include "VantreloExImportLib.h"
#include "VtdFile.h"
#include "ZipExtract.h"

namespace {

// Each read uses an importer of its own; the file import keeps the
// readers' protocol lines out of its own protocol.
class TExchangeImportServices : public IImportServices {
public:
    void ReadVtdEntries(const QString& aFile, const std::function<bool(TVantreloEintragPtr)>& take) override {
        QStringList protocol;
        ::ReadVtdEntries(aFile, protocol, take);
    }

    void ReadVtsFile(TStammArt Art, const QString& aFile, TImportStammdaten& result) override {
        const std::unique_ptr<TStammdatenImport> read = TVantreloImporter().DoImportStammdaten(Art, aFile);
        if (!read)
            return;
        takeAll(read->Orte, result.Orte);
        takeAll(read->Piloten, result.Piloten);
        takeAll(read->Modelle, result.Modelle);
    }

    QStringList UnpackZip(const QString& zipFile, const QString& targetDir) override {
        return ExtractZip(zipFile, targetDir);
    }

private:
    template <typename List>
    static void takeAll(List& from, List& to) {
        while (from.Count() > 0) to.Add(from.Extract(from[0]));
    }
};

}  // namespace

void InstallImportServices() {
    SetImportServices(std::make_shared<TExchangeImportServices>());
}
