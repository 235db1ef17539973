#include "ui/widgets/LanguageFormTranslator.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBox>

#include "core/Prompter.h"

namespace {

// Calls set only when the text is a key: untranslated texts stay untouched.
template <typename Set>
void MapText(const QString& text, const TTextMapper& map, Set set) {
    if (text.isEmpty())
        return;
    const QString translated = map(text);
    if (translated != text)
        set(translated);
}

// Memos are translated line by line; the number of lines stays the same and
// an empty line stays empty.
QString MapLines(const QString& text, const TTextMapper& map) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (!line.isEmpty())
            line = map(line);
    }
    return lines.join(u'\n');
}

}  // namespace

bool TranslateWidgetItems(QObject* object, const TTextMapper& map) {
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        for (int i = 0; i < combo->count(); ++i)
            MapText(combo->itemText(i), map, [&](const QString& t) { combo->setItemText(i, t); });
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(object)) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            MapText(item->text(), map, [&](const QString& t) { item->setText(t); });
            MapText(item->toolTip(), map, [&](const QString& t) { item->setToolTip(t); });
        }
        return true;
    }
    // A tab widget's texts live in its tab bar, which is one of its children.
    if (auto* tabs = qobject_cast<QTabBar*>(object)) {
        for (int i = 0; i < tabs->count(); ++i) {
            MapText(tabs->tabText(i), map, [&](const QString& t) { tabs->setTabText(i, t); });
            MapText(tabs->tabToolTip(i), map, [&](const QString& t) { tabs->setTabToolTip(i, t); });
        }
        return true;
    }
    if (auto* box = qobject_cast<QToolBox*>(object)) {
        for (int i = 0; i < box->count(); ++i) {
            MapText(box->itemText(i), map, [&](const QString& t) { box->setItemText(i, t); });
            MapText(box->itemToolTip(i), map, [&](const QString& t) { box->setItemToolTip(i, t); });
        }
        return true;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(object)) {
        MapText(
            memo->toPlainText(), [&](const QString& t) { return MapLines(t, map); },
            [&](const QString& t) { memo->setPlainText(t); });
        return true;
    }
    if (auto* memo = qobject_cast<QTextEdit*>(object)) {
        MapText(
            memo->toPlainText(), [&](const QString& t) { return MapLines(t, map); },
            [&](const QString& t) { memo->setPlainText(t); });
        return true;
    }
    // What the user typed or picked is data, not a caption.
    return qobject_cast<QLineEdit*>(object) || qobject_cast<QAbstractSpinBox*>(object);
}

void InstallWidgetFormTranslator() {
    SetFormItemTranslator(TranslateWidgetItems);
    SetLanguageMessageHandler([](const QString& text) { Prompter()->message(text); });
}
