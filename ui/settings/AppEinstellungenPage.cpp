/*
 * Builds the settings page: five switch rows from one table, a row with the button to the remark
 * texts, the language row and a row with the button to the custom-language editor. switchKeys
 * pairs each switch with its setting, and both LoadAppSettings and the click handler go through
 * it. Loading sets the controls without storing, and a click stores only the switch clicked. A
 * language change is stored and applied only once the host reports IsInit. The editor is opened at
 * most once at a time; it sets the custom language aside while it is open and applies it again
 * when it closes.
 */
#include "ui/settings/AppEinstellungenPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "ui/settings/LanguageDlg.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/Switch.h"

namespace {
// The setting each switch of the page shows and stores.
std::array<std::pair<QCheckBox*, TIniKey>, 5> switchKeys(const TAppEinstellungenPage& page) {
    // A switch made in the constructor but missing here is neither loaded nor stored, because
    // LoadAppSettings and SwitchAppEinstellungenClick find settings only through these pairs.
    return {{{page.SwitchTimermodus(), TIniKey::ShowTimerMode},
             {page.SwitchShowDlgByNewFlugleiter(), TIniKey::ShowDlgByNewFlugleiter},
             {page.SwitchExOrderByFlugleiter(), TIniKey::ExportOrderByFlugleiter},
             {page.SwitchAutoFtpUpload(), TIniKey::AutomatischerFtpUpload},
             {page.SwitchPrintModellbezeichnung(), TIniKey::PrintModellbezeichnung}}};
}

// The row's layout comes back through layout, so the caller can fill it. The layout belongs to the
// returned widget, and layout must point to a valid pointer.
QWidget* settingsItem(const QString& name, QWidget* parent, QHBoxLayout** layout) {
    auto* item = new QWidget(parent);
    item->setObjectName(name);
    item->setMinimumHeight(44);
    *layout = new QHBoxLayout(item);
    (*layout)->setContentsMargins(6, 2, 6, 2);
    return item;
}
}  // namespace

TAppEinstellungenPage::TAppEinstellungenPage(IPageHost& host) : TPage(QStringLiteral("tabAppEinstellungen"), host) {
    PageLayout()->addWidget(TitleBar(QStringLiteral("RectangleAppEinstellungen"), QStringLiteral("lbAppEinstellungen"),
                                     QStringLiteral("App Einstellungen"), this));
    fLbAppEinstellungen = new QWidget(this);
    fLbAppEinstellungen->setObjectName(QStringLiteral("lbAppEinstellungen"));
    auto* list = new QVBoxLayout(fLbAppEinstellungen);
    list->setContentsMargins(0, 0, 0, 0);

    // One row per entry: the row widget's object name, the switch's object name, its caption, and
    // the member that receives the switch.
    const struct {
        const char* item;
        const char* name;
        const char* text;
        QCheckBox** control;
    } switches[] = {
        {"AppEinstItem1", "SwitchTimermodus", "Timermodus an/aus", &fSwitchTimermodus},
        {"AppEinstItem2", "SwitchShowDlgByNewFlugleiter", "Flugleiter Dialog", &fSwitchShowDlgByNewFlugleiter},
        {"AppEinstItemExportOrderFlugleiter", "SwitchExOrderByFlugleiter", "Export Flugleiter immer oben",
         &fSwitchExOrderByFlugleiter},
        {"AppEinstAutoFTPUpload", "SwitchAutoFtpUpload", "auto FTP Upload", &fSwitchAutoFtpUpload},
        {"AppEinstPrintModellbezeichnung", "SwitchPrintModellbezeichnung", "Modellbezeichnung drucken",
         &fSwitchPrintModellbezeichnung},
    };
    for (const auto& s : switches) {
        QHBoxLayout* row = nullptr;
        QWidget* item = settingsItem(QString::fromLatin1(s.item), fLbAppEinstellungen, &row);
        // The label's name comes from the switch's name, so "SwitchTimermodus" gives
        // "lbTimermodus".
        QLabel* label = NamedLabel(QString::fromLatin1(s.name).replace(QStringLiteral("Switch"), QStringLiteral("lb")),
                                   QString::fromUtf8(s.text), item);
        row->addWidget(label, 1);
        auto* box = new TSwitch(item);
        box->setObjectName(QString::fromLatin1(s.name));
        row->addWidget(box);
        TieLabel(label, box);
        *s.control = box;
        list->addWidget(item);
        // clicked, not toggled: only the user's click stores, never the load.
        connect(box, &QCheckBox::clicked, this, [this, box] { SwitchAppEinstellungenClick(box); });
    }

    // The same row pointer is reused, and each settingsItem call below points it at that call's
    // new layout.
    QHBoxLayout* row = nullptr;
    QWidget* texte = settingsItem(QStringLiteral("AppEinstTexte"), fLbAppEinstellungen, &row);
    fBtEditBemerkungstexte =
        NamedButton(QStringLiteral("btEditBemerkungstexte"), QStringLiteral("Texte bearbeiten"), texte);
    row->addWidget(fBtEditBemerkungstexte);
    list->addWidget(texte);

    fAppEinstItemSprache = settingsItem(QStringLiteral("AppEinstItemSprache"), fLbAppEinstellungen, &row);
    fCbLanguage = new QComboBox(fAppEinstItemSprache);
    fCbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    // A combo box is read by the value it shows; what it is for comes from
    // the label tied to it, which goes with it when it is lent.
    fLbLanguage = FieldLabel(QStringLiteral("lbLanguage"), QStringLiteral("Sprache:"), fCbLanguage);
    // Each language under its own name, never translated.
    fCbLanguage->setProperty(kKeepTextsProperty, true);
    // An item's position is the stored Sprache value and is cast straight to TAppLanguage, so this
    // order must follow that enum, with Custom at the index of TAppLanguage::custom.
    fCbLanguage->addItems({QStringLiteral("DE (Deutsch)"), QStringLiteral("EN (English)"),
                           QString::fromUtf8("ES (Español)"), QStringLiteral("IT (Italiano)"),
                           QString::fromUtf8("CA (Català)"), QStringLiteral("Custom (Extern Language)")});
    row->addWidget(fLbLanguage);
    row->addWidget(fCbLanguage, 1);
    list->addWidget(fAppEinstItemSprache);

    QWidget* edit = settingsItem(QStringLiteral("AppEinstLanguageEdit"), fLbAppEinstellungen, &row);
    fBtLanguageEdit = NamedButton(QStringLiteral("btLanguageEdit"), QStringLiteral("Edit custom language"), edit);
    row->addWidget(fBtLanguageEdit);
    list->addWidget(edit);

    PageLayout()->addWidget(fLbAppEinstellungen);
    PageLayout()->addStretch();
    fLent = TLentControls({fLbLanguage, fCbLanguage});

    connect(fCbLanguage, &QComboBox::currentIndexChanged, this, &TAppEinstellungenPage::cbLanguageChange);
    connect(fBtEditBemerkungstexte, &QPushButton::clicked, this, &TAppEinstellungenPage::BemerkungstexteRequested);
    connect(fBtLanguageEdit, &QPushButton::clicked, this, [this] { btLanguageEditClick(); });
}

