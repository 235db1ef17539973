// Rewriting a window's texts by property, without any widget: plain objects
// carry the properties that widgets and actions have.

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

#include "tests/lang/LanguageFixture.h"

namespace {

// A plain QObject form with children carrying widget-like properties; "nested" sits under "group"
// to show that translation reaches grandchildren, and "data" is marked to keep its texts although
// "Pilot" is a known row.
class FormTranslationTest : public LanguageTest {
protected:
    void SetUp() override {
        LanguageTest::SetUp();
        form.setProperty("windowTitle", "Vantrelo Einrichtungsassistent");
        label = child("label", {{"text", "Bemerkungen:"}, {"toolTip", "Notiz erfassen"}});
        edit = child("edit", {{"text", "Speichern"}, {"placeholderText", "Bemerkungstext"}});
        group = child("group", {{"title", "Stammdaten"}});
        data = child("data", {{"text", "Pilot"}, {"toolTip", "Pilot"}});
        data->setProperty(kKeepTextsProperty, true);
        nested = new QObject(group);
        nested->setProperty("text", "Unknown text");
        nested->setProperty("statusTip", "Speichern");
        // The form is handed over only after all properties are set, so the first change finds
        // every text.
        GetSprachmanager().SetForm(&form);
    }

    // Children are owned by the form and go with it; each property is stored as a QString variant.
    QObject* child(const char* name, std::initializer_list<std::pair<const char*, QString>> properties) {
        auto* object = new QObject(&form);
        object->setObjectName(name);
        for (const auto& [key, value] : properties) object->setProperty(key, value);
        return object;
    }
    static QString text(QObject* object, const char* name) { return object->property(name).toString(); }

