// What a screen reader and a finger find: every control that takes the
// focus is named, in the window's language, and a switch goes on and off
// by a tap on its label as well as on itself.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <optional>

#include "core/Settings.h"
#include "core/VantreloObjects.h"
#include "tests/ui/AllPagesAllLanguages.h"
#include "tests/ui/PageOf.h"
#include "ui/AppEinstellungenPage.h"
#include "ui/EintragPage.h"
#include "ui/ErstEinrichtungDlg.h"
#include "ui/LanguageDlg.h"
#include "ui/MenuList.h"
#include "ui/TouchStyle.h"
#include "ui/WizardHost.h"

namespace {

// What a screen reader calls the control: its own name, else the text of
// the label tied to it, else its caption. A combo box's name on this
// platform is the value it shows, which tells nothing of what it is for.
QString SpokenName(QWidget* control) {
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    if (!iface)
        return {};
    const auto labels = iface->relations(QAccessible::Label);
    for (const auto& label : labels)
        if (const QString text = label.first->text(QAccessible::Name); !text.isEmpty())
            return text;
    if (qobject_cast<QComboBox*>(control))
        return {};
    return iface->text(QAccessible::Name);
}

// The controls below root that a user can reach now: shown, enabled and
// taking the focus. The edit inside a date or time edit is that edit.
QList<QWidget*> ReachableControls(QWidget* root) {
    QList<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus || w->focusProxy())
            continue;
        QWidget* control = w;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w->parentWidget()); spin && spin->focusProxy() == w)
            control = spin;
        if (!controls.contains(control))
            controls << control;
    }
    return controls;
}

class AccessibleNamesTest : public AllPagesAllLanguagesTest {
protected:
    void MakeClub(TClubBuilder& club) override {
        AllPagesAllLanguagesTest::MakeClub(club);
        // The timer's tab shows only with the timer mode on.
        club.Vantrelo().Settings().setValue(TIniKey::ShowTimerMode, true);
    }

    // Every page, each input mode of the overview and the open menu: where
    // each reachable control stands and what it is called there.
    QMap<QString, QString> SpokenNames() {
        QMap<QString, QString> names;
        const auto collect = [&](const QString& where) {
            for (QWidget* control : ReachableControls(window.get()))
                names.insert(where + u':' + ObjectPath(control, window.get()), SpokenName(control));
        };
        // The entry page shows its details only for an entry.
        if (!PageOf<TEintragPage>(*window)->NewEditEintrag(-1, false)) {
            ADD_FAILURE() << "no check-in on the entry page";
            return names;
        }
        ForEachPage([&](QWidget* page) { collect(page->objectName()); });
        auto* modes = control<QTabWidget>("tabControlEingabeMode");
        for (int i = 0; modes && i < modes->count(); ++i) {
            modes->setCurrentIndex(i);
            QApplication::processEvents();
            collect(QStringLiteral("mode%1").arg(i));
        }
        if (modes)
            modes->setCurrentIndex(0);
        window->btMenuClick();
        QApplication::processEvents();
        collect(QStringLiteral("menu"));
        window->MenuList()->hide();
        // A pick list: the overview's filter choice.
        click(control("AuswahlFilterArt"));
        QApplication::processEvents();
        collect(QStringLiteral("pick list"));
        click("SubAuswahlBack");
        return names;
    }

    static QStringList Unnamed(const QMap<QString, QString>& names) {
        QStringList unnamed;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            if (it.value().trimmed().isEmpty())
                unnamed << it.key();
        return unnamed;
    }

    // Names still in German where the language has a text of its own.
    static QStringList LeftInGerman(const QMap<QString, QString>& names) {
        QStringList german;
        if (GetSprachmanager().Language() == TAppLanguage::de)
            return german;
        const auto fromGerman = GetSprachmanager().FromGermanPairs();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            if (fromGerman->Lookup(it.value()) != it.value())
                german << it.key() + QStringLiteral(" \"") + it.value() + u'"';
        return german;
    }
};

// Started in the language and switched into it from another, the window
// names every control a user can reach, in that language, and the same
// way both times.
TEST_P(AccessibleNamesTest, EveryReachableControlIsNamedInTheWindowsLanguage) {
    const QMap<QString, QString> fresh = SpokenNames();
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_TRUE(Unnamed(fresh).isEmpty()) << Unnamed(fresh).join(u'\n').toStdString();
    EXPECT_TRUE(LeftInGerman(fresh).isEmpty()) << LeftInGerman(fresh).join(u'\n').toStdString();

    Restart(GetParam() == TAppLanguage::custom ? TAppLanguage::de : TAppLanguage::custom);
    SpokenNames();
    SwitchTo(GetParam());
    const QStringList differences = TextDifferences(fresh, SpokenNames());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}
