/*
 * Builds and drives the pilot page. The name and declaration fields live in a TPilotFields object
 * (fFields) inside a scroll box. The host owns the signature pad, which this page reads through
 * Host().Unterschrift() and drops with FreeUnterschrift. FillPage resets the page and loads the
 * strip's selected pilot. HoldsUnsavedInput counts three things: a pending signature delete, a
 * drawn pad and edited fields. The save goes through fFields->StorePilot and then refreshes the
 * strip, frees the pad and shows the stored signature.
 */
#include "ui/masterdata/PilotPage.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/PilotDeclaration.h"
#include "ui/widgets/Unterschrift.h"
#include "ui/window/DropInputQuestion.h"
#include "ui/window/Selection.h"

TPilotPage::TPilotPage(IPageHost& host) : TPage(QStringLiteral("tabPilot"), host) {
    CreateControls();
}

void TPilotPage::CreateControls() {
    fToolBarPilot = new QWidget(this);
    fToolBarPilot->setObjectName(QStringLiteral("ToolBarPilot"));
    auto* tools = new QHBoxLayout(fToolBarPilot);
    tools->setContentsMargins(0, 0, 0, 0);
    fBtAddPilot = ToolBarButton(QStringLiteral("btAddPilot"), QStyle::SP_FileDialogNewFolder,
                                QStringLiteral("Pilot neu anlegen"), fToolBarPilot);
    SetAccessibleCaption(fBtAddPilot, QStringLiteral("Pilot neu anlegen"));
    fBtPriorPilot = ToolBarButton(QStringLiteral("btPriorPilot"), QStyle::SP_ArrowLeft, QString(), fToolBarPilot);
    SetAccessibleCaption(fBtPriorPilot, QStringLiteral("vorheriger Pilot"));
    fBtNextPilot = ToolBarButton(QStringLiteral("btNextPilot"), QStyle::SP_ArrowRight, QString(), fToolBarPilot);
    SetAccessibleCaption(fBtNextPilot, QStringLiteral("nächster Pilot"));
    fBtDeletePilot =
        ToolBarButton(QStringLiteral("btDeletePilot"), QStyle::SP_TrashIcon, QStringLiteral("Löschen"), fToolBarPilot);
    SetAccessibleCaption(fBtDeletePilot, QStringLiteral("Löschen"));
    tools->addWidget(fBtAddPilot);
    tools->addStretch();
    tools->addWidget(fBtPriorPilot);
    tools->addWidget(fBtNextPilot);
    tools->addStretch();
    tools->addWidget(fBtDeletePilot);

    fRectanglePilot =
        TitleBar(QStringLiteral("RectanglePilot"), QStringLiteral("lbTxtPilot"), QStringLiteral("Pilot"), this);

    // InScrollBox creates the fields and returns them through &fFields; the scroll box itself
    // becomes the page's middle part.
    fVertScrollBoxPilot = TPilotFields::InScrollBox(this, &fFields);

    fBtPilotSpeichern = NamedButton(QStringLiteral("btPilotSpeichern"), QStringLiteral("Speichern"), this);
    fBtUnterschrift = NamedButton(QStringLiteral("btUnterschrift"), QStringLiteral("Unterschrift >"), this);
    // The selector names the button by object name, so the colour reaches this button only.
    fBtUnterschrift->setStyleSheet(QStringLiteral("#btUnterschrift { background-color: #FFEE88; }"));
    QHBoxLayout* buttons = nullptr;
    QWidget* bottom = ButtonPanel(QStringLiteral("PanelPilotButtons"), this, &buttons);
    buttons->addWidget(fBtUnterschrift);
    buttons->addStretch();
    buttons->addWidget(fBtPilotSpeichern);

    PageLayout()->addWidget(fToolBarPilot);
    PageLayout()->addWidget(fRectanglePilot);
    // Stretch factor 1 gives the scroll box all spare height, keeping the tool bar, title and
    // buttons at their natural size.
    PageLayout()->addWidget(fVertScrollBoxPilot, 1);
    PageLayout()->addWidget(bottom);

    connect(fBtAddPilot, &QToolButton::clicked, this, &TPilotPage::btAddPilotClick);
    // Each arrow passes itself as the sender, which ShowSelectPilot uses for the direction and for
    // asking before input is dropped.
    connect(fBtPriorPilot, &QToolButton::clicked, this, [this] { ShowSelectPilot(fBtPriorPilot); });
    connect(fBtNextPilot, &QToolButton::clicked, this, [this] { ShowSelectPilot(fBtNextPilot); });
    connect(fBtDeletePilot, &QToolButton::clicked, this, &TPilotPage::btDeletePilotTap);
    connect(fBtPilotSpeichern, &QPushButton::clicked, this, &TPilotPage::btPilotSpeichernClick);
    connect(fBtUnterschrift, &QPushButton::clicked, this, &TPilotPage::btUnterschriftTap);
    connect(btDeletePilotUnterschrift(), &QPushButton::clicked, this, &TPilotPage::btDeletePilotUnterschriftClick);
    SetTabOrder();
}

