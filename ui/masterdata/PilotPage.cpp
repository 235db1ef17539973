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
#include "ui/window/Selection.h"
#include "ui/window/WizardHost.h"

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
    SetAccessibleCaption(fBtPriorPilot, QStringLiteral("zurück"));
    fBtNextPilot = ToolBarButton(QStringLiteral("btNextPilot"), QStyle::SP_ArrowRight, QString(), fToolBarPilot);
    SetAccessibleCaption(fBtNextPilot, QStringLiteral("weiter"));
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

    fVertScrollBoxPilot = new QScrollArea(this);
    fVertScrollBoxPilot->setObjectName(QStringLiteral("VertScrollBoxPilot"));
    SetAccessibleCaption(fVertScrollBoxPilot, QStringLiteral("Pilot"));
    fVertScrollBoxPilot->setWidgetResizable(true);
    fVertScrollBoxPilot->setFrameShape(QFrame::NoFrame);
    // Tab stops at the fields, not at the area that holds them.
    fVertScrollBoxPilot->setFocusPolicy(Qt::NoFocus);
    auto* fields = new QWidget;
    fields->setObjectName(QStringLiteral("LayoutPilotFelder"));
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    fEdPilotNachname = NamedEdit(QStringLiteral("edPilotNachname"), fields);
    fEdPilotVorname = NamedEdit(QStringLiteral("edPilotVorname"), fields);
    fImageUnterschrift = new TImageView(QStringLiteral("ImageUnterschrift"), fields);
    fImageUnterschrift->setFixedHeight(100);
    fCbHatSchulungsnachweis = new QCheckBox(QStringLiteral("Schulungsnachweis vorhanden"), fields);
    fCbHatSchulungsnachweis->setObjectName(QStringLiteral("cbHatSchulungsnachweis"));
    fBtDeletePilotUnterschrift =
        NamedButton(QStringLiteral("btDeletePilotUnterschrift"), QStringLiteral("Unterschrift löschen"), fields);
    fMemoPilotenNotes2 = new QPlainTextEdit(fields);
    fMemoPilotenNotes2->setObjectName(QStringLiteral("MemoPilotenNotes2"));
    SetAccessibleCaption(fMemoPilotenNotes2, QStringLiteral("Der Pilot bestätigt, Kenntnis zu haben von"));
    fMemoPilotenNotes2->setReadOnly(true);
    fMemoPilotenNotes2->setMinimumHeight(120);

    grid->addWidget(FieldLabel(QStringLiteral("lbPilotNachname"), QStringLiteral("Nachname:"), fEdPilotNachname), 0, 0);
    grid->addWidget(fEdPilotNachname, 0, 1, 1, 2);
    grid->addWidget(FieldLabel(QStringLiteral("lbPilotVorname"), QStringLiteral("Vorname:"), fEdPilotVorname), 1, 0);
    grid->addWidget(fEdPilotVorname, 1, 1, 1, 2);
    grid->addWidget(NamedLabel(QStringLiteral("lbPilotUnterschrift"), QStringLiteral("Unterschrift:"), fields), 2, 0);
    grid->addWidget(NamedLabel(QStringLiteral("lbPilotUnterschriftOptional"), QStringLiteral("(optional)"), fields), 2,
                    1);
    grid->addWidget(fImageUnterschrift, 3, 0, 1, 3);
    grid->addWidget(fCbHatSchulungsnachweis, 4, 0, 1, 2);
    grid->addWidget(fBtDeletePilotUnterschrift, 4, 2);
    grid->addWidget(fMemoPilotenNotes2, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    fVertScrollBoxPilot->setWidget(fields);

    fBtPilotSpeichern = NamedButton(QStringLiteral("btPilotSpeichern"), QStringLiteral("Speichern"), this);
    fBtUnterschrift = NamedButton(QStringLiteral("btUnterschrift"), QStringLiteral("Unterschrift >"), this);
    fBtUnterschrift->setStyleSheet(QStringLiteral("#btUnterschrift { background-color: #FFEE88; }"));
    QHBoxLayout* buttons = nullptr;
    QWidget* bottom = ButtonPanel(QStringLiteral("PanelPilotButtons"), this, &buttons);
    buttons->addWidget(fBtUnterschrift);
    buttons->addStretch();
    buttons->addWidget(fBtPilotSpeichern);

    PageLayout()->addWidget(fToolBarPilot);
    PageLayout()->addWidget(fRectanglePilot);
    PageLayout()->addWidget(fVertScrollBoxPilot, 1);
    PageLayout()->addWidget(bottom);
    fLent = TLentControls({fRectanglePilot, fVertScrollBoxPilot});

    connect(fBtAddPilot, &QToolButton::clicked, this, &TPilotPage::btAddPilotClick);
    connect(fBtPriorPilot, &QToolButton::clicked, this, [this] { ShowSelectPilot(fBtPriorPilot); });
    connect(fBtNextPilot, &QToolButton::clicked, this, [this] { ShowSelectPilot(fBtNextPilot); });
    connect(fBtDeletePilot, &QToolButton::clicked, this, &TPilotPage::btDeletePilotTap);
    connect(fBtPilotSpeichern, &QPushButton::clicked, this, &TPilotPage::btPilotSpeichernClick);
    connect(fBtUnterschrift, &QPushButton::clicked, this, &TPilotPage::btUnterschriftTap);
    connect(fBtDeletePilotUnterschrift, &QPushButton::clicked, this, &TPilotPage::btDeletePilotUnterschriftClick);
    SetTabOrder();
}

