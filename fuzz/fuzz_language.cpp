// The custom language file "Language_Custom.txt": any bytes give the
// texts of every row or none, to the translator and to the editor.

#include "fuzz/FuzzSupport.h"
#include "lang/SprachenBasisLib.h"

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
    // The editor's reading also takes files with too many lines.
    const QStringList editable = values.EditableCustomTexts();
    if (!editable.isEmpty() && editable.size() != TSprachValues::RowCount)
        FuzzFinding("editable custom texts of another number than the rows");
    if (!texts.isEmpty() && editable != texts)
        FuzzFinding("the editor reads an accepted file otherwise than the translator");
    return 0;
}
