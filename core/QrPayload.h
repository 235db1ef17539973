#pragma once
// The texts of the QR codes the program reads and makes, without any
// window: reading a decoded text into what it describes, scrambling the
// server-access text, and building the two texts the program makes.
//
// Every payload starts with a case-sensitive prefix; its rest is split at
// every ";" with empty fields kept. Reading never stores anything: a text
// that cannot be read (a foreign prefix, too few fields, a model code
// without its required tokens) says so, and the caller stores nothing.

#include <QString>
#include <QStringList>

#include "core/ModellRec.h"
#include "core/VantreloRecords.h"

enum class TQrArt { Unbekannt, Abmeldung, Modell, Timer, FtpZugang, Gelaende };

inline constexpr const char* kQrPrefixAbmeldung = "Abmeldung#";
inline constexpr const char* kQrPrefixModell = "Modell#";
inline constexpr const char* kQrPrefixTimer = "Timer#";
inline constexpr const char* kQrPrefixFtpZugang = "VKR_FtpQR#";
inline constexpr const char* kQrPrefixGelaende = "Gelaende#";

// A site code's fields and those at the end of a server-access code: six of them.
inline constexpr int kQrGelaendeFelder = 6;
// A server-access code carries thirteen fields.
inline constexpr int kQrFtpFelder = 13;

// The site of a site code or of a server-access code.
struct TQrGelaende {
    QString OrtsName;
    QString Strasse;
    QString Plz;
    QString Ort;
    double Latitude = 0;
    double Longitude = 0;
};

// What one decoded text describes.
struct TQrPayload {
    TQrArt Art = TQrArt::Unbekannt;
    // The text could be read: a known prefix with every field it needs.
    bool isOk = false;
    // Model, timed-entry and check-out codes.
    TModellRec Modell;
    // Site codes, and server-access codes that name a site (HatGelaende).
    TQrGelaende Gelaende;
    bool HatGelaende = false;
    // Server-access codes.
    TFTPRec Ftp;
};

// The kind of code by its prefix, tested in the order the dispatcher tests them.
TQrArt QrArtOf(const QString& text);
// The text behind the prefix split at ";", empty fields kept.
QStringList QrFields(const QString& text, TQrArt art);

// Reads a model, timed-entry or check-out code's tagged tokens into rec
// (which starts from TModellRec::Init); true when the code is valid: M, E,
// G and F accepted for a model or timer code, P for a check-out code.
bool ReadQrModellCode(TQrArt art, const QStringList& fields, TModellRec& rec);
// Six site fields; false when there are fewer, or all of them are empty.
bool ReadQrGelaende(const QStringList& fields, TQrGelaende& site);
// The thirteen fields of an unscrambled server-access payload; false when
// there are fewer. A guest day that is no "dd.mm.yyyy" day leaves 0.
bool ReadQrFtpZugang(const QStringList& fields, TFTPRec& rec, TQrGelaende& site, bool& hatGelaende);

// The whole text read, the server-access payload unscrambled with key.
TQrPayload ParseQrText(const QString& text, int key);

// The scrambling key of server-access codes: the environment variable
// VANTRELO_QR_KEY when it holds an integer from 0 to 31, else 13. Codes
// made by one installation read on another only with the same key.
int QrScrambleKey();
// Each UTF-16 code unit above 31 exclusive-or key, the others (line
// breaks, tabs) as they are; applied twice it gives the source back.
QString ScrambleText(const QString& source, int key);

// The site code "Gelaende#" + six fields, each followed by ";". False, with
// the message, when a field holds ";": such a code would read back wrong.
bool BuildGelaendeQrText(const TQrGelaende& fields, const QString& latitude, const QString& longitude, QString& text,
                         QString* error);
// The server-access code: "VKR_FtpQR#" + the scrambled thirteen fields
// (host, user, password, port, folder, guest day or "0", "T" for FTPS or
// "F", then the site's six fields, empty without a site). False, with the
// message, when a field holds ";".
bool BuildFtpQrText(const TFTPRec& rec, const QString& gastTag, const QStringList& gelaendeFelder, int key,
                    QString& text, QString* error);
// The message when a field of a code to make holds ";".
QString QrSemikolonMessage();