INSTANTIATE_ALL_LANGUAGES(AccessibleNamesTest);

// The first-run wizard at each of its steps, with the controls it borrows
// from the window, and the custom-language editor with its rows.
TEST_P(AccessibleNamesTest, TheWizardAndTheLanguageEditorNameEveryControl) {
    window->WizardHost().StartErstEinrichtung();
    TErstEinrichtungDlg* wizard = window->WizardHost().ErstEinrichtung();
    ASSERT_NE(wizard, nullptr);
    wizard->show();
    for (const char* step : {"start", "pilot", "signature"}) {
        SCOPED_TRACE(step);
        QApplication::processEvents();
        QMap<QString, QString> names;
        for (QWidget* control : ReachableControls(wizard))
            names.insert(ObjectPath(control, wizard), SpokenName(control));
        EXPECT_TRUE(Unnamed(names).isEmpty()) << Unnamed(names).join(u'\n').toStdString();
        EXPECT_TRUE(LeftInGerman(names).isEmpty()) << LeftInGerman(names).join(u'\n').toStdString();
        if (wizard->btUnterschrift()->isVisible())
            QTest::mouseClick(wizard->btUnterschrift(), Qt::LeftButton);
        else
            QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    }
    wizard->close();

    TLanguageDlg* editor = PageOf<TAppEinstellungenPage>(*window)->btLanguageEditClick();
    ASSERT_NE(editor, nullptr);
    auto* save = editor->findChild<QPushButton*>(QStringLiteral("btSaveFile"));
    ASSERT_TRUE(waitFor([&] { return save->isEnabled(); }));
    // The last rows show once their layout has had its turn.
    QApplication::processEvents();
    QMap<QString, QString> names;
    for (QWidget* control : ReachableControls(editor)) names.insert(ObjectPath(control, editor), SpokenName(control));
    EXPECT_GT(names.size(), TSprachValues::RowCount);
    EXPECT_TRUE(Unnamed(names).isEmpty()) << Unnamed(names).join(u'\n').toStdString();
    editor->close();
}

}  // namespace

namespace {

class SwitchTest : public WindowFixture {};

// Each switch goes on and off by a tap on its label and by a tap anywhere
// on it, a finger wide and high; on the settings page a tap on the label
// stores the setting as a tap on the switch does.
TEST_F(SwitchTest, ATapOnTheLabelOrAnywhereOnTheSwitchSwitchesIt) {
    const struct {
        const char* page;
        const char* label;
        const char* name;
        std::optional<TIniKey> stored;
    } switches[] = {
        {"tabAppEinstellungen", "lbTimermodus", "SwitchTimermodus", TIniKey::ShowTimerMode},
        {"tabAppEinstellungen", "lbShowDlgByNewFlugleiter", "SwitchShowDlgByNewFlugleiter",
         TIniKey::ShowDlgByNewFlugleiter},
        {"tabAppEinstellungen", "lbExOrderByFlugleiter", "SwitchExOrderByFlugleiter", TIniKey::ExportOrderByFlugleiter},
        {"tabAppEinstellungen", "lbAutoFtpUpload", "SwitchAutoFtpUpload", TIniKey::AutomatischerFtpUpload},
        {"tabAppEinstellungen", "lbPrintModellbezeichnung", "SwitchPrintModellbezeichnung",
         TIniKey::PrintModellbezeichnung},
        {"tabClean", "lbCleanTempData", "SwitchDeleteTempData", std::nullopt},
        {"tabClean", "lbDeleteEintraege", "SwitchDeleteEintraege", std::nullopt},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        showPage(s.page);
        auto* box = control<QCheckBox>(s.name);
        auto* label = control<QLabel>(s.label);
        ASSERT_TRUE(box && label);
        EXPECT_EQ(SpokenName(box), label->text());
        EXPECT_GE(box->width(), TTouchStyle::kMinTouchHeight);
        EXPECT_GE(box->height(), TTouchStyle::kMinTouchHeight);

        const bool before = box->isChecked();
        click(label);
        EXPECT_EQ(box->isChecked(), !before);
        if (s.stored)
            EXPECT_EQ(vantrelo().Settings().Bool(*s.stored), !before);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(1, box->height() - 2));
        EXPECT_EQ(box->isChecked(), before);
        if (s.stored)
            EXPECT_EQ(vantrelo().Settings().Bool(*s.stored), before);

        box->setEnabled(false);
        click(label);
        EXPECT_EQ(box->isChecked(), before);
        box->setEnabled(true);
    }
}

}  // namespace
