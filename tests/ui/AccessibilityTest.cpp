// What a screen reader and a finger find: every control that takes the
// focus is named, in the window's language, and a switch goes on and off
// by a tap on its label as well as on itself.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <optional>

#include "core/Settings.h"
#include "core/VantreloObjects.h"
#include "tests/ui/AllPagesAllLanguages.h"
#include "tests/ui/OverviewFixture.h"
#include "tests/ui/PageOf.h"
#include "ui/entry/EintragPage.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewPage.h"
#include "ui/settings/AppEinstellungenPage.h"
#include "ui/settings/LanguageDlg.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/widgets/TouchStyle.h"
#include "ui/window/MenuList.h"
#include "ui/wizard/ErstEinrichtungDlg.h"
#include "ui/wizard/WizardHost.h"

namespace {

// What a screen reader on Linux calls the control, read as AT-SPI reads it
// through the accessibility interface: the text of the label tied to it,
// else its accessible name. A combo box's name there is the value it shows,
// which tells nothing of what it is for: it is named by its label alone.
QString SpokenName(QWidget* control) {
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

// On each page no two controls a user can reach read alike, in any
// language: the tool bar's steps to the prior and next record are no
// second "zurück" beside the window's back button.
TEST_P(AccessibleNamesTest, NoTwoControlsOfAPageReadAlike) {
    QMap<QString, QMap<QString, QStringList>> pages;
    const QMap<QString, QString> names = SpokenNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        pages[it.key().section(u':', 0, 0)][it.value()] << it.key().section(u':', 1);
    QStringList alike;
    for (auto page = pages.cbegin(); page != pages.cend(); ++page)
        for (auto name = page->cbegin(); name != page->cend(); ++name)
            if (name->size() > 1)
                alike << page.key() + QStringLiteral(": \"") + name.key() + QStringLiteral("\" ") + name->join(u' ');
    EXPECT_TRUE(alike.isEmpty()) << alike.join(u'\n').toStdString();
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

namespace {

// Today's lines at one site: a closed flight, an open flight-director duty
// and a flight whose end was stored as its start.
class OverviewLinesReadTest : public WindowFixture {
protected:
    void MakeClub(TClubBuilder& club) override {
        const int berg = club.Site({.name = QStringLiteral("Berg"), .town = QStringLiteral("Musterstadt")});
        const int anna = club.Pilot({.name = QStringLiteral("Meier"), .firstName = QStringLiteral("Anna")});
        club.Select(berg, anna, -1);
        const QString site = QStringLiteral("Berg, Musterstadt");
        club.Line({QStringLiteral("Meier, Anna"), site, TodayAt(9, 5), TodayAt(11, 45)});
        club.Line({QStringLiteral("Huber, Bernd"), site, TodayAt(8), 0, true});
        club.Line({QStringLiteral("Meier, Anna"), site, TodayAt(10), TodayAt(10)});
    }

    // What a screen reader reads for each line of the overview, through the
    // list's accessibility interface: name, and description after a "|".
    QStringList ReadLines() {
        QStringList lines;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window->OverviewPage()->lvVantrelo());
        if (!list)
            return lines;
        for (int i = 0; i < list->childCount(); ++i)
            if (QAccessibleInterface* cell = list->child(i);
                cell && (cell->role() == QAccessible::ListItem || cell->role() == QAccessible::Cell))
                lines << cell->text(QAccessible::Name) + u'|' + cell->text(QAccessible::Description);
        return lines;
    }
};

// Each line reads as what it shows: its times, or that it is open since its
// start, the pilot, and the model or the duty; the day and site of its
// header follow as its description, the site read once. In the window's
// language.
TEST_F(OverviewLinesReadTest, EachLineReadsAsWhatItShows) {
    const QString header = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + u' ';
    const QString day = u'|' + header + QStringLiteral("Berg, Musterstadt");
    EXPECT_EQ(ReadLines(), QStringList({header + QStringLiteral("Berg, Musterstadt|"),
                                        QStringLiteral("ab 10:00, offen, Meier, Anna, Ka 8") + day,
                                        QStringLiteral("09:05 bis 11:45, Meier, Anna, Ka 8") + day,
                                        QStringLiteral("ab 08:00, offen, Huber, Bernd, Flugleiter") + day}));

    control<QComboBox>("cbLanguage")->setCurrentIndex(int(TAppLanguage::en));
    const QStringList english = ReadLines();
    ASSERT_EQ(english.size(), 4);
    EXPECT_TRUE(english.at(2).startsWith(QStringLiteral("09:05 to 11:45, Meier, Anna, Ka 8|")))
        << english.at(2).toStdString();
    EXPECT_TRUE(english.at(3).startsWith(QStringLiteral("from 08:00, open, Huber, Bernd, Flight director|")))
        << english.at(3).toStdString();
}

class AccessibleRolesTest : public EntryWindowTest {
protected:
    void MakeClub(TClubBuilder& club) override {
        EntryWindowTest::MakeClub(club);
        club.Vantrelo().Settings().setValue(TIniKey::ShowTimerMode, true);
    }
};

// The role, the rectangle and the action a screen reader is given are what
// the control is: a switch is a check box as large as it is drawn and
// tapped, the timer's Start a button that stays down, the filter field a
// button named by its label; the flight-director images are named for the
// duty, and of the two detail memos only the one with the values bears the
// label's name, with each value beside its caption.
TEST_F(AccessibleRolesTest, ControlsTellWhatTheyAreWhereTheyAreDrawnAndWhatTheyDo) {
    const struct {
        const char* page;
        const char* name;
        QAccessible::Role role;
        bool checkable;
    } controls[] = {
        {"tabAppEinstellungen", "SwitchTimermodus", QAccessible::CheckBox, true},
        {"tabAppEinstellungen", "SwitchAutoFtpUpload", QAccessible::CheckBox, true},
        {"tabClean", "SwitchDeleteTempData", QAccessible::CheckBox, true},
        {"tabUebersicht", "btTimeStart", QAccessible::Button, true},
        {"tabUebersicht", "AuswahlFilterArt", QAccessible::Button, false},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        showPage(c.page);
        QWidget* widget = control(c.name);
        ASSERT_NE(widget, nullptr);
        // The timer's buttons stand on a tab of their own.
        if (widget == control("btTimeStart"))
            control<QTabWidget>("tabControlEingabeMode")->setCurrentWidget(control("tabModeTimer"));
        QApplication::processEvents();
        ASSERT_TRUE(widget->isVisible());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->rect(), QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        EXPECT_FALSE(SpokenName(widget).isEmpty());
        EXPECT_EQ(iface->state().checkable, c.checkable);
        QAccessibleActionInterface* actions = iface->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    // A switch is pressed through its action as by a tap, and says so.
    showPage("tabAppEinstellungen");
    auto* timerMode = control<QCheckBox>("SwitchTimermodus");
    const bool before = timerMode->isChecked();
    QAccessible::queryAccessibleInterface(timerMode)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(timerMode->isChecked(), !before);
    EXPECT_EQ(vantrelo().Settings().Bool(TIniKey::ShowTimerMode), !before);
    EXPECT_EQ(bool(QAccessible::queryAccessibleInterface(timerMode)->state().checked), !before);

    // "Filtern:" is the label's text, tied to the field it names.
    showPage("tabUebersicht");
    QAccessibleInterface* filtern = QAccessible::queryAccessibleInterface(control("lbFiltern"));
    EXPECT_EQ(filtern->role(), QAccessible::StaticText);
    const auto named = filtern->relations(QAccessible::Labelled);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.first().first->object(), control("AuswahlFilterArt"));
    QAccessible::queryAccessibleInterface(control("AuswahlFilterArt"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(window->AuswahlManager()->IsOpen());
    click("SubAuswahlBack");

    // The field says whether the list is filtered and by what, as its colour
    // and mark show it, in the window's language.
    const auto filterState = [this] {
        return QAccessible::queryAccessibleInterface(control("AuswahlFilterArt"))->text(QAccessible::Description);
    };
    EXPECT_EQ(filterState(), QStringLiteral("Liste nicht gefiltert"));
    TFilterRec filter;
    filter.Ort = true;
    filter.AktivePiloten = true;
    window->Selection().SetFilter(filter);
    EXPECT_EQ(filterState(), QString::fromUtf8("Liste gefiltert nach: Geländebezeichnung, aktive Piloten"));
    control<QComboBox>("cbLanguage")->setCurrentIndex(int(TAppLanguage::en));
    EXPECT_EQ(filterState(), QStringLiteral("List filtered by: Site designation, active pilots"));
    window->Selection().SetFilter(TFilterRec());
    EXPECT_EQ(filterState(), QStringLiteral("List not filtered"));
    control<QComboBox>("cbLanguage")->setCurrentIndex(int(TAppLanguage::de));

    // The tool bars' steps are named by the record they go to, the
    // window's back button by where it leads.
    const struct {
        const char* control;
        const char* spoken;
    } steps[] = {{"btPriorGelaende", "vorheriges Gelände"}, {"btNextGelaende", "nächstes Gelände"},
                 {"btPriorPilot", "vorheriger Pilot"},      {"btNextPilot", "nächster Pilot"},
                 {"btPriorModell", "vorheriges Modell"},    {"btNextModell", "nächstes Modell"},
                 {"btZurueck", "zurück zur Übersicht"}};
    for (const auto& step : steps) EXPECT_EQ(SpokenName(control(step.control)), QString::fromUtf8(step.spoken));

    EXPECT_NE(SpokenName(control("imgFlugleiterStart")), SpokenName(control("btAnmelden")));
    EXPECT_NE(SpokenName(control("imgFlugleiterEnde")), SpokenName(control("btPilotAbmelden")));

    ASSERT_TRUE(PageOf<TEintragPage>(*window)->NewEditEintrag(-1, false));
    auto* captions = control<QPlainTextEdit>("memEintragModellDetails1");
    auto* values = control<QPlainTextEdit>("memEintragModellDetails2");
    EXPECT_EQ(SpokenName(values), control<QLabel>("lbEintragModellDetails")->text());
    EXPECT_NE(SpokenName(captions), SpokenName(values));
    const QString described = QAccessible::queryAccessibleInterface(values)->text(QAccessible::Description);
    EXPECT_TRUE(described.startsWith(QStringLiteral("Bezeichnung: ") + values->toPlainText().section(u'\n', 0, 0)))
        << described.toStdString();
    EXPECT_EQ(described.count(u'\n'), values->toPlainText().count(u'\n'));
}

}  // namespace

namespace {

class ScrollAreaFocusTest : public WindowFixture {};

// A scroll area only shows what it holds: Tab never stops there, in the
// window, the wizard or the language editor. On the wizard's pilot step Tab
// goes round the step's fields and buttons, and what is typed at the first
// field lands there.
TEST_F(ScrollAreaFocusTest, ScrollAreasAreNoTabStops) {
    const auto tabStops = [](QWidget* root) {
        QStringList stops;
        for (QScrollArea* area : root->findChildren<QScrollArea*>())
            if (area->focusPolicy() & Qt::TabFocus)
                stops << area->objectName();
        return stops;
    };
    EXPECT_EQ(tabStops(window.get()), QStringList());

    window->WizardHost().StartErstEinrichtung();
    TErstEinrichtungDlg* wizard = window->WizardHost().ErstEinrichtung();
    ASSERT_NE(wizard, nullptr);
    wizard->show();
    QApplication::setActiveWindow(wizard);
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard));
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    ASSERT_EQ(wizard->Step(), 1);
    EXPECT_EQ(tabStops(wizard), QStringList());
    QLineEdit* first = nullptr;
    if (!QApplication::focusWidget())
        wizard->btNext()->setFocus();
    QWidget* start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(qobject_cast<QScrollArea*>(focused), nullptr) << focused->objectName().toStdString();
        if (!first)
            first = qobject_cast<QLineEdit*>(focused);
        if (focused == start)
            break;
    }
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("Muster"));
    EXPECT_EQ(first->text(), QStringLiteral("Muster"));
    wizard->close();

    TLanguageDlg* editor = PageOf<TAppEinstellungenPage>(*window)->btLanguageEditClick();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(tabStops(editor), QStringList());
    editor->close();
}

}  // namespace

