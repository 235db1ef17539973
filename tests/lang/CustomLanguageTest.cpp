// The custom language file: encodings, positions, refusal of long files.

#include <gtest/gtest.h>

#include <QDir>
#include <QStringDecoder>

#include "tests/common/SmallFilesystem.h"
#include "tests/lang/LanguageFixture.h"

namespace {

using CustomLanguageTest = LanguageTest;

// A file translating the given rows, German text before "=", in row order.
QStringList customLines(const QMap<int, QString>& translations) {
    const QStringList de = TSprachValues::GetDeutscheVorlage();
    QStringList lines;
    // Each row becomes its German text, "=", and the map's value for that row; a row the map lacks
    // gets an empty QString, so its line ends in "=" and the row stays untranslated.
    for (int row = 0; row < de.size(); ++row) lines.append(de.at(row) + "=" + translations.value(row));
    return lines;
}

// Compared word for word with what the message handler records when a file holds one non-blank
// line more than there are rows.
const QString kTooMany = "File not OK, contains more than 289 lines";

TEST_F(CustomLanguageTest, Utf8FileTranslatesByPosition) {
    // Row 13 is the "Bemerkungen:" row and row 29 the "Pilot" row; the lookup of lowercase "pilot"
    // below still finds row 29.
    writeCustomFile(customLines({{13, QString::fromUtf8("Anmärkningar:")}, {29, "Pilotti"}}));
    switchTo(TAppLanguage::custom);
    EXPECT_EQ(GetSprachmanager().Language(), TAppLanguage::custom);
    EXPECT_EQ(TranslateText("Bemerkungen:"), QString::fromUtf8("Anmärkningar:"));
    EXPECT_EQ(TranslateText("pilot"), "Pilotti");
    // A row without translation keeps its German text.
    EXPECT_EQ(TranslateText("Speichern"), "Speichern");
    // A well-formed file must reach the recording handler with nothing.
    EXPECT_TRUE(messages.isEmpty());

    // ExterneSprache holds only the translations, one per row, with "" where a line has nothing
    // after "=", as row 0 has here.
    const QStringList custom = GetSprachmanager().ExterneSprache();
    ASSERT_EQ(custom.size(), TSprachValues::RowCount);
    EXPECT_EQ(custom.at(29), "Pilotti");
    EXPECT_EQ(custom.at(0), "");
}

TEST_F(CustomLanguageTest, Windows1252FileIsAccepted) {
    QStringList lines =
        customLines({{13, QString::fromUtf8("Remarques à noter:")}, {20, QString::fromUtf8("Sauvegarder €")}});
    // Encoded without byte-order mark and with CR LF, so the reader gets bytes that are not valid
    // UTF-8 for "à" and "€" and must still read them as this code page.
    QStringEncoder ansi("windows-1252");
    ASSERT_TRUE(ansi.isValid());
    const QByteArray bytes = ansi.encode(lines.join("\r\n"));
    // Every character must be representable, or a failure below would say nothing about the
    // reader.
    ASSERT_FALSE(ansi.hasError());
    writeFile(path("Language_Custom.txt"), bytes);

    switchTo(TAppLanguage::custom);
    EXPECT_EQ(TranslateText("Bemerkungen:"), QString::fromUtf8("Remarques à noter:"));
    EXPECT_EQ(TranslateText("Speichern"), QString::fromUtf8("Sauvegarder €"));
}

TEST_F(CustomLanguageTest, BlankLinesDoNotCountAndGermanPartIsNotCompared) {
    // LF line ends, no byte-order mark, blank lines, other texts before "=".
    writeFile(path("Language_Custom.txt"), "\n   \nfirst=A\n\t\nsecond=B\n\n\nanything=C=D\nno separator\n");
    // SetLanguage alone suffices here: each test starts without a manager, so custom is a change
    // from the start language and the file is read.
    GetSprachmanager().SetLanguage(TAppLanguage::custom);
    const QStringList de = TSprachValues::GetDeutscheVorlage();
    // The part before "=" is not compared: "first" and "second" land in rows 0 and 1 only by
    // position, and blank or whitespace-only lines take no row.
    EXPECT_EQ(TranslateText(de.at(0)), "A");
    EXPECT_EQ(TranslateText(de.at(1)), "B");
    // Only the first "=" separates, so "anything=C=D" yields "C=D"; "no separator" still takes row
    // 3 but with an empty translation, so row 3 keeps its German text.
    EXPECT_EQ(TranslateText(de.at(2)), "C=D");
    EXPECT_EQ(TranslateText(de.at(3)), de.at(3));
    const QStringList custom = GetSprachmanager().ExterneSprache();
    ASSERT_EQ(custom.size(), TSprachValues::RowCount);
    EXPECT_EQ(custom.at(3), "");
}

TEST_F(CustomLanguageTest, ByteOrderMarkIsNoLine) {
    // The mark is dropped and the CR LF after it leaves an empty line, which is skipped, so
    // "first=A" is row 0, whose German text is "(von)".
    writeFile(path("Language_Custom.txt"), "\xEF\xBB\xBF\r\nfirst=A\r\n");
    GetSprachmanager().SetLanguage(TAppLanguage::custom);
    EXPECT_EQ(TranslateText("(von)"), "A");
}

TEST_F(CustomLanguageTest, RowCountLinesPlusBlanksAreAcceptedOneMoreIsRefused) {
    QStringList lines = customLines({{13, "Notes:"}});
    // Two blank lines make the file longer than RowCount but are not counted, so it must still be
    // accepted.
    lines.insert(5, "");
    lines.insert(9, "  ");
    writeCustomFile(lines);
    GetSprachmanager().SetLanguage(TAppLanguage::custom);
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Notes:");
    EXPECT_TRUE(messages.isEmpty());
    // Dropping the manager makes the next SetLanguage a change again, which reads the file anew.
    FreeSprachmanager();

    // With one more non-blank line the whole file is refused: one message, no translation at all
    // and an empty Translate().
    lines.append("extra=line");
    writeCustomFile(lines);
    GetSprachmanager().SetLanguage(TAppLanguage::custom);
    EXPECT_EQ(messages, QStringList{kTooMany});
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Bemerkungen:");
    EXPECT_TRUE(GetSprachmanager().Translate().isEmpty());

    // Every read shows it again: the change back reads the file once more.
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    // Leaving custom reads the file again to build the way back, and ExterneSprache reads it once
    // more; each read records the message anew.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(GetSprachmanager().ExterneSprache().isEmpty());
    EXPECT_EQ(messages.size(), 3);
}

// A file a line short or long, as a hand edit leaves it: each translation
// stays in the row its German text names, for the translator and for the
// editor. The row of a missing line is empty, a line of no row is glued to
// no translation, and what the editor saves from it reads the same again.
TEST_F(CustomLanguageTest, ALineTooFewOrTooManyMovesNoTranslation) {
    const QStringList de = TSprachValues::GetDeutscheVorlage();
    QStringList all;
    QStringList lines;
    for (int row = 0; row < TSprachValues::RowCount; ++row) {
        all << QStringLiteral("t%1").arg(row);
        lines << de.at(row) + "=" + all.last();
    }
    // Gives the expected texts with one row emptied, as a missing line leaves it.
    const auto without = [](QStringList list, int row) {
        list[row].clear();
        return list;
    };
    QStringList elevenMore = lines;
    for (int i = 0; i < 11; ++i) elevenMore << QStringLiteral("extra%1=zusatz%1").arg(i);
    QStringList repeated = lines;
    // The copy sits directly behind row 29, so every later line is one position off while its
    // German text still names its row.
    repeated.insert(30, lines.at(29));  // "Pilot", also the German text of row 158

    const struct {
        const char* name;
        QStringList file;
        QStringList texts;
    } cases[] = {
        {"short by one in the middle", QStringList(lines).mid(0, 100) + lines.mid(101), without(all, 100)},
        {"short by one at the end", lines.mid(0, 288), without(all, 288)},
        {"long by one at the end", lines + QStringList{"extra=zusatz"}, all},
        {"long by one in the middle", repeated, all},
        {"long by eleven", elevenMore, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the line count decides refusal, so both "long by one" cases are refused even though
        // their texts still align.
        const bool accepted = c.file.size() <= TSprachValues::RowCount;
        messages.clear();
        writeCustomFile(c.file);
        // EditableCustomTexts aligns by German text even for a refused file, so the editor shows
        // every translation in its own row.
        EXPECT_EQ(GetSprachmanager().EditableCustomTexts(), c.texts);
        EXPECT_EQ(GetSprachmanager().ExterneSprache(), accepted ? c.texts : QStringList());
        switchTo(TAppLanguage::custom);
        // In the short case row 101 follows the missing line; "t101" shows it was placed by its
        // German text and not by position.
        EXPECT_EQ(TranslateText(de.at(101)), accepted ? "t101" : de.at(101));
        EXPECT_EQ(TranslateText(de.at(100)), accepted && !c.texts.at(100).isEmpty() ? c.texts.at(100) : de.at(100));
        EXPECT_EQ(messages.isEmpty(), accepted);

        QStringList saved;
        const QStringList editable = GetSprachmanager().EditableCustomTexts();
        // The save writes exactly RowCount lines in row order, so even a refused file comes back
        // accepted with the same texts.
        for (int row = 0; row < TSprachValues::RowCount; ++row) saved << de.at(row) + "=" + editable.at(row);
        writeCustomFile(saved);
        EXPECT_EQ(GetSprachmanager().ExterneSprache(), c.texts);
        // Returns to German so the next case starts from the same language as this one.
        switchTo(TAppLanguage::de);
    }
}

TEST_F(CustomLanguageTest, MissingFileLeavesEveryTextUnchangedWithoutMessage) {
    switchTo(TAppLanguage::custom);
    EXPECT_EQ(GetSprachmanager().Language(), TAppLanguage::custom);
    // Unlike a refused file, a missing one makes the custom language active with no texts and no
    // message.
    EXPECT_TRUE(GetSprachmanager().ExterneSprache().isEmpty());
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Bemerkungen:");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CustomLanguageTest, FileIsTakenFromAppPath) {
    QDir().mkpath("data");
    // LF ends and no byte-order mark; the one line becomes row 0, the "(von)" row.
    writeFile(path("data/Language_Custom.txt"), "a=Eins\n");
    TSprachmanager& manager = GetSprachmanager();
    // Before SetAppPath the file name lies in the current folder.
    EXPECT_EQ(manager.GetCustomFileName(), QDir::current().filePath("Language_Custom.txt"));
    manager.SetAppPath(path("data"));
    EXPECT_EQ(manager.GetCustomFileName(), path("data/Language_Custom.txt"));
    manager.SetLanguage(TAppLanguage::custom);
    EXPECT_EQ(TranslateText("(von)"), "Eins");
}

TEST_F(CustomLanguageTest, SettingTheActiveLanguageAgainReadsNothing) {
    writeCustomFile(customLines({{13, "Old"}}));
    TSprachmanager& manager = GetSprachmanager();
    manager.SetLanguage(TAppLanguage::custom);
    writeCustomFile(customLines({{13, "New"}}));
    // Setting the language that is already active returns without reading, so "Old" stays in
    // force.
    manager.SetLanguage(TAppLanguage::custom);
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Old");

    // The change back reads the file again: its pairs start from the new texts.
    manager.SetLanguage(TAppLanguage::de);
    // The change back builds its pairs from the file as it is now: "New" leads to row 13, and
    // "Old" is no longer known.
    EXPECT_EQ(TranslateText("New"), "Bemerkungen:");
    EXPECT_EQ(TranslateText("Old"), "Old");
    manager.SetLanguage(TAppLanguage::custom);
    EXPECT_EQ(TranslateText("Bemerkungen:"), "New");
}

TEST_F(CustomLanguageTest, ChangingBackFromCustomUsesTheFileAsSource) {
    writeCustomFile(customLines({{13, "Notes:"}}));
    TSprachmanager& manager = GetSprachmanager();
    manager.SetLanguage(TAppLanguage::custom);
    manager.SetLanguage(TAppLanguage::de);
    // Leaving custom translates back through the file's texts, so "Notes:" finds row 13's German.
    EXPECT_EQ(TranslateText("Notes:"), "Bemerkungen:");
    // Rows without translation have no source text and find nothing.
    EXPECT_EQ(TranslateText("Speichern"), "Speichern");
}

TEST_F(CustomLanguageTest, UnreadableFileGivesNoCustomTextsAndNoMessage) {
    // A folder with the file's name cannot be read as a file; LoadCustomFile fails, and the custom
    // language then acts as with no file at all.
    QDir().mkdir("Language_Custom.txt");
    QStringList lines;
    EXPECT_FALSE(GetSprachmanager().LoadCustomFile(lines));
    GetSprachmanager().SetLanguage(TAppLanguage::custom);
    EXPECT_TRUE(GetSprachmanager().ExterneSprache().isEmpty());
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Bemerkungen:");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CustomLanguageTest, TemplateHoldsGermanAndSpanishIn8BitCodePage) {
    TSprachmanager& manager = GetSprachmanager();
    // An empty folder name fails and writes nothing into the current folder.
    EXPECT_FALSE(manager.MakeVorlage(QString()));
    EXPECT_TRUE(QDir(dir()).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(manager.MakeVorlage(dir()));
    const QByteArray bytes = readFile(path("Sprach_Vorlage_Spanisch.txt"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Each row ends in CR LF, including the last, so the count of line ends equals the row count.
    EXPECT_EQ(bytes.count("\r\n"), TSprachValues::RowCount);
    QStringDecoder ansi("windows-1252");
    const QStringList lines = QString(ansi.decode(bytes)).split("\r\n");
    EXPECT_EQ(lines.at(13), "Bemerkungen:=Observaciones:");
    EXPECT_EQ(lines.at(33), QString::fromUtf8("Unterschrift löschen=Borrar firma"));
    // "ö" is stored as one code-page byte, so reading the bytes as UTF-8 cannot give it back.
    EXPECT_FALSE(QString::fromUtf8(bytes).contains(QString::fromUtf8("ö")));
}

TEST_F(CustomLanguageTest, TemplateOnAFullDiskKeepsTheOldOne) {
    TSmallFilesystem fs;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 64 * 1024);
    writeFile(fs.FilePath("Sprach_Vorlage_Spanisch.txt"), "alt\r\n");
    fs.FillUp();
    EXPECT_FALSE(GetSprachmanager().MakeVorlage(fs.Path()));
    // A failed write leaves the old template byte for byte.
    EXPECT_EQ(readFile(fs.FilePath("Sprach_Vorlage_Spanisch.txt")), QByteArray("alt\r\n"));
    // Besides the old template and the filler no file remains, hidden ones included.
    EXPECT_EQ(QDir(fs.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Sprach_Vorlage_Spanisch.txt", "filler"}));
}

}  // namespace
