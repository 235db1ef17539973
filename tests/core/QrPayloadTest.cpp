/*
 * Checks how ParseQrText reads QR texts, whose tag before "#" chooses the kind (Modell, Timer,
 * Abmeldung, Gelaende or FTP access) and whose fields after it fill the payload's record. One
 * parameterized test walks a table of ModellCase rows; the other tests cover site codes, the FTP
 * code and its scrambling. The FTP payload is passed through ScrambleText with a key that
 * QrScrambleKey takes from VANTRELO_QR_KEY. BuildFtpQrText and BuildGelaendeQrText make texts that
 * the parser reads back, and they refuse any field holding a semicolon.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "core/QrPayload.h"

namespace {

// One row of the table: the text, the kind and success expected, and the record fields a read text
// must give. On a refused row only the kind is compared.
struct ModellCase {
    const char* text;
    TQrArt art;
    bool ok;
    TFlugModellTypes modellTypen;
    TModellMotorTypes motorTypen;
    TGewichtsKlasse gewicht;
    TFrequenz frequenz;
    const char* kanal;
    int steuererId;
    const char* pilotenName;
    const char* bezeichnung;  // nullptr: not compared
    bool schulung;
};

// Builds a flag set from a list, so a row can write its expected model or motor types inline.
TFlugModellTypes modelle(std::initializer_list<TFlugModellTyp> members) {
    TFlugModellTypes set;
    for (auto m : members) set.include(m);
    return set;
}

TModellMotorTypes motoren(std::initializer_list<TModellMotorTyp> members) {
    TModellMotorTypes set;
    for (auto m : members) set.include(m);
    return set;
}

// Names a case by its text in the test's name.
void PrintTo(const ModellCase& c, std::ostream* os) {
    *os << c.text;
}

// A text that must not be read.
ModellCase refused(const char* text, TQrArt art) {
    // Only text and art matter here: the test returns once ok is false, before any record field is
    // compared.
    return ModellCase{text, art, false, {}, {}, kg_bis_12kg, f_2400MHz, "", -1, "", nullptr, false};
}

class QrModellCodeTest : public testing::TestWithParam<ModellCase> {};

}  // namespace

TEST_P(QrModellCodeTest, ReadsTaggedTokens) {
    const ModellCase& c = GetParam();
    // Every parse in this file passes 13, the key QrScrambleKey gives when the variable is unset.
    const TQrPayload payload = ParseQrText(QString::fromUtf8(c.text), 13);
    EXPECT_EQ(payload.Art, c.art);
    // ASSERT, so a refused text stops before its empty record is compared.
    ASSERT_EQ(payload.isOk, c.ok);
    if (!c.ok)
        return;
    const TModellRec& rec = payload.Modell;
    EXPECT_EQ(rec.ModellTypCodes, c.modellTypen);
    EXPECT_EQ(rec.MotorTypCodes, c.motorTypen);
    EXPECT_EQ(rec.GewichtsKlasse, c.gewicht);
    EXPECT_EQ(rec.Frequenz, c.frequenz);
    EXPECT_EQ(rec.Kanal, QString::fromUtf8(c.kanal));
    EXPECT_EQ(rec.SteuererID, c.steuererId);
    EXPECT_EQ(rec.PilotenName, QString::fromUtf8(c.pilotenName));
    if (c.bezeichnung) {
        EXPECT_EQ(rec.ModellBezeichnung, QString::fromUtf8(c.bezeichnung));
    }
    EXPECT_EQ(rec.HatSchulungsnachweis, c.schulung);
    // Both flags follow from the kind alone: a Timer row sets isTimer, an Abmeldung row sets
    // isAbmeldung.
    EXPECT_EQ(rec.isTimer, c.art == TQrArt::Timer);
    EXPECT_EQ(rec.isAbmeldung, c.art == TQrArt::Abmeldung);
}

// Items in a field are split by "," or blanks, and P gives the pilot id, -1 without it. The
// refused rows show that a missing F, an M with only the out-of-range 9, lower-case letters, a
// lower-case or blank-led tag, and an Abmeldung with S or a non-numeric P are all turned down.
INSTANTIATE_TEST_SUITE_P(
    Table, QrModellCodeTest,
    testing::Values(
        ModellCase{"Modell#M0;E1;G2;F0;K7;BSegler 1;N1;P12", TQrArt::Modell, true, modelle({fmt_Motorflugzeug}),
                   motoren({mt_Elektrisch}), kg_bis_12kg, f_2400MHz, "7", 12, "", "Segler 1", true},
        ModellCase{"Modell#M0,3;E1;G2;F0", TQrArt::Modell, true, modelle({fmt_Motorflugzeug, fmt_Multikopter}),
                   motoren({mt_Elektrisch}), kg_bis_12kg, f_2400MHz, "", -1, "", nullptr, false},
        // Blanks separate items too; out-of-range items are skipped; G and F keep the last valid item.
        ModellCase{"Timer#M1 9 x;E0,2;G1,4,7;F3 6;K07", TQrArt::Timer, true, modelle({fmt_Segler}),
                   motoren({mt_Ohne, mt_Verbrenner}), kg_bis_150kg, f_5800MHz, "7", -1, "", nullptr, false},
        // S wins over P: a pilot named only by name.
        ModellCase{"Modell#M1;E0;G0;F0;SMaier;P5", TQrArt::Modell, true, modelle({fmt_Segler}), motoren({mt_Ohne}),
                   gk_bis_250g, f_2400MHz, "", -2, "Maier", nullptr, false},
        // Only the first field of a letter that holds a value counts.
        ModellCase{"Modell#M;M2;E0;G0;F0;BErster;BZweiter", TQrArt::Modell, true, modelle({fmt_Hubschrauber}),
                   motoren({mt_Ohne}), gk_bis_250g, f_2400MHz, "", -1, "", "Erster", false},
        refused("Modell#M9;E1;G2;F0", TQrArt::Modell), refused("Modell#M0;E1;G2", TQrArt::Modell),
        refused("Modell#", TQrArt::Modell), refused("Modell#m0;e1;g2;f0", TQrArt::Modell),
        ModellCase{"Abmeldung#P5", TQrArt::Abmeldung, true, {}, {}, kg_bis_12kg, f_2400MHz, "", 5, "", nullptr, false},
        refused("Abmeldung#SMaier;P5", TQrArt::Abmeldung), refused("Abmeldung#Px", TQrArt::Abmeldung),
        refused("modell#M0;E1;G2;F0", TQrArt::Unbekannt), refused(" Modell#M0;E1;G2;F0", TQrArt::Unbekannt),
        refused("", TQrArt::Unbekannt)));

TEST(QrGelaendeCodeTest, ReadsSixFieldsWithEitherSeparator) {
    // The decimal separator may be a dot or a comma, and the trailing semicolon is optional. The
    // fifth and sixth fields are latitude and longitude.
    for (const char* text : {"Gelaende#A;;;;51.5;7.25;", "Gelaende#A;;;;51,5;7,25;", "Gelaende#A;;;;51.5;7.25"}) {
        const TQrPayload payload = ParseQrText(QString::fromLatin1(text), 13);
        ASSERT_TRUE(payload.isOk) << text;
        EXPECT_EQ(payload.Gelaende.OrtsName, QStringLiteral("A"));
        EXPECT_DOUBLE_EQ(payload.Gelaende.Latitude, 51.5);
        EXPECT_DOUBLE_EQ(payload.Gelaende.Longitude, 7.25);
    }
    // Too few fields, or all of them empty: nothing to store.
    for (const char* text : {"Gelaende#A;B;C", "Gelaende#;;;;;;", "Gelaende#"})
        EXPECT_FALSE(ParseQrText(QString::fromLatin1(text), 13).isOk) << text;
    // A coordinate that does not read is 0.
    EXPECT_DOUBLE_EQ(ParseQrText(QStringLiteral("Gelaende#A;S;P;O;x;7;"), 13).Gelaende.Latitude, 0);
}

// Keys run from 0 to 31. XOR with such a key changes only the low five bits, so a unit above 31
// stays above 31, and a second pass restores it. Units of 31 and below, such as CR, LF and tab,
// are left as they are.
TEST(QrScrambleTest, IsItsOwnInverseAndKeepsControlCodes) {
    const QString source = QStringLiteral("host;user;pässwörd\r\n\t;22;/;0;F;Platz;;;;51,5;7,25 \U0001F6E9");
    // Key 0 leaves the text unchanged. The emoji's two surrogate units are each XOR'ed and stay
    // surrogates, so the size holds.
    for (int key : {0, 13, 31}) {
        const QString scrambled = ScrambleText(source, key);
        EXPECT_EQ(scrambled.size(), source.size());
        EXPECT_EQ(ScrambleText(scrambled, key), source);
        // Known answers, so another installation reads the code: every unit
        // above 31 (the blank included) is exclusive-or'ed with the key.
        for (qsizetype i = 0; i < source.size(); ++i) {
            const char16_t unit = source.at(i).unicode();
            EXPECT_EQ(scrambled.at(i).unicode(), unit <= 31 ? unit : char16_t(unit ^ key)) << "unit " << i;
        }
    }
    // 'a' 0x61^0x0D=0x6C 'l', ' ' 0x20^0x0D=0x2D '-', 'b' gives 'o', ';' 0x3B gives 0x36 '6', '/'
    // 0x2F gives 0x22 '"'.
    EXPECT_EQ(ScrambleText(QStringLiteral("a b;/"), 13), QStringLiteral("l-o6\""));
}

TEST(QrScrambleTest, KeyComesFromTheEnvironment) {
    struct Case {
        const char* value;
        int key;
    };
    // A value outside 0 to 31, or one that is not a number, falls back to 13.
    for (const Case& c : {Case{nullptr, 13}, Case{"0", 0}, Case{"31", 31}, Case{"32", 13}, Case{"-1", 13},
                          Case{"abc", 13}, Case{"7", 7}}) {
        // The old value is saved and put back, so later tests see the same environment. A null
        // QByteArray means the variable was unset, which is not the same as an empty one.
        const QByteArray before = qgetenv("VANTRELO_QR_KEY");
        if (c.value)
            qputenv("VANTRELO_QR_KEY", c.value);
        else
            qunsetenv("VANTRELO_QR_KEY");
        EXPECT_EQ(QrScrambleKey(), c.key) << (c.value ? c.value : "unset");
        if (before.isNull())
            qunsetenv("VANTRELO_QR_KEY");
        else
            qputenv("VANTRELO_QR_KEY", before);
    }
}

TEST(QrFtpCodeTest, BuiltCodeReadsBackWithTheSameKeyOnly) {
    TFTPRec rec;
    rec.HostName = QStringLiteral("ftp.verein.de");
    rec.UserName = QStringLiteral("club");
    rec.Password = QStringLiteral("gé#heim");
    rec.Port = QStringLiteral("990");
    rec.Dir = QStringLiteral("/log");
    rec.UseFTPS = true;
    const QStringList site{QStringLiteral("Platz Nord"), QStringLiteral("Weg 1"),     QStringLiteral("12345"),
                           QStringLiteral("Dorf"),       QStringLiteral("51,500000"), QStringLiteral("7.250000")};
    QString text;
    // The validity date is given as day.month.year and reads back as 13 December 2026.
    ASSERT_TRUE(BuildFtpQrText(rec, QStringLiteral("13.12.2026"), site, 13, text, nullptr));
    EXPECT_TRUE(text.startsWith(QLatin1String("VKR_FtpQR#")));
    // The password is scrambled and does not appear in plain text.
    EXPECT_FALSE(text.contains(QLatin1String("heim")));

    const TQrPayload read = ParseQrText(text, 13);
    ASSERT_TRUE(read.isOk);
    EXPECT_EQ(read.Art, TQrArt::FtpZugang);
    EXPECT_EQ(read.Ftp.HostName, rec.HostName);
    EXPECT_EQ(read.Ftp.UserName, rec.UserName);
    EXPECT_EQ(read.Ftp.Password, rec.Password);
    EXPECT_EQ(read.Ftp.Port, rec.Port);
    EXPECT_EQ(read.Ftp.Dir, rec.Dir);
    EXPECT_TRUE(read.Ftp.UseFTPS);
    EXPECT_EQ(DateOf(read.Ftp.Gueltigkeit), QDate(2026, 12, 13));
    ASSERT_TRUE(read.HatGelaende);
    EXPECT_EQ(read.Gelaende.OrtsName, QStringLiteral("Platz Nord"));
    EXPECT_DOUBLE_EQ(read.Gelaende.Latitude, 51.5);
    EXPECT_DOUBLE_EQ(read.Gelaende.Longitude, 7.25);

    // Another key gives a payload whose ";" are gone: too few fields.
    EXPECT_FALSE(ParseQrText(text, 12).isOk);
}

TEST(QrFtpCodeTest, FieldsAsTheReaderTakesThem) {
    // Prefixes the tag to the scrambled plain fields, the way a built code looks.
    const auto code = [](const QString& plain) { return QStringLiteral("VKR_FtpQR#") + ScrambleText(plain, 13); };
    // Any protocol but "T" is SFTP; "0" is no guest day; no site fields.
    TQrPayload p = ParseQrText(code(QStringLiteral("h;u;p;22;/;0; X ;;;;;;")), 13);
    ASSERT_TRUE(p.isOk);
    EXPECT_FALSE(p.Ftp.UseFTPS);
    // A guest day of "0" gives a validity of 0.
    EXPECT_EQ(p.Ftp.Gueltigkeit, 0);
    EXPECT_FALSE(p.HatGelaende);
    // " T " still selects FTPS, so blanks around the protocol are ignored.
    EXPECT_TRUE(ParseQrText(code(QStringLiteral("h;u;p;21;/;0; T ;;;;;;")), 13).Ftp.UseFTPS);
    // Further fields are ignored; too few cannot be read.
    EXPECT_TRUE(ParseQrText(code(QStringLiteral("h;u;p;21;/;0;T;;;;;;;extra;more")), 13).isOk);
    // Twelve fields, one short of the thirteen that the passing text above holds.
    EXPECT_FALSE(ParseQrText(code(QStringLiteral("h;u;p;21;/;0;T;;;;;")), 13).isOk);
    EXPECT_FALSE(ParseQrText(code(QStringLiteral("h;u;p")), 13).isOk);
    EXPECT_FALSE(ParseQrText(QStringLiteral("VKR_FtpQR#"), 13).isOk);
}

TEST(QrMakeTest, SemikolonInAFieldIsRefused) {
    TFTPRec rec;
    rec.HostName = QStringLiteral("h");
    rec.UserName = QStringLiteral("u");
    rec.Password = QStringLiteral("pa;ss");
    rec.Port = QStringLiteral("22");
    rec.Dir = QStringLiteral("/");
    QString text = QStringLiteral("old");
    QString error;
    // A refused build empties the output, even when it held "old" before.
    EXPECT_FALSE(BuildFtpQrText(rec, QStringLiteral("0"), {}, 13, text, &error));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(error, QrSemikolonMessage());
    rec.Password = QStringLiteral("pass");
    // Site fields are checked for semicolons as well as the access fields.
    EXPECT_FALSE(BuildFtpQrText(rec, QStringLiteral("0"), {QStringLiteral("Platz;Nord")}, 13, text, &error));

    TQrGelaende site;
    site.OrtsName = QStringLiteral("  Platz  ");
    site.Strasse = QStringLiteral("Weg 1");
    ASSERT_TRUE(BuildGelaendeQrText(site, QStringLiteral("51.5"), QStringLiteral("7.25"), text, nullptr));
    // The name is trimmed, and empty fields stay as empty places between separators, so the
    // latitude stays fifth.
    EXPECT_EQ(text, QStringLiteral("Gelaende#Platz;Weg 1;;;51.5;7.25;"));
    site.Ort = QStringLiteral("Dorf;Stadt");
    // The semicolon in Ort is refused, and the error text is set.
    EXPECT_FALSE(BuildGelaendeQrText(site, QString(), QString(), text, &error));
    EXPECT_FALSE(error.isEmpty());
}
