#pragma once
// Qt's own texts (the Yes/No/OK buttons of message boxes, file dialogs)
// follow the program's language rather than the machine's.

#include "lang/SprachenBasisLib.h"

// Installs Qt's translation for the language (custom: German, the
// language its texts are keyed by); true when one was found and installed.
bool InstallQtBaseTranslation(TAppLanguage language);
