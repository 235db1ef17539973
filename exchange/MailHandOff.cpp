#include "exchange/MailHandOff.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <atomic>

#include "core/Environment.h"
#include "core/PrivateProcess.h"
#include "core/Prompter.h"  // the link is opened through the prompter
#include "lang/Translate.h"

namespace {

std::atomic<int> gRunningLaunchers = 0;

// The addresses of a recipient list: an entry may hold several addresses
// separated by ";" as typed in the settings; each goes on its own.
QStringList MailAddresses(const QStringList& entries) {
    QStringList addresses;
    for (const QString& entry : entries) {
        for (const QString& part : entry.split(QLatin1Char(';'))) {
            const QString address = part.trimmed();
            if (!address.isEmpty())
                addresses.append(address);
        }
    }
    return addresses;
}

QStringList NonEmpty(const QStringList& texts) {
    QStringList result;
    for (const QString& text : texts)
        if (!text.isEmpty())
            result.append(text);
    return result;
}

// '@' is allowed as it stands in both the link's address part and its
// query; everything else outside the unreserved characters is encoded.
QString Encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("@")));
}

QString EncodedList(const QStringList& texts) {
    QStringList encoded;
    for (const QString& text : texts) encoded.append(Encoded(text));
    return JoinMailList(encoded);
}

}  // namespace

QString JoinMailList(const QStringList& texts, bool quote) {
    QString result;
    for (const QString& text : texts) {
        if (!result.isEmpty())
            result += QLatin1Char(';');
        if (quote)
            result +=
                QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        else
            result += text;
    }
    return result;
}

QString MapiErrorText(int code) {
    switch (code) {
        case 1:
            return QStringLiteral("User cancelled request");
        case 2:
            return QStringLiteral("General MAPI failure");
        case 3:
            return QStringLiteral("Logon failure");
        case 4:
            return QStringLiteral("Disk full");
        case 5:
            return QStringLiteral("Insufficient memory");
        case 6:
            return QStringLiteral("Access denied");
        case 8:
            return QStringLiteral("Too many sessions");
        case 9:
            return QStringLiteral("Too many files open");
        case 10:
            return QStringLiteral("Too many recipients");
        case 11:
            return QStringLiteral("Attachment not found");
        case 12:
            return QStringLiteral("Failed to open attachment");
        case 13:
            return QStringLiteral("Failed to write attachment");
        case 14:
            return QStringLiteral("Unknown recipient");
        case 15:
            return QStringLiteral("Invalid recipient type");
        case 16:
            return QStringLiteral("No messages");
        case 17:
            return QStringLiteral("Invalid message");
        case 18:
            return QStringLiteral("Text too large.");
        case 19:
            return QStringLiteral("Invalid session");
        case 20:
            return QStringLiteral("Type not supported");
        case 21:
            return QStringLiteral("Ambiguous recipient");
        case 22:
            return QStringLiteral("Message in use");
        case 23:
            return QStringLiteral("Network failure");
        case 24:
            return QStringLiteral("Invalid edit fields");
        case 25:
            return QStringLiteral("Invalid recipients");
        case 26:
            return QStringLiteral("Not supported");
        default:
            return QStringLiteral("Unknown Error Code: ") + QString::number(code);
    }
}

QUrl BuildMailtoLink(const QStringList& to, const QStringList& cc, const QStringList& bcc, const QString& subject,
                     const QString& body, const QStringList& attachments) {
    const QString ccText = EncodedList(MailAddresses(cc));
    const QString bccText = EncodedList(MailAddresses(bcc));
    QString link =
        QStringLiteral("mailto:") + EncodedList(MailAddresses(to)) + QStringLiteral("?Subject=") + Encoded(subject);
    if (!ccText.isEmpty())
        link += QStringLiteral("&cc=") + ccText;
    if (!bccText.isEmpty())
        link += QStringLiteral("&bcc=") + bccText;
    link +=
        QStringLiteral("&Body=") + Encoded(body) + QStringLiteral("&attachment=") + EncodedList(NonEmpty(attachments));
    return QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
}

QString DefaultXdgEmailProgram() {
    const QString configured = Environment::MailProgram();
    return configured.isEmpty() ? QStringLiteral("xdg-email") : configured;
}

TMailHandOff::TMailHandOff(QString xdgEmailProgram, TLateMailNotice onLateFailure)
    : fXdgEmailProgram(std::move(xdgEmailProgram)), fOnLateFailure(std::move(onLateFailure)) {}

int TMailHandOff::RunningLaunchers() {
    return gRunningLaunchers;
}

QStringList TMailHandOff::XdgEmailArguments(const QStringList& to, const QStringList& cc, const QStringList& bcc,
                                            const QStringList& attachments, const QString& body,
                                            const QString& subject) {
    // Every value follows its option, so no address, text or path can be
    // taken for an option of its own; the launcher refuses empty values.
    QStringList arguments{QStringLiteral("--utf8")};
    const auto addOption = [&arguments](const QString& option, const QString& value) {
        if (!value.isEmpty())
            arguments << option << value;
    };
    for (const QString& address : MailAddresses(to)) addOption(QStringLiteral("--to"), address);
    for (const QString& address : MailAddresses(cc)) addOption(QStringLiteral("--cc"), address);
    for (const QString& address : MailAddresses(bcc)) addOption(QStringLiteral("--bcc"), address);
    addOption(QStringLiteral("--subject"), subject);
    addOption(QStringLiteral("--body"), body);
    for (const QString& file : attachments) addOption(QStringLiteral("--attach"), file);
    return arguments;
}

bool TMailHandOff::SendEmailWithAttachment(const QStringList& to, const QStringList& cc, const QStringList& bcc,
                                           const QStringList& attachments, const QString& body, const QString& subject,
                                           QString*) {
    const QUrl link = BuildMailtoLink(to, cc, bcc, subject, body, attachments);
    if (fXdgEmailProgram.isEmpty())
        return Prompter()->openUrl(link);

    // Some mail programs keep the launcher waiting until their window
    // closes, so nothing here waits for it: its end is reported by the
    // event loop. The process object lives until then (freeing it would
    // end the launcher and the mail program with it).
    auto* process = new QProcess;
    process->setProgram(fXdgEmailProgram);
    process->setArguments(XdgEmailArguments(to, cc, bcc, attachments, body, subject));
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The mail program may be started by the launcher and keep running:
    // what it saves is the user's business, not private by our mask.
    process->setChildProcessModifier(RestoreUserFileMask);
    const auto ended = [process, link, onLateFailure = fOnLateFailure](bool ok) {
        if (!ok && !Prompter()->openUrl(link) && onLateFailure)
            onLateFailure(TranslateText(QStringLiteral("Mailweitergabe nicht möglich.")));
        --gRunningLaunchers;
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [ended](QProcess::ProcessError error) {
        // A launcher that did start ends through finished below.
        if (error == QProcess::FailedToStart)
            ended(false);
    });
    QObject::connect(process, &QProcess::finished, process, [ended](int exitCode, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit && exitCode == 0);
    });
    ++gRunningLaunchers;
    process->start();
    return true;
}
