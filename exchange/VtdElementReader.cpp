#include "exchange/VtdElementReader.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <exception>

#include "exchange/ImportLimits.h"
#include "exchange/VtdWriterForm.h"
#include "lang/Translate.h"

using namespace ImportLimits;

namespace {

// Entries per part, and parts that may wait: small enough that the work
// on the entries starts early, large enough that handing over costs next
// to nothing. Lines with a signature near its limit weigh a megabyte
// each, so parts and the queue are bounded by their text too: a file of
// such lines never lies in memory whole while the storing lags behind.
constexpr std::size_t kEntriesPerPart = 64;
constexpr std::size_t kWaitingParts = 16;
constexpr qsizetype kCharsPerPart = 256 * 1024;
constexpr qsizetype kWaitingChars = 2 * 1024 * 1024;

constexpr const char* kVtdFieldNames[kVtdFields] = {"PilotenName",
                                                    "Start",
                                                    "Ende",
                                                    "Modellbezeichnung",
                                                    "ModellTypCodes",
                                                    "MotorTypCodes",
                                                    "Gewichtsklassen",
                                                    "Aufstiegsort",
                                                    "FrequenzCodes",
                                                    "Kanal",
                                                    "Notizen",
                                                    "istFlugleiter",
                                                    "hatSchulungsnachweis",
                                                    "Unterschrift"};

bool sameName(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// By a table rather than a map of names: this runs for every element of
// every line read.
int fieldIndex(QStringView name) {
    for (int i = 0; i < kVtdFields; ++i)
        if (name == QLatin1String(kVtdFieldNames[i]))
            return i;
    return -1;
}

qsizetype fieldLimit(int field) {
    return field == vfUnterschrift ? kMaxSignatureChars : kMaxTextChars;
}

// What each declared entity expands to, counted without expanding it; a
// cycle counts as endless. Counts stop just above the limit.
class TEntitySizes {
public:
    explicit TEntitySizes(const QXmlStreamEntityDeclarations& declarations) {
        for (const QXmlStreamEntityDeclaration& d : declarations)
            fValues.insert(d.name().toString(), d.value().toString());
    }
    qint64 Largest() {
        qint64 largest = 0;
        for (auto it = fValues.cbegin(); it != fValues.cend(); ++it) largest = std::max(largest, Size(it.key()));
        return largest;
    }

private:
    static constexpr qint64 kOver = kMaxEntityExpansion + 1;

    qint64 Size(const QString& name) {
        if (const auto it = fSizes.constFind(name); it != fSizes.cend())
            return it.value();
        if (fInArbeit.contains(name))
            return kOver;
        fInArbeit.insert(name);
        const QString text = fValues.value(name);
        qint64 size = 0;
        for (qsizetype i = 0; i < text.size() && size < kOver; ++i) {
            const qsizetype ende = text.at(i) == u'&' ? text.indexOf(u';', i + 1) : -1;
            if (ende < 0) {
                ++size;
                continue;
            }
            const QString ref = text.mid(i + 1, ende - i - 1);
            if (fValues.contains(ref))
                size += Size(ref);
            else
                size += 2;  // a character or predefined entity: two UTF-16 units at most
            i = ende;
        }
        fInArbeit.remove(name);
        size = std::min(size, kOver);
        fSizes.insert(name, size);
        return size;
    }

    QHash<QString, QString> fValues;
    QHash<QString, qint64> fSizes;
    QSet<QString> fInArbeit;
};

// Whether the declared entities can expand to more than the limit in all.
// Every "&" of the file is taken for a reference to the largest entity:
// the parser expands all references of a text at once, so counting the
// expanded text as it comes would be too late.
bool entitiesTooLarge(const QXmlStreamEntityDeclarations& declarations, const QString& aFile) {
    if (declarations.isEmpty())
        return false;
    const qint64 largest = TEntitySizes(declarations).Largest();
    if (largest > kMaxEntityExpansion)
        return true;
    if (largest == 0)
        return false;
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    qint64 references = 0;
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty())
            break;
        references += block.count('&');
        if (references * largest > kMaxEntityExpansion)
            return true;
    }
    return false;
}

// The file as the parser sees it. The parser gathers a token whole before
// it reports it, so one text of 250 MB would cost half a gigabyte: between
// two tokens the parser gets at most kMaxXmlTokenBytes, and past them the
// data end.
class TTokenLimit : public QIODevice {
public:
    explicit TTokenLimit(QIODevice& file) : fFile(file) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    void TokenRead() { fSeitToken = 0; }
    bool Exceeded() const { return fExceeded; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (fSeitToken >= kMaxXmlTokenBytes) {
            fExceeded = true;
            return 0;
        }
        const qint64 n = fFile.read(data, std::min(maxSize, kMaxXmlTokenBytes - fSeitToken));
        fSeitToken += std::max<qint64>(n, 0);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& fFile;
    qint64 fSeitToken = 0;
    bool fExceeded = false;
};

}  // namespace

