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
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/VantreloEintrag.h"

class QIODevice;

// The child elements of an "Eintrag" that make the entry; the others (the
// columns only the writing installation sets) are passed over.
enum TVtdField {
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
    kVtdFields
};

// The element name of a field, as the writer names it.
const char* VtdFieldName(TVtdField field);

// Where the text of one element lies in its part's text; Start -1 for a
// missing element.
struct TVtdValue {
    qsizetype Start = -1;
    qsizetype Length = 0;
};
// The element texts of one "Eintrag" (the first element of a name counts).
using TVtdValues = std::array<TVtdValue, kVtdFields>;

// One "Eintrag" as read: its texts, the file line it starts on, and the
// first field whose text ran over its limit (that text is cut off; the
// line is not to be stored).
struct TVtdEintrag {
    TVtdValues Values;
    qint64 Line = 0;
    std::optional<TVtdField> TooLong;
};

// Some entries with their texts in one string: a string of its own for
// every element would cost the parsing thread more than the parsing.
struct TVtdPart {
    QString Text;
    std::vector<TVtdEintrag> Eintraege;
    // What the reader's preparing made of them on the parsing thread, one
    // per entry (none for one left out), when it was asked to.
    std::vector<TVantreloEintragPtr> Made;

    std::optional<QString> Value(const TVtdEintrag& eintrag, TVtdField field) const {
        const TVtdValue& w = eintrag.Values[field];
        return w.Start < 0 ? std::nullopt : std::optional<QString>(Text.mid(w.Start, w.Length));
    }
};

class TVtdElementReader {
public:
    // How the file ended, known once Next has answered false. Damaged
    // covers everything that stops the reading before the end: XML that is
    // not well-formed or cut off, too deep a nesting, entities that expand
    // too far, a text, comment or element larger than a token may be; CutOff
    // a file that ends before its XML does (a transfer or a copy cut short).
    // The entries handed over before are complete.
    enum class TEnd { Complete, NotOpened, TooLarge, NotAVantreloFile, Damaged, CutOff };

    // How the file is read: in the form our writer emits wherever it is
    // that (TVtdWriterForm), with QXmlStreamReader from where it is not, so
    // every damage is worded and placed by that reader; or with
    // QXmlStreamReader alone, what the first is held against.
    enum class TParser { WriterForm, XmlOnly };

    // Starts parsing at once. prepare, when given, runs on the parsing
    // thread for each part before it is handed over: the entries are made
    // there, beside the storing of those before.
    explicit TVtdElementReader(const QString& aFile, TParser parser = TParser::WriterForm,
                               std::function<void(TVtdPart&)> prepare = {});
    // Stops parsing (the rest of the file is not looked at) and waits for the thread.
    ~TVtdElementReader();
    TVtdElementReader(const TVtdElementReader&) = delete;
    TVtdElementReader& operator=(const TVtdElementReader&) = delete;

    // The next entries' texts in file order; false at the end of the file.
    bool Next(TVtdPart& part);

    // With it: for NotOpened (also when parsing failed otherwise, as
    // when memory ran out), TooLarge and Damaged why in *error, and for
    // Damaged and CutOff where in *line and *column (0 when the whole file
    // is meant).
    TEnd Ende(QString* error = nullptr, qint64* line = nullptr, qint64* column = nullptr) const;

private:
    void Parse(const QString& aFile, TParser parser);
    // True when the file was read to its end (or the reading was stopped);
    // handed: the entries handed over.
    bool ParseWriterForm(QIODevice& file, qint64& handed);
    // From the start of the file, leaving out the first skip entries.
    void ParseXml(QIODevice& file, const QString& aFile, qint64 skip);
    // The end after an exception of the parsing thread.
    void ParseFailed(const QString& why);
    bool Hand(TVtdPart&& part);

    std::function<void(TVtdPart&)> fPrepare;
    std::mutex fMutex;
    std::condition_variable fChanged;
    std::deque<TVtdPart> fParts;
    qsizetype fWaitingChars = 0;  // the text of fParts
    bool fDone = false;
    bool fStop = false;
    // Written by the parsing thread before fDone, read after it.
    TEnd fEnd = TEnd::Complete;
    qint64 fLine = 0;
    qint64 fColumn = 0;
    QString fLastError;
    std::thread fThread;  // last: starts once the members above exist
};
