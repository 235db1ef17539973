#include "exchange/VtdElementReader.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <exception>

#include "exchange/ImportLimits.h"
#include "lang/SprachenLib.h"

using namespace ImportLimits;

namespace {

// Entries per part, and parts that may wait: small enough that the work
// on the entries starts early, large enough that handing over costs next
// to nothing. Lines with a signature near its limit weigh a megabyte
// each, so parts and the queue are bounded by their text too: a file of
// such lines never lies in memory whole while the storing lags behind.
constexpr std::size_t kEintraegeProTeil = 64;
constexpr std::size_t kWartendeTeile = 16;
constexpr qsizetype kZeichenProTeil = 256 * 1024;
constexpr qsizetype kWartendeZeichen = 2 * 1024 * 1024;

constexpr const char* kVtdFeldNamen[kVtdFelder] = {"PilotenName",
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
int feldIndex(QStringView name) {
    for (int i = 0; i < kVtdFelder; ++i)
        if (name == QLatin1String(kVtdFeldNamen[i]))
            return i;
    return -1;
}

qsizetype feldGrenze(int feld) {
    return feld == vfUnterschrift ? kMaxSignatureChars : kMaxTextChars;
}

// What each declared entity expands to, counted without expanding it; a
// cycle counts as endless. Counts stop just above the limit.
class TEntityGroessen {
public:
    explicit TEntityGroessen(const QXmlStreamEntityDeclarations& declarations) {
        for (const QXmlStreamEntityDeclaration& d : declarations)
            fWerte.insert(d.name().toString(), d.value().toString());
    }
    qint64 Groesste() {
        qint64 groesste = 0;
        for (auto it = fWerte.cbegin(); it != fWerte.cend(); ++it) groesste = std::max(groesste, Groesse(it.key()));
        return groesste;
    }

private:
    static constexpr qint64 kUeber = kMaxEntityExpansion + 1;

    qint64 Groesse(const QString& name) {
        if (const auto it = fGroessen.constFind(name); it != fGroessen.cend())
            return it.value();
        if (fInArbeit.contains(name))
            return kUeber;
        fInArbeit.insert(name);
        const QString wert = fWerte.value(name);
        qint64 groesse = 0;
        for (qsizetype i = 0; i < wert.size() && groesse < kUeber; ++i) {
            const qsizetype ende = wert.at(i) == u'&' ? wert.indexOf(u';', i + 1) : -1;
            if (ende < 0) {
                ++groesse;
                continue;
            }
            const QString ref = wert.mid(i + 1, ende - i - 1);
            if (fWerte.contains(ref))
                groesse += Groesse(ref);
            else
                groesse += 2;  // a character or predefined entity: two UTF-16 units at most
            i = ende;
        }
        fInArbeit.remove(name);
        groesse = std::min(groesse, kUeber);
        fGroessen.insert(name, groesse);
        return groesse;
    }

    QHash<QString, QString> fWerte;
    QHash<QString, qint64> fGroessen;
    QSet<QString> fInArbeit;
};

// Whether the declared entities can expand to more than the limit in all.
// Every "&" of the file is taken for a reference to the largest entity:
// the parser expands all references of a text at once, so counting the
// expanded text as it comes would be too late.
bool entitiesZuGross(const QXmlStreamEntityDeclarations& declarations, const QString& aFile) {
    if (declarations.isEmpty())
        return false;
    const qint64 groesste = TEntityGroessen(declarations).Groesste();
    if (groesste > kMaxEntityExpansion)
        return true;
    if (groesste == 0)
        return false;
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    qint64 verweise = 0;
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty())
            break;
        verweise += block.count('&');
        if (verweise * groesste > kMaxEntityExpansion)
            return true;
    }
    return false;
}

// The file as the parser sees it. The parser gathers a token whole before
// it reports it, so one text of 250 MB would cost half a gigabyte: between
// two tokens the parser gets at most kMaxXmlTokenBytes, and past them the
// data end.
class TTokenGrenze : public QIODevice {
public:
    explicit TTokenGrenze(QFile& file) : fFile(file) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    void TokenGelesen() { fSeitToken = 0; }
    bool Ueberschritten() const { return fUeberschritten; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (fSeitToken >= kMaxXmlTokenBytes) {
            fUeberschritten = true;
            return 0;
        }
        const qint64 n = fFile.read(data, std::min(maxSize, kMaxXmlTokenBytes - fSeitToken));
        fSeitToken += std::max<qint64>(n, 0);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile& fFile;
    qint64 fSeitToken = 0;
    bool fUeberschritten = false;
};

}  // namespace

const char* VtdFeldName(TVtdFeld feld) {
    return kVtdFeldNamen[feld];
}

