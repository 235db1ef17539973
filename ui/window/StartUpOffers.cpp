#include "ui/window/StartUpOffers.h"

#include "core/EntryStore.h"
#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/entry/TimerTab.h"
#include "ui/window/VantreloMain.h"
#include "ui/window/WizardHost.h"

namespace {
void ResumeRunningEntry(TVantreloMainDlg& window, int id) {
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
    if (Prompter()->question(question, true, TDialogKind::Warning)) {
        TTimerTab* timer = window.tabModeTimer();
        // Shown also when timer mode is off in the settings.
        timer->SetTabVisible(true);
        timer->SetRunningEntry(eintrag);
        // The entry's own pilot signs it, whoever the strip shows now; an
        // entry of a scanned code (no pilot of the list) stays unsigned.
        if (TPilot* pilot = vantrelo->MasterData().GetPilotById(eintrag->SteuererID))
            window.CopyPilotUnterschrift(*eintrag, pilot);
        window.SetTimerButtons(TTimerButton::btTimeStop);
        window.ShowTimerStart();
        return;
    }
    window.DeleteLastStartFile();
    vantrelo->Entries().DeleteEintrag(eintrag->ID());
    window.RefreshListDataset();
}
}  // namespace

void MakeStartUpOffers(TVantreloMainDlg& window) {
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
            window.WizardHost().StartErstEinrichtungDelayed();
    }
}
