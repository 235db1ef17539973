/*
 * Checks the text codec both ways. EncodeAnsiOrUtf8 writes windows-1252 when every character fits
 * and otherwise writes UTF-8 behind a byte order mark. DecodeTextFile turns each of these, and
 * UTF-16 with or without a mark, back into the same text. A last test checks that OrdinalOrDefault
 * maps an out-of-range number to the default it is given.
 */
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "core/OrdinalLib.h"
#include "core/TextCodec.h"
#include "core/VantreloConst.h"

// Each case is checked in both directions, so the expected bytes must decode back to exactly the
// text. An empty text gives no bytes at all, not even a mark.
TEST(TextCodec, Windows1252WhileEveryCharacterFitsElseUtf8WithMark) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // The second text uses only characters that windows-1252 has, so each becomes one byte. The
    // third and fourth hold characters outside it, so the whole text goes to UTF-8 with the mark
    // in front.
    const Case cases[] = {
        {QString(), QByteArray()},
        {QString::fromUtf8("Grüße 5 € – „x“"), QByteArray("Gr\xFC\xDF"
                                                          "e 5 \x80 \x96 \x84x\x93")},
        {QString::fromUtf8("Łódź"), QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3"
                                               "d\xC5\xBA")},
        {QString::fromUtf8("Flug ✈"), QByteArray("\xEF\xBB\xBF"
                                                 "Flug \xE2\x9C\x88")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeAnsiOrUtf8(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.text.toStdString();
    }
    // DecodeTextFile also reads UTF-16 in either byte order when a mark is written in front.
    const QString text = QString::fromUtf8("Łódź");
    EXPECT_EQ(DecodeTextFile(QStringEncoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text)),
              text);
    EXPECT_EQ(DecodeTextFile(QStringEncoder(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom).encode(text)),
              text);
}

// A spreadsheet's "Unicode text" is UTF-16, often without a mark: every
// other byte of Latin text is NUL. Text in 8-bit or UTF-8 has no NULs, and
// UTF-32 has them in both halves of a unit, so neither is taken for UTF-16.
TEST(TextCodec, Utf16WithoutMarkIsKnownByItsNuls) {
    const QString text = QStringLiteral("Name;VorName;\r\n\"Müller\";\"Jürgen\";\r\n");
    QByteArray utf32;
    // Builds UTF-32LE by hand: the low byte, the next byte, then two NULs for each character. Its
    // NULs come in pairs, so this data must not be taken for UTF-16.
    for (const char32_t c : text.toUcs4()) utf32.append(char(c & 0xFF)).append(char(c >> 8)).append(2, '\0');
    // A UTF-16LE stream that is missing its last byte still decodes and loses only the last
    // character. The UTF-32 bytes must decode exactly as DecodeUtf8OrAnsi reads them, which shows
    // they were not read as UTF-16. A single byte is too short to judge and reads as itself.
    const struct {
        const char* was;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-16LE", QStringEncoder(QStringConverter::Utf16LE).encode(text), text},
        {"UTF-16BE", QStringEncoder(QStringConverter::Utf16BE).encode(text), text},
        {"UTF-16LE cut off in a unit", QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(text)).chopped(1),
         text.chopped(1)},
        {"UTF-8", text.toUtf8(), text},
        {"windows-1252", EncodeAnsiOrUtf8(text), text},
        {"UTF-32LE", utf32, DecodeUtf8OrAnsi(utf32)},
        {"one byte", QByteArray("x"), QStringLiteral("x")},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.was;
}

// Values from 0 up to the ordinal of the second argument (7 here) map to that enumerator. The
// values 8, -1 and 2^32 all give the third argument. For 2^32 this shows the 64-bit value is not
// cut to 32 bits, since a cut would turn it into 0 and so into f_2400MHz.
TEST(OrdinalLib, OutOfRangeReadsAsTheDefault) {
    struct Case {
        qint64 value;
        TFrequenz expected;
    };
    for (const Case c : {Case{0, f_2400MHz}, Case{7, f_Sonstige}, Case{3, f_868MHz}, Case{8, f_35MHz},
                         Case{-1, f_35MHz}, Case{qint64(1) << 32, f_35MHz}})
        EXPECT_EQ(OrdinalOrDefault(c.value, f_Sonstige, f_35MHz), c.expected) << c.value;
}
