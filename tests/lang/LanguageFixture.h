#pragma once
// Each test starts without a language manager, in a fresh current folder,
// with the language messages recorded instead of logged.

#include <QStringList>

#include "lang/SprachenLib.h"
#include "tests/common/TestSupport.h"

class LanguageTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        FreeSprachmanager();
        messageScope.emplace([this](const QString& text) { messages.append(text); });
    }
    void TearDown() override {
        FreeSprachmanager();
        messageScope.reset();
        TempDirTest::TearDown();
    }
    std::optional<TScopedService<SetLanguageMessageHandler>> messageScope;

    // The settings page's protocol: German first, then the chosen language.
    static void switchTo(TAppLanguage language) {
        GetSprachmanager().SetLanguage(TAppLanguage::de);
        GetSprachmanager().SetLanguage(language);
    }

    // A custom language file in the current folder, lines ended by CR LF.
    void writeCustomFile(const QStringList& lines, const QByteArray& prefix = "\xEF\xBB\xBF") {
        writeFile(path("Language_Custom.txt"), prefix + (lines.join("\r\n") + "\r\n").toUtf8());
    }

    QStringList messages;
};
