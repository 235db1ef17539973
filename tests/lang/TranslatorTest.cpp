// Lookups, line-wise translation and the two-step change of language.

#include <gtest/gtest.h>

#include "tests/lang/LanguageFixture.h"

namespace {

// Every built-in language except German, which is the language of the keys.
const TAppLanguage kTargets[] = {TAppLanguage::en, TAppLanguage::es, TAppLanguage::it, TAppLanguage::ca};

using TranslatorTest = LanguageTest;

// Before any manager exists, both functions return their input unchanged, the empty string
// included. Here TranslateLines keeps the bare "\n" instead of ending lines with CrLf.
TEST_F(TranslatorTest, WithoutManagerTextsStayAsWritten) {
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Bemerkungen:");
    EXPECT_EQ(TranslateLines("Start\nStop"), "Start\nStop");
    EXPECT_EQ(TranslateText(""), "");
}

// Setting German leaves the pair list empty, so no text maps to anything.
TEST_F(TranslatorTest, AfterStartInGermanNothingIsTranslated) {
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    EXPECT_EQ(GetSprachmanager().Language(), TAppLanguage::de);
    EXPECT_TRUE(GetSprachmanager().Translate().isEmpty());
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Bemerkungen:");
}

// For each target, every German row must translate to the target text of the first row with the
// same German text. For example rows 19, 144 and 192 all give target row 19.
TEST_F(TranslatorTest, EveryGermanRowTranslatesToItsFirstRowInEveryLanguage) {
    const QStringList de = TSprachValues::GetDeutscheVorlage();
    for (TAppLanguage language : kTargets) {
        switchTo(language);
        EXPECT_EQ(GetSprachmanager().Language(), language);
        const QStringList target = TSprachValues::GetBuiltinList(language);
        for (int row = 0; row < de.size(); ++row) {
            // indexOf returns the first match. int() narrows its qsizetype result.
            const int first = int(de.indexOf(de.at(row)));
            EXPECT_EQ(TranslateText(de.at(row)), target.at(first)) << int(language) << " row " << row;
        }
        EXPECT_EQ(GetSprachmanager().Translate().size(), TSprachValues::RowCount);
        // Entries read "German=target". In English, row 13 is "Bemerkungen:=Remarks:".
        EXPECT_EQ(GetSprachmanager().Translate().at(13), "Bemerkungen:=" + target.at(13));
    }
}

// Keys match regardless of case, but otherwise exactly: a missing colon or an added leading blank
// leaves the text unchanged.
TEST_F(TranslatorTest, LookupIgnoresCaseButNothingElse) {
    switchTo(TAppLanguage::en);
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Remarks:");
    EXPECT_EQ(TranslateText("BEMERKUNGEN:"), "Remarks:");
    EXPECT_EQ(TranslateText(QString::fromUtf8("STRAßE:")), "Street:");
    EXPECT_EQ(TranslateText("Bemerkungen"), "Bemerkungen");
    EXPECT_EQ(TranslateText(" Bemerkungen:"), " Bemerkungen:");
    EXPECT_EQ(TranslateText("Vantrelo Eintrag"), "Vantrelo entry");
    EXPECT_EQ(TranslateText("Pilot"), "Pilot");
    // A declaration line is a key only with its leading blank.
    const QString line = TSprachValues::GetDeutscheVorlage().at(188);
    EXPECT_EQ(TranslateText(line), TSprachValues::GetEnglisch().at(188));
    EXPECT_EQ(TranslateText(line.mid(1)), line.mid(1));
}

// Every output line ends in "\r\n", whatever break the input used: "\n", "\r\n" or a lone "\r".
// Empty lines stay, unknown lines such as "Foo" pass unchanged, and empty input gives empty
// output.
TEST_F(TranslatorTest, TranslateLinesEndsEveryLineWithCrLf) {
    switchTo(TAppLanguage::es);
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"Start\nStop", "Inicio\r\nParar\r\n"},
        {"Start\r\nStop\r\n", "Inicio\r\nParar\r\n"},
        {"Start\rFoo\r\nStop", "Inicio\r\nFoo\r\nParar\r\n"},
        {"Start\n\nStop", "Inicio\r\n\r\nParar\r\n"},
        {"Start", "Inicio\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateLines(c.in), c.out) << c.in.toStdString();

    const QStringList de = TSprachValues::GetDeutscheVorlage();
    const QStringList es = TSprachValues::GetSpanisch();
    // The five declaration rows, 187 to 191, joined by CrLf. The result gains one more CrLf at its
    // end.
    const QString declaration = de.mid(187, 5).join("\r\n");
    EXPECT_EQ(TranslateLines(declaration), es.mid(187, 5).join("\r\n") + "\r\n");
}

// After setting German, the pairs lead from the previous language back to German. English texts
// therefore turn German, and German texts stay as they are. Setting Spanish then pairs from German
// again.
TEST_F(TranslatorTest, SwitchGoesThroughGermanBetweenTwoLanguages) {
    TSprachmanager& manager = GetSprachmanager();
    manager.SetLanguage(TAppLanguage::en);
    ASSERT_EQ(TranslateText("Notiz erfassen"), "Enter note");

    // Back to German: the pairs lead from English, the first equal row decides.
    manager.SetLanguage(TAppLanguage::de);
    EXPECT_EQ(TranslateText("Enter note"), "Notiz eingeben");
    EXPECT_EQ(TranslateText("Remarks:"), "Bemerkungen:");
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Bemerkungen:");

    manager.SetLanguage(TAppLanguage::es);
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Observaciones:");
    EXPECT_EQ(manager.Language(), TAppLanguage::es);
}

// Going from English straight to Italian builds pairs from English, so the German key
// "Bemerkungen:" no longer translates.
TEST_F(TranslatorTest, DirectChangeLeavesPairsFromTheOldLanguage) {
    // Why callers go through German: a direct change pairs English with Italian.
    TSprachmanager& manager = GetSprachmanager();
    manager.SetLanguage(TAppLanguage::en);
    manager.SetLanguage(TAppLanguage::it);
    EXPECT_EQ(TranslateText("Remarks:"), "Osservazioni:");
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Bemerkungen:");
}

// FreeSprachmanager turns translation off. The next GetSprachmanager returns a manager in German.
TEST_F(TranslatorTest, FreeingTheManagerTurnsTranslationOff) {
    switchTo(TAppLanguage::ca);
    EXPECT_EQ(TranslateText("ja"), QString::fromUtf8("sí"));
    FreeSprachmanager();
    EXPECT_EQ(TranslateText("ja"), "ja");
    EXPECT_EQ(GetSprachmanager().Language(), TAppLanguage::de);
}

}  // namespace
