// The built-in text tables: their shape, and the texts that other code and
// existing custom files rely on.

#include <gtest/gtest.h>

#include <QSet>

#include "lang/SprachenBasisLib.h"

namespace {

// The order de, en, es, it, ca must match the texts array of TGivenRow, because
// GivenTranslationsStandExactly pairs kBuiltin[l] with texts[l]. The custom language is left out
// because it has no built-in table.
const TAppLanguage kBuiltin[] = {TAppLanguage::de, TAppLanguage::en, TAppLanguage::es, TAppLanguage::it,
                                 TAppLanguage::ca};

// One fixed row: its number in the tables and its expected text in each built-in language, indexed
// like kBuiltin.
struct TGivenRow {
    // Row index passed to at(); it must be below RowCount or the lookup reads past the table.
    int row;
    const char* texts[5];  // de, en, es, it, ca
};

// Texts fixed by the product: menus, check-in words, the pilot declaration,
// the enumeration names, the report legends and the kinds of server access.
const TGivenRow kGivenRows[] = {
    {2, {"bis", "up to", "hasta", "a", "fins"}},
    {4, {"Anmelden", "Log in", "Registrar", "Registrazione", "Registrar"}},
    {5, {"Abmelden", "Logout", "Cerrar Session", "Disconnettersi", "Tancar Session"}},
    {6, {"Flugleiter", "Flight director", "Jefe del campo", "Direttore di volo", "Cap del camp"}},
    {7, {"Timer", "Timer", "Temporizador", "Timer", "Temporitzador"}},
    {8, {"bin Flugleiter", "i'm flight director", "soy jefe del campo", "Sono leader di volo", "sóc cap del camp"}},
    {99, {"Vantrelo", "Vantrelo", "Vantrelo", "Vantrelo", "Vantrelo"}},
    {100,
     {"Eintrag neu anlegen", "Create new entry", "Crear un nuevo Registro", "Creare una nuova voce",
      "Crear un nou registre"}},
    {101, {"Eintrag bearbeiten", "Edit entry", "Editar registro", "Modifica voce", "Editar registre"}},
    {102, {"Eintrag löschen", "Delete entry", "Borrar Registro", "Cancellare una voce", "Esborrar Registre"}},
    {103,
     {"Eintrag abmelden", "Log out entry", "Entrada para darse de baja", "Annullamento della voce",
      "Entrada per donar-se de baixa"}},
    {110, {"Importiere Dateien", "Import files", "Importar ficheros", "Importazione di file", "Importar fitxers"}},
    {111, {"FTP Zugangsdaten", "FTP access data", "Datos de acceso FTP", "Accesso FTP ai dati", "Dades daccés FTP"}},
    {112, {"App-Info", "App info", "Info App", "Info app", "Info App"}},
    {187,
     {"Der Pilot bestätigt, Kenntnis zu haben von", "The pilot confirms to have knowledge of",
      "El piloto confirma que es consciente de", "Il pilota conferma di essere a conoscenza delle",
      "El pilot confirma que és conscient de"}},
    {188,
     {" - den Verbandsregeln, die für sein Flugvorhaben relevant sind,",
      " - the rules of the association, which are relevant for his flight plan,",
      "las normas internas del club para realizar vuelos,",
      " - le regole di associazione che sono rilevanti per il suo piano di volo,",
      "les normes internes del club per fer vols,"}},
    {189,
     {" - der Fluggeländeordnung, sofern eine solche für das beflogene Gelände besteht,",
      " - the airfield regulations, if such regulations exist for the area flown on,",
      "- el reglamento del campo de vuelo,",
      " - i regolamenti del sito di volo, se tali regolamenti esistono per il sito in cui si vola,",
      "- el reglament del camp de vol,"}},
    {190,
     {" - der Erlaubnis des örtlichen Luftamts, soweit sein Flugvorhaben erlaubnisbedürftig ist, sowie",
      " - the permission of the local aviation authority, as far as his flight project is subject to permission, and",
      "- y tener los permisos necesarias para realizar el vuelo con seguridad",
      " - dell'autorizzazione dell'autorità aeronautica locale, se il suo progetto di volo richiede un'autorizzazione, "
      "e",
      "- i tenir els permisos necessaris per fer el vol amb seguretat"}},
    {191,
     {" - der Erforderlichkeit einer Modellflughalterhaftpflichtversicherung",
      " - the necessity of a model aircraft owner's liability insurance.",
      "- y tener un seguro vigente para los modelos",
      " - la necessità di un'assicurazione di responsabilità civile per aeromodelli",
      "- i tenir una assegurança vigent per als models"}},
    {196, {"Motorflugzeug", "Powered aircraft", "Avion con motor", "Aeromodello a motore", "Avió amb motor"}},
    {197, {"Segler", "Glider", "Velero", "Aliante", "Veler"}},
    {198, {"Hubschrauber", "Helicopter", "Helocoptero", "Elicottero", "Helicòpter"}},
    {199, {"Multikopter", "Multicopter", "Multicopter", "multicottero", "Multicopter"}},
    {200, {"Luftschiff", "Airship", "Dirigible", "dirigibile", "Dirigible"}},
    {201, {"Ballon", "Balloon", "Globo", "Mongolfiera", "Globus"}},
    {202, {"Gleitschirm", "Paraglider", "Parapente", "Parapendio", "Parapent"}},
    {203, {"Rakete", "Rocket", "Cohete", "Razzo", "Coet"}},
    {204, {"Ohne", "Without", "sin", "Senza", "sense"}},
    {205, {"Elektrisch", "Electric", "Electro", "Elettrico", "Electro"}},
    {206, {"Verbrenner", "Combustion engine", "Combustible", "Combustore", "Combustible"}},
    {207, {"Turbine", "Turbine", "Turbina", "Turbina", "Turbina"}},
    {208, {"Raketenantrieb", "Rocket engine", "Propulsión de cohetes", "Propulsione a razzo", "Propulsió de coets"}},
    {209, {"Sonstige", "Other", "otros", "Altro", "altres"}},
    {214,
     {"Legende: FL > Flugleiter, SN > Schulungsnachweis", "Legend: FL > Flight director, SN > Training Certificate",
      "Leyenda: FL > jefe del campo, SN > certificado de formación",
      "Legenda: FL > flight leader, SN > certificato di addestramento",
      "Llegenda: FL > cap del camp, SN > certificat de formació"}},
    {215,
     {"Antriebsarten: O-Ohne, E-Elektrisch, V-Verbrenner, T-Turbine, R-Raketenantrieb",
      "Engine types: O-Without, E-Electric, V-Combustion engine, T-Turbine, R-Rocket engine",
      "Tipos de propulsión: O-Sin, E-Eléctrico, V-Combustión, T-Turbina, R-Rocket Drive",
      "Tipi di propulsione: propulsione O-senza, E-elettrica, V-combustione, T-turbina, R-razzo",
      "Tipus de propulsió: O-Sin, E-Elèctric, V-Combustió, T-Turbina, R-Rocket Drive"}},
    {259, {"Standard", "Standard access", "Acceso estándar", "Accesso standard", "per defecte"}},
    {260, {"Gast-Zugang", "Guest access", "Acceso para invitados", "Accesso ospite", "Accés convidat"}},
};

// Checks that each built-in table has exactly RowCount rows and that none is blank, holds '=' or
// holds a line break. Translate() lists entries as "German=target" (see TranslatorTest), so an '='
// inside a text would make a pair ambiguous. TranslateLines works line by line, so a text with a
// break in it could never be looked up whole.
TEST(TextTables, EveryTableHasAllRowsWithoutSeparatorOrLineBreak) {
    for (TAppLanguage language : kBuiltin) {
        const QStringList list = TSprachValues::GetBuiltinList(language);
        // A fatal assertion, so a table of the wrong size ends the test here instead of reporting
        // every row of every later language.
        ASSERT_EQ(list.size(), TSprachValues::RowCount) << int(language);
        for (int row = 0; row < list.size(); ++row) {
            const QString& text = list.at(row);
            // trimmed() makes a row of blanks count as empty as well.
            EXPECT_FALSE(text.trimmed().isEmpty()) << int(language) << " row " << row;
            EXPECT_FALSE(text.contains(u'=')) << int(language) << " row " << row;
            EXPECT_FALSE(text.contains(u'\n') || text.contains(u'\r')) << int(language) << " row " << row;
        }
    }
    // The custom language has no built-in table at all: it gives an empty list, not RowCount blank
    // rows.
    EXPECT_TRUE(TSprachValues::GetBuiltinList(TAppLanguage::custom).isEmpty());
}

// Compares every row named in kGivenRows with the same row of each of the five tables. fromUtf8 is
// needed because the literals carry UTF-8 letters such as "ó" and "ä".
TEST(TextTables, GivenTranslationsStandExactly) {
    for (const TGivenRow& given : kGivenRows) {
        // The 5 must equal both the size of kBuiltin and the length of texts.
        for (int l = 0; l < 5; ++l) {
            EXPECT_EQ(TSprachValues::GetBuiltinList(kBuiltin[l]).at(given.row), QString::fromUtf8(given.texts[l]))
                << "language " << l << " row " << given.row;
        }
    }
}

// Pins German rows to their numbers, since other code finds texts by these keys. The three rows
// checked at the end hold identical text, so a lookup by that text can only reach the first of
// them, row 19.
TEST(TextTables, GermanKeysThatOtherCodeRelies) {
    const QStringList de = TSprachValues::GetDeutscheVorlage();
    EXPECT_EQ(de.at(0), "(von)");
    EXPECT_EQ(de.at(13), "Bemerkungen:");
    EXPECT_EQ(de.at(146), "Notiz eingeben");
    EXPECT_EQ(de.at(196), "Motorflugzeug");
    EXPECT_EQ(de.at(209), "Sonstige");
    EXPECT_EQ(de.at(288), QString::fromUtf8("temporäre Daten löschen"));
    // Rows 19, 144 and 192 hold identical text. TranslatorTest's indexOf maps all three to row
    // 19's target.
    for (int row : {19, 144, 192}) EXPECT_EQ(de.at(row), "Vantrelo Eintrag");
    // The English note texts of two rows coincide; switching back leads to the first.
    const QStringList en = TSprachValues::GetEnglisch();
    EXPECT_EQ(en.at(146), "Enter note");
    // Worked case: German row 146 and the German text that becomes "Enter note" both turn into
    // this English text. Going back from English, SwitchGoesThroughGermanBetweenTwoLanguages
    // expects "Notiz eingeben", the German of row 146.
    EXPECT_EQ(en.at(256), "Enter note");
    EXPECT_EQ(en.at(13), "Remarks:");
}

// Lookup is exact apart from case: TranslatorTest shows that a key stripped of its leading blank
// no longer translates. The indentation of the declaration rows 188 to 191 and of the licence rows
// 236 to 240 is therefore part of the key. Spanish and Catalan are left out because their
// declaration rows, as kGivenRows shows, begin without " - ".
TEST(TextTables, MultiLineTextsKeepTheirLeadingBlanks) {
    for (TAppLanguage language : {TAppLanguage::de, TAppLanguage::en, TAppLanguage::it}) {
        const QStringList list = TSprachValues::GetBuiltinList(language);
        for (int row = 188; row <= 191; ++row)
            EXPECT_TRUE(list.at(row).startsWith(" - ")) << int(language) << " row " << row;
        for (int row = 236; row <= 240; ++row) {
            EXPECT_TRUE(list.at(row).startsWith("  ")) << int(language) << " row " << row;
            // More than 10 characters after trimming ensures that the row carries text and not
            // just indentation.
            EXPECT_GT(list.at(row).trimmed().size(), 10) << int(language) << " row " << row;
        }
    }
}

// Lines are case-folded before they are counted, so two lines that differ only in case count as
// one. This matters because lookup ignores case, and such lines could not be told apart as keys.
TEST(TextTables, LicenceLinesAreDistinctInEveryLanguage) {
    for (TAppLanguage language : kBuiltin) {
        const QStringList list = TSprachValues::GetBuiltinList(language);
        QSet<QString> lines;
        for (int row = 236; row <= 240; ++row) lines.insert(list.at(row).toCaseFolded());
        // Five lines are expected because rows 236 through 240 inclusive are five rows.
        EXPECT_EQ(lines.size(), 5) << int(language);
    }
}

// Writing into a returned list must not change what the next call returns. QStringList copies on
// write, so first[0] detaches before it is changed.
TEST(TextTables, EachCallReturnsAnIndependentList) {
    QStringList first = TSprachValues::GetEnglisch();
    first[0] = "changed";
    EXPECT_EQ(TSprachValues::GetEnglisch().at(0), "(from)");
}

}  // namespace
