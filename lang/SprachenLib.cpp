#include "lang/SprachenLib.h"

#include <QObject>
#include <QRegularExpression>
#include <QVariant>
#include <atomic>
#include <memory>
#include <mutex>

#include "lang/AddedTexts.h"

namespace {

std::atomic<TSprachmanager*> gSprachmanager{nullptr};

// Frees the manager at program end.
struct TManagerOwner {
    ~TManagerOwner() { FreeSprachmanager(); }
} gManagerOwner;

std::mutex gItemTranslatorMutex;
TItemTranslator gItemTranslator;

TItemTranslator ItemTranslator() {
    std::lock_guard lock(gItemTranslatorMutex);
    return gItemTranslator;
}

// What a text of the window was made from, kept on the object beside the
// text as it was shown then: {shown, kind and text of each part}.
QByteArray SourcePropertyName(const char* name) {
    return QByteArray("textSource.") + name;
}

void RememberSource(QObject* object, const char* name, const QString& shown, const TTextParts& parts) {
    QStringList memory{shown};
    for (const TTextPart& part : parts)
        memory << (part.caption ? QStringLiteral("c") : QStringLiteral("d")) + part.text;
    object->setProperty(SourcePropertyName(name).constData(), memory);
}

// The parts the text was made from, while it is still the text made of them.
bool RecallSource(const QObject* object, const char* name, const QString& shown, TTextParts* parts) {
    const QStringList memory = object->property(SourcePropertyName(name).constData()).toStringList();
    if (memory.isEmpty() || memory.first() != shown)
        return false;
    parts->clear();
    for (qsizetype i = 1; i < memory.size(); ++i) parts->append({memory.at(i).mid(1), memory.at(i).startsWith(u'c')});
    return true;
}

QString Compose(const TTextParts& parts, const TTranslationPairs& fromGerman) {
    QString text;
    for (const TTextPart& part : parts) text += part.caption ? fromGerman.Lookup(part.text) : part.text;
    return text;
}

// The lookups of one change of language: the texts shown so far back to
// German, and German to the new language.
struct TFormLookups {
    TTranslationPairs toGerman;
    std::shared_ptr<const TTranslationPairs> fromGerman;
};

void TranslateProperty(QObject* object, const char* name, const TFormLookups& lookups) {
    const QVariant value = object->property(name);
    if (value.metaType().id() != QMetaType::QString)
        return;
    const QString text = value.toString();
    if (text.isEmpty())
        return;
    TTextParts parts;
    if (!RecallSource(object, name, text, &parts))
        parts = {TTextPart::Caption(lookups.toGerman.Lookup(text))};
    const QString translated = Compose(parts, *lookups.fromGerman);
    if (translated != text)
        object->setProperty(name, translated);
    RememberSource(object, name, translated, parts);
}

void TranslateObject(QObject* object, const TFormLookups& lookups, const TTextMapper& map,
                     const TItemTranslator& items) {
    for (const char* name : {"toolTip", "placeholderText", "windowTitle", "title", "accessibleName"})
        TranslateProperty(object, name, lookups);
    if (object->property(kKeepTextsProperty).toBool()) {
        // Only a composed text still standing is rewritten: any other text
        // of such an object is data.
        TTextParts parts;
        if (RecallSource(object, "text", object->property("text").toString(), &parts))
            TranslateProperty(object, "text", lookups);
        return;
    }
    const bool keepText = items && items(object, map);
    if (!keepText)
        TranslateProperty(object, "text", lookups);
}

// The object and every object below it, each before its children.
void CollectObjects(QObject* object, QList<QPointer<QObject>>& objects) {
    objects.append(object);
    for (QObject* child : object->children()) CollectObjects(child, objects);
}

void TranslateTree(QObject* root, const TFormLookups& lookups, const TTextMapper& map) {
    const TItemTranslator items = ItemTranslator();
    // Setting a text may delete internal objects of a widget (text layouts,
    // item views); guarded pointers let the walk skip what went away.
    QList<QPointer<QObject>> objects;
    CollectObjects(root, objects);
    for (const QPointer<QObject>& object : std::as_const(objects)) {
        if (object)
            TranslateObject(object.data(), lookups, map, items);
    }
}

}  // namespace

