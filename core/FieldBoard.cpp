#include "core/FieldBoard.h"

#include <QFile>
#include <algorithm>

#include "core/TextCodec.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {
const TFrequenz kBoardBands[] = {f_35MHz, f_40MHz, f_5800MHz};

QString seitText(TDateTime seit) {
    return TranslateText(QStringLiteral("seit %1")).arg(FormatDateTimeAs(seit, QStringLiteral("HH:mm")));
}

QString pilotText(const TBoardFlight& flight) {
    return flight.Importiert
               ? flight.Pilot + QStringLiteral(" (") + TranslateText(QStringLiteral("importiert")) + QLatin1Char(')')
               : flight.Pilot;
}
}  // namespace

TFieldBoard MakeFieldBoard(const QList<TOpenLine>& open, const TOrt& ort, int timerId) {
    TFieldBoard board;
    board.Ort = ort.OrtsName();
    const QString adresse = ort.Adresse();
    for (const TOpenLine& line : open) {
        if (!IsAtSite(line.OrtID, line.Aufstiegsort, ort.ID(), adresse))
            continue;
        TBoardFlight flight;
        flight.Pilot = line.Pilot;
        flight.Modell = line.Modellbezeichnung;
        flight.Frequenz = FrequenzMitKanal(line.FrequenzCodes, line.Kanal.trimmed());
        flight.Seit = line.Start;
        flight.Timer = timerId >= 0 && line.ID == timerId;
        flight.Importiert = line.wurdeImportiert;
        (line.istFlugleiter ? board.Flugleiter : board.InDerLuft) << flight;
        if (line.istFlugleiter || line.Kanal.trimmed().isEmpty())
            continue;
        for (const TFrequenz band : kBoardBands) {
            if (!line.FrequenzCodes.contains(band))
                continue;
            const QString name = FrequenzCodesToStr(TFrequenzCodes{band}, false, false, true);
            auto it = std::find_if(board.Kanaele.begin(), board.Kanaele.end(),
                                   [&](const TBoardChannels& c) { return c.Band == name; });
            if (it == board.Kanaele.end())
                it = board.Kanaele.insert(board.Kanaele.end(), TBoardChannels{name, {}});
            if (!it->Kanaele.contains(line.Kanal.trimmed()))
                it->Kanaele << line.Kanal.trimmed();
        }
    }
    // In the bands' order, whatever flew first.
    std::sort(board.Kanaele.begin(), board.Kanaele.end(), [](const TBoardChannels& a, const TBoardChannels& b) {
        const auto rank = [](const QString& band) {
            for (int i = 0; i < int(std::size(kBoardBands)); ++i)
                if (FrequenzCodesToStr(TFrequenzCodes{kBoardBands[i]}, false, false, true) == band)
                    return i;
            return int(std::size(kBoardBands));
        };
        return rank(a.Band) < rank(b.Band);
    });
    for (TBoardChannels& c : board.Kanaele)
        std::sort(c.Kanaele.begin(), c.Kanaele.end(), [](const QString& a, const QString& b) {
            bool aNumber = false;
            bool bNumber = false;
            const int an = a.toInt(&aNumber);
            const int bn = b.toInt(&bNumber);
            if (aNumber && bNumber)
                return an < bn;
            if (aNumber != bNumber)
                return aNumber;
            return a < b;
        });
    return board;
}

int RunningTimerId(TVantrelo& vantrelo) {
    QFile file(vantrelo.JsonFileName());
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    TVantreloEintrag eintrag;
    if (!eintrag.FromJson(DecodeTextFile(file.readAll())) || DateOf(eintrag.Start) != DateOf(Today()))
        return -1;
    return eintrag.ID();
}

QString BoardFlightText(const TBoardFlight& flight, TDateTime jetzt) {
    QStringList parts{pilotText(flight), flight.Modell, flight.Frequenz, seitText(flight.Seit)};
    parts.removeAll(QString());
    QString text = parts.join(QStringLiteral(", "));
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
    for (const TBoardFlight& f : board.Flugleiter) names << pilotText(f) + QLatin1Char(' ') + seitText(f.Seit);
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
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
