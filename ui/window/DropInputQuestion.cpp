/*
 * Asks once before unsaved input is dropped; the page overload only reads the page's flag and
 * passes it on.
 */
#include "ui/window/DropInputQuestion.h"

#include "core/Prompter.h"
#include "lang/Translate.h"
#include "ui/window/Page.h"

bool MayDropInput(const TPage& page, TPrompter& prompter) {
    return MayDropInput(page.HoldsUnsavedInput(), prompter);
}

bool MayDropInput(bool holdsUnsavedInput, TPrompter& prompter) {
    // Nothing held: no question is asked and leaving goes ahead.
    if (!holdsUnsavedInput)
        return true;
    return prompter.question(TranslateText(QString::fromUtf8("Änderungen verwerfen?")), false, TDialogKind::Warning);
}
