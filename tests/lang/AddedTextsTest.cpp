// Our own texts beside the built-in tables: their shape, and that the
// translator finds them after the tables, in every built-in language and
// back, and leaves them German in the custom language.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "lang/AddedTexts.h"
#include "tests/lang/LanguageFixture.h"

namespace {

using AddedTextsTest = LanguageTest;

const TAppLanguage kTranslated[] = {TAppLanguage::en, TAppLanguage::es, TAppLanguage::it, TAppLanguage::ca};

QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QStringList found;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) found << m.captured();
    found.sort();
    return found;
}

// A German text that a built-in row also has would never be reached; a
// translation without the placeholders of its German text loses a value.
TEST_F(AddedTextsTest, EveryRowIsANewKeyWithAFullTranslation) {
    const QStringList de = AddedTexts(TAppLanguage::de);
    ASSERT_FALSE(de.isEmpty());
    QSet<QString> keys;
    for (const QString& row : TSprachValues::GetDeutscheVorlage()) keys.insert(row.toCaseFolded());
    for (const QString& text : de) {
        EXPECT_FALSE(keys.contains(text.toCaseFolded())) << text.toStdString() << ": already a key";
        keys.insert(text.toCaseFolded());
    }
    for (TAppLanguage language : kTranslated) {
        const QStringList texts = AddedTexts(language);
        ASSERT_EQ(texts.size(), de.size());
        for (qsizetype i = 0; i < de.size(); ++i) {
            SCOPED_TRACE(de.at(i).toStdString());
            EXPECT_FALSE(texts.at(i).isEmpty());
            EXPECT_FALSE(texts.at(i).contains(u'='));
            EXPECT_EQ(Placeholders(texts.at(i)), Placeholders(de.at(i)));
            EXPECT_EQ(texts.at(i).startsWith(u' '), de.at(i).startsWith(u' '));
            EXPECT_EQ(texts.at(i).endsWith(u' '), de.at(i).endsWith(u' '));
        }
    }
    EXPECT_EQ(AddedTexts(TAppLanguage::custom), de);
}

// German first, then the language, as the settings page switches: our texts
// translate after the tables (whose rows and pairs stay as they were), and a
// switch back gives the German text again.
TEST_F(AddedTextsTest, TheTranslatorFindsThemAfterTheTables) {
    const QStringList de = AddedTexts(TAppLanguage::de);
    const QString menu = QString::fromUtf8("Menü");
    for (TAppLanguage language : kTranslated) {
        SCOPED_TRACE(int(language));
        switchTo(language);
        const QStringList target = AddedTexts(language);
        for (qsizetype i = 0; i < de.size(); ++i) EXPECT_EQ(TranslateText(de.at(i)), target.at(i));
        EXPECT_EQ(TranslateText(QStringLiteral("Bemerkungen:")), TSprachValues::GetBuiltinList(language).at(13));
        EXPECT_EQ(GetSprachmanager().Translate().size(), TSprachValues::RowCount);

        GetSprachmanager().SetLanguage(TAppLanguage::de);
        EXPECT_EQ(TranslateText(target.at(de.indexOf(menu))), menu);
    }
}

// A custom language file has one line per built-in row and no more: our
// texts show in German there, with the file or without it.
TEST_F(AddedTextsTest, TheCustomLanguageShowsThemInGerman) {
    const QString menu = QString::fromUtf8("Menü");
    switchTo(TAppLanguage::custom);
    EXPECT_EQ(TranslateText(menu), menu);
    writeCustomFile({QStringLiteral("(von)=from")});
    switchTo(TAppLanguage::custom);
    EXPECT_EQ(TranslateText(QStringLiteral("(von)")), QStringLiteral("from"));
    EXPECT_EQ(TranslateText(menu), menu);
}

// Counts in a message are written as the language writes numbers.
TEST_F(AddedTextsTest, CountsAreWrittenTheLanguagesWay) {
    EXPECT_EQ(ActiveLanguageLocale().toString(1234), QStringLiteral("1.234"));
    const struct {
        TAppLanguage language;
        const char* count;
    } cases[] = {{TAppLanguage::de, "1.234"}, {TAppLanguage::en, "1,234"}, {TAppLanguage::es, "1234"},
                 {TAppLanguage::it, "1.234"}, {TAppLanguage::ca, "1.234"}, {TAppLanguage::custom, "1.234"}};
    for (const auto& c : cases) {
        switchTo(c.language);
        EXPECT_EQ(ActiveLanguageLocale().toString(1234), QString::fromLatin1(c.count)) << int(c.language);
    }
}

}  // namespace
