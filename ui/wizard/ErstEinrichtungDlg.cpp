#include "ui/wizard/ErstEinrichtungDlg.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/LanguageCombo.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/PilotDeclaration.h"
#include "ui/widgets/PilotFields.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/SignatureBox.h"
#include "ui/widgets/Unterschrift.h"
#include "ui/window/DropInputQuestion.h"
#include "ui/window/PageHost.h"
#include "ui/window/Selection.h"

namespace {
enum { kStepStart = 0, kStepPilot = 1, kStepAbschluss = 2, kStepClose = 3 };
constexpr QSize kPreferredSize(476, 556);

QPushButton* button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QWidget* page(const char* name, QStackedWidget* stack) {
    auto* w = new QWidget(stack);
    w->setObjectName(QString::fromLatin1(name));
    stack->addWidget(w);
    return w;
}
}  // namespace

TErstEinrichtungDlg::TErstEinrichtungDlg(IPageHost& host) : QDialog(nullptr), fHost(host) {
    setObjectName(QStringLiteral("ErstEinrichtungDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    resize(kPreferredSize);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QFrame(this);
    title->setObjectName(QStringLiteral("RectangleAssi"));
    title->setStyleSheet(QStringLiteral("#RectangleAssi { background-color: #AFEEEE; border-radius: 4px; }"));
    auto* titleLayout = new QHBoxLayout(title);
    fLbUeberschrift = new QLabel(title);
    fLbUeberschrift->setObjectName(QStringLiteral("lbUeberschrift"));
    fLbUeberschrift->setAlignment(Qt::AlignCenter);
    QFont font = fLbUeberschrift->font();
    font.setBold(true);
    fLbUeberschrift->setFont(font);
    titleLayout->addWidget(fLbUeberschrift);
    layout->addWidget(title);

    // The steps scroll between the title and the buttons, so a short screen
    // never pushes the buttons out of reach.
    fScrollBoxAssi = new QScrollArea(this);
    fScrollBoxAssi->setObjectName(QStringLiteral("ScrollBoxAssi"));
    fScrollBoxAssi->setWidgetResizable(true);
    fScrollBoxAssi->setFrameShape(QFrame::NoFrame);
    // The focus goes to the first control of a step, not to its frame.
    fScrollBoxAssi->setFocusPolicy(Qt::NoFocus);
    fTabControlAssi = new QStackedWidget;
    fTabControlAssi->setObjectName(QStringLiteral("TabControlAssi"));
    fScrollBoxAssi->setWidget(fTabControlAssi);
    layout->addWidget(fScrollBoxAssi, 1);

    fTsStart = MakeStart();
    fTsPilot = MakePilot();
    fTsUnterschrift = MakeSignature();

    fTsAbschluss = page("tsAbschluss", fTabControlAssi);
    auto* abschluss = new QVBoxLayout(fTsAbschluss);
    fLabel2 = new QLabel(fTsAbschluss);
    fLabel2->setObjectName(QStringLiteral("Label2"));
    fLabel2->setWordWrap(true);
    abschluss->addWidget(fLabel2);
    fRbVereinsFTP = new QRadioButton(fTsAbschluss);
    fRbVereinsFTP->setObjectName(QStringLiteral("rbVereinsFTP"));
    fRbKeinGelaende = new QRadioButton(fTsAbschluss);
    fRbKeinGelaende->setObjectName(QStringLiteral("rbKeinGelaende"));
    auto* group = new QButtonGroup(this);
    group->addButton(fRbVereinsFTP);
    group->addButton(fRbKeinGelaende);
    abschluss->addWidget(fRbVereinsFTP);
    abschluss->addWidget(fRbKeinGelaende);
    abschluss->addStretch();

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    fPanel1 = panel;
    auto* buttons = new QHBoxLayout(panel);
    fBtPrior = button("btPrior", "zurück", panel);
    fBtUnterschrift = button("btUnterschrift", "Unterschrift >", panel);
    fBtUnterschrift->setStyleSheet(QStringLiteral("#btUnterschrift { background-color: #F0E050; }"));
    fBtNext = button("btNext", "weiter", panel);
    // Enter leads on; "zurück" on the first step would close the wizard
    // and skip the pilot.
    fBtNext->setDefault(true);
    buttons->addWidget(fBtPrior);
    buttons->addStretch();
    buttons->addWidget(fBtUnterschrift);
    buttons->addStretch();
    buttons->addWidget(fBtNext);
    layout->addWidget(panel);

    connect(fBtNext, &QPushButton::clicked, this, &TErstEinrichtungDlg::btNextClick);
    connect(fBtPrior, &QPushButton::clicked, this, &TErstEinrichtungDlg::btPriorClick);
    connect(fBtUnterschrift, &QPushButton::clicked, this, &TErstEinrichtungDlg::btUnterschriftClick);
    connect(fBtUnterschriftZurueck, &QPushButton::clicked, this, &TErstEinrichtungDlg::btUnterschriftZurueckClick);
    connect(fFields->btDeletePilotUnterschrift(), &QPushButton::clicked, this,
            &TErstEinrichtungDlg::btDeletePilotUnterschriftClick);
    connect(fCbLanguage, &QComboBox::currentIndexChanged, this, &TErstEinrichtungDlg::cbLanguageChange);

    // FormCreate
    fTabControlAssi->setCurrentWidget(fTsStart);
    fBtUnterschrift->hide();
    fStep = kStepStart;
    SetSprache();
}

// The language combo with its label above it, as the settings page has it.
QWidget* TErstEinrichtungDlg::MakeStart() {
    QWidget* start = page("tsStart", fTabControlAssi);
    auto* layout = new QVBoxLayout(start);
    fLanguageRow = new QWidget(start);
    fLanguageRow->setObjectName(QStringLiteral("SpracheHost"));
    auto* row = new QVBoxLayout(fLanguageRow);
    row->setContentsMargins(0, 0, 0, 0);
    fCbLanguage = LanguageCombo(fLanguageRow);
    row->addWidget(FieldLabel(QStringLiteral("lbLanguage"), QStringLiteral("Sprache:"), fCbLanguage));
    row->addWidget(fCbLanguage);
    const int sprache = fHost.Vantrelo()->Settings().Integer(TIniKey::Sprache);
    fCbLanguage->setCurrentIndex(sprache >= 0 && sprache < fCbLanguage->count() ? sprache : 0);
    // As high as the combo, whatever stretch the combo brings along.
    fLanguageRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(fLanguageRow);
    // Bilingual in German, the language of a first start: the user may not
    // read it. SetSprache puts it into the language chosen.
    fLabel1 = new QLabel(start);
    fLabel1->setObjectName(QStringLiteral("Label1"));
    fLabel1->setWordWrap(true);
    layout->addWidget(fLabel1);
    layout->addStretch();
    return start;
}

QWidget* TErstEinrichtungDlg::MakePilot() {
    QWidget* pilot = page("tsPilot", fTabControlAssi);
    auto* layout = new QVBoxLayout(pilot);
    fPilotTitle =
        TitleBar(QStringLiteral("RectanglePilot"), QStringLiteral("lbTxtPilot"), QStringLiteral("Pilot"), pilot);
    layout->addWidget(fPilotTitle);
    layout->addWidget(TPilotFields::InScrollBox(pilot, &fFields));
    return pilot;
}

QWidget* TErstEinrichtungDlg::MakeSignature() {
    QWidget* signature = page("tsUnterschrift", fTabControlAssi);
    auto* layout = new QVBoxLayout(signature);
    fSignatureTitle = TitleBar(QStringLiteral("RectangleUnterschrift"), QStringLiteral("lbTxtUnterschrift"),
                               QStringLiteral("Unterschrift"), signature);
    fBox = new TSignatureBox(signature);
    fBtUnterschriftZurueck = button("btUnterschriftZurueck", "zurück", signature);
    layout->addWidget(fSignatureTitle);
    layout->addWidget(fBox, 1);
    layout->addWidget(fBtUnterschriftZurueck);
    return signature;
}

void TErstEinrichtungDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // At 200 % a screen of 1280 x 1024 offers 512 pixels in height, less
    // than the wizard would like: it takes what there is, frame included.
    KeepOnScreen(this, kPreferredSize);
}

// Its own six texts, the two instructions, and its copies of the window's
// controls as the window's language switch would make them.
void TErstEinrichtungDlg::SetSprache() {
    fLabel1->setText(
        TranslateText(QString::fromUtf8("Bitte wählen Sie die Sprache des Assistenen:\nPlease select the "
                                        "language of the assistant:")));
    fLabel2->setText(
        TranslateText(QStringLiteral("Bitte wählen Sie den weiteren Vorgang:\nPlease select the next step:")));
    fBtNext->setText(TranslateText(fStep == kStepAbschluss ? QStringLiteral("fertig") : QStringLiteral("weiter")));
    fBtPrior->setText(TranslateText(QStringLiteral("zurück")));
    fBtUnterschriftZurueck->setText(TranslateText(QStringLiteral("zurück")));
    fRbVereinsFTP->setText(TranslateText(QString::fromUtf8("Zugangsdaten vom Verein über QR-Code scannen")));
    fRbKeinGelaende->setText(TranslateText(QString::fromUtf8("außerhalb Vereinsgelände")));
    fBtUnterschrift->setText(TranslateText(QStringLiteral("Unterschrift >")));
    fLbUeberschrift->setText(TranslateText(QStringLiteral("Vantrelo Einrichtungsassistent")));
    setWindowTitle(fLbUeberschrift->text());
    TSprachmanager& manager = GetSprachmanager();
    for (QWidget* own : {fLanguageRow, fPilotTitle, fTsPilot, fSignatureTitle, static_cast<QWidget*>(fBox)})
        manager.TranslateObjects(own);
    SetMemoText(fFields->MemoPilotenNotes2(), PilotDeclarationText());
    SetMemoText(fBox->memPilotenNotes(), PilotDeclarationText());
}

void TErstEinrichtungDlg::ShowStep() {
    fBtNext->setText(TranslateText(QStringLiteral("weiter")));
    switch (fStep) {
        case kStepStart:
            fTabControlAssi->setCurrentWidget(fTsStart);
            break;
        case kStepPilot:
            fTabControlAssi->setCurrentWidget(fTsPilot);
            // What is typed next is the pilot's name, not lost on a hidden control.
            fFields->edPilotNachname()->setFocus(Qt::OtherFocusReason);
            break;
        case kStepAbschluss:
            fBtNext->setText(TranslateText(QStringLiteral("fertig")));
            fTabControlAssi->setCurrentWidget(fTsAbschluss);
            break;
        default:
            accept();
            return;
    }
    fBtUnterschrift->setVisible(fTabControlAssi->currentWidget() == fTsPilot);
}

void TErstEinrichtungDlg::btNextClick() {
    if (!CheckStep())
        return;
    ++fStep;
    ShowStep();
}

TPilot* TErstEinrichtungDlg::StoredPilot() const {
    return fPilotId < 0 ? nullptr : fHost.Vantrelo()->MasterData().GetPilotById(fPilotId);
}

// The pilot is stored here, when the step is left, not at the end: a new
// pilot, never one the device had (a wizard started again from the menu
// makes another pilot), and the same one when the step is left again. A
// pilot that could not be stored (a name already taken) keeps the step.
// No notice of the save: the wizard goes on.
bool TErstEinrichtungDlg::CheckStep() {
    // "weiter" under the signature pad leaves the pilot step as well.
    if (fTabControlAssi->currentWidget() == fTsUnterschrift)
        btUnterschriftZurueckClick();
    if (fTabControlAssi->currentWidget() != fTsPilot)
        return true;
    TPilot* pilot = fFields->StorePilot(*fHost.Vantrelo(), StoredPilot(), fPad, fSignatureDeleted, *fHost.Prompter());
    if (!pilot)
        return false;
    fPilotId = pilot->SteuererID();
    fHost.Selection().ReloadChoices(sa_Pilot, fPilotId);
    delete fPad;
    fPad = nullptr;
    fSignatureDeleted = false;
    ShowPilotSignature();
    return true;
}

void TErstEinrichtungDlg::btPriorClick() {
    if (fStep <= kStepStart) {
        reject();
        return;
    }
    --fStep;
    ShowStep();
}

// Under the pad only its own "zurück" leads on: a second "zurück" and
// "weiter" beside it would leave the drawn signature behind.
void TErstEinrichtungDlg::btUnterschriftClick() {
    if (!fPad)
        fPad = fBox->MakePad();
    TSignatureBox::PreparePad(*fPad);
    fTabControlAssi->setCurrentWidget(fTsUnterschrift);
    fPanel1->hide();
}

// A pad left empty changes nothing: the pilot keeps the signature it has.
void TErstEinrichtungDlg::btUnterschriftZurueckClick() {
    if (fPad && !fPad->IsEmpty())
        fFields->ImageUnterschrift()->SetImage(fPad->Bitmap());
    else
        ShowPilotSignature();
    fTabControlAssi->setCurrentWidget(fTsPilot);
    fPanel1->show();
}

void TErstEinrichtungDlg::ShowPilotSignature() {
    const TPilot* pilot = StoredPilot();
    if (pilot && pilot->Unterschrift && !fSignatureDeleted)
        fFields->ImageUnterschrift()->LoadPng(*pilot->Unterschrift);
    else
        fFields->ImageUnterschrift()->Clear();
}

// Takes effect when the pilot is stored, as on the pilot page.
void TErstEinrichtungDlg::btDeletePilotUnterschriftClick() {
    if (!fHost.Prompter()->question(QStringLiteral("Unterschrift wirklich löschen?"), true, TDialogKind::Warning))
        return;
    fSignatureDeleted = true;
    delete fPad;
    fPad = nullptr;
    fFields->ImageUnterschrift()->Clear();
}

// Stored and applied as the settings page does it, then the wizard's own
// texts follow; what was typed stays.
void TErstEinrichtungDlg::cbLanguageChange(int index) {
    if (!fHost.IsInit() || index < 0)
        return;
    if (QString error; !fHost.Vantrelo()->Settings().setValue(TIniKey::Sprache, index, &error))
        ShowMessageToast(SaveErrorText(error));
    fHost.ApplyLanguage(static_cast<TAppLanguage>(index));
    SetSprache();
}

bool TErstEinrichtungDlg::HoldsUnsavedInput() const {
    return fFields->DiffersFrom(StoredPilot()) || (fPad && !fPad->IsEmpty());
}

void TErstEinrichtungDlg::Cancel() {
    fCancelled = true;
    reject();
    // Kept: the user would not drop what was typed.
    if (!fClosing)
        fCancelled = false;
}

void TErstEinrichtungDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape && event->key() != Qt::Key_Back) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    Cancel();
}

void TErstEinrichtungDlg::closeEvent(QCloseEvent* event) {
    if (fClosing) {
        QDialog::closeEvent(event);
        return;
    }
    Cancel();
    if (!fClosing)
        event->ignore();
}

void TErstEinrichtungDlg::done(int result) {
    if (!fClosing) {
        if (HoldsUnsavedInput() && !MayDropInput(true, *fHost.Prompter()))
            return;
        fClosing = true;
        emit Closing();
    }
    QDialog::done(result);
}
