/*
 * Stores the start language in vantrelo's settings, for the tests of every page.
 */
#include "tests/ui/AllPagesAllLanguages.h"

#include "core/Settings.h"
#include "core/VantreloObjects.h"

void StoreLanguage(TVantrelo& vantrelo, TAppLanguage language) {
    vantrelo.Settings().setValue(TIniKey::Sprache, int(language));
}
