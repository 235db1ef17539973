/*
 * Reads the day's open lines once per check-in and tests the entry against them. FindChannelClash
 * and LacksFlightDirector only scan a list they are given, and CheckInQuestions reads that list
 * and gathers their answers as questions.
 */
#include "core/CheckInWarnings.h"

#include "core/MasterData.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {
// Two lines share a channel only when their channel texts match, ignoring case and surrounding
// blanks, and both carry a band from kExclusiveChannelBands; a shared band outside that list does
// not count.
bool sameChannel(const TOpenLine& line, const TVantreloEintrag& eintrag) {
    if (line.Kanal.trimmed().compare(eintrag.Kanal.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    for (const TFrequenz band : kExclusiveChannelBands)
        if (line.FrequenzCodes.contains(band) && eintrag.FrequenzCodes.contains(band))
            return true;
    return false;
}

QString clashQuestion(const TOpenLine& line, const TVantreloEintrag& eintrag) {
    QString band;
    // When both lines hold more than one exclusive band, the question names the last matching band
    // in kExclusiveChannelBands, because band is overwritten on each match.
    for (const TFrequenz b : kExclusiveChannelBands)
        if (line.FrequenzCodes.contains(b) && eintrag.FrequenzCodes.contains(b))
            band = BandText(b);
    return TranslateText(QStringLiteral("Kanal %1 / %2 ist belegt: %3 seit %4. Trotzdem anmelden?"))
        .arg(band, line.Kanal.trimmed(), OpenLinePilot(line), FormatDateTimeAs(line.Start, QStringLiteral("HH:mm")));
}
}  // namespace

const TOpenLine* FindChannelClash(const QList<TOpenLine>& open, const TVantreloEintrag& eintrag) {
    if (eintrag.istFlugleiter || eintrag.Kanal.trimmed().isEmpty() || !HasExclusiveChannels(eintrag.FrequenzCodes))
        return nullptr;
    // Flight-director lines are skipped, and so is the stored line with the entry's own ID, so an
    // entry never clashes with itself; the first matching line in list order is returned.
    for (const TOpenLine& line : open)
        if (!line.istFlugleiter && line.ID != eintrag.ID() &&
            IsAtSite(line.OrtID, line.Aufstiegsort, eintrag.OrtID, eintrag.Aufstiegsort) && sameChannel(line, eintrag))
            return &line;
    return nullptr;
}

bool LacksFlightDirector(const QList<TOpenLine>& open, const TVantreloEintrag& eintrag, bool siteNeedsOne) {
    if (eintrag.istFlugleiter || !siteNeedsOne)
        return false;
    for (const TOpenLine& line : open)
        if (line.istFlugleiter && IsAtSite(line.OrtID, line.Aufstiegsort, eintrag.OrtID, eintrag.Aufstiegsort))
            return false;
    return true;
}

bool CheckInQuestions(TVantrelo& vantrelo, const TVantreloEintrag& eintrag, QStringList& questions, QString* error) {
    questions.clear();
    if (eintrag.ID() != -1 || !eintrag.IstOffen() || eintrag.istFlugleiter)
        return true;
    QList<TOpenLine> open;
    if (!ReadOpenLines(vantrelo, DateOf(eintrag.Start), open, error))
        return false;
    if (const TOpenLine* clash = FindChannelClash(open, eintrag))
        questions << clashQuestion(*clash, eintrag);
    // A site ID with no site in the master data gives a null ort, which counts as a site that
    // needs no flight director, so that question is not asked.
    const TOrt* ort = vantrelo.MasterData().ListOrte().GetById(eintrag.OrtID);
    if (LacksFlightDirector(open, eintrag, ort && ort->nurMitFlugleiter))
        questions << TranslateText(QStringLiteral("Kein Flugleiter angemeldet. Trotzdem anmelden?"));
    return true;
}
