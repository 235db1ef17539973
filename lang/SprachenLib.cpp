#include "SprachenLib.h"

#include <QObject>
#include <QRegularExpression>
#include <QVariant>
#include <atomic>
#include <memory>
#include <mutex>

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

void TranslateProperty(QObject* object, const char* name, const TTextMapper& map) {
    const QVariant value = object->property(name);
    if (value.metaType().id() != QMetaType::QString)
        return;
    const QString text = value.toString();
    if (text.isEmpty())
        return;
    const QString translated = map(text);
    if (translated != text)
        object->setProperty(name, translated);
}

void TranslateObject(QObject* object, const TTextMapper& map, const TItemTranslator& items) {
    for (const char* name : {"toolTip", "placeholderText", "windowTitle", "title"})
        TranslateProperty(object, name, map);
    if (object->property(kKeepTextsProperty).toBool())
        return;
    const bool keepText = items && items(object, map);
    if (!keepText)
        TranslateProperty(object, "text", map);
}

// The object and every object below it, each before its children.
void CollectObjects(QObject* object, QList<QPointer<QObject>>& objects) {
    objects.append(object);
    for (QObject* child : object->children()) CollectObjects(child, objects);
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
    const TItemTranslator items = ItemTranslator();
    // Setting a text may delete internal objects of a widget (text layouts,
    // item views); guarded pointers let the walk skip what went away.
    QList<QPointer<QObject>> objects;
    CollectObjects(form, objects);
    for (const QPointer<QObject>& object : std::as_const(objects)) {
        if (object)
            TranslateObject(object.data(), map, items);
    }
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
