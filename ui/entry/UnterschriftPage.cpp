#include "ui/entry/UnterschriftPage.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/PageControls.h"
#include "ui/widgets/PilotDeclaration.h"
#include "ui/widgets/Unterschrift.h"

namespace {
constexpr int kPadThickness = 14;
}  // namespace

TUnterschriftPage::TUnterschriftPage(IPageHost& host)
    : TPage(QStringLiteral("tabUnterschrift"), host),
      fRectangleUnterschrift(TitleBar(QStringLiteral("RectangleUnterschrift"), QStringLiteral("lbTxtUnterschrift"),
                                      QStringLiteral("Unterschrift"), this)),
      fLayoutUnterschrift(new QWidget(this)),
      fRtUnterschrift(new QFrame(fLayoutUnterschrift)),
      fPanelUnterschrift(new QWidget(fRtUnterschrift)),
      fMemPilotenNotes(new QPlainTextEdit(fLayoutUnterschrift)),
      fBtUnterschriftZurueck(NamedButton(QStringLiteral("btUnterschriftZurueck"), QStringLiteral("zurück"), this)),
      fLent({fRectangleUnterschrift, fLayoutUnterschrift}) {
    fLayoutUnterschrift->setObjectName(QStringLiteral("LayoutUnterschrift"));
    auto* box = new QVBoxLayout(fLayoutUnterschrift);
    box->setContentsMargins(0, 0, 0, 0);

    fRtUnterschrift->setObjectName(QStringLiteral("rtUnterschrift"));
    auto* frame = static_cast<QFrame*>(fRtUnterschrift);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("#rtUnterschrift { border: 2px solid #808080; background: white; }"));
    auto* rtLayout = new QVBoxLayout(fRtUnterschrift);
    rtLayout->setContentsMargins(2, 2, 2, 2);
    fPanelUnterschrift->setObjectName(QStringLiteral("PanelUnterschrift"));
    rtLayout->addWidget(fPanelUnterschrift);
    auto* panelLayout = new QVBoxLayout(fPanelUnterschrift);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    fRtUnterschrift->installEventFilter(this);

    fMemPilotenNotes->setObjectName(QStringLiteral("memPilotenNotes"));
    SetAccessibleCaption(fMemPilotenNotes, QStringLiteral("Der Pilot bestätigt, Kenntnis zu haben von"));
    fMemPilotenNotes->setReadOnly(true);
    fMemPilotenNotes->setMinimumHeight(120);
    fMemPilotenNotes->setMaximumHeight(220);
    box->addWidget(fRtUnterschrift);
    box->addWidget(fMemPilotenNotes);

    QHBoxLayout* buttons = nullptr;
    QWidget* bottom = ButtonPanel(QStringLiteral("PanelUnterschriftButtons"), this, &buttons);
    buttons->addWidget(fBtUnterschriftZurueck);

    PageLayout()->addWidget(fRectangleUnterschrift);
    PageLayout()->addWidget(fLayoutUnterschrift);
    PageLayout()->addStretch();
    PageLayout()->addWidget(bottom);
    connect(fBtUnterschriftZurueck, &QPushButton::clicked, this, &TUnterschriftPage::btUnterschriftZurueckClick);
}

TUnterschrift* TUnterschriftPage::PrepareUnterschrift() {
    TUnterschrift* pad = Host().Unterschrift();
    if (!pad) {
        pad = new TUnterschrift(fPanelUnterschrift);
        Host().SetUnterschrift(pad);
    }
    pad->SetThickness(kPadThickness);
    pad->Clear();
    return pad;
}

void TUnterschriftPage::ShowUnterschriftPage(bool pilotHoldsInput) {
    fPilotHoldsInput = pilotHoldsInput;
    PrepareUnterschrift();
    Host().ShowPage(this);
}

bool TUnterschriftPage::HoldsUnsavedInput() const {
    const TUnterschrift* pad = Host().Unterschrift();
    return fPilotHoldsInput || (pad && !pad->IsEmpty());
}

void TUnterschriftPage::btUnterschriftZurueckClick() {
    emit UnterschriftDone();
}

void TUnterschriftPage::RefreshLanguageDependentTexts() {
    SetMemoText(fMemPilotenNotes, PilotDeclarationText());
}

void TUnterschriftPage::AdjustLayout() {
    fRtUnterschrift->setFixedHeight(qMax(1, fRtUnterschrift->width() / 3));
}

// Wherever the box stands (here or lent to the wizard), it keeps 3:1.
bool TUnterschriftPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fRtUnterschrift && event->type() == QEvent::Resize)
        AdjustLayout();
    return TPage::eventFilter(watched, event);
}
