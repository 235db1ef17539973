// The field's rules before a check-in (a channel in use, a site that flies
// only with a flight director) and the board of who is at the field, each
// against a logbook of open lines at a fixed day.
#include <gtest/gtest.h>

#include <functional>

#include "core/CheckInWarnings.h"
#include "core/FieldBoard.h"
#include "core/MasterData.h"
#include "core/OpenLines.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "tests/common/ClubBuilder.h"
#include "tests/common/TestSupport.h"

namespace {

// Days count from 1 May 2026, so day 0 is 30 April; At(10, 15, 0) is 30 April 10:15, a line of the
// day before.
TDateTime At(int h, int m, int day = 1) {
    return EncodeDateTime(QDate(2026, 5, 1).addDays(day - 1), QTime(h, m));
}

// Texts are German unless this switch is in scope. The destructor calls FreeSprachmanager at scope
// end, so the switch does not outlast its test.
struct EnglishTexts {
    EnglishTexts() { GetSprachmanager().SetLanguage(TAppLanguage::en); }
    ~EnglishTexts() { FreeSprachmanager(); }
};

class FieldRulesTest : public TempDirTest {
protected:
    // Berg's address is "Berg, Musterstadt", the text that Anna's line and the board lines carry
    // as their site.
    void SetUp() override {
        TempDirTest::SetUp();
        v = std::make_unique<TVantrelo>();
        ASSERT_TRUE(v->HasDBConnection());
        club = std::make_unique<TClubBuilder>(*v);
        berg = club->Site({.name = QStringLiteral("Berg"), .town = QStringLiteral("Musterstadt")});
        tal = club->Site({.name = QStringLiteral("Tal")});
    }
    // The builder is destroyed before the TVantrelo it was made from.
    void TearDown() override {
        club.reset();
        v.reset();
        TempDirTest::TearDown();
    }
    // Dereferences GetById without a check; the tests pass only ids made by the fixture.
    const TOrt& site(int id) { return *v->MasterData().ListOrte().GetById(id); }
    // A model check-in of Bea at 11:00 at the site.
    TVantreloEintrag checkIn(TFrequenz band, const QString& kanal, int ortId) {
        TVantreloEintrag e;
        e.Pilot = QStringLiteral("Bauer, Bea");
        e.SteuererID = 9;
        e.Start = At(11, 0);
        e.setModellbezeichnung(QStringLiteral("Mosquito"));
        e.ModellID = 3;
        e.FrequenzCodes = {band};
        e.Kanal = kanal;
        e.OrtID = ortId;
        e.Aufstiegsort = site(ortId).Adresse();
        return e;
    }
    // Anna's open 35 MHz line on channel 7 at Berg since 10:15.
    TClubLine anna() {
        return {.pilot = QStringLiteral("Meier, Anna"),
                .site = QStringLiteral("Berg, Musterstadt"),
                .start = At(10, 15),
                .model = QStringLiteral("Ka 8"),
                .pilotId = 4,
                .siteId = berg,
                .frequency = {f_35MHz},
                .channel = QStringLiteral("7")};
    }
    // CheckInQuestions returns true in all these cases and fills q with the prompts in order; an
    // empty list means the check-in goes through without asking.
    QStringList questions(const TVantreloEintrag& e) {
        QStringList q;
        EXPECT_TRUE(CheckInQuestions(*v, e, q));
        return q;
    }

    std::unique_ptr<TVantrelo> v;
    std::unique_ptr<TClubBuilder> club;
    int berg = -1;
    int tal = -1;
};

}  // namespace

