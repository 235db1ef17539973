/*
 * Asks the open-line search before a check-in and, when asked to tell, shows the member a
 * translated notice.
 */
#include "ui/window/AlreadyOpen.h"

#include "core/Prompter.h"
#include "core/SameOpenLine.h"
#include "core/VantreloEintrag.h"
#include "lang/Translate.h"

bool IsAlreadyOpen(TVantrelo& vantrelo, const TVantreloEintrag& eintrag, bool tell) {
    // An entry that is not open never counts as a duplicate.
    if (!eintrag.IstOffen())
        return false;
    int id = -1;
    // A failed search, or a negative id, answers false, so the save goes on.
    if (!FindSameOpenLine(vantrelo, eintrag, id) || id < 0)
        return false;
    if (tell)
        ShowAlreadyOpenNotice();
    return true;
}

void ShowAlreadyOpenNotice() {
    ShowMessageToast(TranslateText(QStringLiteral("Schon angemeldet: der Eintrag ist noch offen.")));
}