TItemTranslator SetFormItemTranslator(TItemTranslator translator) {
    std::lock_guard lock(gItemTranslatorMutex);
    std::swap(gItemTranslator, translator);
    return translator;
}

void TSprachmanager::SetLanguage(TAppLanguage value) {
    if (value == AktLang())
        return;
    SetAktLang(value);
    LoadSprache(value);
    TranslateForm();
}

QString TSprachmanager::LookupText(const QString& text) const {
    return Pairs()->Lookup(text);
}

void TSprachmanager::TranslateForm() {
    QObject* form = fForm.data();
    if (!form)
        return;
    const auto pairs = Pairs();
    const TTextMapper map = [&pairs](const QString& text) { return pairs->Lookup(text); };
    const TFormLookups lookups{
        TTranslationPairs(Quelle(), GetDeutscheVorlage(), AddedTexts(QuelleLanguage()), AddedTexts(TAppLanguage::de)),
        FromGermanPairs()};
    TranslateTree(form, lookups, map);
}

void TSprachmanager::TranslateObjects(QObject* root) {
    if (!root)
        return;
    const std::shared_ptr<const TTranslationPairs> fromGerman = FromGermanPairs();
    const TTextMapper map = [&fromGerman](const QString& text) { return fromGerman->Lookup(text); };
    // A text made in the active language already (a name set through the
    // translator) goes back to its German first.
    const QStringList active = ActiveTexts();
    const TFormLookups lookups{active.isEmpty() ? TTranslationPairs()
                                                : TTranslationPairs(active, GetDeutscheVorlage(), AddedTexts(AktLang()),
                                                                    AddedTexts(TAppLanguage::de)),
                               fromGerman};
    TranslateTree(root, lookups, map);
}

QString ComposeText(const TTextParts& parts) {
    const TSprachmanager* manager = gSprachmanager.load();
    return Compose(parts, manager ? *manager->FromGermanPairs() : TTranslationPairs());
}

void SetComposedText(QObject* object, const TTextParts& parts) {
    const QString text = ComposeText(parts);
    object->setProperty("text", text);
    RememberSource(object, "text", text, parts);
}

TSprachmanager& GetSprachmanager() {
    TSprachmanager* manager = gSprachmanager.load();
    if (!manager) {
        manager = new TSprachmanager;
        gSprachmanager.store(manager);
    }
    return *manager;
}

void FreeSprachmanager() {
    delete gSprachmanager.exchange(nullptr);
}

QString TranslateText(const QString& text) {
    const TSprachmanager* manager = gSprachmanager.load();
    return manager ? manager->LookupText(text) : text;
}

QString TranslateLines(const QString& text) {
    const TSprachmanager* manager = gSprachmanager.load();
    if (!manager || text.isEmpty())
        return text;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    // One snapshot for all lines, so a concurrent change never mixes languages.
    const auto pairs = manager->Pairs();
    QString result;
    for (const QString& line : std::as_const(lines)) result += pairs->Lookup(line) + QStringLiteral("\r\n");
    return result;
}

QLocale LanguageLocale(TAppLanguage language) {
    switch (language) {
        case TAppLanguage::en:
            return QLocale(QLocale::English, QLocale::UnitedKingdom);
        case TAppLanguage::es:
            return QLocale(QLocale::Spanish, QLocale::Spain);
        case TAppLanguage::it:
            return QLocale(QLocale::Italian, QLocale::Italy);
        case TAppLanguage::ca:
            return QLocale(QLocale::Catalan, QLocale::Spain);
        case TAppLanguage::de:
        case TAppLanguage::custom:
            break;
    }
    return QLocale(QLocale::German, QLocale::Germany);
}

QLocale ActiveLanguageLocale() {
    const TSprachmanager* manager = gSprachmanager.load();
    return LanguageLocale(manager ? manager->Language() : TAppLanguage::de);
}
