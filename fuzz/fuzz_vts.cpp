// The VTS (semicolon CSV) reader: the first byte picks the master-data
// kind, the rest is the file. Rows come with values within the limit and
// free of control characters, and the protocol stays within its cap (two
// reasons a row is left out, each with its count line; the header, a
// cut-off last row, an open quote at the end).

#include "core/ProtocolCap.h"
#include "exchange/ImportLimits.h"
#include "exchange/VtsFiles.h"
#include "fuzz/FuzzSupport.h"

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
    if (protocol.size() > 2 * (TProtocolCap::kShownPerKind + 1) + 3)
        FuzzFinding("the protocol grew past its cap");
    const auto bad = [](const QString& text) {
        if (text.size() > ImportLimits::kMaxTextChars)
            return true;
        for (const QChar c : text)
            if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n')
                return true;
        return false;
    };
    for (const TPilot* p : result.Piloten)
        if (bad(p->Name) || bad(p->VorName))
            FuzzFinding("a pilot past the limit or with a control character");
    for (const TOrt* o : result.Orte)
        if (bad(o->OrtsName()) || bad(o->Strasse) || bad(o->Ort))
            FuzzFinding("a site past the limit or with a control character");
    for (const TFlugmodell* m : result.Modelle)
        if (bad(m->Kanal) || bad(m->Registriernummer))
            FuzzFinding("a model past the limit or with a control character");
    return 0;
}