void TAppEinstellungenPage::LoadAppSettings() {
    const TSettings& settings = Vantrelo()->Settings();
    // Emitted from the stored value, whatever the switch showed before.
    emit TimerModeChanged(settings.Bool(TIniKey::ShowTimerMode));
    for (const auto& [box, key] : switchKeys(*this)) box->setChecked(settings.Bool(key));
    const int sprache = settings.Integer(TIniKey::Sprache);
    // A stored index outside the items falls back to the first one: with six items, a stored 7 or
    // -1 shows "DE (Deutsch)".
    fCbLanguage->setCurrentIndex(sprache >= 0 && sprache < fCbLanguage->count() ? sprache : 0);
}

// A refused write is told (once for a spell of them); the value is held
// and goes into the file with the next write that works, so the switch
// keeps showing what is in force.
void TAppEinstellungenPage::SwitchAppEinstellungenClick(QCheckBox* Sender) {
    const bool on = Sender->isChecked();
    QString error;
    // Only the pair whose switch is Sender is written. A Sender missing from switchKeys stores
    // nothing and leaves error empty.
    for (const auto& [box, key] : switchKeys(*this))
        if (box == Sender)
            Vantrelo()->Settings().setValue(key, on, &error);
    ShowMessageToast(SaveErrorText(error));
    // The timer mode also changes the overview, which shows or hides its timer tab.
    if (Sender == fSwitchTimermodus)
        emit TimerModeChanged(on);
}

void TAppEinstellungenPage::cbLanguageChange(int index) {
    // currentIndexChanged also fires when LoadAppSettings sets the index; before IsInit that must
    // not write the setting back. An index of -1 means the combo has no current item.
    if (!Host().IsInit() || index < 0)
        return;
    if (QString error; !Vantrelo()->Settings().setValue(TIniKey::Sprache, index, &error))
        ShowMessageToast(SaveErrorText(error));
    // The language is applied even when storing it failed, so the window follows the choice for
    // this session.
    Host().ApplyLanguage(static_cast<TAppLanguage>(index));
}

TLanguageDlg* TAppEinstellungenPage::btLanguageEditClick() {
    // A second click brings back the open editor; the QPointer goes back to null by itself once
    // the dialog is deleted.
    if (fLanguageDlg)
        return fLanguageDlg;
    // The editor starts from the German texts, and the window must not show
    // a custom text while its file is being rewritten.
    if (Vantrelo()->Settings().Integer(TIniKey::Sprache) == int(TAppLanguage::custom))
        Host().ApplyLanguage(TAppLanguage::de);
    fLanguageDlg = new TLanguageDlg();
    // The setting is read when the editor closes, so a language chosen while it was open decides
    // whether the custom texts come back.
    connect(fLanguageDlg, &QDialog::finished, this, [this] {
        fLanguageDlg = nullptr;
        if (Vantrelo()->Settings().Integer(TIniKey::Sprache) == int(TAppLanguage::custom))
            Host().ApplyLanguage(TAppLanguage::custom);
    });
    fLanguageDlg->show();
    return fLanguageDlg;
}
