#include "ui/overview/PeriodStrip.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include "ui/overview/TimerTab.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/TypedDateEdit.h"
#include "ui/window/Page.h"
#include "ui/window/PageHost.h"
#include "ui/window/Selection.h"

namespace {
// A four-digit year, so that one can be typed: the date counts once it is
// typed to its end (TTypedDateEdit), not at the dates it passes on the way.
TTypedDateEdit* dateEdit(const QString& name, const QString& hint, QWidget* parent) {
    auto* edit = new TTypedDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}
}  // namespace

TPeriodStrip::TPeriodStrip(IPageHost& host, TPage* page) : QWidget(page), fHost(host), fPage(page) {
    setObjectName(QStringLiteral("LayoutZeitraum"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    fDeVonDatum = dateEdit(QStringLiteral("deVonDatum"), QStringLiteral("Einträge ab Datum anzeigen"), this);
    fDeBisDatum = dateEdit(QStringLiteral("deBisDatum"), QStringLiteral("Einträge bis Datum anzeigen"), this);
    fBtHeute = new QToolButton(this);
    fBtHeute->setObjectName(QStringLiteral("btHeute"));
    SetAccessibleCaption(fBtHeute, QStringLiteral("Alle Einträge von Heute anzeigen"));
    fBtHeute->setToolTip(QStringLiteral("Alle Einträge von Heute anzeigen"));
    fBtHeute->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    fBtExportAuswahl = new QToolButton(this);
    fBtExportAuswahl->setObjectName(QStringLiteral("btExportAuswahl"));
    SetAccessibleCaption(fBtExportAuswahl, QStringLiteral("Vantrelo exportieren"));
    fBtExportAuswahl->setToolTip(QStringLiteral("Vantrelo exportieren"));
    fBtExportAuswahl->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The field's board: who is in the air at the strip's site, today.
    fBtAmPlatz = new QToolButton(this);
    fBtAmPlatz->setObjectName(QStringLiteral("btAmPlatz"));
    // Not the menu item's words: a screen reader tells the two apart.
    SetAccessibleCaption(fBtAmPlatz, QStringLiteral("Wer ist jetzt am Platz?"));
    fBtAmPlatz->setToolTip(QStringLiteral("Wer ist jetzt am Platz?"));
    fBtAmPlatz->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    row->addWidget(FieldLabel(QStringLiteral("lbVonDatum"), QStringLiteral("(von)"), fDeVonDatum));
    row->addWidget(fDeVonDatum, 1);
    row->addWidget(FieldLabel(QStringLiteral("lbBisDatum"), QStringLiteral("(bis)"), fDeBisDatum));
    row->addWidget(fDeBisDatum, 1);
    row->addWidget(fBtHeute);
    row->addWidget(fBtExportAuswahl);
    row->addWidget(fBtAmPlatz);

    connect(fBtHeute, &QToolButton::clicked, this, &TPeriodStrip::btHeuteClick);
    connect(fBtExportAuswahl, &QToolButton::clicked, this, &TPeriodStrip::ExportRequested);
    connect(fBtAmPlatz, &QToolButton::clicked, this, &TPeriodStrip::AmPlatzRequested);
    connect(fDeVonDatum, &TTypedDateEdit::DateEntered, this, &TPeriodStrip::deVonDatumChange);
    connect(fDeBisDatum, &TTypedDateEdit::DateEntered, this, &TPeriodStrip::deBisDatumChange);
    // A timed entry runs from one day: the period stays while it runs.
    connect(fHost.tabModeTimer(), &TTimerTab::RunningStateChanged, this, [this](bool running) {
        fDeVonDatum->setEnabled(!running);
        fDeBisDatum->setEnabled(fDeVonDatum->isEnabled());
    });
    connect(&fHost.Selection(), &TSelection::ZeitraumChanged, this, &TPeriodStrip::ShowZeitraum);
}

void TPeriodStrip::ShowHeute(TDateTime von, TDateTime bis) {
    const QDate today = QDate::currentDate();
    const bool zeigtHeute = DateOf(von) == today && (bis == 0 || DateOf(bis) == today);
    fBtHeute->setVisible(!zeigtHeute);
}

void TPeriodStrip::btHeuteClick() {
    const QDate today = QDate::currentDate();
    fDeVonDatum->setDate(today);
    fDeBisDatum->setDate(today);
}

// Both period edits act alike, and only on the overview: the entry page's
// filling must not move the period. A timed entry can be started only
// while the overview shows today.
void TPeriodStrip::deVonDatumChange() {
    if (fHost.ActivePage() != fPage)
        return;
    const QDate von = fDeVonDatum->date();
    if (fDeBisDatum->date() < von) {
        const QSignalBlocker blocker(fDeBisDatum);
        fDeBisDatum->setDate(von);
    }
    fHost.Selection().SetZeitraum(EncodeDateTime(von), EncodeDateTime(fDeBisDatum->date()));
    fHost.tabModeTimer()->SetTimerButtons(TTimerButton::btTimeStart);
}

void TPeriodStrip::deBisDatumChange() {
    deVonDatumChange();
}

// Their own handlers stay silent: the overview reads the list.
void TPeriodStrip::ShowZeitraum() {
    const TSelection& selection = fHost.Selection();
    const QSignalBlocker von(fDeVonDatum);
    const QSignalBlocker bis(fDeBisDatum);
    fDeVonDatum->setDate(DateOf(selection.VonDatum()));
    fDeBisDatum->setDate(DateOf(selection.BisDatum()));
}
