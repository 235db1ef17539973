#pragma once
// Parses the XML of one VTD file on a thread of its own and hands the
// element texts of its "Eintrag" elements over in parts, so whoever turns
// them into entries (and stores them) works while the rest of the file is
// still being parsed. At most a few parts wait at a time: a large file
// never lies in memory whole.
//
// The files come from every member of a club, so the reader bounds what a
// file can make it do: the file's size, the size of each token the parser
// gathers, the nesting depth, what entity references may expand to and the
// length of each field (ImportLimits.h).

#include <QString>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The child elements of an "Eintrag" that make the entry; the others (the
// columns only the writing installation sets) are passed over.
enum TVtdFeld {
    vfPilotenName,
    vfStart,
    vfEnde,
    vfModellbezeichnung,
    vfModellTypCodes,
    vfMotorTypCodes,
    vfGewichtsklassen,
    vfAufstiegsort,
    vfFrequenzCodes,
    vfKanal,
    vfNotizen,
    vfIstFlugleiter,
    vfHatSchulungsnachweis,
    vfUnterschrift,
    kVtdFelder
};

// The element name of a field, as the writer names it.
const char* VtdFeldName(TVtdFeld feld);

// Where the text of one element lies in its part's text; Von -1 for a
// missing element.
struct TVtdWert {
    qsizetype Von = -1;
    qsizetype Laenge = 0;
};
// The element texts of one "Eintrag" (the first element of a name counts).
using TVtdWerte = std::array<TVtdWert, kVtdFelder>;

// One "Eintrag" as read: its texts, the file line it starts on, and the
// first field whose text ran over its limit (that text is cut off; the
// line is not to be stored).
struct TVtdEintrag {
    TVtdWerte Werte;
    qint64 Zeile = 0;
    std::optional<TVtdFeld> ZuLang;
};

// Some entries with their texts in one string: a string of its own for
// every element would cost the parsing thread more than the parsing.
struct TVtdTeil {
    QString Text;
    std::vector<TVtdEintrag> Eintraege;

    std::optional<QString> Wert(const TVtdEintrag& eintrag, TVtdFeld feld) const {
        const TVtdWert& w = eintrag.Werte[feld];
        return w.Von < 0 ? std::nullopt : std::optional<QString>(Text.mid(w.Von, w.Laenge));
    }
};

class TVtdElementReader {
public:
    // How the file ended, known once Next has answered false. Beschaedigt
    // covers everything that stops the reading before the end: XML that is
    // not well-formed or cut off, too deep a nesting, entities that expand
    // too far, a text, comment or element larger than a token may be. The
    // entries handed over before are complete.
    enum class TEnde { Gelesen, NichtGeoeffnet, ZuGross, KeineVantrelodatei, Beschaedigt };

    // Starts parsing at once.
    explicit TVtdElementReader(const QString& aFile);
    // Stops parsing (the rest of the file is not looked at) and waits for the thread.
    ~TVtdElementReader();
    TVtdElementReader(const TVtdElementReader&) = delete;
    TVtdElementReader& operator=(const TVtdElementReader&) = delete;

    // The next entries' texts in file order; false at the end of the file.
    bool Next(TVtdTeil& part);

    // With it: for NichtGeoeffnet (also when parsing failed otherwise, as
    // when memory ran out), ZuGross and Beschaedigt why in *error, and for
    // Beschaedigt where in *zeile and *spalte (0 when the whole file is meant).
    TEnde Ende(QString* error = nullptr, qint64* zeile = nullptr, qint64* spalte = nullptr) const;

private:
    void Parse(const QString& aFile);
    // The end after an exception of the parsing thread.
    void ParseFailed(const QString& why);
    bool Hand(TVtdTeil&& part);

    std::mutex fMutex;
    std::condition_variable fChanged;
    std::deque<TVtdTeil> fParts;
    qsizetype fWartendeZeichen = 0;  // the text of fParts
    bool fDone = false;
    bool fStop = false;
    // Written by the parsing thread before fDone, read after it.
    TEnde fEnde = TEnde::Gelesen;
    qint64 fZeile = 0;
    qint64 fSpalte = 0;
    QString fLastError;
    std::thread fThread;  // last: starts once the members above exist
};
