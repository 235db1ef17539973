#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kAnsiCodePage = "windows-1252";
}

QString DecodeUtf8OrAnsi(const QByteArray& bytes) {
    // Checked before decoding, so a file in the 8-bit code page is decoded
    // once, not twice: a large master-data file costs half the memory.
    if (QUtf8StringView(bytes).isValidUtf8())
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless).decode(bytes);
    QStringDecoder ansi(kAnsiCodePage);
    return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
}

QString DecodeTextFile(const QByteArray& bytes) {
    const auto marked = QStringConverter::encodingForData(bytes);
    if (!marked)
        return DecodeUtf8OrAnsi(bytes);
    QString text = QStringDecoder(*marked).decode(bytes);
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    return text;
}

QByteArray EncodeAnsiOrUtf8(const QString& text) {
    QStringEncoder ansi(kAnsiCodePage);
    if (ansi.isValid()) {
        const QByteArray bytes = ansi.encode(text);
        // The encoder puts a substitute byte in place of a character it has
        // no byte for; only a text that comes back whole was kept whole.
        if (!ansi.hasError() && QStringDecoder(kAnsiCodePage).decode(bytes) == text)
            return bytes;
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
