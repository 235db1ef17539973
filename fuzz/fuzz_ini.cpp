// The ini reader: any bytes as "Vantrelo.ini", then the reads the program makes.

#include "core/IniFile.h"
#include "fuzz/FuzzSupport.h"

// Writes the input as the ini file and queries it through every reader method.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString file = FuzzFile(QStringLiteral("Vantrelo.ini"), data, size);
    TIniFile ini(file);
    // The empty section and empty key are included so the reader is also exercised on blank names.
    for (const char* section : {"Global", "ExportSettings", ""})
        for (const char* key : {"AppGuid", "Sprache", "LastOrt", "LtEintragModellBez", "ExPDF", ""}) {
            // Results are ignored; only crashes or sanitizer reports count as findings.
            ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString());
            ini.ReadInteger(QString::fromLatin1(section), QString::fromLatin1(key), 0);
            ini.ReadBool(QString::fromLatin1(section), QString::fromLatin1(key), false);
            ini.ValueExists(QString::fromLatin1(section), QString::fromLatin1(key));
        }
    return 0;
}