    QObject form;
    QObject* label = nullptr;
    QObject* edit = nullptr;
    QObject* group = nullptr;
    QObject* data = nullptr;
    QObject* nested = nullptr;
};

TEST_F(FormTranslationTest, ChangeRewritesTextsAndBackToGerman) {
    GetSprachmanager().SetLanguage(TAppLanguage::en);
    EXPECT_EQ(text(&form, "windowTitle"), "Vantrelo setup wizard");
    EXPECT_EQ(text(label, "text"), "Remarks:");
    EXPECT_EQ(text(label, "toolTip"), "Enter note");
    EXPECT_EQ(text(edit, "placeholderText"), "Remark text");
    EXPECT_EQ(text(group, "title"), "Master data");
    EXPECT_EQ(text(nested, "text"), "Unknown text");
    // "statusTip" is left alone although "Speichern" is a known row, while "text" of the edit is
    // rewritten.
    EXPECT_EQ(text(nested, "statusTip"), "Speichern");
    EXPECT_EQ(text(data, "text"), "Pilot");
    EXPECT_EQ(text(data, "toolTip"), "Pilot");
    // No translator for items installed: every "text" is a caption.
    EXPECT_EQ(text(edit, "text"), "Save");

    // Rows 146 and 256 share "Enter note": the hint's own German comes back,
    // not the first row's.
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    // The object's own German comes back, though rows 146 and 256 share the English text.
    EXPECT_EQ(text(label, "toolTip"), "Notiz erfassen");
    EXPECT_EQ(text(label, "text"), "Bemerkungen:");
    EXPECT_EQ(text(group, "title"), "Stammdaten");

    GetSprachmanager().SetLanguage(TAppLanguage::it);
    EXPECT_EQ(text(label, "text"), "Osservazioni:");
    // Only properties an object already has are rewritten.
    EXPECT_FALSE(label->property("windowTitle").isValid()) << "no property is added to an object";
}

// A text set since the last change is taken back to German through the
// texts of the language before: for a text that two rows share, that is the
// first row's German.
TEST_F(FormTranslationTest, ATextSetSinceTheLastChangeGoesThroughItsLanguage) {
    GetSprachmanager().SetLanguage(TAppLanguage::en);
    edit->setProperty("toolTip", "Enter note");
    label->setProperty("text", "Save");
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    // Set under English, "Enter note" goes back through the English pairs to the first row's
    // German.
    EXPECT_EQ(text(edit, "toolTip"), "Notiz eingeben");
    EXPECT_EQ(text(label, "text"), "Speichern");
    GetSprachmanager().SetLanguage(TAppLanguage::es);
    EXPECT_EQ(text(label, "text"), "Guardar");
}

// A text of captions and data is made anew from its parts on every change,
// also on an object whose other texts are data; once the object is given
// another text, that one counts.
TEST_F(FormTranslationTest, AComposedTextIsMadeAnewFromItsParts) {
    // Caption parts are translated on each change, Data parts are kept as written.
    const TTextParts parts{TTextPart::Caption("Pilot"), TTextPart::Data(" (7): "), TTextPart::Caption("temp. Modell")};
    SetComposedText(label, parts);
    EXPECT_EQ(text(label, "text"), "Pilot (7): temp. Modell") << "before the manager exists";
    // The composed text is rebuilt even on the object marked to keep its other texts.
    SetComposedText(data, parts);
    for (TAppLanguage language : {TAppLanguage::es, TAppLanguage::de, TAppLanguage::it, TAppLanguage::de}) {
        GetSprachmanager().SetLanguage(language);
        const QString expected = TranslateText("Pilot") + " (7): " + TranslateText("temp. Modell");
        EXPECT_EQ(text(label, "text"), expected) << int(language);
        EXPECT_EQ(text(data, "text"), expected) << int(language);
    }
    // Setting the parts again while German is active writes the German composition.
    SetComposedText(label, parts);
    EXPECT_EQ(text(label, "text"), "Pilot (7): temp. Modell");

    GetSprachmanager().SetLanguage(TAppLanguage::es);
    EXPECT_EQ(text(label, "text"), "Piloto (7): modelo temp.");
    label->setProperty("text", "Guardar");
    // A plain text replaces the composition: on "label" it is an ordinary caption, on "data" it is
    // kept as data again.
    data->setProperty("text", "Guardar");
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    EXPECT_EQ(text(label, "text"), "Speichern");
    EXPECT_EQ(text(data, "text"), "Guardar") << "data again";
}

TEST_F(FormTranslationTest, ItemTranslatorSeesEveryObjectAndCanKeepText) {
    QStringList seen;
    // Called with each object and a text mapper; returning true for "edit" left its "text" German
    // while its "placeholderText" was still translated.
    const TScopedService<SetFormItemTranslator> translator([&](QObject* object, const TTextMapper& map) {
        seen.append(object->objectName());
        if (object == group)
            object->setProperty("item0", map(object->property("item0").toString()));
        return object == edit;
    });
    group->setProperty("item0", "Flugmodelle");
    GetSprachmanager().SetLanguage(TAppLanguage::es);
    EXPECT_EQ(text(edit, "text"), "Speichern");
    EXPECT_EQ(text(edit, "placeholderText"), QString::fromUtf8("Texto de observación"));
    EXPECT_EQ(text(group, "item0"), "Aeromodelos");
    // The form, "label", "edit", "group" and "nested" are passed; "data" is never passed because
    // it keeps its texts.
    EXPECT_EQ(seen.size(), 5) << "form, four children and the nested object but not the kept one";
    EXPECT_FALSE(seen.contains("data"));
}

TEST_F(FormTranslationTest, NothingHappensWithoutFormOrWithoutChange) {
    // German is already active, so nothing is rewritten.
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    EXPECT_EQ(text(label, "text"), "Bemerkungen:");

    GetSprachmanager().SetForm(nullptr);
    GetSprachmanager().SetLanguage(TAppLanguage::en);
    EXPECT_EQ(text(label, "text"), "Bemerkungen:");
    // Without a form even an explicit TranslateForm touches nothing.
    GetSprachmanager().TranslateForm();
    EXPECT_EQ(text(label, "text"), "Bemerkungen:");
}

TEST_F(FormTranslationTest, DestroyedFormIsForgotten) {
    auto* window = new QObject;
    GetSprachmanager().SetForm(window);
    delete window;
    // Destroying the form clears the manager's pointer, so a later change touches no deleted
    // object and plain translation still works.
    EXPECT_EQ(GetSprachmanager().Form(), nullptr);
    GetSprachmanager().SetLanguage(TAppLanguage::en);
    EXPECT_EQ(TranslateText("Bemerkungen:"), "Remarks:");
}

}  // namespace
