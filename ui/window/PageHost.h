#pragma once
// What a page may ask of the window that shows it: the central object, the
// selection, the navigation between pages, the jobs, the prompter, the
// objects the pages share and the few operations they share. A page gets
// everything through the host it is made with, never from the window's
// class or another page, so a page can be made whenever the window first
// needs it. The window (ui/window/VantreloMain.h) is the host.
//
// What a page asks of another page is a signal of its own, which the
// window connects; it is not here.

#include <QString>
#include <memory>

#include "core/DateTimeLib.h"
#include "core/VantreloEintrag.h"

class QWidget;
class TExpander;
class TJobControl;
class TOverviewListModel;
class TPage;
class TPilot;
class TPrompter;
class TSelection;
class TSubAuswahlManager;
class TTimerTab;
class TUnterschrift;
class TVantrelo;
enum class TAppLanguage;

class IPageHost {
public:
    virtual ~IPageHost() = default;

    // The central object; none only while the window is being made.
    virtual TVantrelo* Vantrelo() const = 0;
    // The database is usable and the stored settings are in the controls:
    // from now on change handlers store what the user changes.
    virtual bool IsInit() const = 0;
    // What the selection strip has chosen: site, pilot, model, the listed
    // period and the list filter.
    virtual TSelection& Selection() const = 0;
    // The questions and messages of the pages (core/Prompter.h).
    virtual std::shared_ptr<TPrompter> Prompter() const = 0;

    // Navigation.
    virtual void ShowPage(QWidget* page) = 0;
    virtual void ShowUebersicht() = 0;
    virtual TPage* ActivePage() const = 0;

    // The central object's one job at a time (JobControl.h).
    virtual TJobControl& Jobs() const = 0;
    // The scroll area and the tool bar take input or not (off while an
    // export or import runs).
    virtual void SetFrameEnabled(bool enabled) = 0;

    // What the pages share.
    // The pick lists; none once the window is being destroyed.
    virtual TSubAuswahlManager* AuswahlManager() const = 0;
    // What a QR text read by the scanner or from a file does; true when it
    // was a server-access code and its account was stored.
    virtual bool HandleScanResult(const QString& text) = 0;
    // The list query: the logbook lines of the selection's period and filter.
    virtual TOverviewListModel* myVantrelo() const = 0;
    // The timer tab, which keeps the running timed entry.
    virtual TTimerTab* tabModeTimer() const = 0;
    // The expander above the pages that shows the selection strip.
    virtual TExpander* AuswahlExpander() const = 0;
    // The signature pad: none until the signature page makes it, and after
    // a pilot save or a signature deletion.
    virtual TUnterschrift* Unterschrift() const = 0;
    virtual void SetUnterschrift(TUnterschrift* pad) = 0;
    virtual void FreeUnterschrift() = 0;
    // The site id the server-access page works on (-1 standard, -2 guest).
    virtual int SelectedFtpOrt() const = 0;
    virtual void SetSelectedFtpOrt(int OrtId) = 0;

    // The operations the pages share.
    // The list of the period: the selection's period is set, and the
    // overview's list and period edits follow it.
    virtual void RefreshEintragListe(TDateTime von, TDateTime bis) = 0;
    // The list read again after a save.
    virtual void RefreshListDataset() = 0;
    // The strip's pickers and the server-access page's site picker
    // refilled, each on the last used item.
    virtual void FillAuswahlCombos() = 0;
    // A new open entry of the selection's pilot, site and model; none (after
    // the warning and the page for a new pilot or site) when one is missing.
    virtual TVantreloEintragPtr CreateNewEintrag(bool istFlugleiter) = 0;
    // The signature of pilot (the selection's pilot when none) into the
    // entry, when the pilot has signed.
    virtual void CopyPilotUnterschrift(TVantreloEintrag& eintrag, TPilot* pilot) = 0;
    // The entry page's model details made anew.
    virtual void ShowModellDetails() = 0;
    // The recovery file of the running timed entry deleted.
    virtual void DeleteLastStartFile() = 0;
    // Whether an automatic upload follows a save of an entry of that site
    // (-1: the selection's site).
    virtual bool AutoFtpUploadApplies(int FtpOrtId) const = 0;
    // The scan button shows only where the camera scanner can be used.
    virtual void UpdateScanButton() = 0;
    // The hint "neue Importdateien vorhanden" shown exactly while files
    // wait in the import folder.
    virtual void UpdateNeueImportDaten() = 0;
    // The window in that language, the pages' texts made anew.
    virtual void ApplyLanguage(TAppLanguage language) = 0;
    // The page back where it stood before the on-screen keyboard moved it.
    virtual void RestoreKeyboardPosition() = 0;
};