// The bottom row from left to right.
void TPilotPage::SetTabOrder() {
    SetTabChain({fBtUnterschrift, fBtPilotSpeichern});
}

void TPilotPage::ClearSignatureImage() {
    ImageUnterschrift()->Clear();
}

// A signature drawn for one pilot never reaches another: the pad goes with
// the pilot it was opened for.
void TPilotPage::FillPage(bool IsNew) {
    // fBackFromPad is cleared so focus returns to the surname. The deletion flag is reset so the
    // next pilot's stored signature shows again.
    fBackFromPad = false;
    Host().FreeUnterschrift();
    fPilotObj = nullptr;
    fUnterschriftGeloescht = false;
    fFields->Clear();
    fBtDeletePilot->hide();
    // A new pilot keeps the cleared fields and no pilot object; when the strip has no pilot, the
    // page looks the same.
    if (IsNew)
        return;
    if (TPilot* pilot = Host().Selection().Pilot()) {
        fPilotObj = pilot;
        edPilotNachname()->setText(pilot->Name);
        edPilotVorname()->setText(pilot->VorName);
        cbHatSchulungsnachweis()->setChecked(pilot->hatSchulungsnachweis);
        // This runs after fPilotObj is set, because ShowPilotSignature reads it.
        ShowPilotSignature();
        fBtDeletePilot->setVisible(Vantrelo()->MasterData().CanDeletePilot(pilot->SteuererID()));
    }
}

void TPilotPage::EditPilot(bool IsNew) {
    FillPage(IsNew);
    Host().ShowPage(this);
}

void TPilotPage::ShowSelectPilot(QObject* Sender) {
    const bool steps = Sender == fBtPriorPilot || Sender == fBtNextPilot;
    if (steps && !MayDropInput(*this, *Prompter()))
        return;
    if (Sender == fBtPriorPilot)
        Host().Selection().Step(sa_Pilot, -1);
    else if (Sender == fBtNextPilot)
        Host().Selection().Step(sa_Pilot, 1);
    EditPilot(false);
}

void TPilotPage::btAddPilotClick() {
    if (MayDropInput(*this, *Prompter()))
        EditPilot(true);
}

bool TPilotPage::CheckPilotAngabenOK() const {
    return fFields->NamesGiven();
}

bool TPilotPage::HoldsUnsavedInput() const {
    const TUnterschrift* pad = Host().Unterschrift();
    // A pending delete, any stroke on the pad, or fields that differ from fPilotObj (null for a
    // new pilot) each count as unsaved input.
    return fUnterschriftGeloescht || (pad && !pad->IsEmpty()) || fFields->DiffersFrom(fPilotObj);
}

void TPilotPage::ShowPilotSignature() {
    // The stored signature shows only while no delete is pending; otherwise the image is blank.
    if (fPilotObj && fPilotObj->Unterschrift && !fUnterschriftGeloescht)
        ImageUnterschrift()->LoadPng(*fPilotObj->Unterschrift);
    else
        ClearSignatureImage();
}

