/*
 * Holds the entry shown on the page: OpenEntry replaces it only on success, and DropUnsavedEntry
 * clears an entry whose ID is still -1.
 */
#include "EintragPage.h"

#include "VantreloMain.h"
#include "VantreloObjects.h"

TEintragPage::TEintragPage(TVantreloMainDlg& main) : TPage(QStringLiteral("tabEintrag"), main) {}

bool TEintragPage::OpenEntry(int ID) {
    TVantreloEintragPtr eintrag = ID >= 0 && Vantrelo() ? Vantrelo()->GetEintrag(ID) : nullptr;
    if (!eintrag)
        return false;
    fEintrag = std::move(eintrag);
    return true;
}

void TEintragPage::DropUnsavedEntry() {
    if (fEintrag && fEintrag->ID() == -1)
        fEintrag.reset();
}
