#pragma once
// For every language, for every page: the window of EntryWindowTest started
// in the language of the test's parameter, with the widget translator the
// program installs (WindowFixture's services) and a custom language file
// that translates every row.
// A check walks the pages with ForEachPage and looks at what each shows.
//
//   class MyCheck : public AllPagesAllLanguagesTest {};
//   TEST_P(MyCheck, Something) { ForEachPage([&](QWidget* page) { ... }); }
//   INSTANTIATE_ALL_LANGUAGES(MyCheck);

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBox>
#include <functional>

#include "lang/SprachenLib.h"
#include "tests/ui/EntryWindowFixture.h"

// The language a start in the folder of vantrelo takes (AllPagesAllLanguages.cpp,
// so a new setting does not rebuild every test of every page).
void StoreLanguage(TVantrelo& vantrelo, TAppLanguage language);

inline constexpr TAppLanguage kAllLanguages[] = {TAppLanguage::de, TAppLanguage::en, TAppLanguage::es,
                                                 TAppLanguage::it, TAppLanguage::ca, TAppLanguage::custom};

inline const char* LanguageName(TAppLanguage language) {
    switch (language) {
        case TAppLanguage::de:
            return "German";
        case TAppLanguage::en:
            return "English";
        case TAppLanguage::es:
            return "Spanish";
        case TAppLanguage::it:
            return "Italian";
        case TAppLanguage::ca:
            return "Catalan";
        case TAppLanguage::custom:
            return "Custom";
    }
    return "?";
}

// The custom language of these tests: every row translated, and unlike any
// built-in text, so a text of another language left standing shows.
inline QString CustomTextOf(const QString& german) {
    return QString::fromUtf8("«") + german + QString::fromUtf8("»");
}

// Where a text stands: the object names from the window down, an unnamed
// object by its class and its place among its unnamed siblings of that class.
inline QString ObjectPath(const QObject* object, const QObject* root) {
    QStringList parts;
    for (const QObject* o = object; o && o != root; o = o->parent()) {
        QString part = o->objectName();
        if (part.isEmpty()) {
            int index = 0;
            if (const QObject* parent = o->parent())
                for (const QObject* sibling : parent->children()) {
                    if (sibling == o)
                        break;
                    if (sibling->objectName().isEmpty() &&
                        qstrcmp(sibling->metaObject()->className(), o->metaObject()->className()) == 0)
                        ++index;
                }
            part = QStringLiteral("%1#%2").arg(QLatin1String(o->metaObject()->className())).arg(index);
        }
        parts.prepend(part);
    }
    return parts.join(u'/');
}

inline bool InsideCombo(const QObject* object) {
    for (const QObject* o = object->parent(); o; o = o->parent())
        if (qobject_cast<const QComboBox*>(o))
            return true;
    return false;
}

// Every text the window holds, on every page and in every item, keyed by
// where it stands: captions, hints, placeholders, titles, items of pickers,
// lists and tabs, memo texts and the rows of item views.
inline QMap<QString, QString> ShownTexts(QObject* root) {
    QMap<QString, QString> texts;
    const auto add = [&texts](const QString& key, const QString& text) {
        if (!text.isEmpty())
            texts.insert(key, text);
    };
    QList<QObject*> objects{root};
    objects += root->findChildren<QObject*>();
    for (QObject* object : std::as_const(objects)) {
        const QString at = ObjectPath(object, root);
        for (const char* name : {"text", "toolTip", "placeholderText", "windowTitle", "title"}) {
            // A date or time edit shows the clock in a fixed format, the same in
            // every language; two starts a minute apart would differ there.
            if ((qobject_cast<QDateTimeEdit*>(object) || qobject_cast<QDateTimeEdit*>(object->parent())) &&
                qstrcmp(name, "text") == 0)
                continue;
            const QVariant value = object->property(name);
            if (value.metaType().id() == QMetaType::QString)
                add(at + u'.' + QLatin1String(name), value.toString());
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(object))
            add(at + QStringLiteral(".plainText"), memo->toPlainText());
        if (auto* memo = qobject_cast<QTextEdit*>(object))
            add(at + QStringLiteral(".plainText"), memo->toPlainText());
        if (auto* tabs = qobject_cast<QTabBar*>(object))
            for (int i = 0; i < tabs->count(); ++i) {
                add(at + QStringLiteral(".tab%1").arg(i), tabs->tabText(i));
                add(at + QStringLiteral(".tabToolTip%1").arg(i), tabs->tabToolTip(i));
            }
        if (auto* box = qobject_cast<QToolBox*>(object))
            for (int i = 0; i < box->count(); ++i) add(at + QStringLiteral(".item%1").arg(i), box->itemText(i));
        // A combo box's popup view, made when it is first needed, shows the
        // combo's own items.
        QAbstractItemModel* model = nullptr;
        if (auto* combo = qobject_cast<QComboBox*>(object))
            model = combo->model();
        else if (auto* view = qobject_cast<QAbstractItemView*>(object); view && !InsideCombo(view))
            model = view->model();
        if (model)
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                add(at + QStringLiteral(".row%1").arg(row), index.data(Qt::DisplayRole).toString());
                add(at + QStringLiteral(".rowToolTip%1").arg(row), index.data(Qt::ToolTipRole).toString());
            }
    }
    return texts;
}