namespace {

class FiguresReadTest : public EntryWindowTest {};

// The statistics' totals and the import's counts are figures, not fields,
// yet Tab reaches each of them and a screen reader reads it: a count with
// its caption, a total as it stands.
TEST_F(FiguresReadTest, TotalsAndCountsAreReachedByTabAndRead) {
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto tabStops = [](QWidget* page) {
        QList<QWidget*> stops;
        QWidget* start = QApplication::focusWidget();
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // A date edit takes Tab from its day to its month and year.
            if (!stops.isEmpty() && now == stops.last())
                continue;
            if (!now || now == start || stops.contains(now))
                break;
            if (page->isAncestorOf(now))
                stops << now;
        }
        return stops;
    };
    const struct {
        const char* page;
        const char* figure;
        const char* caption;  // read for the figure; none: its own text
    } figures[] = {
        {"tabImport", "lbImportVom", "Import vom:"},
        {"tabImport", "lbImportAnzDateien", "Anzahl Dateien:"},
        {"tabImport", "lbImportAnzEintraege", "Anzahl Einträge:"},
        {"tabStatistik", "lbStatistikSumme", nullptr},
        {"tabStatistik", "lbStatistikDienste", nullptr},
        {"tabStatistik", "lbStatistikOffen", nullptr},
    };
    QString shown;
    QList<QWidget*> stops;
    for (const auto& f : figures) {
        SCOPED_TRACE(f.figure);
        if (shown != QLatin1String(f.page)) {
            shown = QLatin1String(f.page);
            // Both pages start their work as they are shown.
            QWidget* page = showPage(f.page);
            ASSERT_TRUE(waitForJob());
            page->setFocus(Qt::TabFocusReason);
            stops = tabStops(page);
        }
        auto* figure = control<QLabel>(f.figure);
        EXPECT_TRUE(stops.contains(figure));
        const QString read = SpokenName(figure);
        if (f.caption)
            EXPECT_EQ(read, QString::fromUtf8(f.caption));
        else  // as it stands: the open lines' count without its link
            EXPECT_EQ(read, figure->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
        EXPECT_FALSE(read.isEmpty());
    }
}

}  // namespace