const char* VtdFieldName(TVtdField field) {
    return kVtdFieldNames[field];
}

// An exception must not leave the parsing thread, where it would end the
// program: the file then counts as one that could not be read.
TVtdElementReader::TVtdElementReader(const QString& aFile, TParser parser, std::function<void(TVtdPart&)> prepare)
    : fPrepare(std::move(prepare)), fThread([this, aFile, parser] {
          try {
              Parse(aFile, parser);
          } catch (const std::exception& e) {
              ParseFailed(QString::fromLocal8Bit(e.what()));
          } catch (...) {
              ParseFailed(QString());
          }
      }) {}

TVtdElementReader::~TVtdElementReader() {
    {
        std::lock_guard lock(fMutex);
        fStop = true;
    }
    fChanged.notify_all();
    fThread.join();
}

void TVtdElementReader::Parse(const QString& aFile, TParser parser) {
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly)) {
        fEnd = TEnd::NotOpened;
        fLastError = file.errorString();
    } else if (file.size() > kMaxVtdBytes) {
        fEnd = TEnd::TooLarge;
        fLastError = TranslateText(QStringLiteral("Datei größer als %1 MB")).arg(kMaxVtdBytes / (1024 * 1024));
    } else {
        qint64 handed = 0;
        const bool whole = parser == TParser::WriterForm && ParseWriterForm(file, handed);
        if (!whole) {
            // Read again from the start; the entries handed over already are
            // the same ones, and are not handed twice.
            if (!file.seek(0)) {
                fEnd = TEnd::NotOpened;
                fLastError = file.errorString();
            } else {
                ParseXml(file, aFile, handed);
            }
        }
    }
    {
        std::lock_guard lock(fMutex);
        fDone = true;
    }
    fChanged.notify_all();
}

bool TVtdElementReader::ParseWriterForm(QIODevice& file, qint64& handed) {
    TVtdWriterForm form(file);
    // Full parts wait until the reader vouches for them; the part being
    // filled is the last.
    struct TWaiting {
        TVtdPart Part;
        qint64 End = 0;  // where its last entry ends in the file
    };
    std::deque<TWaiting> waiting(1);
    const auto handVouched = [&]() {
        while (waiting.size() > 1 && form.Vouches(waiting.front().End)) {
            const qsizetype entries = qsizetype(waiting.front().Part.Eintraege.size());
            if (entries > 0 && !Hand(std::move(waiting.front().Part)))
                return false;
            handed += entries;
            waiting.pop_front();
        }
        return true;
    };
    while (true) {
        TVtdPart& part = waiting.back().Part;
        switch (form.Next(part)) {
            case TVtdWriterForm::TStep::Entry:
                if (part.Eintraege.size() >= kEntriesPerPart || part.Text.size() >= kCharsPerPart) {
                    // The next part will be about as long: grown once, not step by step.
                    const qsizetype length = std::min(part.Text.size(), kCharsPerPart);
                    waiting.back().End = form.Read();
                    waiting.emplace_back();
                    waiting.back().Part.Text.reserve(length + length / 4);
                    waiting.back().Part.Eintraege.reserve(kEntriesPerPart);
                }
                if (!handVouched())
                    return true;
                break;
            case TVtdWriterForm::TStep::End:
                waiting.back().End = form.Read();
                waiting.emplace_back();
                handVouched();
                return true;
            case TVtdWriterForm::TStep::Unknown:
                return false;
        }
    }
}

