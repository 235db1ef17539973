/*
 * Pins down the text forms of the motor, model, weight and frequency code sets. These are the
 * stored ordinal list, the display names in ordinal order, the short letters and the legend. It
 * also covers how the parsers read stored text back, which parts follow the interface language,
 * the defaults for an empty set, how an import file name picks its kind of master data, and the
 * start of the retention period.
 */
#include <gtest/gtest.h>

#include "core/VantreloConst.h"
#include "lang/SprachenLib.h"

namespace {

// Switches the translator to English for one test and back to "no manager".
struct EnglishTexts {
    // Being a scoped object, its destructor also runs when a test leaves early. Later tests in the
    // same process therefore never see English texts.
    EnglishTexts() { GetSprachmanager().SetLanguage(TAppLanguage::en); }
    ~EnglishTexts() { FreeSprachmanager(); }
};

}  // namespace

// The first flag selects the stored ordinal list and the second selects the legend. Output always
// follows ordinal order, not the order in which the set was written: {Turbine, Elektrisch} shows
// as "Elektrisch, Turbine". The legend, called here with an empty set, lists every member, motors
// as "n-Name" and the others as "n->Name". The fourth frequency flag selects the GHz spelling
// above 1 GHz.
TEST(VantreloConst, StoredDisplayShortAndLegendForms) {
    struct Case {
        QString actual;
        const char* expected;
    } cases[] = {
        {MotorTypesToStr({mt_Ohne, mt_Turbine}, true, false), "0, 3"},
        {MotorTypesToStr({}, true, false), ""},
        {MotorTypesToStr({mt_Turbine, mt_Elektrisch}, false, false), "Elektrisch, Turbine"},
        {MotorTypesToStr({}, false, true), "0-Ohne, 1-Elektrisch, 2-Verbrenner, 3-Turbine, 4-Raketenantrieb"},
        {MotorTypesToKurzStr({mt_Raketenantrieb, mt_Ohne}), "O, R"},
        {MotorTypesToKurzStr({}), ""},
        {ModellTypesToStr(TFlugModellTypes::fromBits(0xFF), true, false), "0, 1, 2, 3, 4, 5, 6, 7"},
        {ModellTypesToStr({fmt_Segler, fmt_Motorflugzeug}, false, false), "Motorflugzeug, Segler"},
        {ModellTypesToStr({}, false, true),
         "0->Motorflugzeug, 1->Segler, 2->Hubschrauber, 3->Multikopter, 4->Luftschiff, 5->Ballon, "
         "6->Gleitschirm, 7->Rakete"},
        {ModellTypesToStr({fmt_Segler, fmt_Rakete}, false, false, QStringLiteral(" / ")), "Segler / Rakete"},
        {ModellTypesToKurzStr(TFlugModellTypes::fromBits(0xFF)), "F, S, H, M, L, B, G, R"},
        {GewichtsCodesToStr({kg_bis_12kg}, false, false), "bis 12kg"},
        {GewichtsCodesToStr({kg_bis_12kg, gk_bis_250g}, true, false), "0, 2"},
        {GewichtsCodesToStr({}, false, true), "0->bis 250g, 1->bis 2kg, 2->bis 12kg, 3->bis 25kg, 4->bis 150kg"},
        {FrequenzCodesToStr({f_2400MHz, f_Sonstige}, false, false, true), "2.4GHz, Sonstige"},
        {FrequenzCodesToStr({f_2400MHz, f_Sonstige}, false, false, false), "2400MHz, Sonstige"},
        {FrequenzCodesToStr({f_1900MHz, f_5000MHz, f_5800MHz, f_35MHz}, false, false, true),
         "35MHz, 1.9GHz, 5.0GHz, 5.8GHz"},
        {FrequenzCodesToStr({f_868MHz, f_Sonstige}, true, false), "3, 7"},
        {FrequenzCodesToStr({}, false, true),
         "0->2400MHz, 1->35MHz, 2->40MHz, 3->868MHz, 4->1900MHz, 5->5000MHz, 6->5800MHz, 7->Sonstige"},
        // Bits beyond the enumeration never show up.
        {MotorTypesToStr(TModellMotorTypes::fromBits(0xE1), true, false), "0"},
    };
    // In the last case 0xE1 sets bits 0, 5, 6 and 7. Motor types end at ordinal 4, so only "0" is
    // printed. Each failure is labelled with the expected text.
    for (const auto& c : cases) EXPECT_EQ(c.actual, QString::fromUtf8(c.expected)) << c.expected;
}

// Names and words such as Sonstige translate, but units and digits do not: "bis 12kg" becomes "up
// to 12kg", and 2400MHz stays the same.
TEST(VantreloConst, OnlyTheNamesAndWordsTranslate) {
    EnglishTexts english;
    EXPECT_EQ(GewichtsCodesToStr({kg_bis_12kg}, false, false), QStringLiteral("up to 12kg"));
    EXPECT_EQ(FrequenzCodesToStr({f_2400MHz, f_Sonstige}, false, false, true), QStringLiteral("2.4GHz, Other"));
    EXPECT_EQ(FrequenzCodesToStr({f_2400MHz}, false, false, false), QStringLiteral("2400MHz"));
    EXPECT_EQ(ModellTypesToStr({fmt_Segler}, false, false), QStringLiteral("Glider"));
    // left(9) compares only the first legend entry, so the rest of the English legend is not fixed
    // here.
    EXPECT_EQ(MotorTypesToStr({mt_Ohne}, false, true).left(9), QStringLiteral("0-Without"));
    // Stored forms and letters never change with the language.
    EXPECT_EQ(ModellTypesToStr({fmt_Segler}, true, false), QStringLiteral("1"));
    EXPECT_EQ(ModellTypesToKurzStr({fmt_Segler}), QStringLiteral("S"));
}

