// The QR payload parser: any decoded text (the scanner hands over what a
// code holds, UTF-8) gives a payload or "not readable", never a crash; the
// scrambling of server-access codes undoes itself.

#include "FuzzSupport.h"
#include "QrPayload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The default key, so the seeds of server-access codes unscramble.
    const TQrPayload payload = ParseQrText(text, 13);
    if (payload.isOk && payload.Art == TQrArt::Unbekannt)
        FuzzFinding("a text of no known kind was read");
    const int key = int(size % 32);
    if (ScrambleText(ScrambleText(text, key), key) != text)
        FuzzFinding("scrambling twice did not give the text back");
    return 0;
}