// The tokens are walked in one loop that counts the depth: no recursion,
// so no nesting can exhaust the stack, and too deep a nesting stops the
// reading. Depth 1 is the root, 2 an "Eintrag", 3 its fields; the text of
// elements inside a field belongs to the field.
void TVtdElementReader::ParseXml(QIODevice& file, const QString& aFile, qint64 skip) {
    const auto damaged = [this](const QXmlStreamReader& xml, const QString& reason) {
        fEnd = TEnd::Damaged;
        fLine = xml.lineNumber();
        fColumn = xml.columnNumber();
        fLastError = reason;
    };
    TTokenLimit limit(file);
    QXmlStreamReader xml(&limit);
    TVtdPart part;
    TVtdEintrag eintrag;
    qsizetype eintragText = 0;  // where the entry's texts begin in the part
    bool inEntry = false;
    int field = -1;  // the field whose text is being read
    int tiefe = 0;
    bool weiter = true;
    while (weiter && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // An error ends the reading, a cut-off file and a token cut at
        // its limit included: the parser takes up a premature end again
        // whenever the device seems to have more.
        if (token == QXmlStreamReader::Invalid)
            break;
        limit.TokenRead();
        switch (token) {
            case QXmlStreamReader::DTD:
                if (entitiesTooLarge(xml.entityDeclarations(), aFile)) {
                    damaged(xml, TranslateText(QStringLiteral("Entitäten erweitern sich auf mehr als %1 Zeichen"))
                                     .arg(kMaxEntityExpansion));
                    weiter = false;
                }
                break;
            case QXmlStreamReader::StartElement:
                if (++tiefe > kMaxXmlDepth) {
                    damaged(xml,
                            TranslateText(QStringLiteral("Verschachtelung tiefer als %1 Ebenen")).arg(kMaxXmlDepth));
                    weiter = false;
                } else if (tiefe == 1 && !sameName(xml.name(), "Vantrelo")) {
                    fEnd = TEnd::NotAVantreloFile;
                    weiter = false;
                } else if (tiefe == 2) {
                    inEntry = sameName(xml.name(), "Eintrag");
                    eintrag = TVtdEintrag();
                    eintrag.Line = xml.lineNumber();
                    eintragText = part.Text.size();
                } else if (tiefe == 3 && inEntry) {
                    field = fieldIndex(xml.name());
                    if (field >= 0 && eintrag.Values[field].Start >= 0)
                        field = -1;  // the first element of a name counts
                    if (field >= 0)
                        eintrag.Values[field].Start = part.Text.size();
                }
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                if (field >= 0) {
                    const qsizetype room = fieldLimit(field) - (part.Text.size() - eintrag.Values[field].Start);
                    const QStringView text = xml.text();
                    if (text.size() > room && !eintrag.TooLong)
                        eintrag.TooLong = static_cast<TVtdField>(field);
                    part.Text += text.left(std::max<qsizetype>(0, room));
                }
                break;
            case QXmlStreamReader::EndElement:
                if (tiefe == 3 && field >= 0) {
                    eintrag.Values[field].Length = part.Text.size() - eintrag.Values[field].Start;
                    field = -1;
                } else if (tiefe == 2 && inEntry) {
                    inEntry = false;
                    if (skip > 0) {
                        // Handed over by the writer-form reader already.
                        --skip;
                        part.Text.truncate(eintragText);
                    } else {
                        part.Eintraege.push_back(eintrag);
                    }
                    if (part.Eintraege.size() >= kEntriesPerPart || part.Text.size() >= kCharsPerPart) {
                        // The next part will be about as long: grown once, not step by step.
                        const qsizetype length = std::min(part.Text.size(), kCharsPerPart);
                        weiter = Hand(std::move(part));
                        part.Text.reserve(length + length / 4);
                        part.Eintraege.reserve(kEntriesPerPart);
                    }
                }
                --tiefe;
                break;
            default:
                break;
        }
    }
    if (fEnd == TEnd::Complete && limit.Exceeded())
        damaged(xml, TranslateText(QStringLiteral("Text, Kommentar oder Element länger als %1 MB"))
                         .arg(kMaxXmlTokenBytes / (1024 * 1024)));
    else if (fEnd == TEnd::Complete && xml.hasError()) {
        damaged(xml, xml.errorString());
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fEnd = TEnd::CutOff;
    }
    // The lines complete before a damage are handed over all the same.
    if (fEnd != TEnd::NotAVantreloFile && !part.Eintraege.empty())
        Hand(std::move(part));
}

void TVtdElementReader::ParseFailed(const QString& why) {
    {
        std::lock_guard lock(fMutex);
        fEnd = TEnd::NotOpened;
        fLastError = why.isEmpty() ? TranslateText(QStringLiteral("Unbekannter Fehler")) : why;
        fDone = true;
    }
    fChanged.notify_all();
}

bool TVtdElementReader::Hand(TVtdPart&& part) {
    if (fPrepare)
        fPrepare(part);
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [this] {
        return fStop || fParts.empty() || (fParts.size() < kWaitingParts && fWaitingChars < kWaitingChars);
    });
    if (fStop)
        return false;
    fWaitingChars += part.Text.size();
    fParts.push_back(std::move(part));
    part = TVtdPart();
    lock.unlock();
    fChanged.notify_all();
    return true;
}

TVtdElementReader::TEnd TVtdElementReader::Ende(QString* error, qint64* line, qint64* column) const {
    if (error)
        *error = fLastError;
    if (line)
        *line = fLine;
    if (column)
        *column = fColumn;
    return fEnd;
}

bool TVtdElementReader::Next(TVtdPart& part) {
    part = TVtdPart();
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [this] { return !fParts.empty() || fDone; });
    if (fParts.empty())
        return false;
    part = std::move(fParts.front());
    fParts.pop_front();
    fWaitingChars -= part.Text.size();
    lock.unlock();
    fChanged.notify_all();
    return true;
}