// The bottom row from left to right.
void TPilotPage::SetTabOrder() {
    SetTabChain({fBtUnterschrift, fBtPilotSpeichern});
}

void TPilotPage::ClearSignatureImage() {
    fImageUnterschrift->Clear();
}

// A signature drawn for one pilot never reaches another: the pad goes with
// the pilot it was opened for.
void TPilotPage::FillPage(bool IsNew) {
    Host().FreeUnterschrift();
    fPilotObj = nullptr;
    fUnterschriftGeloescht = false;
    ClearSignatureImage();
    fBtDeletePilot->hide();
    fEdPilotNachname->clear();
    fEdPilotVorname->clear();
    fCbHatSchulungsnachweis->setChecked(false);
    if (IsNew)
        return;
    if (TPilot* pilot = Host().Selection().Pilot()) {
        fPilotObj = pilot;
        fEdPilotNachname->setText(pilot->Name);
        fEdPilotVorname->setText(pilot->VorName);
        fCbHatSchulungsnachweis->setChecked(pilot->hatSchulungsnachweis);
        ShowPilotSignature();
        fBtDeletePilot->setVisible(Vantrelo()->MasterData().CanDeletePilot(pilot->SteuererID()));
    }
}

void TPilotPage::EditPilot(bool IsNew) {
    FillPage(IsNew);
    Host().ShowPage(this);
}

void TPilotPage::ShowSelectPilot(QObject* Sender) {
    if (Sender == fBtPriorPilot)
        Host().Selection().Step(sa_Pilot, -1);
    else if (Sender == fBtNextPilot)
        Host().Selection().Step(sa_Pilot, 1);
    EditPilot(false);
}

void TPilotPage::btAddPilotClick() {
    EditPilot(true);
}

bool TPilotPage::CheckPilotAngabenOK() const {
    return !IsBlank(fEdPilotNachname->text()) && !IsBlank(fEdPilotVorname->text());
}

bool TPilotPage::HoldsUnsavedInput() const {
    if (!fPilotObj)
        return !fEdPilotNachname->text().isEmpty() || !fEdPilotVorname->text().isEmpty() ||
               fCbHatSchulungsnachweis->isChecked();
    return fEdPilotNachname->text() != fPilotObj->Name || fEdPilotVorname->text() != fPilotObj->VorName ||
           fCbHatSchulungsnachweis->isChecked() != fPilotObj->hatSchulungsnachweis;
}

void TPilotPage::ShowPilotSignature() {
    if (fPilotObj && fPilotObj->Unterschrift && !fUnterschriftGeloescht)
        fImageUnterschrift->LoadPng(*fPilotObj->Unterschrift);
    else
        ClearSignatureImage();
}

// A pad left empty changes nothing: the pilot keeps the signature it has.
void TPilotPage::ShowPadSignature() {
    const TUnterschrift* pad = Host().Unterschrift();
    if (pad && !pad->IsEmpty())
        fImageUnterschrift->SetImage(pad->Bitmap());
    else
        ShowPilotSignature();
}

