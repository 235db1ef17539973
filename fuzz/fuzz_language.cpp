// The custom language file "Language_Custom.txt": any bytes give the
// texts of every row or none.

#include "FuzzSupport.h"
#include "SprachenBasisLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A rejected file is worth a message in the program, not here.
    static const bool quiet = (SetLanguageMessageHandler([](const QString&) {}), true);
    (void)quiet;
    FuzzFile(QString::fromLatin1(TSprachValues::CustomFileName), data, size);
    TSprachValues values;
    values.SetAppPath(FuzzFolder());
    const QStringList texts = values.GetExterneSprache();
    if (!texts.isEmpty() && texts.size() != TSprachValues::RowCount)
        FuzzFinding("custom texts of another number than the rows");
    return 0;
}