// One open line holds 35 MHz channel 7 at Berg; which check-ins are asked.
TEST_F(FieldRulesTest, ACheckInIsAskedOnlyOnAChannelAnOpenLineHoldsAtTheSite) {
    const QString asked = QStringLiteral("Kanal 35MHz / 7 ist belegt: Meier, Anna seit 10:15. Trotzdem anmelden?");
    const struct {
        const char* name;
        std::function<void(TClubLine&)> stored;
        TFrequenz band;
        QString kanal;
        bool atTal;
        QString question;
    } cases[] = {
        {"same band and channel", [](TClubLine&) {}, f_35MHz, QStringLiteral("7"), false, asked},
        {"the channel typed with blanks", [](TClubLine&) {}, f_35MHz, QStringLiteral(" 7 "), false, asked},
        {"another site", [](TClubLine&) {}, f_35MHz, QStringLiteral("7"), true, {}},
        {"another channel", [](TClubLine&) {}, f_35MHz, QStringLiteral("8"), false, {}},
        {"another band with the same channel", [](TClubLine&) {}, f_40MHz, QStringLiteral("7"), false, {}},
        {"2.4 GHz", [](TClubLine& l) { l.frequency = {f_2400MHz}; }, f_2400MHz, QStringLiteral("7"), false, {}},
        {"868 MHz", [](TClubLine& l) { l.frequency = {f_868MHz}; }, f_868MHz, QStringLiteral("7"), false, {}},
        {"no channel", [](TClubLine& l) { l.channel.clear(); }, f_35MHz, QString(), false, {}},
        {"the open line ended meanwhile",
         [](TClubLine& l) { l.end = At(10, 50); },
         f_35MHz,
         QStringLiteral("7"),
         false,
         {}},
        {"an open line of the day before",
         [](TClubLine& l) { l.start = At(10, 15, 0); },
         f_35MHz,
         QStringLiteral("7"),
         false,
         {}},
        {"40 MHz", [](TClubLine& l) { l.frequency = {f_40MHz}; }, f_40MHz, QStringLiteral("7"), false,
         QStringLiteral("Kanal 40MHz / 7 ist belegt: Meier, Anna seit 10:15. Trotzdem anmelden?")},
        {"5.8 GHz video", [](TClubLine& l) { l.frequency = {f_5800MHz}; }, f_5800MHz, QStringLiteral("7"), false,
         QStringLiteral("Kanal 5.8GHz / 7 ist belegt: Meier, Anna seit 10:15. Trotzdem anmelden?")},
        // Another installation's line knows no site id of ours: its address tells its site.
        {"an imported open line",
         [](TClubLine& l) {
             // Without a site id, the line's site text "Berg, Musterstadt" is compared with the
             // check-in's Aufstiegsort. It matches, and the question marks the pilot as imported.
             l.imported = true;
             l.siteId = -1;
         },
         f_35MHz, QStringLiteral("7"), false,
         QStringLiteral("Kanal 35MHz / 7 ist belegt: Meier, Anna (importiert) seit 10:15. Trotzdem anmelden?")},
        {"an imported line of another site",
         [](TClubLine& l) {
             // The same imported line with the site text "Tal" no longer matches Berg, so nothing
             // is asked.
             l.imported = true;
             l.siteId = -1;
             l.site = QStringLiteral("Tal");
         },
         f_35MHz,
         QStringLiteral("7"),
         false,
         {}},
    };
    // Each case empties the logbook, so Anna's line, as changed by stored, is the only one. Blanks
    // around the typed channel are ignored. The line must still be open at 11:00 and have started
    // that day. Only 35 MHz, 40 MHz and 5.8 GHz lines ask; 2.4 GHz and 868 MHz never do, even on
    // the same channel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(v->DatabaseManager().Connection().exec(QStringLiteral("delete from tbVantrelo")));
        TClubLine line = anna();
        c.stored(line);
        club->Line(line);
        // atTal moves the check-in to Tal while Anna's line keeps Berg's id.
        const QStringList q = questions(checkIn(c.band, c.kanal, c.atTal ? tal : berg));
        EXPECT_EQ(q, c.question.isEmpty() ? QStringList() : QStringList{c.question});
    }

    // An edit of a stored line, a line typed with its end and a duty ask nothing.
    club->Line(anna());
    // The loop ended with only an imported Tal line, so Anna's line is stored again and channel 7
    // at Berg is held. The empty results below therefore come from the Ende and the duty flag, not
    // from a free channel.
    TVantreloEintrag withEnd = checkIn(f_35MHz, QStringLiteral("7"), berg);
    withEnd.Ende = At(11, 30);
    EXPECT_TRUE(questions(withEnd).isEmpty());
    TVantreloEintrag duty = checkIn(f_35MHz, QStringLiteral("7"), berg);
    duty.istFlugleiter = true;
    EXPECT_TRUE(questions(duty).isEmpty());
}

TEST_F(FieldRulesTest, TheClashQuestionIsTranslated) {
    club->Line(anna());
    // Switched on after the line is stored; the pilot, band, channel and time fill the English
    // text the same way.
    EnglishTexts english;
    EXPECT_EQ(questions(checkIn(f_35MHz, QStringLiteral("7"), berg)),
              QStringList{QStringLiteral("Channel 35MHz / 7 is in use: Meier, Anna since 10:15. Check in anyway?")});
}

