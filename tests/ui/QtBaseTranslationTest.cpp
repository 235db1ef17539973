/*
 * Checks that installing Qt's base translation switches the texts of Qt's own standard buttons to
 * the program language. The test is skipped when Qt's German translation file is missing.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

#include "ui/widgets/QtBaseTranslation.h"

// Message boxes of a German program say "Ja"/"Nein", of a Spanish one "Sí"/"No".
TEST(QtBaseTranslation, QtsOwnButtonsFollowTheProgramLanguage) {
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
        GTEST_SKIP() << "Qt's translations are not installed";
    ASSERT_TRUE(InstallQtBaseTranslation(TAppLanguage::de));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    ASSERT_TRUE(InstallQtBaseTranslation(TAppLanguage::es));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("&Sí"));
    // Going back to English after Spanish must bring back the untranslated text.
    ASSERT_TRUE(InstallQtBaseTranslation(TAppLanguage::en));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}