// All four parsers read each text into a bit mask, with bit n standing for ordinal n. Duplicates
// collapse ("3,0,3" gives 0x09) and empty parts are skipped (",,1," gives 0x02). A leading space
// or plus sign is accepted, but a trailing space, a minus sign or a letter drops the number.
// Ordinals past the last member are dropped, so "5" survives only for model types and frequencies,
// which reach 7. A number too large to read is skipped and its neighbours are kept, so
// "4,99999999999,2" gives 0x14.
TEST(VantreloConst, ParsersKeepOnlyReadableOrdinalsInRange) {
    struct Case {
        const char* text;
        std::uint32_t motor, modell, gewicht, frequenz;
    } cases[] = {
        {"0, 3", 0x09, 0x09, 0x09, 0x09},
        {"3,0,3", 0x09, 0x09, 0x09, 0x09},
        {"", 0, 0, 0, 0},
        {" 3", 0x08, 0x08, 0x08, 0x08},
        {"3 ", 0, 0, 0, 0},
        {"x", 0, 0, 0, 0},
        {"+2", 0x04, 0x04, 0x04, 0x04},
        {"-1", 0, 0, 0, 0},
        {"5", 0, 0x20, 0, 0x20},
        {"7", 0, 0x80, 0, 0x80},
        {",,1,", 0x02, 0x02, 0x02, 0x02},
        {"4,99999999999,2", 0x14, 0x14, 0x14, 0x14},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(StrToMotorTypes(text).bits(), c.motor) << c.text;
        EXPECT_EQ(StrToModellTypes(text).bits(), c.modell) << c.text;
        EXPECT_EQ(StrToGewichtsCodes(text).bits(), c.gewicht) << c.text;
        EXPECT_EQ(StrToFrequenzCodes(text).bits(), c.frequenz) << c.text;
    }
    // Round trip through the stored form.
    const TFlugModellTypes all = TFlugModellTypes::fromBits(0xFF);
    EXPECT_EQ(StrToModellTypes(ModellTypesToStr(all, true, false)), all);
    EXPECT_EQ(StrToModellTypes(ModellTypesToStr({}, true, false)), TFlugModellTypes());
}

TEST(VantreloConst, FirstMemberAndDefaults) {
    // An empty set gives a fixed default rather than failing. Otherwise the member with the lowest
    // ordinal wins, whatever order it was written in: {kg_bis_25kg, gk_bis_2kg} gives gk_bis_2kg.
    EXPECT_EQ(FirstGewichtsKlasse({}), kg_bis_12kg);
    EXPECT_EQ(FirstGewichtsKlasse({kg_bis_25kg, gk_bis_2kg}), gk_bis_2kg);
    EXPECT_EQ(FirstFrequenz({}), f_2400MHz);
    EXPECT_EQ(FirstFrequenz({f_Sonstige, f_868MHz}), f_868MHz);
}

// Matching ignores case and any directory in front, and a suffix such as "_1" before the extension
// still matches. Another extension, or a name without the "Vantrelo_" prefix, gives sa_None.
TEST(VantreloConst, StammArtByFileName) {
    struct Case {
        const char* name;
        TStammArt art;
    } cases[] = {
        {"Vantrelo_Piloten.vts", sa_Pilot},
        {"VANTRELO_PILOTEN.VTS", sa_Pilot},
        {"Vantrelo_Piloten_1.vts", sa_Pilot},
        {"/tmp/Import/vantrelo_modelle.VTS", sa_Modell},
        {"Vantrelo_Orte.vts", sa_Ort},
        {"Vantrelo_Orte.csv", sa_None},
        {"Orte.vts", sa_None},
        {"", sa_None},
    };
    for (const auto& c : cases) EXPECT_EQ(GetStammArtByFileName(QString::fromLatin1(c.name)), c.art) << c.name;
    // StammdatenDateiNamen is indexed by TStammArt and holds the mixed-case spelling.
    EXPECT_STREQ(StammdatenDateiNamen[sa_Modell], "Vantrelo_Modelle.vts");
}

TEST(VantreloConst, RemoveMinusAndRetentionStart) {
    // Every hyphen goes, including doubled and trailing ones.
    EXPECT_EQ(RemoveMinus(QStringLiteral("1a-2b--3c-")), QStringLiteral("1a2b3c"));
    const QDate today = QDate::currentDate();
    const TDateTime begin = GetAufbewahrungsBeginn();
    EXPECT_TRUE(HasNoTimeOfDay(begin));
    // The retention period starts at midnight on 1 January two years before the current year: on
    // any day in 2026 it is 2024-01-01 00:00.
    EXPECT_EQ(DateOf(begin), QDate(today.year() - 2, 1, 1));
}