// A site that flies only with a flight director asks a model check-in
// while no duty is open there; a duty check-in never asks.
TEST_F(FieldRulesTest, ASiteThatFliesOnlyWithAFlightDirectorAsksWhileNoneIsCheckedIn) {
    const int nord = club->Site({.name = QStringLiteral("Nord"), .needsFlightDirector = true});
    const QString asked = QStringLiteral("Kein Flugleiter angemeldet. Trotzdem anmelden?");
    // An open duty at Nord since 9:00, stored or changed per case below.
    const TClubLine duty{.pilot = QStringLiteral("Kurz, Karl"),
                         .site = QStringLiteral("Nord"),
                         .start = At(9, 0),
                         .flightDirector = true,
                         .siteId = nord};
    const struct {
        const char* name;
        int ortId;
        std::optional<TClubLine> stored;
        QStringList expected;
    } cases[] = {
        {"the setting off", berg, std::nullopt, {}},
        {"on, no duty", nord, std::nullopt, {asked}},
        {"on, duty open", nord, duty, {}},
        {"on, duty ended",
         nord,
         [&] {
             TClubLine l = duty;
             l.end = At(10, 0);
             return l;
         }(),
         {asked}},
        {"on, duty open at another site",
         nord,
         [&] {
             // The site text still reads "Nord", but the line is not imported, so its id places it
             // at Berg and Nord counts as having no duty.
             TClubLine l = duty;
             l.siteId = berg;
             return l;
         }(),
         {asked}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(v->DatabaseManager().Connection().exec(QStringLiteral("delete from tbVantrelo")));
        if (c.stored)
            club->Line(*c.stored);
        // A 2.4 GHz check-in with no channel cannot clash, so only the flight director rule can
        // ask.
        EXPECT_EQ(questions(checkIn(f_2400MHz, QString(), c.ortId)), c.expected);
    }
    // The duty check-in asks nothing although no duty is open at Nord; the last case left only a
    // duty at Berg.
    TVantreloEintrag flugleiter = checkIn(f_2400MHz, QString(), nord);
    flugleiter.istFlugleiter = true;
    EXPECT_TRUE(questions(flugleiter).isEmpty());

    // Both rules at once: the channel first.
    ASSERT_TRUE(v->DatabaseManager().Connection().exec(QStringLiteral("delete from tbVantrelo")));
    // Anna's non-duty 35 MHz line is moved to Nord, so one check-in meets both rules and gets both
    // questions, the clash first.
    TClubLine line = anna();
    line.siteId = nord;
    club->Line(line);
    EXPECT_EQ(
        questions(checkIn(f_35MHz, QStringLiteral("7"), nord)),
        (QStringList{QStringLiteral("Kanal 35MHz / 7 ist belegt: Meier, Anna seit 10:15. Trotzdem anmelden?"), asked}));
}

// The setting is a column that older logbooks gain; it survives a restart.
TEST_F(FieldRulesTest, TheFlightDirectorSettingIsStoredWithTheSiteAndAddedToOlderFiles) {
    // The TVantrelo and the builder are released before the database file is removed and rebuilt
    // in the older layout, without the flight director column.
    club.reset();
    v.reset();
    ASSERT_TRUE(QFile::remove(path("Vantrelo.db")));
    {
        // The scope ends this connection before TVantrelo opens the same file.
        TSqlDatabase db;
        ASSERT_TRUE(db.open(path("Vantrelo.db")));
        ASSERT_TRUE(db.exec(QStringLiteral(
            "CREATE TABLE tbOrte (\"ID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"Bezeichnung\" Text, "
            "\"Strasse\" Text, \"Plz\" Text, \"Ort\" Text, \"Latitude\" float, \"Longitude\" float)")));
        ASSERT_TRUE(db.exec(QStringLiteral("insert into tbOrte (Bezeichnung) values ('Alt')")));
    }
    v = std::make_unique<TVantrelo>();
    ASSERT_TRUE(v->HasDBConnection());
    // Opening the older file keeps its one site, and the new setting reads as off.
    ASSERT_EQ(v->MasterData().ListOrte().Count(), 1);
    TOrt* alt = v->MasterData().ListOrte().Items(0);
    EXPECT_FALSE(alt->nurMitFlugleiter);
    {
        TSqlQuery info(v->DatabaseManager().Connection(), QStringLiteral("PRAGMA table_info(\"tbOrte\")"));
        QString declared;
        while (info.next())
            if (info.value(1).toString() == QLatin1String("nurMitFlugleiter"))
                declared = info.value(2).toString();
        EXPECT_EQ(declared, QStringLiteral("boolean"));
    }

    // Saved, then read back through a fresh TVantrelo, so the value comes from the file and not
    // from the list in memory.
    alt->nurMitFlugleiter = true;
    ASSERT_TRUE(v->MasterData().SaveOrt(*alt));
    v.reset();
    v = std::make_unique<TVantrelo>();
    EXPECT_TRUE(v->MasterData().ListOrte().Items(0)->nurMitFlugleiter);
}

// The board's rows are the open lines of the site for the day, as stored.
TEST_F(FieldRulesTest, TheBoardShowsTheOpenLinesOfItsSite) {
    club->Line(anna());
    // Line returns the stored line's id; passing it to MakeFieldBoard marks that row "mit Timer".
    const int timed = club->Line({.pilot = QStringLiteral("Bauer, Bea"),
                                  .site = QStringLiteral("Berg, Musterstadt"),
                                  .start = At(10, 40),
                                  .model = QStringLiteral("Mosquito"),
                                  .siteId = berg,
                                  .frequency = {f_35MHz},
                                  .channel = QStringLiteral("12")});
    // No site id: the site text "Berg, Musterstadt" places this imported line at Berg.
    club->Line({.pilot = QStringLiteral("Gast"),
                .site = QStringLiteral("Berg, Musterstadt"),
                .start = At(10, 30),
                .model = QStringLiteral("Cub"),
                .frequency = {f_40MHz},
                .channel = QStringLiteral("3"),
                .imported = true});
    club->Line({.pilot = QStringLiteral("Kurz, Karl"),
                .site = QStringLiteral("Berg, Musterstadt"),
                .start = At(9, 0),
                .flightDirector = true,
                .siteId = berg});
    // Not on the board: ended, another site, another day, 2.4 GHz holds no channel.
    club->Line({.pilot = QStringLiteral("Ende"), .start = At(9, 0), .end = At(9, 30), .siteId = berg});
    club->Line({.pilot = QStringLiteral("Tal"), .start = At(9, 0), .siteId = tal});
    club->Line({.pilot = QStringLiteral("Gestern"), .start = At(9, 0, 0), .siteId = berg});
    // No site text, but Berg's id is enough to put this line on the board.
    club->Line({.pilot = QStringLiteral("Funk, Fritz"),
                .start = At(10, 50),
                .model = QStringLiteral("Ente"),
                .siteId = berg,
                .frequency = {f_2400MHz},
                .channel = QStringLiteral("7")});

    QList<TOpenLine> open;
    // open holds the lines read for 1 May; MakeFieldBoard picks those of the given site.
    ASSERT_TRUE(ReadOpenLines(*v, QDate(2026, 5, 1), open));
    const TFieldBoard board = MakeFieldBoard(open, site(berg), timed);
    QStringList rows;
    // Rows follow the start time (10:15, 10:30, 10:40, 10:50), not the order the lines were stored
    // in. The duty line is listed as flight director and not among the flights.
    for (const TBoardFlight& f : board.InDerLuft) rows << BoardFlightText(f);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Meier, Anna, Ka 8, 35MHz / 7, seit 10:15"),
                                 QStringLiteral("Gast (importiert), Cub, 40MHz / 3, seit 10:30"),
                                 QStringLiteral("Bauer, Bea, Mosquito, 35MHz / 12, seit 10:40, mit Timer"),
                                 QStringLiteral("Funk, Fritz, Ente, 2.4GHz / 7, seit 10:50")}));
    EXPECT_EQ(BoardFlugleiterText(board), QStringLiteral("Flugleiter: Kurz, Karl seit 09:00"));
    EXPECT_EQ(FieldBoardText(board), QStringLiteral("Jetzt am Platz: Berg\n"
                                                    "Flugleiter: Kurz, Karl seit 09:00\n"
                                                    "In der Luft:\n"
                                                    "  Meier, Anna, Ka 8, 35MHz / 7, seit 10:15\n"
                                                    "  Gast (importiert), Cub, 40MHz / 3, seit 10:30\n"
                                                    "  Bauer, Bea, Mosquito, 35MHz / 12, seit 10:40, mit Timer\n"
                                                    "  Funk, Fritz, Ente, 2.4GHz / 7, seit 10:50\n"
                                                    "Belegte Kanäle:\n"
                                                    "  35MHz: 7, 12\n"
                                                    "  40MHz: 3\n"));

    // A site with no lines and -1 for no timed line.
    const TFieldBoard empty = MakeFieldBoard(open, site(club->Site({.name = QStringLiteral("Leer")})), -1);
    // Switched on after the board is made and still gives English text, so the texts are chosen
    // when FieldBoardText runs.
    EnglishTexts english;
    EXPECT_EQ(FieldBoardText(empty), QStringLiteral("On the field now: Leer\n"
                                                    "no flight director checked in\n"
                                                    "In the air:\n"
                                                    "  nobody\n"
                                                    "Channels in use:\n"
                                                    "  none\n"));
}
