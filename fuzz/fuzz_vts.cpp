// The VTS (semicolon CSV) reader: the first byte picks the master-data
// kind, the rest is the file. Rows come with values within the limit.

#include "FuzzSupport.h"
#include "ImportLimits.h"
#include "VtsFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto art = static_cast<TStammArt>(data[0] % (sa_Modell + 1));
    const QString file = FuzzFile(QStringLiteral("f.vts"), data + 1, size - 1);
    TImportStammdaten result;
    QStringList protocol;
    QString error;
    if (!ReadStammdatenFile(art, file, result, protocol, &error))
        return 0;
    using ImportLimits::kMaxTextChars;
    for (const TPilot* p : result.Piloten)
        if (p->Name.size() > kMaxTextChars || p->VorName.size() > kMaxTextChars)
            FuzzFinding("a pilot past the limit");
    for (const TOrt* o : result.Orte)
        if (o->OrtsName().size() > kMaxTextChars || o->Ort.size() > kMaxTextChars)
            FuzzFinding("a site past the limit");
    for (const TFlugmodell* m : result.Modelle)
        if (m->Kanal.size() > kMaxTextChars || m->Registriernummer.size() > kMaxTextChars)
            FuzzFinding("a model past the limit");
    return 0;
}
