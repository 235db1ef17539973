#include "ui/window/CommandLineRun.h"

#include <QDir>

#include "core/AuswahlPicker.h"
#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "ui/window/DatabaseErrorText.h"
#include "ui/window/SingleInstance.h"
#include "ui/window/VantreloBatchRun.h"

namespace {
// The strip's site picker without its control: only the chosen tag counts.
class TTagPicker : public TAuswahlPicker {
public:
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void Clear() override { fTags.clear(); }
    void AddItem(const QString&, int tag) override { fTags << tag; }
    int Count() const override { return int(fTags.size()); }
    int ItemTag(int index) const override { return fTags.value(index, -1); }
    int ItemIndex() const override { return fIndex; }
    void SetItemIndex(int index) override { fIndex = index; }

private:
    QList<int> fTags;
    int fIndex = -1;
};
}  // namespace

TRestoreOutcome TCommandLineRun::FinishRestore(const QString& baseDir) {
    const QString appPath = baseDir.isEmpty() ? QDir::currentPath() : baseDir;
    if (!HasRestoreLeftOver(appPath) || !TakeSingleInstanceLock())
        return {};
    return FinishPendingRestore(appPath);
}

int TCommandLineRun::RunBatch(const QString& baseDir) {
    const TRestoreOutcome restored = FinishRestore(baseDir);
    const TBatchCommand command = ParseCommandLine(fArguments);
    QString appPath;
    {
        QStringList notices;
        TVantrelo vantrelo(baseDir, &notices);
        appPath = vantrelo.AppPath();
        for (const QString& notice : std::as_const(notices)) ShowMessageToast(notice);
        // Loaded after the central object, so the texts it wrote while loading stay German.
        TSprachmanager& manager = GetSprachmanager();
        manager.SetAppPath(vantrelo.AppPath());
        manager.SetLanguage(static_cast<TAppLanguage>(vantrelo.Settings().Integer(TIniKey::Sprache)));
        ShowMessageToast(restored.Notice());
        // A restore decided and not put in place: a line stored now would be
        // replaced by the next start's restore.
        if (!restored.Failure.isEmpty()) {
            Finish(kExitRefused);
            return fExitCode;
        }
        bool aboutRights = true;
        if (QString why; !vantrelo.HasDBConnection(&why, &aboutRights)) {
            RefuseWithoutDatabase(why, aboutRights);
            return fExitCode;
        }
        // A safety copy is made while the window may be open and saving;
        // the field's board only reads, for a display beside the window.
        if (command.Art != TBatchArt::SafetyCopy && command.Art != TBatchArt::AmPlatz && !CheckSingleInstance()) {
            Finish(kExitRefused);
            return fExitCode;
        }
        Finish(RunBatchCommand(vantrelo, command, StartOrtId(vantrelo)));
    }
    // The restore decided is finished once the data is closed, as the next
    // start would.
    if (command.Art == TBatchArt::Restore && IsRestorePending(appPath))
        ShowMessageToast(FinishPendingRestore(appPath).Notice());
    return fExitCode;
}

void TCommandLineRun::CheckInteractiveStart() {
    if (!CheckSingleInstance())
        Finish(kExitRefused);
}

void TCommandLineRun::RefuseWithoutDatabase(const QString& why, bool aboutRights) {
    // A full disk is no matter of rights: the reason says what it is, and
    // the line about the folder's rights only comes when they may be it.
    Prompter()->message(DatabaseErrorText(aboutRights) + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
    Finish(kExitRefused);
}

int TCommandLineRun::StartOrtId(TVantrelo& vantrelo) {
    TTagPicker picker;
    vantrelo.MasterData().FillComboOrte(picker, -1, false);
    return picker.ItemIndex() < 0 ? -1 : picker.ItemTag(picker.ItemIndex());
}

void TCommandLineRun::Finish(int exitCode) {
    fTerminationRequested = true;
    fExitCode = exitCode;
}
