/*
 * Caps each kind of protocol line at its first entries, using a small list found by linear search.
 * Later entries add their lines to that kind's count, and CountLines sums these up. Example: with
 * a cap of 2, a third entry of three lines leaves out 3.
 */
#include "core/ProtocolCap.h"

#include "lang/Translate.h"

TProtocolCap::~TProtocolCap() {
    if (fProtocol)
        *fProtocol << CountLines();
}

bool TProtocolCap::Take(const QString& kind, qint64 lines) {
    auto it = fKinds.begin();
    while (it != fKinds.end() && it->Name != kind) ++it;
    if (it == fKinds.end()) {
        fKinds.push_back({kind});
        it = fKinds.end() - 1;
    }
    if (it->Shown < fShownPerKind) {
        ++it->Shown;
        return true;
    }
    it->LinesLeftOut += lines;
    return false;
}

QStringList TProtocolCap::CountLines() const {
    QStringList lines;
    for (const TKind& kind : fKinds)
        if (kind.LinesLeftOut > 0)
            lines << kind.Name + QStringLiteral(": ") +
                         TranslateText(QStringLiteral("%1 weitere Zeilen nicht aufgeführt")).arg(kind.LinesLeftOut);
    return lines;
}
