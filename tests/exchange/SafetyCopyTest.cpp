// The safety copy and its restore through the core's steps, with the
// archive of the exchange layer: what a copy holds and who may read it, a
// copy made while a line is saved, the newest ten kept, and files that are
// no copy or a damaged one refused without a change. A restore killed
// mid-way is the kill tests' (tests/kill/).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>

#include "core/DatabaseCopy.h"
#include "core/SafetyCopy.h"
#include "core/SafetyCopyRestore.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/SafetyCopyArchive.h"
#include "exchange/ZipArchive.h"
#include "exchange/ZipExtract.h"
#include "tests/common/ClubBuilder.h"
#include "tests/common/DamagedLogbook.h"
#include "tests/common/SafetyCopyData.h"
#include "tests/common/ScopedService.h"
#include "tests/common/TestSupport.h"

namespace {

// Returns only the permission bits (st_mode & 07777), so a file made 0600 compares equal to 0600
// whatever its type bits; -1 when stat fails, which never matches an expected mode.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Lists hidden and system entries too, without . and .., sorted by name, so two lists of one
// folder taken before and after a step compare equal only if nothing was added or removed.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// An archive of exactly these members, as anyone may make one.
void writeZip(const QString& file, const QList<std::pair<QString, QByteArray>>& members) {
    // ZIP_EXCL makes zip_open fail on an existing file, so any archive left by an earlier case
    // must go first.
    QFile::remove(file);
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : members) {
        // With freep 0 libzip neither copies nor frees the bytes and reads them only at zip_close,
        // so members must outlive the close; it does, as the caller holds it.
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written only here; a nonzero result means no usable file.
    ASSERT_EQ(zip_close(zip), 0);
}

}  // namespace

class SafetyCopyTest : public TempDirTest {
protected:
    void TearDown() override {
        // The copy-step hook is not tied to this fixture's objects, so it is cleared here, or a
        // test's callback would run during the next test's copies.
        SetDatabaseCopySteps(0, {});
        TempDirTest::TearDown();
    }

    // A regular copy of the installation in folder; its file name.
    QString copyOf(const QString& folder, TSafetyCopyContents* contents = nullptr) {
        TVantrelo v(folder);
        QString fileName;
        TSafetyCopyContents made;
        QString error;
        // The copy goes to the installation's default folder, the one whose name and modes the
        // first test checks.
        EXPECT_TRUE(MakeSafetyCopy(v, DefaultSafetyCopyFolder(v.AppPath()), fileName, made, &error))
            << error.toStdString();
        if (contents)
            *contents = made;
        return fileName;
    }

    // The three steps of a restore, the last one as the next start does it.
    TRestoreOutcome restore(const QString& folder, const QString& file, QString* error = nullptr) {
        // Prepare unpacks and checks the copy, Commit puts it in place and copies the old state
        // aside; if either fails, DiscardRestore removes what Prepare left and a default outcome
        // (not Finished) is returned.
        TSafetyCopyContents contents;
        {
            // The scope closes the installation before FinishPendingRestore runs, as it would be
            // closed before a new start.
            TVantrelo v(folder);
            QString aside;
            if (!PrepareRestore(folder, file, contents, error) || !CommitRestore(v, contents, aside, error)) {
                DiscardRestore(folder);
                return {};
            }
        }
        return FinishPendingRestore(folder);
    }

    // The members of a copy of another installation, to be changed by a
    // test: the description first.
    QList<std::pair<QString, QByteArray>> membersOfACopy() {
        // The marked source installation holds 2 lines; its copy is unpacked and read back as name
        // and bytes per member.
        MakeMarkedInstallation(path(QStringLiteral("quelle")), QStringLiteral("quelle"), 2, false);
        const QString copy = copyOf(path(QStringLiteral("quelle")));
        QStringList protocol;
        EXPECT_TRUE(ExtractZip(copy, path(QStringLiteral("ausgepackt")), protocol));
        QList<std::pair<QString, QByteArray>> members;
        for (const QString& name : entriesOf(path(QStringLiteral("ausgepackt")))) {
            const auto member = std::make_pair(name, readFile(path(QStringLiteral("ausgepackt/") + name)));
            // The description goes first so that good.first() is it and good.mid(1) is an archive
            // without it, as the damaged-file cases expect.
            if (name == QLatin1String(kSafetyCopyDescriptionName))
                members.prepend(member);
            else
                members.append(member);
        }
        return members;
    }