// A pad left empty changes nothing: the pilot keeps the signature it has.
QWidget* TPilotPage::FocusTarget() const {
    return fBackFromPad ? static_cast<QWidget*>(fBtPilotSpeichern) : fFields->edPilotNachname();
}

void TPilotPage::ShowPadSignature() {
    // This makes FocusTarget pick the save button. An empty pad falls back to the pilot's stored
    // signature, or to a blank image when a delete is pending.
    fBackFromPad = true;
    const TUnterschrift* pad = Host().Unterschrift();
    if (pad && !pad->IsEmpty())
        ImageUnterschrift()->SetImage(pad->Bitmap());
    else
        ShowPilotSignature();
}

// The notice comes only for a pilot that was stored; a refused or failed
// save leaves the page and the pad as they are and the listed pilot unchanged.
bool TPilotPage::btPilotSpeichernClick() {
    TVantrelo* vantrelo = Vantrelo();
    // This is read before StorePilot, which may create the pilot.
    const bool existed = fPilotObj != nullptr;
    // StorePilot gets the pilot shown (null for a new one), the pad and the delete flag. A null
    // result means nothing was stored, and the page then keeps all its state.
    TPilot* pilot =
        fFields->StorePilot(*vantrelo, fPilotObj, Host().Unterschrift(), fUnterschriftGeloescht, *Prompter());
    if (!pilot)
        return false;
    fPilotObj = pilot;
    edPilotNachname()->setText(pilot->Name);
    edPilotVorname()->setText(pilot->VorName);
    // The flag must be cleared before ShowPilotSignature, or a signature just stored would not
    // show. The pad is freed so it no longer counts as unsaved input.
    fUnterschriftGeloescht = false;
    Host().Selection().ReloadChoices(sa_Pilot, pilot->SteuererID());
    Host().FreeUnterschrift();
    ShowPilotSignature();
    fBtDeletePilot->setVisible(vantrelo->MasterData().CanDeletePilot(pilot->SteuererID()));
    ShowMessageToast(
        TranslateText(existed ? QStringLiteral("Datensatz aktualisiert") : QStringLiteral("Neuer Pilot gespeichert")) +
        QLatin1Char('!'));
    return true;
}

void TPilotPage::btDeletePilotTap() {
    // The button is hidden up front; the closing ShowSelectPilot shows it again only when the
    // pilot it lands on can be deleted.
    fBtDeletePilot->hide();
    if (!fPilotObj)
        return;
    const int id = fPilotObj->SteuererID();
    const QString question = TranslateText(QStringLiteral("Diesen Pilot vom Gerät löschen?")) + QStringLiteral(" \"") +
                             fPilotObj->GetBezeichnung() + QLatin1Char('"');
    // DeleteDataset runs only after a yes. fPilotObj is cleared and the strip reloaded with -1
    // only when the delete succeeds.
    if (Prompter()->question(question, false, TDialogKind::Warning) &&
        Vantrelo()->MasterData().DeleteDataset(id, sa_Pilot)) {
        fPilotObj = nullptr;
        Host().Selection().ReloadChoices(sa_Pilot, -1);
    }
    // This goes through without asking, so it shows the strip's current pilot and drops the page's
    // input.
    ShowSelectPilot(nullptr);
}

// Takes effect with the next save, like every other change on the page.
void TPilotPage::btDeletePilotUnterschriftClick() {
    if (!Prompter()->question(QStringLiteral("Unterschrift wirklich löschen?"), true, TDialogKind::Warning))
        return;
    // A signature drawn on the pad goes as well. The page now holds unsaved input until it is
    // saved or left.
    fUnterschriftGeloescht = true;
    Host().FreeUnterschrift();
    ClearSignatureImage();
}

void TPilotPage::btUnterschriftTap() {
    // The state is taken before the pad opens, so it reflects only the page as it stands now.
    emit UnterschriftRequested(HoldsUnsavedInput());
}

void TPilotPage::RefreshLanguageDependentTexts() {
    // The declaration text depends on the language, so it is set again whenever the language
    // changes.
    SetMemoText(MemoPilotenNotes2(), PilotDeclarationText());
}
