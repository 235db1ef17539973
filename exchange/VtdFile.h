#pragma once
// The VTD exchange file: the logbook lines of one installation as XML,
// root "Vantrelo", one "Eintrag" element per line holding one element per
// column (ids left out), each with its "Typ" and, for the set columns, the
// legend in "Codes". Notes and the signature travel in CDATA sections.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "DateTimeLib.h"
#include "VantreloEintrag.h"

class TFieldManager;

// Writes the cursor's rows as a VTD file; rows imported from elsewhere only
// when isBackUp is set. The file appears only when complete; a failure
// shows "Fehler beim Schreiben einer XML: ..." and gives false.
bool ExportAsXML(TFieldManager& cursor, const QString& aFileName, bool isBackUp);

// Reads one VTD file into new entries marked as imported, in file order.
// Elements under the root other than "Eintrag" (and comments) are passed
// over; an entry without a readable start is left out with a protocol line.
// A root other than "Vantrelo" gives the protocol line "<name> ist keine
// Vantrelodatei" and no entries. A file that cannot be opened or is not
// well-formed XML throws EVantreloImportError and gives no entries at all.
TListOfEintraege ReadVtdFile(const QString& aFile, QStringList& protocol);
// Reads like ReadVtdFile, handing each entry to take as soon as it is read;
// take answers false to stop reading there. The damage of a file shows
// only at its end: the error is thrown after the entries before it were
// handed over, and the caller must then drop them.
void ReadVtdEntries(const QString& aFile, QStringList& protocol, const std::function<bool(TVantreloEintragPtr)>& take);

// A date-time as this installation writes it ("dd.MM.yyyy HH:mm:ss", or
// the date alone), else in the US form ("M/d/yyyy h:mm:ss AM"); 0 when
// neither reads.
TDateTime ParseXmlDateTime(const QString& text);
// True for the element texts "true" and "wahr" in any case; false for
// anything else and for a missing element.
bool ParseXmlBoolean(const std::optional<QString>& elementText);