    // Installs the exchange layer's archive for the core's copy and restore steps for as long as
    // the fixture lives.
    TScopedService<SetSafetyCopyServices> fServices{std::make_shared<TSafetyCopyArchive>()};
};

TEST_F(SafetyCopyTest, ACopyHoldsTheWholeDataForItsOwnerAloneAndARestoreGivesItBack) {
    const QString folder = path(QStringLiteral("verein"));
    MakeMarkedInstallation(folder, QStringLiteral("alt"), 5, true);
    const TDataState before = DataStateOf(folder);
    TSafetyCopyContents contents;
    const QString copy = copyOf(folder, &contents);

    EXPECT_TRUE(QRegularExpression(QStringLiteral("/verein/Sicherung/Vantrelo_Sicherung_\\d{8}_\\d{6}\\.zip$"))
                    .match(copy)
                    .hasMatch())
        << copy.toStdString();
    // The copy is readable by its owner only, and its folder only by the owner.
    EXPECT_EQ(modeOf(copy), 0600);
    EXPECT_EQ(modeOf(QFileInfo(copy).path()), 0700);
    // MakeMarkedInstallation with 5 lines gives 5 entries and one each of pilot, place and model.
    EXPECT_EQ(contents.Eintraege, 5);
    EXPECT_EQ(contents.Piloten, 1);
    EXPECT_EQ(contents.Orte, 1);
    EXPECT_EQ(contents.Modelle, 1);
    EXPECT_EQ(contents.Description.Files, QStringList({"Vantrelo.db", "Vantrelo_Einstellungen.db", "Vantrelo.ini",
                                                       "VantreloTexte.txt", "Language_Custom.txt", "known_hosts"}));
    // The server password is in the copy only as the settings database
    // holds it: encrypted.
    QStringList protocol;
    ASSERT_TRUE(ExtractZip(copy, path(QStringLiteral("inhalt")), protocol));
    // The settings database is not plain SQLite, and the server password "geheim-alt" appears
    // nowhere in its bytes.
    EXPECT_FALSE(TSqlDatabase::isPlainSqliteFile(path(QStringLiteral("inhalt/Vantrelo_Einstellungen.db"))));
    EXPECT_FALSE(readFile(path(QStringLiteral("inhalt/Vantrelo_Einstellungen.db"))).contains("geheim-alt"));
    EXPECT_TRUE(readFile(path(QStringLiteral("inhalt/Vantrelo.db"))).contains("alt-Platz"));

    // Another state: more lines, other texts, account and setting, and no
    // custom language.
    {
        // Only files are replaced; subfolders such as the one holding the copy stay, so the copy
        // survives the change.
        const QString other = path(QStringLiteral("anders"));
        MakeMarkedInstallation(other, QStringLiteral("neu"), 7, false);
        for (const QString& name : entriesOf(folder))
            if (QFileInfo(QDir(folder).filePath(name)).isFile())
                QFile::remove(QDir(folder).filePath(name));
        for (const QString& name : entriesOf(other))
            if (QFileInfo(QDir(other).filePath(name)).isFile())
                ASSERT_TRUE(QFile::copy(QDir(other).filePath(name), QDir(folder).filePath(name)));
    }
    const TDataState changed = DataStateOf(folder);
    ASSERT_NE(changed, before);

    // A full restore must bring back exactly the state taken before the change, with its creation
    // time.
    const TRestoreOutcome outcome = restore(folder, copy);
    ASSERT_TRUE(outcome.Finished) << outcome.Failure.toStdString();
    EXPECT_EQ(outcome.Erstellt, contents.Description.Erstellt);
    EXPECT_EQ(DataStateOf(folder), before);
    for (const char* file : {"Vantrelo.db", "Vantrelo_Einstellungen.db", "Vantrelo.ini", "Language_Custom.txt"})
        EXPECT_EQ(modeOf(QDir(folder).filePath(QString::fromLatin1(file))), 0600) << file;
    EXPECT_FALSE(entriesOf(folder).contains(QString::fromLatin1(kRestoreFolderName)));
    EXPECT_FALSE(entriesOf(folder).contains(QString::fromLatin1(kRestoreJournalName)));
    // The state replaced was copied aside, and that copy brings it back.
    EXPECT_TRUE(outcome.Aside.endsWith(QLatin1String("_vor_Wiederherstellung.zip"))) << outcome.Aside.toStdString();
    EXPECT_EQ(modeOf(outcome.Aside), 0600);
    // Restoring the aside copy returns the changed state, proving the aside copy holds what was
    // replaced.
    ASSERT_TRUE(restore(folder, outcome.Aside).Finished);
    EXPECT_EQ(DataStateOf(folder), changed);
}

