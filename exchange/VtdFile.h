#pragma once
// The VTD exchange file: the logbook lines of one installation as XML,
// root "Vantrelo", one "Eintrag" element per line holding one element per
// column (ids left out), each with its "Typ" and, for the set columns, the
// legend in "Codes". Notes and the signature travel in CDATA sections.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/DateTimeLib.h"
#include "core/VantreloEintrag.h"

class TFieldManager;

// Writes the cursor's rows as a VTD file; rows imported from elsewhere only
// when isBackUp is set. The file appears only when complete. False, with
// the file and the reason in *error, when it could not be written; the
// caller tells the user ("Fehler beim Schreiben einer XML: ", WriteErrorText).
bool ExportAsXML(TFieldManager& cursor, const QString& aFileName, bool isBackUp, QString* error = nullptr);

// Reads one VTD file into new entries marked as imported, in file order,
// and hands each to take as soon as it is read; take answers false to stop
// reading there. Elements under the root other than "Eintrag" (and
// comments) are passed over. A line without a readable start, with an end
// that is no date or lies before its start (an end without a time of day
// is an open one), or with a field longer than its limit (ImportLimits.h),
// is left out with a line in protocol naming the file and the line (for the first lines of each reason; then one line
// gives how many more there were, see TProtocolCap). A root other than "Vantrelo" gives the protocol line "<name> ist
// keine Vantrelodatei" and no entries. False, with the reason in *error (file name, and line and column where the
// damage lies), when the file could not be read to its end: it cannot be opened, is too large, is not well-formed or
// cut off, nests too deep, declares entities that expand too far or holds a text, comment or element larger than
// ImportLimits::kMaxXmlTokenBytes. The lines handed over before a damage
// are complete; the caller may keep them.
bool ReadVtdEntries(const QString& aFile, QStringList& protocol, const std::function<bool(TVantreloEintragPtr)>& take,
                    QString* error = nullptr);
// Reads like ReadVtdEntries into a list; the reason a file was not read to
// its end is one more protocol line.
TListOfEintraege ReadVtdFile(const QString& aFile, QStringList& protocol);

// A date-time as this installation writes it ("dd.MM.yyyy HH:mm:ss", or
// the date alone), else in the US form ("M/d/yyyy h:mm:ss AM"); 0 when
// neither reads.
TDateTime ParseXmlDateTime(const QString& text);
// True for the element texts "true" and "wahr" in any case; false for
// anything else and for a missing element.
bool ParseXmlBoolean(const std::optional<QString>& elementText);
