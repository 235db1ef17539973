#include "ui/wizard/ErstEinrichtungDlg.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "lang/Translate.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/window/WizardHost.h"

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

TErstEinrichtungDlg::TErstEinrichtungDlg(TWizardHost& host) : QDialog(nullptr), fHost(host) {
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

    fTsStart = page("tsStart", fTabControlAssi);
    auto* start = new QVBoxLayout(fTsStart);
    fSpracheHost = new QWidget(fTsStart);
    fSpracheHost->setObjectName(QStringLiteral("SpracheHost"));
    new QVBoxLayout(fSpracheHost);
    fSpracheHost->layout()->setContentsMargins(0, 0, 0, 0);
    // As high as the combo, whatever stretch the combo brings along.
    fSpracheHost->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    start->addWidget(fSpracheHost);
    // Bilingual in German, the language of a first start: the user may not
    // read it. SetSprache puts it into the language chosen.
    fLabel1 = new QLabel(fTsStart);
    fLabel1->setObjectName(QStringLiteral("Label1"));
    fLabel1->setWordWrap(true);
    start->addWidget(fLabel1);
    start->addStretch();

    fTsPilot = page("tsPilot", fTabControlAssi);
    new QVBoxLayout(fTsPilot);

    fTsUnterschrift = page("tsUnterschrift", fTabControlAssi);
    auto* unterschrift = new QVBoxLayout(fTsUnterschrift);
    fUnterschriftHost = new QWidget(fTsUnterschrift);
    fUnterschriftHost->setObjectName(QStringLiteral("UnterschriftHost"));
    new QVBoxLayout(fUnterschriftHost);
    fUnterschriftHost->layout()->setContentsMargins(0, 0, 0, 0);
    unterschrift->addWidget(fUnterschriftHost, 1);
    fBtUnterschriftZurueck = button("btUnterschriftZurueck", "zurück", fTsUnterschrift);
    unterschrift->addWidget(fBtUnterschriftZurueck);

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

    // FormCreate
    fTabControlAssi->setCurrentWidget(fTsStart);
    fBtUnterschrift->hide();
    fStep = kStepStart;
    SetSprache();
}

void TErstEinrichtungDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // At 200 % a screen of 1280 x 1024 offers 512 pixels in height, less
    // than the wizard would like: it takes what there is, frame included.
    KeepOnScreen(this, kPreferredSize);
}

// The wizard does not go through the form translation: exactly these.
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
            fHost.FocusPilotFields();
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

// The pilot is stored here, when the step is left, not at the end. A pilot
// that could not be stored (a name already taken) keeps the step.
bool TErstEinrichtungDlg::CheckStep() {
    // "weiter" under the signature pad leaves the pilot step as well.
    if (fTabControlAssi->currentWidget() == fTsUnterschrift)
        btUnterschriftZurueckClick();
    if (fTabControlAssi->currentWidget() != fTsPilot)
        return true;
    if (!fHost.CheckPilotAngabenOK()) {
        Prompter()->message(TranslateText(QStringLiteral("Vor- und Nachname sind Pflichtangaben!")));
        return false;
    }
    return fHost.SavePilotFromPage();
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
    fHost.PrepareUnterschrift();
    fTabControlAssi->setCurrentWidget(fTsUnterschrift);
    fPanel1->hide();
}

void TErstEinrichtungDlg::btUnterschriftZurueckClick() {
    fHost.UnterschriftToPilotImage();
    fTabControlAssi->setCurrentWidget(fTsPilot);
    fPanel1->show();
}

void TErstEinrichtungDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape && event->key() != Qt::Key_Back) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!fHost.MayDropPilotInput())
        return;
    fClosedByEscape = true;
    reject();
}

void TErstEinrichtungDlg::done(int result) {
    if (!fClosing) {
        fClosing = true;
        emit Closing();
    }
    QDialog::done(result);
}
