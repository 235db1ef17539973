// The QR payload reader: the bytes as UTF-8, read as a decoded QR text
// would be. A server-access code is also made from what was read and must
// read back to the same account.

#include <cmath>

#include "core/QrPayload.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const int key = size > 0 ? data[0] % 32 : 13;
    if (ScrambleText(ScrambleText(text, key), key) != text)
        FuzzFinding("scrambling twice does not give the text back");
    const TQrPayload payload = ParseQrText(text, key);
    if (payload.Art == TQrArt::Unbekannt && payload.isOk)
        FuzzFinding("a text of no known kind was read");
    if (payload.Modell.isOk != payload.isOk && payload.Art != TQrArt::FtpZugang && payload.Art != TQrArt::Gelaende &&
        payload.Art != TQrArt::Unbekannt)
        FuzzFinding("a model code's validity differs from the payload's");
    if (payload.Art != TQrArt::FtpZugang || !payload.isOk)
        return 0;
    QString made;
    const TFTPRec& ftp = payload.Ftp;
    const QStringList site{payload.Gelaende.OrtsName,
                           payload.Gelaende.Strasse,
                           payload.Gelaende.Plz,
                           payload.Gelaende.Ort,
                           QString(),
                           QString()};
    if (!BuildFtpQrText(ftp, QStringLiteral("0"), site, key, made, nullptr))
        return 0;  // a field held ";": no code is made
    const TQrPayload again = ParseQrText(made, key);
    if (!again.isOk || again.Ftp.HostName != ftp.HostName || again.Ftp.UserName != ftp.UserName ||
        again.Ftp.Password != ftp.Password || again.Ftp.Port != ftp.Port || again.Ftp.Dir != ftp.Dir ||
        again.Ftp.UseFTPS != ftp.UseFTPS)
        FuzzFinding("a server-access code made from a read one reads back otherwise");
    return 0;
}
