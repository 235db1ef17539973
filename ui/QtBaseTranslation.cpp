/*
 * Loads Qt's own qtbase translation for the app language from Qt's translations folder and
 * installs it in place of the one installed by the previous call; it returns whether the load
 * succeeded.
 */
#include "ui/QtBaseTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

bool InstallQtBaseTranslation(TAppLanguage language) {
    // The static keeps the installed translator alive across calls; it is removed before the new
    // one loads, so at most one qtbase translator is ever installed.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // German is the fallback for every language the switch does not list.
    const char* code = "de";
    switch (language) {
        case TAppLanguage::en:
            code = "en";
            break;
        case TAppLanguage::es:
            code = "es";
            break;
        case TAppLanguage::it:
            code = "it";
            break;
        case TAppLanguage::ca:
            code = "ca";
            break;
        default:
            break;
    }
    auto translator = std::make_unique<QTranslator>();
    // If the load fails the function returns false, and the old translator has already been
    // removed, so Qt's built-in texts are shown.
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromLatin1(code),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}
