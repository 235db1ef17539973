/*
 * Builds and drives the site page. CreateControls lays out the tool bar, the title, the address
 * and reference-point fields and the bottom buttons, and wires each button to its handler.
 * EditGelaende loads the site selected in the strip, or clears the page for a new one, then locks
 * club addresses and records the shown state; HoldsUnsavedInput compares the page against that
 * state. The save, FTP and QR buttons all store through SaveOrtFromPage. On success it refreshes
 * the baseline and the strip's choices. fOrtObj points at the listed site, or is null while a new
 * one is being entered.
 */
#include "ui/masterdata/OrtPage.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/CoordLib.h"
#include "core/FtpAccounts.h"
#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/QrPayload.h"
#include "core/SaveErrorText.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/widgets/PageControls.h"
#include "ui/window/DropInputQuestion.h"
#include "ui/window/Selection.h"

TOrtPage::TOrtPage(IPageHost& host) : TPage(QStringLiteral("tabOrt"), host) {
    CreateControls();
}

void TOrtPage::CreateControls() {
    fToolBarGelaende = new QWidget(this);
    fToolBarGelaende->setObjectName(QStringLiteral("ToolBarGelaende"));
    auto* tools = new QHBoxLayout(fToolBarGelaende);
    tools->setContentsMargins(0, 0, 0, 0);
    fBtAddGelaende = ToolBarButton(QStringLiteral("btAddGelaende"), QStyle::SP_FileDialogNewFolder,
                                   QStringLiteral("Ort neu anlegen"), fToolBarGelaende);
    SetAccessibleCaption(fBtAddGelaende, QStringLiteral("Ort neu anlegen"));
    // The arrow buttons carry only an icon, so the accessible caption is their only name.
    fBtPriorGelaende =
        ToolBarButton(QStringLiteral("btPriorGelaende"), QStyle::SP_ArrowLeft, QString(), fToolBarGelaende);
    SetAccessibleCaption(fBtPriorGelaende, QStringLiteral("vorheriges Gelände"));
    fBtNextGelaende =
        ToolBarButton(QStringLiteral("btNextGelaende"), QStyle::SP_ArrowRight, QString(), fToolBarGelaende);
    SetAccessibleCaption(fBtNextGelaende, QStringLiteral("nächstes Gelände"));
    fBtDeleteGelaende = ToolBarButton(QStringLiteral("btDeleteGelaende"), QStyle::SP_TrashIcon,
                                      QStringLiteral("Löschen"), fToolBarGelaende);
    SetAccessibleCaption(fBtDeleteGelaende, QStringLiteral("Löschen"));
    tools->addWidget(fBtAddGelaende);
    // The two stretches keep the prior/next pair centred between the add and delete buttons.
    tools->addStretch();
    tools->addWidget(fBtPriorGelaende);
    tools->addWidget(fBtNextGelaende);
    tools->addStretch();
    tools->addWidget(fBtDeleteGelaende);

    // The title label is kept in fLbTxtFlueggelaende so that LockVereinsgelaende can switch it
    // between club site and flying site.
    QFrame* title = TitleBar(QStringLiteral("RectangleGelaende"), QStringLiteral("lbTxtFlueggelaende"),
                             QStringLiteral("Fluggelände"), this, &fLbTxtFlueggelaende);

    auto* fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("GridPanelLayoutGelaende"));
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    fEdOrtsbezeichnung = NamedEdit(QStringLiteral("edOrtsbezeichnung"), fields);
    fEdOrtStrasse = NamedEdit(QStringLiteral("edOrtStrasse"), fields);
    fEdOrtPlz = NamedEdit(QStringLiteral("edOrtPlz"), fields);
    fEdOrtOrt = NamedEdit(QStringLiteral("edOrtOrt"), fields);
    fEdLatitude = NamedEdit(QStringLiteral("edLatitude"), fields);
    fEdLongitude = NamedEdit(QStringLiteral("edLongitude"), fields);
    // Both coordinate fields ask on-screen keyboards for number input; they still take any text,
    // and StrToCoord parses it on save.
    for (QLineEdit* coord : {fEdLatitude, fEdLongitude}) coord->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    const struct {
        const char* name;
        const char* text;
        QLineEdit* edit;
    } rows[] = {
        {"lbOrtsbezeichnung", "Bezeichnung:", fEdOrtsbezeichnung},
        {"lbOrtStrasse", "Straße:", fEdOrtStrasse},
        {"lbOrtPlz", "Plz:", fEdOrtPlz},
        {"lbOrtOrt", "Ort:", fEdOrtOrt},
    };
    // The row counter runs on after the loop. The four address rows take rows 0 to 3, the
    // reference-point heading row 4 across both columns, latitude 5, longitude 6, the check box 7
    // and the FTP button 8.
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(FieldLabel(QString::fromLatin1(r.name), QString::fromUtf8(r.text), r.edit), row, 0);
        grid->addWidget(r.edit, row++, 1);
    }
    grid->addWidget(NamedLabel(QStringLiteral("lbGelaendebezugspunkt"),
                               QStringLiteral("Geländebezugspunkt (Dezimalgrad):"), fields),
                    row++, 0, 1, 2);
    grid->addWidget(FieldLabel(QStringLiteral("lbLatitude"), QStringLiteral("Latitude:"), fEdLatitude), row, 0);
    grid->addWidget(fEdLatitude, row++, 1);
    grid->addWidget(FieldLabel(QStringLiteral("lbLongitude"), QStringLiteral("Longitude:"), fEdLongitude), row, 0);
    grid->addWidget(fEdLongitude, row++, 1);
    fCbNurMitFlugleiter = new QCheckBox(QStringLiteral("Flugbetrieb nur mit Flugleiter"), fields);
    fCbNurMitFlugleiter->setObjectName(QStringLiteral("cbNurMitFlugleiter"));
    // Only its box and text take a tap, so it is no wider than they are.
    fCbNurMitFlugleiter->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    grid->addWidget(fCbNurMitFlugleiter, row++, 0, 1, 2);
    fBtGelaendeFTP = NamedButton(QStringLiteral("btGelaendeFTP"), QStringLiteral("Speichern + FTP öffnen"), fields);
    grid->addWidget(fBtGelaendeFTP, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    fBtOrtSpeichern = NamedButton(QStringLiteral("btOrtSpeichern"), QStringLiteral("Speichern"), this);
    fBtShowBigOrtQRCode = NamedButton(QStringLiteral("btShowBigOrtQRCode"), QStringLiteral("QR Anzeigen"), this);
    // ButtonPanel returns the row layout through the out-parameter, so buttons is null until that
    // call.
    QHBoxLayout* buttons = nullptr;
    QWidget* bottom = ButtonPanel(QStringLiteral("PanelGelaendeButtons"), this, &buttons);
    buttons->addWidget(fBtShowBigOrtQRCode);
    buttons->addStretch();
    buttons->addWidget(fBtOrtSpeichern);

    PageLayout()->addWidget(fToolBarGelaende);
    PageLayout()->addWidget(title);
    PageLayout()->addWidget(fields);
    // The stretch pushes the button panel to the bottom of the page.
    PageLayout()->addStretch();
    PageLayout()->addWidget(bottom);

    connect(fBtShowBigOrtQRCode, &QPushButton::clicked, this, &TOrtPage::btShowBigOrtQRCodeClick);
    connect(fBtAddGelaende, &QToolButton::clicked, this, &TOrtPage::btAddGelaendeClick);
    // Each arrow passes its own button as the sender, which ShowSelectGelaende uses to choose the
    // step direction and to decide whether to ask before dropping input.
    connect(fBtPriorGelaende, &QToolButton::clicked, this, [this] { ShowSelectGelaende(fBtPriorGelaende); });
    connect(fBtNextGelaende, &QToolButton::clicked, this, [this] { ShowSelectGelaende(fBtNextGelaende); });
    connect(fBtDeleteGelaende, &QToolButton::clicked, this, &TOrtPage::btDeleteGelaendeTap);
    connect(fBtOrtSpeichern, &QPushButton::clicked, this, &TOrtPage::btOrtSpeichernTap);
    connect(fBtGelaendeFTP, &QPushButton::clicked, this, &TOrtPage::btGelaendeFTPClick);
    SetTabOrder();
}

