#pragma once
// The hand-off of a prepared message (recipients, subject, body, attached
// files) to the desktop's mail program, which shows it for sending. The
// program never sends mail itself.
//
// The desktop's own mail launcher (xdg-email) is tried first; it takes every
// part as a separate argument, so nothing in them reaches a shell. It runs
// on its own: the window never waits for it. When it cannot be started or
// ends with a failure, a "mailto:" link with every part percent-encoded is
// opened through the prompter.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "exchange/VantreloExporter.h"  // IMailHandOff

// The texts in order, separated by ";"; empty texts at the start leave no
// separator. With quote each text is put in single quotes (inner single
// quotes doubled). Nothing is encoded.
QString JoinMailList(const QStringList& texts, bool quote = false);

// English text of a Simple MAPI result code; kept for messages that carry
// such codes.
QString MapiErrorText(int code);

// "mailto:" + to + "?Subject=" + subject [+ "&cc=" + cc] [+ "&bcc=" + bcc]
// + "&Body=" + body + "&attachment=" + attachments. Every address and path
// is percent-encoded on its own and the encoded ones are joined by ";", so a
// ";", "&" or "?" inside a part cannot split or end it.
QUrl BuildMailtoLink(const QStringList& to, const QStringList& cc, const QStringList& bcc, const QString& subject,
                     const QString& body, const QStringList& attachments);

// The launcher the hand-off runs unless told otherwise: the environment
// variable VANTRELO_XDG_EMAIL when set, else "xdg-email" from the PATH.
QString DefaultXdgEmailProgram();

// Told, on the main thread, what the user is to read when a hand-off fails
// after the call has returned.
using TLateMailNotice = std::function<void(const QString& notice)>;

class TMailHandOff : public IMailHandOff {
public:
    // onLateFailure hears of a launcher that failed after the call had
    // returned, when the link was refused too: the hand-off shows nothing.
    explicit TMailHandOff(QString xdgEmailProgram = DefaultXdgEmailProgram(), TLateMailNotice onLateFailure = {});

    void setXdgEmailProgram(const QString& program) { fXdgEmailProgram = program; }
    QString xdgEmailProgram() const { return fXdgEmailProgram; }

    // Starts the launcher and returns at once (true). Should it fail to
    // start or end with a failure, the link is opened then, and when that
    // is refused too onLateFailure hears "Mailweitergabe nicht möglich.".
    // Without a launcher the link is opened at once; false (without an
    // error) when it is refused. Main thread only (its event loop reports
    // the launcher's end).
    bool SendEmailWithAttachment(const QStringList& to, const QStringList& cc, const QStringList& bcc,
                                 const QStringList& attachments, const QString& body, const QString& subject,
                                 QString* error = nullptr) override;

    // Launchers started and not yet ended (with their fall-back handled).
    static int RunningLaunchers();

    // The launcher's arguments: every value after its option, empty values left out.
    static QStringList XdgEmailArguments(const QStringList& to, const QStringList& cc, const QStringList& bcc,
                                         const QStringList& attachments, const QString& body, const QString& subject);

private:
    QString fXdgEmailProgram;
    TLateMailNotice fOnLateFailure;
};
