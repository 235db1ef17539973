// The recovery file "LastStart.txt": its bytes decoded as the window
// decodes them (a byte-order mark, else UTF-8 or the 8-bit code page),
// then read as the running timed entry.

#include <QStringConverter>

#include "core/TextCodec.h"
#include "core/VantreloEintrag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text;
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        text = decoder.decode(bytes);
    } else {
        text = DecodeUtf8OrAnsi(bytes);
    }
    // A start of any day reads; the window then compares it with today.
    TVantreloEintrag eintrag;
    eintrag.FromJson(text);
    return 0;
}
