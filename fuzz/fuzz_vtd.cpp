// The VTD reader: any bytes give lines or a reason, never a crash, every
// line handed over keeps within the limits, and the protocol stays within
// its cap (three reasons a line is left out, each with its count line, and
// the line of a file that is no exchange file). The reader of the writer's
// own form hands over exactly what QXmlStreamReader alone gives: the same
// texts of the same entries on the same lines, and the same end.

#include "core/ProtocolCap.h"
#include "exchange/ImportLimits.h"
#include "exchange/VtdElementReader.h"
#include "exchange/VtdFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

QStringList readAll(const QString& file, TVtdElementReader::TParser parser) {
    QStringList read;
    TVtdElementReader reader(file, parser);
    TVtdPart part;
    while (reader.Next(part))
        for (const TVtdEintrag& e : part.Eintraege) {
            read << QString::number(e.Line) + u' ' + QString::number(e.TooLong ? int(*e.TooLong) : -1);
            for (int f = 0; f < kVtdFields; ++f)
                read << part.Value(e, static_cast<TVtdField>(f)).value_or(QStringLiteral("<none>"));
        }
    QString error;
    qint64 line = 0;
    qint64 column = 0;
    read << QString::number(int(reader.Ende(&error, &line, &column))) << error << QString::number(line)
         << QString::number(column);
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString file = FuzzFile(QStringLiteral("f.vtd"), data, size);
    QStringList protocol;
    QString error;
    const bool read = ReadVtdEntries(
        file, protocol,
        [](TVantreloEintragPtr e) {
            using namespace ImportLimits;
            if (!e || e->Start <= 0)
                FuzzFinding("a line without a start was handed over");
            for (const QString* text : {&e->Pilot, &e->Kanal, &e->Aufstiegsort})
                if (text->size() > kMaxTextChars)
                    FuzzFinding("a text past its limit was handed over");
            if (e->Notizen.size() > 2 * kMaxTextChars)  // a CR joins every line break
                FuzzFinding("notes past their limit were handed over");
            if (e->Unterschrift && e->Unterschrift->size() > kMaxSignatureBytes)
                FuzzFinding("a signature past its limit was handed over");
            return true;
        },
        &error);
    if (!read && error.isEmpty())
        FuzzFinding("a file not read without a reason");
    if (protocol.size() > 3 * (TProtocolCap::kShownPerKind + 1) + 1)
        FuzzFinding("the protocol grew past its cap");
    if (readAll(file, TVtdElementReader::TParser::WriterForm) != readAll(file, TVtdElementReader::TParser::XmlOnly))
        FuzzFinding("the writer-form reader and the XML reader read the file differently");
    return 0;
}
