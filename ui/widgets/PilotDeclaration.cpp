/*
 * Builds the pilot declaration from its German source lines.
 */
#include "ui/widgets/PilotDeclaration.h"

#include <QStringList>

#include "lang/Translate.h"

namespace {
// The German source lines, in order. The first line also serves as the memo's accessible caption
// in TPilotFields.
const char* const kPilotenErklaerung[] = {
    "Der Pilot bestätigt, Kenntnis zu haben von",
    " - den Verbandsregeln, die für sein Flugvorhaben relevant sind,",
    " - der Fluggeländeordnung, sofern eine solche für das beflogene Gelände besteht,",
    " - der Erlaubnis des örtlichen Luftamts, soweit sein Flugvorhaben erlaubnisbedürftig ist, sowie",
    " - der Erforderlichkeit einer Modellflughalterhaftpflichtversicherung",
};
}  // namespace

QString PilotDeclarationText() {
    QStringList erklaerung;
    for (const char* line : kPilotenErklaerung) erklaerung << QString::fromUtf8(line);
    // Joined with CR LF; SetMemoText turns these breaks into LF when the text is put into the
    // pilot memo.
    return TranslateLines(erklaerung.join(QStringLiteral("\r\n")));
}