// SQLite copies the pages a piece at a time; a save between two pieces
// makes it begin anew, so the copy is of one state, the save in it.
TEST_F(SafetyCopyTest, ALineSavedWhileTheCopyIsMadeIsWholeInItAndTheCopyIsSound) {
    struct TCase {
        const char* name;
        // Called after each piece copied, with its number.
        std::function<void(TSqlDatabase& db, int piece)> during;
    };
    const auto insert = [](TSqlDatabase& db) {
        TSqlQuery q(db, QStringLiteral("INSERT INTO tbVantrelo (PilotenName, Notizen) VALUES ('Neu', ?)"));
        q.bind(1, QString(3000, QLatin1Char('n')));
        EXPECT_TRUE(q.exec()) << q.errorText().toStdString();
    };
    const TCase cases[] = {
        {"saved between two pieces",
         [&](TSqlDatabase& db, int piece) {
             // The save falls between piece 2 and piece 3, so the copy must begin anew to hold it.
             if (piece == 2)
                 insert(db);
         }},
        {"a save's transaction open while a piece is copied",
         [&](TSqlDatabase& db, int piece) {
             // The write transaction stays open across pieces 2 to 4 and is committed after piece
             // 4, so the copy sees the save only once it is committed.
             if (piece == 2) {
                 EXPECT_TRUE(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
                 insert(db);
             } else if (piece == 4) {
                 EXPECT_TRUE(db.exec(QStringLiteral("COMMIT")));
             }
         }},
    };
    int number = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QStringLiteral("verein%1").arg(++number));
        // 40 lines here plus the one inserted during the copy: both the copy and its unpacked
        // check must count 41.
        MakeMarkedInstallation(folder, QStringLiteral("alt"), 40, false);
        TVantrelo v(folder);
        int pieces = 0;
        // A step of 1 copies the logbook in the smallest pieces, giving the callback many chances
        // to save between them.
        SetDatabaseCopySteps(1, [&] { c.during(v.DatabaseManager().Connection(), ++pieces); });
        QString copy;
        TSafetyCopyContents contents;
        QString error;
        ASSERT_TRUE(MakeSafetyCopy(v, DefaultSafetyCopyFolder(v.AppPath()), copy, contents, &error))
            << error.toStdString();
        // Cleared before the asserts, so a failing ASSERT cannot leave the hook running in the
        // next case.
        SetDatabaseCopySteps(0, {});
        ASSERT_GT(pieces, 4) << "the logbook was copied in too few pieces to save between them";
        EXPECT_EQ(contents.Eintraege, 41);
        // The restore's check reads the copy as any restore would:
        // PRAGMA integrity_check on the unpacked logbook.
        const QString elsewhere = path(QStringLiteral("anderswo%1").arg(number));
        // Another installation with no lines receives the copy, so the 41 counted come from the
        // copy alone.
        MakeMarkedInstallation(elsewhere, QStringLiteral("x"), 0, false);
        TSafetyCopyContents unpacked;
        ASSERT_TRUE(PrepareRestore(elsewhere, copy, unpacked, &error)) << error.toStdString();
        EXPECT_EQ(unpacked.Eintraege, 41);
        // PrepareRestore only unpacked and checked; discarding leaves the other installation as it
        // was.
        DiscardRestore(elsewhere);
    }
}

