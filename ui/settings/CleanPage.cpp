#include "ui/settings/CleanPage.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/EntryStore.h"
#include "core/Prompter.h"
#include "core/VantreloConst.h"
#include "core/VantreloObjects.h"
#include "exchange/VantreloExporter.h"
#include "lang/SprachenLib.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/Switch.h"
#include "ui/window/JobControl.h"
#include "ui/window/Selection.h"

namespace {
QCheckBox* switchRow(const QString& labelName, const QString& name, const QString& text, QWidget* page,
                     QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    QLabel* label = NamedLabel(labelName, text, page);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    auto* box = new TSwitch(page);
    box->setObjectName(name);
    row->addWidget(box);
    TieLabel(label, box);
    layout->addLayout(row);
    return box;
}
}  // namespace

TCleanPage::TCleanPage(IPageHost& host) : TPage(QStringLiteral("tabClean"), host) {
    PageLayout()->addWidget(
        TitleBar(QStringLiteral("RectangleClean"), QStringLiteral("Label35"), QStringLiteral("Daten löschen"), this));
    fSwitchDeleteTempData = switchRow(QStringLiteral("lbCleanTempData"), QStringLiteral("SwitchDeleteTempData"),
                                      QString::fromUtf8("temporäre Daten löschen"), this, PageLayout());
    fSwitchDeleteEintraege =
        switchRow(QStringLiteral("lbDeleteEintraege"), QStringLiteral("SwitchDeleteEintraege"),
                  QString::fromUtf8("lokale Einträge bis zum angegebenen Datum löschen:"), this, PageLayout());
    fDateEditDelete = new QDateEdit(this);
    fDateEditDelete->setObjectName(QStringLiteral("DateEditDelete"));
    // Not the switch's label, which names the switch beside it.
    SetAccessibleCaption(fDateEditDelete, QString::fromUtf8("Einträge bis Datum löschen"));
    fDateEditDelete->setToolTip(QString::fromUtf8("Einträge bis Datum löschen"));
    fDateEditDelete->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    fDateEditDelete->setCalendarPopup(true);
    // Checked when the typing is done, not at every digit on the way.
    fDateEditDelete->setKeyboardTracking(false);
    fDateEditDelete->setDate(LetzterLoeschtag());
    PageLayout()->addWidget(fDateEditDelete);
    fBtStartClean = NamedButton(QStringLiteral("btStartClean"), QString::fromUtf8("Eintrag löschen"), this);
    PageLayout()->addWidget(fBtStartClean);
    PageLayout()->addStretch();

    connect(fDateEditDelete, &QDateEdit::dateChanged, this, &TCleanPage::DateEditDeleteChange);
    connect(fBtStartClean, &QPushButton::clicked, this, &TCleanPage::btStartCleanTap);
}

QDate TCleanPage::LetzterLoeschtag() {
    return DateOf(GetAufbewahrungsBeginn()).addDays(-1);
}

void TCleanPage::PageEntered() {
    fDateEditDelete->setDate(LetzterLoeschtag());
}

void TCleanPage::DateEditDeleteChange() {
    if (fDateEditDelete->date() <= LetzterLoeschtag())
        return;
    fDateEditDelete->setDate(LetzterLoeschtag());
    ShowMessageToast(TranslateText(QStringLiteral("Das Datum muss vor Beginn der Aufbewahrungsfrist liegen")) +
                     QStringLiteral("! (%1)").arg(DateToDDMMYYYY(GetAufbewahrungsBeginn())));
}

// Often years of a club's logbook: the lines go only when the user, told
// how many up to which day, says Yes. A count that fails deletes nothing.
bool TCleanPage::ConfirmDeleteEintraege(TDateTime bis) {
    int count = 0;
    QString error;
    if (!Vantrelo()->Entries().CountCleanEintraege(bis, count, &error)) {
        Prompter()->message(TranslateText(QStringLiteral("Fehler beim Löschen:")) + QLatin1Char(' ') + error);
        return false;
    }
    if (count == 0)
        return true;
    return Prompter()->question(TranslateText(QStringLiteral("%1 Einträge bis %2 löschen?"))
                                    .arg(ActiveLanguageLocale().toString(count), DateToDDMMYYYY(bis)),
                                false);
}

// The button is disabled only once the user has said Yes: disabled under
// the question, it would have lost the focus to the next control by the time
// No returns to the page.
bool TCleanPage::btStartCleanTap() {
    const bool deleteTempData = fSwitchDeleteTempData->isChecked();
    // The edit never holds a day of the retention period; the central object
    // refuses one all the same.
    const TDateTime bis =
        fSwitchDeleteEintraege->isChecked() ? EncodeDateTime(qMin(fDateEditDelete->date(), LetzterLoeschtag())) : 0;
    const TJobRef job = Host().Jobs().NewJob();
    if (!job)
        return false;
    // Counted and decided inside the job, so no other work changes the
    // logbook between the question and the delete.
    if (bis > 0 && !ConfirmDeleteEintraege(bis))
        return false;
    fBtStartClean->setEnabled(false);
    Host().ShowUebersicht();
    auto result = std::make_shared<std::pair<bool, QString>>(false, QString());
    TVantrelo* vantrelo = Vantrelo();
    job->RunWorker([vantrelo, deleteTempData, bis,
                    result] { result->first = vantrelo->Entries().CleanData(deleteTempData, bis, &result->second); },
                   [this, result, deleteTempData](const QString& error) {
                       fBtStartClean->setEnabled(true);
                       Host().RefreshEintragListe(Host().Selection().VonDatum(), Host().Selection().BisDatum());
                       if (deleteTempData)
                           Host().UpdateNeueImportDaten();
                       if (!error.isEmpty() || !result->first) {
                           Prompter()->message(TranslateText(QStringLiteral("Fehler beim Löschen:")) +
                                               QLatin1Char(' ') + (error.isEmpty() ? result->second : error));
                           return;
                       }
                       ShowMessageToast(TranslateText(QStringLiteral("Daten wurden bereinigt!")));
                   });
    return true;
}
