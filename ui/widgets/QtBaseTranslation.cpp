#include "ui/widgets/QtBaseTranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTabBar>
#include <QToolButton>
#include <QTranslator>
#include <memory>

namespace {
// Qt names a tab bar's scroll buttons once, when it makes them, in the
// language of its texts at that moment: the tab bars made before are named
// again in the language now in force.
void nameTabBarScrollButtons() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QTabBar* bar : top->findChildren<QTabBar*>()) {
            if (auto* left = bar->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton")))
                left->setAccessibleName(QTabBar::tr("Scroll Left"));
            if (auto* right = bar->findChild<QToolButton*>(QStringLiteral("ScrollRightButton")))
                right->setAccessibleName(QTabBar::tr("Scroll Right"));
        }
}
}  // namespace

bool InstallQtBaseTranslation(TAppLanguage language) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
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
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromLatin1(code),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        nameTabBarScrollButtons();
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    nameTabBarScrollButtons();
    return true;
}