TEST_F(SafetyCopyTest, OnlyTheNewestTenRegularCopiesAreKept) {
    const QString folder = path(QStringLiteral("verein"));
    MakeMarkedInstallation(folder, QStringLiteral("alt"), 1, false);
    // The eleven older names plus the one made give twelve regular copies; ten stay.
    const QString copies = QDir(folder).filePath(QStringLiteral("Sicherung"));
    // Numbered names of one second sort as numbers; the copy made before a
    // restore and other files are no regular copies.
    const QStringList older = {
        "Vantrelo_Sicherung_20250101_090000.zip",    "Vantrelo_Sicherung_20250101_090000_2.zip",
        "Vantrelo_Sicherung_20250101_090000_10.zip", "Vantrelo_Sicherung_20250102_080000.zip",
        "Vantrelo_Sicherung_20250201_080000.zip",    "Vantrelo_Sicherung_20250301_080000.zip",
        "Vantrelo_Sicherung_20250401_080000.zip",    "Vantrelo_Sicherung_20250501_080000.zip",
        "Vantrelo_Sicherung_20250601_080000.zip",    "Vantrelo_Sicherung_20250701_080000.zip",
        "Vantrelo_Sicherung_20250801_080000.zip",
    };
    // These match no regular copy's name and are never deleted, whatever their date.
    const QStringList others = {"Vantrelo_Sicherung_20240101_080000_vor_Wiederherstellung.zip", "notiz.txt"};
    for (const QString& name : older + others) writeFile(QDir(copies).filePath(name), "alt");

    // The copy made now is the newest and is always kept.
    const QString made = QFileInfo(copyOf(folder)).fileName();

    // The two oldest go: "_10" comes after "_2".
    QStringList expected = older.mid(2) + others + QStringList{made};
    // entriesOf sorts by name, so the expectation is sorted the same way.
    expected.sort();
    EXPECT_EQ(entriesOf(copies), expected);
}