// What two snapshots of ShownTexts show differently, one line per place.
inline QStringList TextDifferences(const QMap<QString, QString>& expected, const QMap<QString, QString>& actual) {
    QStringList differences;
    QStringList keys = expected.keys() + actual.keys();
    keys.removeDuplicates();
    keys.sort();
    for (const QString& key : std::as_const(keys)) {
        const QString want = expected.value(key);
        const QString got = actual.value(key);
        if (want != got)
            differences << QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(key, got, want);
    }
    return differences;
}

class AllPagesAllLanguagesTest : public EntryWindowTest, public testing::WithParamInterface<TAppLanguage> {
protected:
    void MakeClub(TClubBuilder& club) override {
        EntryWindowTest::MakeClub(club);
        WriteCustomLanguage();
        StoreLanguage(club.Vantrelo(), GetParam());
    }
    void WriteCustomLanguage() {
        QString text;
        for (const QString& german : TSprachValues::GetDeutscheVorlage())
            text += german + u'=' + CustomTextOf(german) + QStringLiteral("\r\n");
        writeFile(path(QString::fromLatin1(TSprachValues::CustomFileName)), "\xEF\xBB\xBF" + text.toUtf8());
    }

    // The language through the settings page's combo, as the user picks it.
    void SwitchTo(TAppLanguage language) {
        window->PageByName(QStringLiteral("tabAppEinstellungen"));
        auto* combo = window->findChild<QComboBox*>(QStringLiteral("cbLanguage"));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(int(language));
        ASSERT_EQ(GetSprachmanager().Language(), language);
    }

    // The window made anew over the same folder, started in language.
    void Restart(TAppLanguage language) {
        window.reset();
        {
            TVantrelo vantrelo;
            StoreLanguage(vantrelo, language);
        }
        restart();
    }

    // Shows every page of the page table in turn, laid out, and hands it to
    // check; the overview is shown again at the end. A page that starts a
    // job when shown (the import page) has ended it before check sees it.
    void ForEachPage(const std::function<void(QWidget* page)>& check = {}) {
        TPageStack* pages = window->Pages();
        pages->MakeAllPages();
        for (int i = 0; i < pages->count(); ++i) {
            QWidget* shown = pages->widget(i);
            window->ShowPage(shown);
            QApplication::processEvents();
            EXPECT_TRUE(waitForJob());
            SCOPED_TRACE(shown->objectName().toStdString());
            if (check)
                check(shown);
        }
        window->ShowUebersicht();
        QApplication::processEvents();
    }
};

#define INSTANTIATE_ALL_LANGUAGES(Suite)                       \
    INSTANTIATE_TEST_SUITE_P(                                  \
        AllLanguages, Suite, testing::ValuesIn(kAllLanguages), \
        [](const testing::TestParamInfo<TAppLanguage>& info) { return std::string(LanguageName(info.param)); })
