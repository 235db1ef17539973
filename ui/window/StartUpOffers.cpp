#include "ui/window/StartUpOffers.h"

#include <QPushButton>

#include "core/EntryStore.h"
#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/overview/TimerTab.h"
#include "ui/window/PageHost.h"

namespace {
void ResumeRunningEntry(IPageHost& window, int id) {
    TVantrelo* vantrelo = window.Vantrelo();
    TVantreloEintragPtr eintrag = vantrelo->Entries().GetEintrag(id);
    if (!eintrag) {
        window.DeleteLastStartFile();
        return;
    }
    // From the wall-clock parts, as stored: no local time is made that a
    // change to summer time could skip.
    const QString start = DateOf(eintrag->Start).toString(QStringLiteral("dd.MM.yy")) + QLatin1Char(' ') +
                          TimeOf(eintrag->Start).toString(QStringLiteral("HH:mm:ss"));
    const QString question =
        TranslateText(QStringLiteral("Letzte Erfassung fortsetzen?")) + QStringLiteral(" (%1)").arg(start);
    // Only a No that was chosen deletes the entry: a hurried Escape or the
    // box's close button takes the default and keeps the flight running.
    if (Prompter()->questionOrLeft(question, true, TDialogKind::Warning).value_or(true)) {
        TTimerTab* timer = window.tabModeTimer();
        // Shown also when timer mode is off in the settings.
        timer->SetTabVisible(true);
        timer->SetRunningEntry(eintrag);
        // The entry's own pilot signs it, whoever the strip shows now; an
        // entry of a scanned code (no pilot of the list) stays unsigned.
        if (TPilot* pilot = vantrelo->MasterData().GetPilotById(eintrag->SteuererID))
            window.CopyPilotUnterschrift(*eintrag, pilot);
        timer->SetTimerButtons(TTimerButton::btTimeStop);
        timer->ShowTab();
        timer->ShowTimerStart();
        window.UpdateScanButton();
        // As after a start: the flight's end is what the member acts on next.
        timer->btTimeStop()->setFocus(Qt::OtherFocusReason);
        return;
    }
    window.DeleteLastStartFile();
    vantrelo->Entries().DeleteEintrag(eintrag->ID());
    window.RefreshListDataset();
}
}  // namespace

void MakeStartUpOffers(IPageHost& window, const std::function<void()>& offerWizard) {
    TVantrelo* vantrelo = window.Vantrelo();
    if (!vantrelo->HasDBConnection())
        return;
    const int id = window.tabModeTimer()->GetLaufenderEintragId();
    if (id >= 0) {
        ResumeRunningEntry(window, id);
        return;
    }
    vantrelo->HasPermission([&window] { window.UpdateNeueImportDaten(); }, [] {});
    if (vantrelo->MasterData().ListOrte().Count() == 0 && vantrelo->MasterData().ListPiloten().Count() == 0) {
        if (Prompter()->question(TranslateText(QStringLiteral("Einrichtungsassistenten starten")) + QLatin1Char('?'),
                                 true))
            offerWizard();
    }
}
