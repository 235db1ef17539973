// A worker translating while the UI thread changes the language sees either
// the old or the new pairs, never a table in between.

#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <thread>

#include "tests/lang/LanguageFixture.h"

namespace {

using TranslatorThreadTest = LanguageTest;

// The main thread alternates between German and a target language while the worker translates one
// word and the declaration. The accepted results are the German text, with its "\n" breaks or with
// CrLf breaks, or the full text of one target language. Any mix of languages fails the test.
TEST_F(TranslatorThreadTest, WorkerGetsWholeTextsOfOneLanguage) {
    const QStringList de = TSprachValues::GetDeutscheVorlage();
    const QString declaration = de.mid(187, 5).join("\n");
    QSet<QString> words{"Bemerkungen:"};
    QSet<QString> declarations{declaration + "\n"};
    declarations.insert(QString(declaration).replace("\n", "\r\n") + "\r\n");
    for (TAppLanguage language : {TAppLanguage::en, TAppLanguage::es, TAppLanguage::it}) {
        const QStringList list = TSprachValues::GetBuiltinList(language);
        words.insert(list.at(13));
        declarations.insert(list.mid(187, 5).join("\r\n") + "\r\n");
    }

    // Creates the manager before the worker starts, so creating it never races with a lookup.
    GetSprachmanager();
    std::atomic<bool> stop{false};
    std::atomic<int> lookups{0};
    // Only the worker appends to this list, and it is read after join(), so it needs no lock.
    QStringList wrong;
    std::thread worker([&] {
        while (!stop.load()) {
            const QString word = TranslateText("Bemerkungen:");
            const QString lines = TranslateLines(declaration);
            if (!words.contains(word))
                wrong.append(word);
            if (!declarations.contains(lines))
                wrong.append(lines);
            ++lookups;
        }
    });
    const TAppLanguage cycle[] = {TAppLanguage::en, TAppLanguage::es, TAppLanguage::it};
    // Runs at least 300 switches and keeps switching until the worker has made 1000 lookups, so a
    // slow worker still overlaps enough changes.
    for (int i = 0; i < 300 || lookups.load() < 1000; ++i) {
        GetSprachmanager().SetLanguage(TAppLanguage::de);
        GetSprachmanager().SetLanguage(cycle[i % 3]);
    }
    stop = true;
    worker.join();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(" | ").toStdString();
    EXPECT_GE(lookups.load(), 1000);
}

}  // namespace
