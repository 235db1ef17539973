#pragma once
// The open lines of a day: who is checked in and not yet out. The field's
// board and the questions before a check-in both read them here, so the
// board shows exactly the lines a check-in is warned of.

#include <QList>
#include <QString>

#include "core/DateTimeLib.h"
#include "core/VantreloConst.h"

class TOrt;
class TVantrelo;

struct TOpenLine {
    int ID = -1;
    int OrtID = -1;
    QString Aufstiegsort;
    QString Pilot;
    QString Modellbezeichnung;
    TFrequenzCodes FrequenzCodes;
    QString Kanal;
    TDateTime Start = 0;
    bool istFlugleiter = false;
    bool wurdeImportiert = false;
};

// The valid lines started on day that are still open, earliest first.
// False with the database's reason when they could not be read.
bool ReadOpenLines(TVantrelo& vantrelo, const QDate& day, QList<TOpenLine>& lines, QString* error = nullptr);

// A line is at a site when it names the site's id; a line imported from
// another installation knows no id of ours (-1) and is at the site whose
// address it carries.
bool IsAtSite(int lineOrtId, const QString& lineAufstiegsort, int ortId, const QString& ortAdresse);

// 35 MHz and 40 MHz carry one transmitter on a channel, 5.8 GHz one
// picture: only there two models on one channel clash.
inline constexpr TFrequenz kExclusiveChannelBands[] = {f_35MHz, f_40MHz, f_5800MHz};
bool HasExclusiveChannels(TFrequenzCodes bands);
// A band's short name ("35MHz").
QString BandText(TFrequenz band);
// A line's pilot as the questions and the board name it: an imported
// line's with " (importiert)", all the logbook keeps of where it came from.
QString OpenLinePilot(const TOpenLine& line);
