// The server-access code written as files: apart from the accounts, as
// it takes the code's picture (Qt Gui), which only the window has; the
// batch program reads the accounts and links no graphics library.

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include "core/FileWriting.h"
#include "core/FtpAccounts.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

bool TFtpAccounts::ExportFtpQrCode(const QImage& QRCode, const QString& QRText, bool istGastCode,
                                   const QString& ExternFileName, QString* errorText) {
    // Only a name is taken from the caller: the files stay in the Export folder.
    QString name = QFileInfo(ExternFileName).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("VTD_%1FTP_Qr_Code.png").arg(istGastCode ? QStringLiteral("Gast_") : QString());
    const QString pngPath = QDir(fVantrelo.ExportPath()).filePath(name);

    QByteArray png;
    QBuffer buffer(&png);
    if (QRCode.isNull() || !buffer.open(QIODevice::WriteOnly) || !QRCode.save(&buffer, "PNG")) {
        if (errorText)
            *errorText = TranslateText(QStringLiteral("Das Bild des QR-Codes konnte nicht erstellt werden."));
        return false;
    }
    // Written beside the old files and put in their place only when
    // complete: a failure leaves the codes exported before.
    if (!SaveOwnerOnlyFile(pngPath, png, errorText))
        return false;
    if (QRText.trimmed().isEmpty())
        return true;

    QStringList lines = QRText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.last().isEmpty())
        lines.removeLast();  // a final line break ends the last line, it starts none
    QByteArray text("\xEF\xBB\xBF");
    for (const QString& line : lines) text += line.toUtf8() + "\r\n";
    const QFileInfo info(pngPath);
    return SaveOwnerOnlyFile(info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt")), text, errorText);
}
