#include <gtest/gtest.h>

#include <QStringEncoder>

#include "OrdinalLib.h"
#include "TextCodec.h"
#include "VantreloConst.h"

TEST(TextCodec, Windows1252WhileEveryCharacterFitsElseUtf8WithMark) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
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
    const QString text = QString::fromUtf8("Łódź");
    EXPECT_EQ(DecodeTextFile(QStringEncoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text)),
              text);
    EXPECT_EQ(DecodeTextFile(QStringEncoder(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom).encode(text)),
              text);
}

TEST(OrdinalLib, OutOfRangeReadsAsTheDefault) {
    struct Case {
        qint64 value;
        TFrequenz expected;
    };
    for (const Case c : {Case{0, f_2400MHz}, Case{7, f_Sonstige}, Case{3, f_868MHz}, Case{8, f_35MHz},
                         Case{-1, f_35MHz}, Case{qint64(1) << 32, f_35MHz}})
        EXPECT_EQ(OrdinalOrDefault(c.value, f_Sonstige, f_35MHz), c.expected) << c.value;
}