TEST_F(SafetyCopyTest, AFileThatIsNoCopyOrADamagedOneIsRefusedAndChangesNothing) {
    const QList<std::pair<QString, QByteArray>> good = membersOfACopy();
    // The description, two databases, ini, remark texts and host keys.
    ASSERT_EQ(good.size(), 6);
    // Copies the good members and swaps the bytes of the one named, keeping order and count.
    const auto with = [&good](const QString& name, const QByteArray& bytes) {
        auto members = good;
        for (auto& member : members)
            if (member.first == name)
                member.second = bytes;
        return members;
    };
    // Changes one field of the description's JSON; relies on the description being good.first().
    const auto describedAs = [&good, &with](const std::function<void(QJsonObject&)>& change) {
        QJsonObject description = QJsonDocument::fromJson(good.first().second).object();
        change(description);
        return with(QString::fromLatin1(kSafetyCopyDescriptionName), QJsonDocument(description).toJson());
    };
    const QString foreign = QStringLiteral("keine Vantrelo-Sicherung");
    const QString damaged = QStringLiteral("beschädigt");

    QString whyNot;
    QDir().mkpath(path(QStringLiteral("kaputt")));
    ASSERT_TRUE(MakeLogbookWithDamagedTable(path(QStringLiteral("kaputt")), QStringLiteral("tbOrte"), &whyNot))
        << whyNot.toStdString();
    {
        // fremd.db is plain SQLite with a table of no known name; anders.db is opened with another
        // key, so it does not open under the settings key.
        TSqlDatabase other;
        ASSERT_TRUE(other.open(path(QStringLiteral("fremd.db"))));
        ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE kunden (name TEXT)")));
        TSqlDatabase keyed;
        ASSERT_TRUE(keyed.open(path(QStringLiteral("anders.db")), "ein anderer Schlüssel"));
        ASSERT_TRUE(keyed.exec(QStringLiteral("CREATE TABLE tbEinstellungen (FTPServer TEXT)")));
    }
    // Each call overwrites datei.zip; only the returned bytes are used.
    const auto zipped = [this](const QList<std::pair<QString, QByteArray>>& members) {
        const QString file = path(QStringLiteral("datei.zip"));
        writeZip(file, members);
        return readFile(file);
    };
    QByteArray goodBytes = zipped(good);
    QByteArray flipped = goodBytes;
    // Inside the logbook's packed data, the largest member.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);

    struct TCase {
        const char* name;
        QByteArray file;
        QString reason;
    };
    const TCase cases[] = {
        {"a text file", "Hallo Verein", foreign},
        {"an archive without a description", zipped(good.mid(1)), foreign},
        {"another format's description",
         zipped(describedAs([](QJsonObject& d) { d.insert(QStringLiteral("Format"), QStringLiteral("Export")); })),
         foreign},
        {"a newer program's copy", zipped(describedAs([](QJsonObject& d) { d.insert(QStringLiteral("Version"), 2); })),
         "neueren"},
        {"a member it does not describe",
         zipped(good + QList{std::make_pair(QStringLiteral("start.sh"), QByteArray("rm"))}), foreign},
        {"a member outside the folder", zipped(good + QList{std::make_pair(QStringLiteral("../x"), QByteArray("x"))}),
         foreign},
        {"a member described and missing", zipped(good.mid(0, 5)), damaged},
        {"cut off", goodBytes.left(goodBytes.size() / 2), damaged},
        {"a byte changed", flipped, damaged},
        {"a damaged logbook",
         zipped(with(QStringLiteral("Vantrelo.db"), readFile(path(QStringLiteral("kaputt/Vantrelo.db"))))), damaged},
        {"another program's database",
         zipped(with(QStringLiteral("Vantrelo.db"), readFile(path(QStringLiteral("fremd.db"))))), foreign},
        {"settings under another key",
         zipped(with(QStringLiteral("Vantrelo_Einstellungen.db"), readFile(path(QStringLiteral("anders.db"))))),
         QStringLiteral("Einstellungsdatenbank")},
    };
    // This installation holds 3 lines and a custom language; every refused case must leave both
    // its data and its entries exactly as here.
    const QString folder = path(QStringLiteral("verein"));
    MakeMarkedInstallation(folder, QStringLiteral("alt"), 3, true);
    const TDataState before = DataStateOf(folder);
    const QStringList entries = entriesOf(folder);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes to the same file, so no case sees another case's bytes.
        const QString file = path(QStringLiteral("fall.zip"));
        writeFile(file, c.file);
        QString error;
        EXPECT_FALSE(restore(folder, file, &error).Finished);
        // Each reason is a part of the German message: "foreign", "damaged", "newer", or the
        // settings database.
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_EQ(DataStateOf(folder), before);
        EXPECT_EQ(entriesOf(folder), entries);
    }
    // And the good one restores.
    writeFile(path(QStringLiteral("fall.zip")), goodBytes);
    // The good bytes through the same path restore, so the failures above came from each case's
    // change alone.
    EXPECT_TRUE(restore(folder, path(QStringLiteral("fall.zip"))).Finished);
}
