#include "VtdElementReader.h"

#include <QFile>
#include <QXmlStreamReader>
#include <exception>

#include "SprachenLib.h"

namespace {

// Entries per part, and parts that may wait: small enough that the work
// on the entries starts early, large enough that handing over costs next
// to nothing.
constexpr std::size_t kEintraegeProTeil = 64;
constexpr std::size_t kWartendeTeile = 16;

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

int feldIndex(QStringView name) {
    for (int i = 0; i < kVtdFelder; ++i)
        if (name == QLatin1String(kVtdFeldNamen[i]))
            return i;
    return -1;
}

// Appends the text of the current element and its children, as
// readElementText(IncludeChildElements) gives it.
void appendElementText(QXmlStreamReader& xml, QString& text) {
    for (;;) {
        switch (xml.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                text += xml.text();
                break;
            case QXmlStreamReader::StartElement:
                appendElementText(xml, text);
                break;
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::Comment:
                break;
            case QXmlStreamReader::EndElement:
                return;
            default:
                if (xml.hasError() || xml.atEnd())
                    return;
        }
    }
}

// By a table rather than a map of names: this runs for every element of
// every line read.
TVtdWerte readEintragElements(QXmlStreamReader& xml, QString& text) {
    TVtdWerte values;
    while (xml.readNextStartElement()) {
        const int i = feldIndex(xml.name());
        if (i < 0 || values[i].Von >= 0) {
            xml.skipCurrentElement();
            continue;
        }
        values[i].Von = text.size();
        appendElementText(xml, text);
        values[i].Laenge = text.size() - values[i].Von;
    }
    return values;
}

}  // namespace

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

void TVtdElementReader::Parse(const QString& aFile) {
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly)) {
        fEnde = TEnde::NichtGeoeffnet;
        fFehler = file.errorString();
    } else {
        QXmlStreamReader xml(&file);
        if (xml.readNextStartElement() && !sameName(xml.name(), "Vantrelo")) {
            fEnde = TEnde::KeineVantrelodatei;
        } else {
            TVtdTeil part;
            bool weiter = true;
            while (weiter && !xml.hasError() && xml.readNextStartElement()) {
                if (!sameName(xml.name(), "Eintrag")) {
                    xml.skipCurrentElement();
                    continue;
                }
                const TVtdWerte values = readEintragElements(xml, part.Text);
                if (xml.hasError())
                    break;
                part.Eintraege.push_back(values);
                if (part.Eintraege.size() >= kEintraegeProTeil) {
                    // The next part will be about as long: grown once, not step by step.
                    const qsizetype laenge = part.Text.size();
                    weiter = Hand(std::move(part));
                    part.Text.reserve(laenge + laenge / 4);
                    part.Eintraege.reserve(kEintraegeProTeil);
                }
            }
            if (weiter) {
                while (!xml.atEnd() && !xml.hasError()) xml.readNext();  // nothing but comments may follow the root
                if (xml.hasError()) {
                    fEnde = TEnde::Beschaedigt;
                    fZeile = xml.lineNumber();
                    fSpalte = xml.columnNumber();
                    fFehler = xml.errorString();
                }
                if (!part.Eintraege.empty())
                    Hand(std::move(part));
            }
        }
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
        fFehler = why.isEmpty() ? TranslateText(QStringLiteral("Unbekannter Fehler")) : why;
        fDone = true;
    }
    fChanged.notify_all();
}

bool TVtdElementReader::Hand(TVtdTeil&& part) {
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [this] { return fStop || fParts.size() < kWartendeTeile; });
    if (fStop)
        return false;
    fParts.push_back(std::move(part));
    part = TVtdTeil();
    lock.unlock();
    fChanged.notify_all();
    return true;
}

bool TVtdElementReader::Next(TVtdTeil& part) {
    part = TVtdTeil();
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [this] { return !fParts.empty() || fDone; });
    if (fParts.empty())
        return false;
    part = std::move(fParts.front());
    fParts.pop_front();
    lock.unlock();
    fChanged.notify_all();
    return true;
}
