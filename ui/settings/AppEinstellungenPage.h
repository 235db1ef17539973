#pragma once
// The settings page (tabAppEinstellungen): the switches that store their
// setting the moment they are clicked (one row each in the page's table,
// AppEinstellungenPage.cpp, held by their setting), the button to the
// remark texts, the interface language and the button to the
// custom-language editor. The language combo follows a language chosen
// elsewhere (the first-run wizard's own combo).

#include <QList>
#include <QPointer>
#include <utility>

#include "ui/settings/LanguageDlg.h"
#include "ui/window/Page.h"

// Declared only: a new setting rebuilds what uses settings, not the
// page table and the window that include this page.
enum class TIniKey;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

class TAppEinstellungenPage : public TPage {
    Q_OBJECT
public:
    explicit TAppEinstellungenPage(IPageHost& host);

    QWidget* lbAppEinstellungen() const { return fLbAppEinstellungen; }
    // The switch of that setting (SwitchTimermodus for ShowTimerMode, ...);
    // none for a setting without one.
    QCheckBox* Switch(TIniKey key) const;
    QPushButton* btEditBemerkungstexte() const { return fBtEditBemerkungstexte; }
    QWidget* AppEinstItemSprache() const { return fAppEinstItemSprache; }
    QLabel* lbLanguage() const { return fLbLanguage; }
    QComboBox* cbLanguage() const { return fCbLanguage; }
    QPushButton* btLanguageEdit() const { return fBtLanguageEdit; }

    // The switches and the combo from the central object, without storing
    // anything; the timer tab shown as the setting says.
    void LoadAppSettings();
    // Stores what the clicked switch shows now.
    void SwitchAppEinstellungenClick(QCheckBox* Sender);
    // Only once the window has its stored settings in the controls.
    void cbLanguageChange(int index);
    // Opens the editor (application-modal, it frees itself on closing);
    // the custom language is set aside while it is open and read again
    // from the file once it has closed.
    TLanguageDlg* btLanguageEditClick();
    // The editor that is open; none otherwise.
    TLanguageDlg* LanguageDlg() const { return fLanguageDlg.data(); }

    // The combo shows the language stored, whoever chose it.
    void RefreshLanguageDependentTexts() override;

signals:
    // Timer mode loaded or switched: the overview shows its timer tab or not.
    void TimerModeChanged(bool visible);
    // "Bemerkungstexte bearbeiten": the remark-texts page, filled.
    void BemerkungstexteRequested();

private:
    QWidget* fLbAppEinstellungen = nullptr;
    QList<std::pair<QCheckBox*, TIniKey>> fSwitches;
    QPushButton* fBtEditBemerkungstexte = nullptr;
    QWidget* fAppEinstItemSprache = nullptr;
    QLabel* fLbLanguage = nullptr;
    QComboBox* fCbLanguage = nullptr;
    QPushButton* fBtLanguageEdit = nullptr;
    QPointer<TLanguageDlg> fLanguageDlg;
};
