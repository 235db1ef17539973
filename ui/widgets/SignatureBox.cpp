/*
 * Builds the box a pilot signs in: a framed white signing area holding the pad's host panel, above
 * a read-only declaration, stacked in one vertical layout without outer margins. The box filters
 * its signing area's resizes and sets the area's height to a third of its width each time. MakePad
 * puts new pads into the host panel, and PreparePad sets a pad's thickness and clears it.
 */
#include "ui/widgets/SignatureBox.h"

#include <QEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/widgets/PageControls.h"
#include "ui/widgets/PilotDeclaration.h"
#include "ui/widgets/Unterschrift.h"

namespace {
constexpr int kPadThickness = 14;
}  // namespace

TSignatureBox::TSignatureBox(QWidget* parent)
    : QWidget(parent),
      fRtUnterschrift(new QFrame(this)),
      fPanelUnterschrift(new QWidget(fRtUnterschrift)),
      fMemPilotenNotes(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("LayoutUnterschrift"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);

    fRtUnterschrift->setObjectName(QStringLiteral("rtUnterschrift"));
    // The member is typed QWidget but is made as a QFrame in the initializer list, so this cast is
    // what reaches the frame setters.
    auto* frame = static_cast<QFrame*>(fRtUnterschrift);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("#rtUnterschrift { border: 2px solid #808080; background: white; }"));
    auto* rtLayout = new QVBoxLayout(fRtUnterschrift);
    rtLayout->setContentsMargins(2, 2, 2, 2);
    fPanelUnterschrift->setObjectName(QStringLiteral("PanelUnterschrift"));
    rtLayout->addWidget(fPanelUnterschrift);
    auto* panelLayout = new QVBoxLayout(fPanelUnterschrift);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The filter calls AdjustLayout on each resize, so the height follows whatever width the
    // layout gives the area.
    fRtUnterschrift->installEventFilter(this);

    fMemPilotenNotes->setObjectName(QStringLiteral("memPilotenNotes"));
    SetAccessibleCaption(fMemPilotenNotes, QStringLiteral("Der Pilot bestätigt, Kenntnis zu haben von"));
    fMemPilotenNotes->setReadOnly(true);
    fMemPilotenNotes->setMinimumHeight(120);
    fMemPilotenNotes->setMaximumHeight(220);
    SetMemoText(fMemPilotenNotes, PilotDeclarationText());
    box->addWidget(fRtUnterschrift);
    box->addWidget(fMemPilotenNotes);
}

TUnterschrift* TSignatureBox::MakePad() {
    return new TUnterschrift(fPanelUnterschrift);
}

void TSignatureBox::PreparePad(TUnterschrift& pad) {
    pad.SetThickness(kPadThickness);
    pad.Clear();
}

void TSignatureBox::AdjustLayout() {
    // Integer division with a floor of 1: a width of 600 gives 200, and a width of 2 gives 1
    // rather than 0. The resize this causes finds the same width again, sets the same height and
    // stops there.
    fRtUnterschrift->setFixedHeight(qMax(1, fRtUnterschrift->width() / 3));
}

bool TSignatureBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fRtUnterschrift && event->type() == QEvent::Resize)
        AdjustLayout();
    // The event is passed on, not consumed, so the frame still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
