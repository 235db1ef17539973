#pragma once
// The page of one logbook entry (tabEintrag). It holds the entry it shows:
// a new entry of a check-in, or an entry of the central object's cache
// opened for editing. A running timed entry is not this page's business
// (the overview's timer tab keeps it), so editing here never touches it.

#include "Page.h"
#include "VantreloEintrag.h"

class TEintragPage : public TPage {
    Q_OBJECT
public:
    explicit TEintragPage(TVantreloMainDlg& main);

    // The entry on the page; none when no entry is open.
    TVantreloEintragPtr Eintrag() const { return fEintrag; }
    void SetEintrag(TVantreloEintragPtr eintrag) { fEintrag = std::move(eintrag); }
    // Opens the stored entry with that id on the page; false (and the page
    // unchanged) when there is none.
    bool OpenEntry(int ID);
    // Leaving the page by the back button: a new entry not yet saved is dropped.
    void DropUnsavedEntry();

private:
    TVantreloEintragPtr fEintrag;
};