// The bottom row from left to right.
void TOrtPage::SetTabOrder() {
    SetTabChain({fBtGelaendeFTP, fBtShowBigOrtQRCode, fBtOrtSpeichern});
}

int TOrtPage::OrtId() const {
    return fOrtObj ? fOrtObj->ID() : -1;
}

// Everything is reset first, so nothing from the previous site survives. When the strip has no
// site selected, the page stays as for a new one even though IsNew is false.
void TOrtPage::EditGelaende(bool IsNew) {
    fOrtObj = nullptr;
    fBtDeleteGelaende->hide();
    fCbNurMitFlugleiter->setChecked(false);
    for (QLineEdit* edit : {fEdOrtsbezeichnung, fEdOrtStrasse, fEdOrtPlz, fEdOrtOrt, fEdLatitude, fEdLongitude})
        edit->clear();
    if (!IsNew) {
        if (TOrt* ort = Host().Selection().Ort()) {
            fOrtObj = ort;
            fEdOrtsbezeichnung->setText(ort->OrtsName());
            fEdOrtStrasse->setText(ort->Strasse);
            fEdOrtPlz->setText(ort->Plz);
            fEdOrtOrt->setText(ort->Ort);
            // Invalid coordinates leave both fields empty rather than showing a meaningless
            // number.
            if (ort->HasValidCoord()) {
                fEdLatitude->setText(CoordToStr(ort->Latitude));
                fEdLongitude->setText(CoordToStr(ort->Longitude));
            }
            fCbNurMitFlugleiter->setChecked(ort->nurMitFlugleiter);
            fBtDeleteGelaende->setVisible(Vantrelo()->MasterData().CanDeleteGelaende(ort->ID()));
        }
    }
    // The lock must come after fOrtObj is set, because LockVereinsgelaende reads it.
    LockVereinsgelaende(IsNew);
    // The baseline is taken after the fields are filled and locked, so HoldsUnsavedInput is false
    // right after the page is shown.
    fShownState = PageState();
    Host().ShowPage(this);
}

