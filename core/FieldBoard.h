#pragma once
// "Jetzt am Platz": the field's board of one site, made from the logbook's
// open lines of the day, as the page and the batch run -amplatz show it.
// Nothing here keeps state: the board is made anew for the clock given.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/OpenLines.h"

class TOrt;
class TVantrelo;

struct TBoardFlight {
    // With " (importiert)" for a line from another installation.
    QString Pilot;
    QString Modell;
    // The band's short form and the channel ("35MHz / 7"), the band alone
    // without a channel.
    QString Frequenz;
    TDateTime Seit = 0;
    // The line the timer runs on this installation.
    bool Timer = false;
};

struct TBoardChannels {
    QString Band;
    QStringList Kanaele;
};

struct TFieldBoard {
    QString Ort;
    QList<TBoardFlight> InDerLuft;
    // The open flight-director lines' pilots, each with its start.
    QList<TBoardFlight> Flugleiter;
    // Only the bands with one transmitter per channel, in the bands' order.
    QList<TBoardChannels> Kanaele;
};

// The board of a site from the open lines of its day; timerId is the line
// the timer runs (-1 for none).
TFieldBoard MakeFieldBoard(const QList<TOpenLine>& open, const TOrt& ort, int timerId);
// The id of the line the timer runs on this installation, from its
// recovery file; -1 when none runs today.
int RunningTimerId(TVantrelo& vantrelo);

// One line of the board as a screen reader and the text board say it.
// With jetzt, the minutes in the air follow the start.
QString BoardFlightText(const TBoardFlight& flight, TDateTime jetzt = 0);
QString BoardFlugleiterText(const TFieldBoard& board);
QString BoardChannelsText(const TBoardChannels& channels);
// The whole board as text, translated, for -amplatz.
QString FieldBoardText(const TFieldBoard& board);
