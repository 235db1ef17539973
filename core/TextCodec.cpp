#include "core/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

namespace {

constexpr const char* kAnsiCodePage = "windows-1252";

// UTF-16 without a byte-order mark: text of Latin letters has a NUL in
// every other byte, in the high half of each unit, which no 8-bit text
// and no UTF-32 (NULs in both halves) has. Judged on the start of the file.
std::optional<QStringConverter::Encoding> Utf16ByItsNuls(const QByteArray& bytes) {
    const qsizetype n = std::min<qsizetype>(bytes.size(), 64 * 1024) & ~qsizetype(1);
    qsizetype even = 0;
    qsizetype odd = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        even += bytes.at(i) == '\0';
        odd += bytes.at(i + 1) == '\0';
    }
    const qsizetype units = n / 2;
    if (units == 0)
        return std::nullopt;
    if (odd * 2 >= units && even * 8 < odd)
        return QStringConverter::Utf16LE;
    if (even * 2 >= units && odd * 8 < even)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

}  // namespace

QString DecodeUtf8OrAnsi(const QByteArray& bytes) {
    // Checked before decoding, so a file in the 8-bit code page is decoded
    // once, not twice: a large master-data file costs half the memory.
    if (QUtf8StringView(bytes).isValidUtf8())
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless).decode(bytes);
    QStringDecoder ansi(kAnsiCodePage);
    return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
}

QString DecodeTextFile(const QByteArray& bytes) {
    auto marked = QStringConverter::encodingForData(bytes);
    if (!marked)
        marked = Utf16ByItsNuls(bytes);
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