QWidget* TOrtPage::FocusTarget() const {
    // A club site has its designation disabled, so focus goes to the first field that is still
    // open.
    return fEdOrtsbezeichnung->isEnabled() ? fEdOrtsbezeichnung : fEdLatitude;
}

// The six field texts plus 1 or 0 for the check box are joined with the unit-separator character.
// For example, "Feld", "", "12345", "Stadt", "48.1", "11.5" with the box checked gives
// Feld␟␟12345␟Stadt␟48.1␟11.5␟1, so an empty field still takes its place.
QString TOrtPage::PageState() const {
    QStringList texts;
    for (const QLineEdit* edit : {fEdOrtsbezeichnung, fEdOrtStrasse, fEdOrtPlz, fEdOrtOrt, fEdLatitude, fEdLongitude})
        texts << edit->text();
    texts << (fCbNurMitFlugleiter->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return texts.join(QChar(0x1F));
}

// Any change to the text counts, including added or removed spaces.
bool TOrtPage::HoldsUnsavedInput() const {
    return PageState() != fShownState;
}

void TOrtPage::LockVereinsgelaende(bool IsNew) {
    // Only a stored site that was not opened as new, and that has FTP data, counts as a club site.
    // Its four address fields are disabled, and the title and the FTP button say so.
    const bool verein = fOrtObj && !IsNew && Vantrelo()->FtpAccounts().HatGelaendeFTPDaten(fOrtObj->ID());
    for (QLineEdit* edit : {fEdOrtsbezeichnung, fEdOrtStrasse, fEdOrtPlz, fEdOrtOrt}) edit->setEnabled(!verein);
    fLbTxtFlueggelaende->setText(
        TranslateText(verein ? QStringLiteral("Vereinsgelände") : QStringLiteral("Fluggelände")));
    fBtGelaendeFTP->setText(
        TranslateText(verein ? QStringLiteral("FTP Zugangsdaten") : QStringLiteral("Speichern + FTP öffnen")));
    // The coordinates and the save button are set open again on every call, whatever the previous
    // site was. This means btGelaendeFTPClick always finds the save button shown.
    fEdLatitude->setEnabled(true);
    fEdLongitude->setEnabled(true);
    fBtOrtSpeichern->setVisible(true);
}

void TOrtPage::ShowSelectGelaende(QObject* Sender) {
    // Only the arrows ask before dropping input. Any other sender, such as nullptr after a delete,
    // reloads the selected site without asking.
    const bool steps = Sender == fBtPriorGelaende || Sender == fBtNextGelaende;
    if (steps && !MayDropInput(*this, *Prompter()))
        return;
    if (Sender == fBtPriorGelaende)
        Host().Selection().Step(sa_Ort, -1);
    else if (Sender == fBtNextGelaende)
        Host().Selection().Step(sa_Ort, 1);
    EditGelaende(false);
}

void TOrtPage::btAddGelaendeClick() {
    if (MayDropInput(*this, *Prompter()))
        EditGelaende(true);
}

// Only a site with the very same address is refused: two clubs may call
// their fields alike.
bool TOrtPage::SaveOrtFromPage() {
    if (IsBlank(fEdOrtsbezeichnung->text())) {
        Prompter()->message(TranslateText(QStringLiteral("Bezeichnung darf nicht leer sein!")));
        return false;
    }
    const bool existed = fOrtObj != nullptr;
    // An existing site is copied, so any fields the page does not show keep their values; a new
    // site starts from a default TOrt.
    TOrt values = existed ? *fOrtObj : TOrt();
    values.setOrtsName(TrimBlanksAndControls(fEdOrtsbezeichnung->text()));
    values.Strasse = fEdOrtStrasse->text();
    values.Plz = fEdOrtPlz->text();
    values.Ort = fEdOrtOrt->text();
    values.Latitude = StrToCoord(fEdLatitude->text());
    values.Longitude = StrToCoord(fEdLongitude->text());
    values.nurMitFlugleiter = fCbNurMitFlugleiter->isChecked();
    int foundId = -1;
    // The site being edited is excluded by its own ID, so saving it with an unchanged address is
    // not refused; -1 excludes nothing for a new site.
    if (Vantrelo()->MasterData().StammValueExists(values, foundId, existed ? fOrtObj->ID() : -1)) {
        Prompter()->message(TranslateText(QStringLiteral("Gelände bereits vorhanden!")));
        return false;
    }
    TOrt* ort = fOrtObj;
    bool saved = false;
    QString error;
    if (existed) {
        // *ort is the listed object itself, so it is overwritten before the save and restored from
        // this copy when the save fails.
        const TOrt before = *ort;
        *ort = values;
        saved = Vantrelo()->MasterData().SaveOrt(*ort, &error);
        if (!saved)
            *ort = before;
    } else {
        // The raw pointer is taken before the move. Moving the unique_ptr hands over ownership
        // without moving the object, so ort still names the new site.
        auto neu = std::make_unique<TOrt>(values);
        ort = neu.get();
        saved = Vantrelo()->MasterData().SaveOrt(std::move(neu), &error);
    }
    if (!saved) {
        ShowMessageToast(SaveErrorText(sa_Ort, error));
        return false;
    }
    fOrtObj = ort;
    // The designation is shown as stored, trimmed. The baseline is taken afterwards, so the page
    // counts as unchanged, and the strip then selects the saved ID.
    fEdOrtsbezeichnung->setText(ort->OrtsName());
    fShownState = PageState();
    Host().Selection().ReloadChoices(sa_Ort, ort->ID());
    return true;
}

// The notice comes only for a site that was stored.
bool TOrtPage::btOrtSpeichernTap() {
    // This is read before the save, because a successful save of a new site sets fOrtObj.
    const bool existed = fOrtObj != nullptr;
    if (!SaveOrtFromPage())
        return false;
    // After a successful save fOrtObj is never null.
    fBtDeleteGelaende->setVisible(Vantrelo()->MasterData().CanDeleteGelaende(fOrtObj->ID()));
    ShowMessageToast(TranslateText(existed ? QStringLiteral("Datensatz aktualisiert")
                                           : QStringLiteral("Neues Gelände gespeichert")) +
                     QLatin1Char('!'));
    return true;
}

// The account page opens only for a site that is stored.
void TOrtPage::btGelaendeFTPClick() {
    // While the save button is shown, the site is stored first, and a refused save stops here.
    // Only a stored site, one with an ID, opens the account page, which is asked not to allow
    // changes.
    if (!fBtOrtSpeichern->isHidden() && !SaveOrtFromPage())
        return;
    if (fOrtObj)
        emit FtpZugangsdatenRequested(fOrtObj->ID(), false);
}

// Logbook lines of the site keep their own copy of its address; its own
// server account goes with it.
void TOrtPage::btDeleteGelaendeTap() {
    // The button is hidden up front; the closing EditGelaende shows it again only when the site it
    // lands on can be deleted.
    fBtDeleteGelaende->hide();
    if (!fOrtObj)
        return;
    const int id = fOrtObj->ID();
    const QString question = TranslateText(QStringLiteral("Das Gelände vom Gerät löschen?")) + QStringLiteral(" \"") +
                             fOrtObj->Adresse() + QLatin1Char('"');
    // DeleteDataset runs only after a yes. The strip is reloaded with -1 only when the delete
    // succeeds.
    if (Prompter()->question(question, false, TDialogKind::Warning) &&
        Vantrelo()->MasterData().DeleteDataset(id, sa_Ort)) {
        fOrtObj = nullptr;
        Host().Selection().ReloadChoices(sa_Ort, -1);
    }
    // This goes through without asking, so it shows whatever the strip now selects and drops any
    // input on the page.
    ShowSelectGelaende(nullptr);
}

void TOrtPage::btShowBigOrtQRCodeClick() {
    // The code is built from the current field texts, not from the stored site. The designation is
    // trimmed before the empty check.
    TQrGelaende site;
    site.OrtsName = fEdOrtsbezeichnung->text().trimmed();
    site.Strasse = fEdOrtStrasse->text();
    site.Plz = fEdOrtPlz->text();
    site.Ort = fEdOrtOrt->text();
    if (site.OrtsName.isEmpty()) {
        Prompter()->message(TranslateText(QStringLiteral("Bezeichnung darf nicht leer sein!")));
        return;
    }
    QString text;
    QString error;
    // The coordinates go in as raw text, and the builder reports its own error.
    if (!BuildGelaendeQrText(site, fEdLatitude->text(), fEdLongitude->text(), text, &error)) {
        Prompter()->message(error);
        return;
    }
    // The save comes last, so an invalid code stores nothing; a refused or failed save shows no
    // code.
    if (!SaveOrtFromPage())
        return;
    emit BigQrCodeRequested(TranslateText(QStringLiteral("Gelände QR-Code")), text,
                            QStringLiteral("Gelaende_QRCode.png"), false, false);
}