// An exception must not leave the parsing thread, where it would end the
// program: the file then counts as one that could not be read.
TVtdElementReader::TVtdElementReader(const QString& aFile)
    : fThread([this, aFile] {
          try {
              Parse(aFile);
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

// The tokens are walked in one loop that counts the depth: no recursion,
// so no nesting can exhaust the stack, and too deep a nesting stops the
// reading. Depth 1 is the root, 2 an "Eintrag", 3 its fields; the text of
// elements inside a field belongs to the field.
void TVtdElementReader::Parse(const QString& aFile) {
    QFile file(aFile);
    const auto beschaedigt = [this](const QXmlStreamReader& xml, const QString& grund) {
        fEnde = TEnde::Beschaedigt;
        fZeile = xml.lineNumber();
        fSpalte = xml.columnNumber();
        fLastError = grund;
    };
    if (!file.open(QIODevice::ReadOnly)) {
        fEnde = TEnde::NichtGeoeffnet;
        fLastError = file.errorString();
    } else if (file.size() > kMaxVtdBytes) {
        fEnde = TEnde::ZuGross;
        fLastError = TranslateText(QStringLiteral("Datei größer als %1 MB")).arg(kMaxVtdBytes / (1024 * 1024));
    } else {
        TTokenGrenze grenze(file);
        QXmlStreamReader xml(&grenze);
        TVtdTeil part;
        TVtdEintrag eintrag;
        bool imEintrag = false;
        int feld = -1;  // the field whose text is being read
        int tiefe = 0;
        bool weiter = true;
        while (weiter && !xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            // An error ends the reading, a cut-off file and a token cut at
            // its limit included: the parser takes up a premature end again
            // whenever the device seems to have more.
            if (token == QXmlStreamReader::Invalid)
                break;
            grenze.TokenGelesen();
            switch (token) {
                case QXmlStreamReader::DTD:
                    if (entitiesZuGross(xml.entityDeclarations(), aFile)) {
                        beschaedigt(xml,
                                    TranslateText(QStringLiteral("Entitäten erweitern sich auf mehr als %1 Zeichen"))
                                        .arg(kMaxEntityExpansion));
                        weiter = false;
                    }
                    break;
                case QXmlStreamReader::StartElement:
                    if (++tiefe > kMaxXmlDepth) {
                        beschaedigt(
                            xml,
                            TranslateText(QStringLiteral("Verschachtelung tiefer als %1 Ebenen")).arg(kMaxXmlDepth));
                        weiter = false;
                    } else if (tiefe == 1 && !sameName(xml.name(), "Vantrelo")) {
                        fEnde = TEnde::KeineVantrelodatei;
                        weiter = false;
                    } else if (tiefe == 2) {
                        imEintrag = sameName(xml.name(), "Eintrag");
                        eintrag = TVtdEintrag();
                        eintrag.Zeile = xml.lineNumber();
                    } else if (tiefe == 3 && imEintrag) {
                        feld = feldIndex(xml.name());
                        if (feld >= 0 && eintrag.Werte[feld].Von >= 0)
                            feld = -1;  // the first element of a name counts
                        if (feld >= 0)
                            eintrag.Werte[feld].Von = part.Text.size();
                    }
                    break;
                case QXmlStreamReader::Characters:
                case QXmlStreamReader::EntityReference:
                    if (feld >= 0) {
                        const qsizetype frei = feldGrenze(feld) - (part.Text.size() - eintrag.Werte[feld].Von);
                        const QStringView text = xml.text();
                        if (text.size() > frei && !eintrag.ZuLang)
                            eintrag.ZuLang = static_cast<TVtdFeld>(feld);
                        part.Text += text.left(std::max<qsizetype>(0, frei));
                    }
                    break;
                case QXmlStreamReader::EndElement:
                    if (tiefe == 3 && feld >= 0) {
                        eintrag.Werte[feld].Laenge = part.Text.size() - eintrag.Werte[feld].Von;
                        feld = -1;
                    } else if (tiefe == 2 && imEintrag) {
                        imEintrag = false;
                        part.Eintraege.push_back(eintrag);
                        if (part.Eintraege.size() >= kEintraegeProTeil || part.Text.size() >= kZeichenProTeil) {
                            // The next part will be about as long: grown once, not step by step.
                            const qsizetype laenge = std::min(part.Text.size(), kZeichenProTeil);
                            weiter = Hand(std::move(part));
                            part.Text.reserve(laenge + laenge / 4);
                            part.Eintraege.reserve(kEintraegeProTeil);
                        }
                    }
                    --tiefe;
                    break;
                default:
                    break;
            }
        }
        if (fEnde == TEnde::Gelesen && grenze.Ueberschritten())
            beschaedigt(xml, TranslateText(QStringLiteral("Text, Kommentar oder Element länger als %1 MB"))
                                 .arg(kMaxXmlTokenBytes / (1024 * 1024)));
        else if (fEnde == TEnde::Gelesen && xml.hasError())
            beschaedigt(xml, xml.errorString());
        // The lines complete before a damage are handed over all the same.
        if (fEnde != TEnde::KeineVantrelodatei && !part.Eintraege.empty())
            Hand(std::move(part));
    }
    {
        std::lock_guard lock(fMutex);
        fDone = true;
    }
    fChanged.notify_all();
}

void TVtdElementReader::ParseFailed(const QString& why) {
    {
        std::lock_guard lock(fMutex);
        fEnde = TEnde::NichtGeoeffnet;
        fLastError = why.isEmpty() ? TranslateText(QStringLiteral("Unbekannter Fehler")) : why;
        fDone = true;
    }
    fChanged.notify_all();
}

bool TVtdElementReader::Hand(TVtdTeil&& part) {
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [this] {
        return fStop || fParts.empty() || (fParts.size() < kWartendeTeile && fWartendeZeichen < kWartendeZeichen);
    });
    if (fStop)
        return false;
    fWartendeZeichen += part.Text.size();
    fParts.push_back(std::move(part));
    part = TVtdTeil();
    lock.unlock();
    fChanged.notify_all();
    return true;
}

TVtdElementReader::TEnde TVtdElementReader::Ende(QString* error, qint64* zeile, qint64* spalte) const {
    if (error)
        *error = fLastError;
    if (zeile)
        *zeile = fZeile;
    if (spalte)
        *spalte = fSpalte;
    return fEnde;
}

bool TVtdElementReader::Next(TVtdTeil& part) {
    part = TVtdTeil();
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [this] { return !fParts.empty() || fDone; });
    if (fParts.empty())
        return false;
    part = std::move(fParts.front());
    fParts.pop_front();
    fWartendeZeichen -= part.Text.size();
    lock.unlock();
    fChanged.notify_all();
    return true;
}