// The notice comes only for a pilot that was stored; a refused or failed
// save leaves the page and the pad as they are and the listed pilot unchanged.
// Only a pilot with the very same values is refused: namesakes fly too.
bool TPilotPage::btPilotSpeichernClick() {
    if (!CheckPilotAngabenOK()) {
        Prompter()->message(TranslateText(QStringLiteral("Vor- und Nachname sind Pflichtangaben!")));
        return false;
    }
    TVantrelo* vantrelo = Vantrelo();
    const bool existed = fPilotObj != nullptr;
    TPilot values = existed ? *fPilotObj : TPilot();
    values.hatSchulungsnachweis = fCbHatSchulungsnachweis->isChecked();
    values.Name = TrimBlanksAndControls(fEdPilotNachname->text());
    values.VorName = TrimBlanksAndControls(fEdPilotVorname->text());
    int foundId = -1;
    if (vantrelo->MasterData().StammValueExists(values, foundId, existed ? fPilotObj->SteuererID() : -1)) {
        Prompter()->message(TranslateText(QStringLiteral("Pilot bereits vorhanden!")));
        return false;
    }
    const TUnterschrift* pad = Host().Unterschrift();
    if (pad && !pad->IsEmpty())
        values.Unterschrift = pad->AsStream();
    else if (fUnterschriftGeloescht)
        values.Unterschrift.reset();

    TPilot* pilot = fPilotObj;
    bool saved = false;
    QString error;
    if (existed) {
        const TPilot before = *pilot;
        *pilot = values;
        saved = vantrelo->MasterData().SavePilot(*pilot, &error);
        if (!saved)
            *pilot = before;
    } else {
        auto neu = std::make_unique<TPilot>(values);
        pilot = neu.get();
        saved = vantrelo->MasterData().SavePilot(std::move(neu), &error);
    }
    if (!saved) {
        ShowMessageToast(SaveErrorText(sa_Pilot, error));
        return false;
    }
    fPilotObj = pilot;
    fEdPilotNachname->setText(pilot->Name);
    fEdPilotVorname->setText(pilot->VorName);
    fUnterschriftGeloescht = false;
    Host().Selection().ReloadChoices(sa_Pilot, pilot->SteuererID());
    Host().FreeUnterschrift();
    ShowPilotSignature();
    if (!Host().IsErstEinrichtungOpen()) {
        fBtDeletePilot->setVisible(vantrelo->MasterData().CanDeletePilot(pilot->SteuererID()));
        ShowMessageToast(TranslateText(existed ? QStringLiteral("Datensatz aktualisiert")
                                               : QStringLiteral("Neuer Pilot gespeichert")) +
                         QLatin1Char('!'));
    }
    return true;
}

void TPilotPage::btDeletePilotTap() {
    fBtDeletePilot->hide();
    if (!fPilotObj)
        return;
    const int id = fPilotObj->SteuererID();
    const QString question = TranslateText(QStringLiteral("Diesen Pilot vom Gerät löschen?")) + QStringLiteral(" \"") +
                             fPilotObj->GetBezeichnung() + QLatin1Char('"');
    if (Prompter()->question(question, false, TDialogKind::Warning) &&
        Vantrelo()->MasterData().DeleteDataset(id, sa_Pilot)) {
        fPilotObj = nullptr;
        Host().Selection().ReloadChoices(sa_Pilot, -1);
    }
    ShowSelectPilot(nullptr);
}

// Takes effect with the next save, like every other change on the page.
void TPilotPage::btDeletePilotUnterschriftClick() {
    if (!Prompter()->question(QStringLiteral("Unterschrift wirklich löschen?"), true, TDialogKind::Warning))
        return;
    fUnterschriftGeloescht = true;
    Host().FreeUnterschrift();
    ClearSignatureImage();
}

void TPilotPage::btUnterschriftTap() {
    emit UnterschriftRequested();
}

void TPilotPage::RefreshLanguageDependentTexts() {
    SetMemoText(fMemoPilotenNotes2, PilotDeclarationText());
}

void TPilotPage::LendContent(QWidget* host) {
    fLent.Lend(host);
    fToolBarPilot->hide();
}

void TPilotPage::ReturnContent() {
    fLent.GiveBack();
    fToolBarPilot->show();
}
