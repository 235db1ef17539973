#pragma once
// The hand-off of a prepared message (recipients, subject, body, attached
// files) to the desktop's mail program, which shows it for sending. The
// program never sends mail itself.
//
// The desktop's own mail launcher (xdg-email) is tried first; it takes every
// part as a separate argument, so nothing in them reaches a shell. When it is
// missing or fails, a "mailto:" link with every part percent-encoded is
// opened through the prompter.

#include <QString>
#include <QStringList>
#include <QUrl>

#include "VantreloExporter.h"  // IMailHandOff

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

class TMailHandOff : public IMailHandOff {
public:
    explicit TMailHandOff(QString xdgEmailProgram = DefaultXdgEmailProgram());

    void setXdgEmailProgram(const QString& program) { fXdgEmailProgram = program; }
    QString xdgEmailProgram() const { return fXdgEmailProgram; }
    // How long the launcher may run before it counts as started; some mail
    // programs keep the launcher waiting until their window closes.
    void setLauncherTimeout(int msecs) { fLauncherTimeout = msecs; }

    // The launcher, then the link. False only when neither could be started.
    // Main thread only.
    bool SendEmailWithAttachment(const QStringList& to, const QStringList& cc, const QStringList& bcc,
                                 const QStringList& attachments, const QString& body, const QString& subject) override;

    // The launcher alone: true when it ended with success or is still
    // running after the timeout.
    bool SendXdgEmail(const QStringList& to, const QStringList& cc, const QStringList& bcc,
                      const QStringList& attachments, const QString& body, const QString& subject);

private:
    QString fXdgEmailProgram;
    int fLauncherTimeout = 10000;
};
