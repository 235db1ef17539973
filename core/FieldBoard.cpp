/*
 * Builds the board of one flying site from the open logbook lines, then turns it into text.
 * MakeFieldBoard keeps only the lines at the site and sorts each into flight directors or flights
 * in the air. It also gathers the channels in use for each exclusive band. RunningTimerId gives
 * the id of the line whose timer runs, which MakeFieldBoard marks. The text functions render the
 * parts of the board, and FieldBoardText joins them line by line.
 */
#include "core/FieldBoard.h"

#include <QFile>
#include <algorithm>

#include "core/TextCodec.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {
QString seitText(TDateTime seit) {
    return TranslateText(QStringLiteral("seit %1")).arg(FormatDateTimeAs(seit, QStringLiteral("HH:mm")));
}

// Numbers by their value ("7" before "12"), then other channels by text.
bool channelBefore(const QString& a, const QString& b) {
    bool aNumber = false;
    bool bNumber = false;
    const int an = a.toInt(&aNumber);
    const int bn = b.toInt(&bNumber);
    if (aNumber && bNumber)
        return an < bn;
    // A number and a non-number: the number comes first; e.g. "12" sorts before "A".
    if (aNumber != bNumber)
        return aNumber;
    return a < b;
}
}  // namespace

TFieldBoard MakeFieldBoard(const QList<TOpenLine>& open, const TOrt& ort, int timerId) {
    TFieldBoard board;
    board.Ort = ort.OrtsName();
    const QString adresse = ort.Adresse();
    // Pointers into open, which stays alive through the band loop below.
    QList<const TOpenLine*> flying;
    for (const TOpenLine& line : open) {
        if (!IsAtSite(line.OrtID, line.Aufstiegsort, ort.ID(), adresse))
            continue;
        TBoardFlight flight;
        flight.Pilot = OpenLinePilot(line);
        flight.Modell = line.Modellbezeichnung;
        flight.Frequenz = FrequenzMitKanal(line.FrequenzCodes, line.Kanal.trimmed());
        flight.Seit = line.Start;
        // A negative timerId marks no flight, so the -1 from RunningTimerId leaves every flight
        // unmarked.
        flight.Timer = timerId >= 0 && line.ID == timerId;
        (line.istFlugleiter ? board.Flugleiter : board.InDerLuft) << flight;
        // Only model flights with a channel go into the channel lists; a flight director's line
        // never takes a channel.
        if (!line.istFlugleiter && !line.Kanal.trimmed().isEmpty())
            flying << &line;
    }
    // For each band, every channel appears once, trimmed, numbers first by value; a band with no
    // channel in use adds no entry.
    for (const TFrequenz band : kExclusiveChannelBands) {
        QStringList kanaele;
        for (const TOpenLine* line : std::as_const(flying))
            if (line->FrequenzCodes.contains(band) && !kanaele.contains(line->Kanal.trimmed()))
                kanaele << line->Kanal.trimmed();
        std::sort(kanaele.begin(), kanaele.end(), channelBefore);
        if (!kanaele.isEmpty())
            board.Kanaele << TBoardChannels{BandText(band), kanaele};
    }
    return board;
}

int RunningTimerId(TVantrelo& vantrelo) {
    // No file, unreadable JSON or a start on a day other than today all give -1.
    QFile file(vantrelo.JsonFileName());
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    TVantreloEintrag eintrag;
    if (!eintrag.FromJson(DecodeTextFile(file.readAll())) || DateOf(eintrag.Start) != DateOf(Today()))
        return -1;
    return eintrag.ID();
}

QString BoardFlightText(const TBoardFlight& flight, TDateTime jetzt) {
    QStringList parts{flight.Pilot, flight.Modell, flight.Frequenz, seitText(flight.Seit)};
    // Drops empty parts so the text has no ", ," gaps; e.g. a line without model gives "Pilot,
    // seit 14:05".
    parts.removeAll(QString());
    QString text = parts.join(QStringLiteral(", "));
    // A jetzt of 0 or less leaves the minutes out; a start after jetzt shows 0 rather than a
    // negative count; e.g. 125 seconds gives "2 Min.".
    if (jetzt > 0)
        text +=
            QStringLiteral(", ") +
            TranslateText(QStringLiteral("%1 Min.")).arg(std::max<qint64>(0, SecondsBetween(flight.Seit, jetzt) / 60));
    if (flight.Timer)
        text += QStringLiteral(", ") + TranslateText(QStringLiteral("mit Timer"));
    return text;
}

QString BoardFlugleiterText(const TFieldBoard& board) {
    if (board.Flugleiter.isEmpty())
        return TranslateText(QStringLiteral("kein Flugleiter angemeldet"));
    QStringList names;
    // Each flight director is shown with the time of the start.
    for (const TBoardFlight& f : board.Flugleiter) names << f.Pilot + QLatin1Char(' ') + seitText(f.Seit);
    return TranslateText(QStringLiteral("Flugleiter:")) + QLatin1Char(' ') + names.join(QStringLiteral("; "));
}

QString BoardChannelsText(const TBoardChannels& channels) {
    return channels.Band + QStringLiteral(": ") + channels.Kanaele.join(QStringLiteral(", "));
}

QString FieldBoardText(const TFieldBoard& board) {
    QStringList lines;
    lines << TranslateText(QStringLiteral("Jetzt am Platz")) + QStringLiteral(": ") + board.Ort;
    lines << BoardFlugleiterText(board);
    lines << TranslateText(QStringLiteral("In der Luft:"));
    if (board.InDerLuft.isEmpty())
        lines << QStringLiteral("  ") + TranslateText(QStringLiteral("niemand"));
    for (const TBoardFlight& f : board.InDerLuft) lines << QStringLiteral("  ") + BoardFlightText(f);
    lines << TranslateText(QStringLiteral("Belegte Kanäle:"));
    if (board.Kanaele.isEmpty())
        lines << QStringLiteral("  ") + TranslateText(QStringLiteral("keine"));
    for (const TBoardChannels& c : board.Kanaele) lines << QStringLiteral("  ") + BoardChannelsText(c);
    // The text also ends with a newline after its last line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
