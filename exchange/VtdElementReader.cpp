#include "exchange/VtdElementReader.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <exception>
#include <future>
#include <memory>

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
    explicit TTokenGrenze(QIODevice& file) : fFile(file) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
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
    QIODevice& fFile;
    qint64 fSeitToken = 0;
    bool fUeberschritten = false;
};

}  // namespace

const char* VtdFeldName(TVtdFeld feld) {
    return kVtdFeldNamen[feld];
}

// An exception must not leave the parsing thread, where it would end the
// program: the file then counts as one that could not be read.
TVtdElementReader::TVtdElementReader(const QString& aFile, qint64 stueckBytes)
    : fThread([this, aFile, stueckBytes] {
          try {
              Parse(aFile, stueckBytes);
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

void TVtdElementReader::Parse(const QString& aFile, qint64 stueckBytes) {
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly)) {
        fEnde = TEnde::NichtGeoeffnet;
        fLastError = file.errorString();
    } else if (file.size() > kMaxVtdBytes) {
        fEnde = TEnde::ZuGross;
        fLastError = TranslateText(QStringLiteral("Datei größer als %1 MB")).arg(kMaxVtdBytes / (1024 * 1024));
    } else {
        qint64 handed = 0;
        if (stueckBytes <= 0 || !ParseInStuecken(file, aFile, stueckBytes, &handed)) {
            TParseEnde ende;
            if (file.seek(0))
                ParseXml(
                    file, aFile, 0, handed, [this](TVtdTeil&& part) { return Hand(std::move(part)); }, ende);
            else
                ende = {TEnde::NichtGeoeffnet, 0, 0, file.errorString()};
            fEnde = ende.Ende;
            fZeile = ende.Zeile;
            fSpalte = ende.Spalte;
            fLastError = ende.Fehler;
        }
    }
    {
        std::lock_guard lock(fMutex);
        fDone = true;
    }
    fChanged.notify_all();
}

// The tokens are walked in one loop that counts the depth: no recursion,
// so no nesting can exhaust the stack, and too deep a nesting stops the
// reading. Depth 1 is the root, 2 an "Eintrag", 3 its fields; the text of
// elements inside a field belongs to the field.
bool TVtdElementReader::ParseXml(QIODevice& device, const QString& aFile, qint64 versatz, qint64 skip,
                                 const std::function<bool(TVtdTeil&&)>& take, TParseEnde& ende) {
    const auto beschaedigt = [&ende](const QXmlStreamReader& xml, const QString& grund) {
        ende = {TEnde::Beschaedigt, xml.lineNumber(), xml.columnNumber(), grund};
    };
    TTokenGrenze grenze(device);
    QXmlStreamReader xml(&grenze);
    TVtdTeil part;
    TVtdEintrag eintrag;
    bool imEintrag = false;
    qsizetype eintragBeginn = 0;  // where the entry's texts begin in the part
    int feld = -1;                // the field whose text is being read
    int tiefe = 0;
    bool weiter = true;
    bool angenommen = true;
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
                    beschaedigt(xml, TranslateText(QStringLiteral("Entitäten erweitern sich auf mehr als %1 Zeichen"))
                                         .arg(kMaxEntityExpansion));
                    weiter = false;
                }
                break;
            case QXmlStreamReader::StartElement:
                if (++tiefe > kMaxXmlDepth) {
                    beschaedigt(
                        xml, TranslateText(QStringLiteral("Verschachtelung tiefer als %1 Ebenen")).arg(kMaxXmlDepth));
                    weiter = false;
                } else if (tiefe == 1 && !sameName(xml.name(), "Vantrelo")) {
                    ende.Ende = TEnde::KeineVantrelodatei;
                    weiter = false;
                } else if (tiefe == 2) {
                    imEintrag = sameName(xml.name(), "Eintrag");
                    eintrag = TVtdEintrag();
                    eintrag.Zeile = xml.lineNumber() + versatz;
                    eintragBeginn = part.Text.size();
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
                    if (skip > 0) {
                        // Handed over before, by a parse of this piece of the file.
                        --skip;
                        part.Text.truncate(eintragBeginn);
                    } else {
                        part.Eintraege.push_back(eintrag);
                    }
                    if (part.Eintraege.size() >= kEintraegeProTeil || part.Text.size() >= kZeichenProTeil) {
                        // The next part will be about as long: grown once, not step by step.
                        const qsizetype laenge = std::min(part.Text.size(), kZeichenProTeil);
                        weiter = angenommen = take(std::move(part));
                        part = TVtdTeil();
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
    if (ende.Ende == TEnde::Gelesen && grenze.Ueberschritten())
        beschaedigt(xml, TranslateText(QStringLiteral("Text, Kommentar oder Element länger als %1 MB"))
                             .arg(kMaxXmlTokenBytes / (1024 * 1024)));
    else if (ende.Ende == TEnde::Gelesen && xml.hasError())
        beschaedigt(xml, xml.errorString());
    // The lines complete before a damage are handed over all the same.
    if (angenommen && ende.Ende != TEnde::KeineVantrelodatei && !part.Eintraege.empty())
        angenommen = take(std::move(part));
    return angenommen;
}

namespace {

// A piece of the file cut at an "Eintrag", wrapped in the root element so
// that it is a document of its own, and what parsing it gave.
struct TStueck {
    QByteArray Xml;
    qint64 Versatz = 0;  // lines of the file before the piece
    std::vector<TVtdTeil> Teile;
    bool Sauber = false;
};

// Where an "Eintrag" element starts in data at or after von; -1 for none.
qsizetype eintragAb(const QByteArray& data, qsizetype von) {
    static const QByteArray marke("<Eintrag");
    for (qsizetype at = data.indexOf(marke, von); at >= 0; at = data.indexOf(marke, at + 1)) {
        const qsizetype next = at + marke.size();
        if (next < data.size()) {
            const char c = data.at(next);
            if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
                return at;
        }
    }
    return -1;
}

// The line breaks as the XML parser counts them: LF, CR LF and a lone CR.
qint64 zeilenumbrueche(QByteArrayView data) {
    qint64 n = data.count('\n');
    for (qsizetype i = data.indexOf('\r'); i >= 0; i = data.indexOf('\r', i + 1))
        if (i + 1 == data.size() || data[i + 1] != '\n')
            ++n;
    return n;
}

// The root element's name when everything before the first "Eintrag" is
// an XML declaration of UTF-8 (or none) and the root's start tag without
// namespaces: only then is a piece of the file read as the whole file
// would read it. Empty otherwise.
QByteArray einfacherKopf(QByteArray kopf) {
    if (kopf.startsWith("\xEF\xBB\xBF"))
        kopf.remove(0, 3);
    kopf = kopf.trimmed();
    if (kopf.startsWith("<?xml")) {
        const qsizetype ende = kopf.indexOf("?>");
        if (ende < 0)
            return {};
        const QByteArray decl = kopf.first(ende).toLower();
        if (decl.contains("encoding") && !decl.contains("\"utf-8\"") && !decl.contains("'utf-8'"))
            return {};
        kopf = kopf.mid(ende + 2).trimmed();
    }
    if (!kopf.startsWith('<') || !kopf.endsWith('>') || kopf.count('<') != 1 || kopf.count('>') != 1 ||
        kopf.contains(':') || kopf.contains('/') || kopf.contains('&'))
        return {};
    qsizetype nameEnde = 1;
    while (nameEnde < kopf.size() - 1 && !QChar::isSpace(uchar(kopf[nameEnde]))) ++nameEnde;
    const QByteArray name = kopf.sliced(1, nameEnde - 1);
    if (name.compare("Vantrelo", Qt::CaseInsensitive) != 0)
        return {};
    return name;
}

}  // namespace

bool TVtdElementReader::ParseInStuecken(QFile& file, const QString& aFile, qint64 stueckBytes, qint64* handed) {
    // A piece may grow to twice its size while no "Eintrag" follows, and
    // stays far below the limit of a token, which it so cannot reach.
    const qint64 hoechstens = std::min(2 * stueckBytes, kMaxXmlTokenBytes / 2);
    const unsigned threads = std::min(4u, std::thread::hardware_concurrency());
    *handed = 0;
    // The file is read into one buffer that keeps its size: fresh memory
    // for every piece costs more in page faults than the copying.
    QByteArray rest;
    rest.reserve(hoechstens + stueckBytes + 64 * 1024);
    const auto lesen = [&file, &rest](qint64 bytes) {
        const qsizetype alt = rest.size();
        rest.resize(alt + bytes);
        const qint64 gelesen = file.read(rest.data() + alt, bytes);
        rest.resize(alt + std::max<qint64>(gelesen, 0));
        return gelesen > 0;
    };
    lesen(std::min(stueckBytes, qint64(64 * 1024)) + stueckBytes);
    const qsizetype erstes = eintragAb(rest, 0);
    if (erstes < 0 || threads < 2)
        return false;
    const QByteArray wurzel = einfacherKopf(rest.first(erstes));
    if (wurzel.isEmpty())
        return false;
    const QByteArray auf = '<' + wurzel + '>';
    const QByteArray zu = "</" + wurzel + '>';

    const auto parse = [this, aFile](TStueck& stueck) {
        QBuffer buffer(&stueck.Xml);
        buffer.open(QIODevice::ReadOnly);
        TParseEnde ende;
        ParseXml(
            buffer, aFile, stueck.Versatz, 0,
            [&stueck](TVtdTeil&& teil) {
                stueck.Teile.push_back(std::move(teil));
                return true;
            },
            ende);
        stueck.Sauber = ende.Ende == TEnde::Gelesen;
    };
    // Pieces parse side by side, and their entries are handed over in file
    // order, each piece's only once it parsed without a fault.
    std::deque<std::pair<std::shared_ptr<TStueck>, std::future<void>>> laufend;
    std::vector<QByteArray> freiePuffer;
    bool erstesStueck = true;
    qint64 versatz = 0;
    bool amEnde = false;
    // Hands over the oldest piece's entries; false when it cannot vouch
    // for them or the taker refused.
    const auto abgeben = [&](bool& verweigert) {
        auto [stueck, fertig] = std::move(laufend.front());
        laufend.pop_front();
        fertig.get();
        if (!stueck->Sauber)
            return false;
        freiePuffer.push_back(std::move(stueck->Xml));
        for (TVtdTeil& teil : stueck->Teile) {
            const auto anzahl = qint64(teil.Eintraege.size());
            if (!Hand(std::move(teil))) {
                verweigert = true;
                return false;
            }
            *handed += anzahl;
        }
        return true;
    };
    while (true) {
        // The next cut lies at the first "Eintrag" after a piece's size.
        qsizetype schnitt = -1;
        while (!amEnde) {
            if (rest.size() > stueckBytes && (schnitt = eintragAb(rest, stueckBytes)) >= 0)
                break;
            if (rest.size() > hoechstens)
                break;
            amEnde = !lesen(stueckBytes);
        }
        if (!amEnde && schnitt < 0)
            break;  // no "Eintrag" to cut at: the whole file takes over
        auto stueck = std::make_shared<TStueck>();
        const QByteArrayView teil = amEnde ? QByteArrayView(rest) : QByteArrayView(rest).first(schnitt);
        stueck->Versatz = versatz;
        versatz += zeilenumbrueche(teil);
        if (!freiePuffer.empty()) {
            stueck->Xml = std::move(freiePuffer.back());
            freiePuffer.pop_back();
            stueck->Xml.resize(0);
        }
        stueck->Xml.reserve(auf.size() + teil.size() + zu.size());
        if (!erstesStueck)
            stueck->Xml += auf;
        stueck->Xml += teil;
        if (!amEnde)
            stueck->Xml += zu;
        erstesStueck = false;
        rest.remove(0, amEnde ? rest.size() : schnitt);
        laufend.emplace_back(stueck, std::async(std::launch::async, [stueck, &parse] { parse(*stueck); }));
        bool verweigert = false;
        if (laufend.size() >= threads && !abgeben(verweigert))
            return verweigert;
        {
            std::lock_guard lock(fMutex);
            if (fStop)
                return true;
        }
        if (amEnde)
            break;
    }
    bool verweigert = false;
    while (!laufend.empty())
        if (!abgeben(verweigert))
            return verweigert;
    return amEnde;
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
