/*
 * Builds and runs the model form: a toolbar for new, prior, next and delete, a designation field,
 * check lists of model and motor types, combos for weight class and frequency, a channel field, a
 * registration panel, and save and back buttons. In kStammdaten mode the form edits the model
 * chosen in the host's Selection, and saving writes it through MasterData. In kEintragDetails mode
 * it shows an entry's model values, and back emits them in EintragDetailsClosed. PageState gives a
 * snapshot that TakeShownState stores after every fill, show and save. HoldsUnsavedInput compares
 * against that snapshot, and MayDropInput asks before any step that would throw input away.
 */
#include "ui/masterdata/ModellPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/VantreloObjects.h"
#include "lang/ComposedText.h"
#include "lang/Translate.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/WidgetPickers.h"
#include "ui/window/DropInputQuestion.h"
#include "ui/window/Selection.h"

namespace {
// The model type list is 240 pixels high; the motor list gets five eighths of that, 150 pixels.
constexpr int kTypenHeight = 240;

// With NoSelection, a click does not select a row, and checking is left to ToggleItem.
QListWidget* checkList(const QString& name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    return list;
}

QComboBox* ordinalCombo(const QString& name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}
}  // namespace

TModellPage::TModellPage(IPageHost& host) : TPage(QStringLiteral("tabModell"), host) {
    CreateControls();
}

void TModellPage::CreateControls() {
    fToolBarModell = new QWidget(this);
    fToolBarModell->setObjectName(QStringLiteral("ToolBarModell"));
    auto* tools = new QHBoxLayout(fToolBarModell);
    tools->setContentsMargins(0, 0, 0, 0);
    // The stretches on both sides of prior and next centre them between the add and delete
    // buttons.
    fBtAddNewModell = ToolBarButton(QStringLiteral("btAddNewModell"), QStyle::SP_FileDialogNewFolder,
                                    QStringLiteral("Modell neu anlegen"), fToolBarModell);
    SetAccessibleCaption(fBtAddNewModell, QStringLiteral("Modell neu anlegen"));
    fBtPriorModell = ToolBarButton(QStringLiteral("btPriorModell"), QStyle::SP_ArrowLeft, QString(), fToolBarModell);
    SetAccessibleCaption(fBtPriorModell, QStringLiteral("vorheriges Modell"));
    fBtNextModell = ToolBarButton(QStringLiteral("btNextModell"), QStyle::SP_ArrowRight, QString(), fToolBarModell);
    SetAccessibleCaption(fBtNextModell, QStringLiteral("nächstes Modell"));
    fBtDeleteModell = ToolBarButton(QStringLiteral("btDeleteModell"), QStyle::SP_TrashIcon, QStringLiteral("Löschen"),
                                    fToolBarModell);
    SetAccessibleCaption(fBtDeleteModell, QStringLiteral("Löschen"));
    tools->addWidget(fBtAddNewModell);
    tools->addStretch();
    tools->addWidget(fBtPriorModell);
    tools->addWidget(fBtNextModell);
    tools->addStretch();
    tools->addWidget(fBtDeleteModell);

    QFrame* title =
        TitleBar(QStringLiteral("RectangleModell"), QStringLiteral("lbTxtModell"), QStringLiteral("Modell"), this);

    fGridPanelLayoutModell = new QWidget(this);
    fGridPanelLayoutModell->setObjectName(QStringLiteral("GridPanelLayoutModell"));
    auto* grid = new QGridLayout(fGridPanelLayoutModell);
    grid->setContentsMargins(0, 0, 0, 0);
    QWidget* g = fGridPanelLayoutModell;
    fEdModellBezeichnung = NamedEdit(QStringLiteral("edModellBezeichnung"), g);
    fLbModellBezeichnung =
        FieldLabel(QStringLiteral("lbModellBezeichnung"), QStringLiteral("Bezeichnung:"), fEdModellBezeichnung);
    fLbModellTypen = checkList(QStringLiteral("lbModellTypen"), g);
    SetAccessibleCaption(fLbModellTypen, QStringLiteral("Modell Typen:"));
    fLbModellTypen->setFixedHeight(kTypenHeight);
    fLbModellMotorTypen = checkList(QStringLiteral("lbModellMotorTypen"), g);
    SetAccessibleCaption(fLbModellMotorTypen, QStringLiteral("Motor Typen:"));
    fLbModellMotorTypen->setFixedHeight(kTypenHeight * 5 / 8);
    fCbGewichtsklasse = ordinalCombo(QStringLiteral("cbGewichtsklasse"), g);
    fCbFrequenz = ordinalCombo(QStringLiteral("cbFrequenz"), g);
    fEdKanal = NamedEdit(QStringLiteral("edKanal"), g);

    grid->addWidget(fLbModellBezeichnung, 0, 0);
    grid->addWidget(fEdModellBezeichnung, 0, 1);
    grid->addWidget(NamedLabel(QStringLiteral("lbModellTypen_"), QStringLiteral("Modell Typen:"), g), 1, 0,
                    Qt::AlignTop);
    grid->addWidget(fLbModellTypen, 1, 1);
    grid->addWidget(NamedLabel(QStringLiteral("lbModellMotorTypen_"), QStringLiteral("Motor Typen:"), g), 2, 0,
                    Qt::AlignTop);
    grid->addWidget(fLbModellMotorTypen, 2, 1);
    grid->addWidget(
        FieldLabel(QStringLiteral("lbGewichtsklasse"), QStringLiteral("Gewichtsklasse:"), fCbGewichtsklasse), 3, 0);
    grid->addWidget(fCbGewichtsklasse, 3, 1);
    grid->addWidget(FieldLabel(QStringLiteral("lbFrequenz"), QStringLiteral("Frequenz:"), fCbFrequenz), 4, 0);
    grid->addWidget(fCbFrequenz, 4, 1);
    grid->addWidget(FieldLabel(QStringLiteral("lbKanal"), QStringLiteral("Kanal:"), fEdKanal), 5, 0);
    grid->addWidget(fEdKanal, 5, 1);
    grid->setColumnStretch(1, 1);

    fPRegistriernummer = new QWidget(this);
    fPRegistriernummer->setObjectName(QStringLiteral("pRegistriernummer"));
    auto* registrierung = new QHBoxLayout(fPRegistriernummer);
    registrierung->setContentsMargins(0, 0, 0, 0);
    fEdModellRegistriernummer = NamedEdit(QStringLiteral("edModellRegistriernummer"), fPRegistriernummer);
    registrierung->addWidget(FieldLabel(QStringLiteral("lbModellRegistriernummer"),
                                        QStringLiteral("Registrier-Nr. > 25kg"), fEdModellRegistriernummer));
    registrierung->addWidget(fEdModellRegistriernummer, 1);

    fBtModellSpeichern = NamedButton(QStringLiteral("btModellSpeichern"), QStringLiteral("Speichern"), this);
    fBtModellZurueck = NamedButton(QStringLiteral("btModellZurueck"), QStringLiteral("zurück"), this);
    // Back stays hidden until SetModellPageMode switches to entry mode.
    fBtModellZurueck->hide();
    QHBoxLayout* buttons = nullptr;
    QWidget* bottom = ButtonPanel(QStringLiteral("PanelModellButtons"), this, &buttons);
    buttons->addWidget(fBtModellZurueck);
    buttons->addStretch();
    buttons->addWidget(fBtModellSpeichern);

    PageLayout()->addWidget(fToolBarModell);
    PageLayout()->addWidget(title);
    PageLayout()->addWidget(fGridPanelLayoutModell);
    PageLayout()->addWidget(fPRegistriernummer);
    PageLayout()->addStretch();
    PageLayout()->addWidget(bottom);

    connect(fBtAddNewModell, &QToolButton::clicked, this, &TModellPage::btAddNewModellClick);
    // Each lambda passes its own button as Sender, which is how ShowSelectModell picks the
    // direction.
    connect(fBtPriorModell, &QToolButton::clicked, this, [this] { ShowSelectModell(fBtPriorModell); });
    connect(fBtNextModell, &QToolButton::clicked, this, [this] { ShowSelectModell(fBtNextModell); });
    connect(fBtDeleteModell, &QToolButton::clicked, this, &TModellPage::btDeleteModellTap);
    connect(fBtModellSpeichern, &QPushButton::clicked, this, &TModellPage::btModellSpeichernTap);
    connect(fBtModellZurueck, &QPushButton::clicked, this, &TModellPage::btModellZurueckTap);
    connect(fLbModellTypen, &QListWidget::itemClicked, this, &TModellPage::ToggleItem);
    connect(fLbModellMotorTypen, &QListWidget::itemClicked, this, &TModellPage::ToggleItem);
    // The filter adds Space as a keyboard toggle, since the lists take no selection of their own.
    fLbModellTypen->installEventFilter(this);
    fLbModellMotorTypen->installEventFilter(this);
}

bool TModellPage::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QListWidget*>(watched);
    // Space with no modifier toggles the current row and is consumed; every other event goes on to
    // TPage.
    if (event->type() == QEvent::KeyPress && (list == fLbModellTypen || list == fLbModellMotorTypen)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            ToggleItem(list->currentItem());
            return true;
        }
    }
    return TPage::eventFilter(watched, event);
}

// Does nothing without a Vantrelo. After filling, the snapshot is retaken so freshly filled lists
// do not count as input.
void TModellPage::FillLists() {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return;
    TListWidgetCheckListe motoren(fLbModellMotorTypen);
    vantrelo->MasterData().FillListboxModellMotorTypen(motoren);
    TListWidgetCheckListe typen(fLbModellTypen);
    vantrelo->MasterData().FillListboxModellTypen(typen);
    TComboPicker frequenzen(fCbFrequenz);
    vantrelo->MasterData().FillComboFrequenz(frequenzen);
    TComboPicker gewichte(fCbGewichtsklasse);
    vantrelo->MasterData().FillComboGewichtsCodes(gewichte);
    TakeShownState();
}

QWidget* TModellPage::FocusTarget() const {
    // The designation takes focus only while the grid is enabled, which means stored-model mode or
    // an editable entry.
    if (fGridPanelLayoutModell->isEnabled())
        return fEdModellBezeichnung;
    return TPage::FocusTarget();
}

// Each list gives one mark per row, 1 for checked. Three types with only the second checked give
// "010". The seven parts are joined with the 0x1F unit separator, so a field's own text cannot
// shift the other fields.
QString TModellPage::PageState() const {
    const auto checks = [](const QListWidget* list) {
        QString marks;
        for (int i = 0; i < list->count(); ++i)
            marks += list->item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
        return marks;
    };
    return QStringList{fEdModellBezeichnung->text(),
                       checks(fLbModellTypen),
                       checks(fLbModellMotorTypen),
                       QString::number(fCbGewichtsklasse->currentIndex()),
                       QString::number(fCbFrequenz->currentIndex()),
                       fEdKanal->text(),
                       fEdModellRegistriernummer->text()}
        .join(QChar(0x1F));
}

void TModellPage::TakeShownState() {
    fShownState = PageState();
}

bool TModellPage::HoldsUnsavedInput() const {
    // In entry mode an entry that came with input counts as unsaved even when the form is
    // unchanged.
    return PageState() != fShownState || (fMode == kEintragDetails && fEintragHoldsInput);
}

// The items take no taps of their own: a tap anywhere on a row toggles it.
void TModellPage::ToggleItem(QListWidgetItem* item) {
    if (item)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// All fields are reset first, so a new model, or a request when no model is selected, shows an
// empty form with fModellObj null, and saving then creates a model. The delete button shows only
// for a stored model that MasterData allows to delete. The snapshot is taken before the mode
// switch, which also shows the page.
void TModellPage::EditModell(bool IsNew) {
    TVantrelo* vantrelo = Vantrelo();
    fModellObj = nullptr;
    fBtDeleteModell->hide();
    fEdModellBezeichnung->clear();
    TListWidgetCheckListe typen(fLbModellTypen);
    TListWidgetCheckListe motoren(fLbModellMotorTypen);
    vantrelo->MasterData().ResetListboxItems(typen);
    vantrelo->MasterData().ResetListboxItems(motoren);
    fCbGewichtsklasse->setCurrentIndex(0);
    fCbFrequenz->setCurrentIndex(0);
    fEdKanal->clear();
    fEdModellRegistriernummer->clear();
    if (!IsNew) {
        if (TFlugmodell* modell = Host().Selection().Modell()) {
            fModellObj = modell;
            ShowModell(*modell);
            fBtDeleteModell->setVisible(vantrelo->MasterData().CanDeleteModell(modell->ID()));
        }
    }
    fEintragHoldsInput = false;
    TakeShownState();
    SetModellPageMode(kStammdaten);
}

void TModellPage::ShowModell(const TFlugmodell& modell) {
    TListWidgetCheckListe typen(fLbModellTypen);
    TListWidgetCheckListe motoren(fLbModellMotorTypen);
    fEdModellBezeichnung->setText(modell.ModellBezeichnung());
    // The codes are checked on the lists; an empty ModellTypCodes leaves every row unchecked.
    Vantrelo()->MasterData().SetModellCodes(typen, modell.ModellTypCodes);
    Vantrelo()->MasterData().SetModellMotorCodes(motoren, modell.MotorTypCodes);
    fCbGewichtsklasse->setCurrentIndex(int(modell.GewichtsKlasse));
    fCbFrequenz->setCurrentIndex(int(modell.Frequenz));
    fEdKanal->setText(modell.Kanal);
    fEdModellRegistriernummer->setText(modell.Registriernummer);
}

// Entry mode hides delete, save and the registration panel, and enables the grid only when the
// entry is editable. Every mode ends by asking the host to show this page.
void TModellPage::SetModellPageMode(TMode Mode, bool gridEnabled) {
    fMode = Mode;
    if (Mode == kStammdaten) {
        fBtModellSpeichern->show();
        fBtModellZurueck->hide();
        fGridPanelLayoutModell->setEnabled(true);
        fPRegistriernummer->show();
    } else {
        fBtDeleteModell->hide();
        fBtModellSpeichern->hide();
        fBtModellZurueck->show();
        fGridPanelLayoutModell->setEnabled(gridEnabled);
        fPRegistriernummer->hide();
    }
    Host().ShowPage(this);
}

void TModellPage::ShowEintragDetails(const TVantreloEintrag& eintrag, bool editable, bool entryHoldsInput) {
    TListWidgetCheckListe typen(fLbModellTypen);
    TListWidgetCheckListe motoren(fLbModellMotorTypen);
    // The plain caption is set again because ShowSelectModell may have left the temporary-model
    // caption on the label.
    fLbModellBezeichnung->setText(TranslateText(QStringLiteral("Bezeichnung:")));
    fEdModellBezeichnung->setText(eintrag.GetModellBezOnly());
    Vantrelo()->MasterData().SetModellCodes(typen, eintrag.ModellTypCodes);
    Vantrelo()->MasterData().SetModellMotorCodes(motoren, eintrag.MotorTypCodes);
    // An entry can carry several weight and frequency codes; the combos show only the first of
    // each.
    fCbGewichtsklasse->setCurrentIndex(int(FirstGewichtsKlasse(eintrag.GewichtsCodes)));
    fCbFrequenz->setCurrentIndex(int(FirstFrequenz(eintrag.FrequenzCodes)));
    fEdKanal->setText(eintrag.Kanal);
    fEintragHoldsInput = entryHoldsInput;
    TakeShownState();
    SetModellPageMode(kEintragDetails, editable);
}

// The designation as it would be stored: the text before a "/" counts.
bool TModellPage::CheckModellAngabenOK() const {
    TFlugmodell designation;
    designation.setModellBezeichnung(fEdModellBezeichnung->text());
    if (IsBlank(designation.ModellBezeichnung()))
        return false;
    // Motor types are required and model types are not: the check passes with no model type
    // checked.
    TListWidgetCheckListe motoren(fLbModellMotorTypen);
    return !Vantrelo()->MasterData().GetModellMotorCodes(motoren).empty();
}

void TModellPage::ShowSelectModell(QObject* Sender) {
    // Only prior and next ask before dropping input. Other senders, such as nullptr after a
    // delete, just show the current selection again.
    const bool steps = Sender == fBtPriorModell || Sender == fBtNextModell;
    if (steps && !MayDropInput(*this, *Prompter()))
        return;
    fLbModellBezeichnung->setText(TranslateText(QStringLiteral("Bezeichnung:")));
    if (Sender == fBtPriorModell)
        Host().Selection().Step(sa_Modell, -1);
    else if (Sender == fBtNextModell)
        Host().Selection().Step(sa_Modell, 1);
    EditModell(false);
    // A temporary model gets the composed caption "Bezeichnung: (temp. Modell)", with both caption
    // parts translated.
    if (fModellObj && fModellObj->isTempModell())
        SetComposedText(fLbModellBezeichnung,
                        {TTextPart::Caption(QStringLiteral("Bezeichnung:")), TTextPart::Data(QStringLiteral(" (")),
                         TTextPart::Caption(QStringLiteral("temp. Modell")), TTextPart::Data(QStringLiteral(")"))});
}

void TModellPage::btAddNewModellClick() {
    if (!MayDropInput(*this, *Prompter()))
        return;
    fLbModellBezeichnung->setText(TranslateText(QStringLiteral("Bezeichnung:")));
    EditModell(true);
}

// Indices are clamped to 0 through the maximum, so an empty combo's -1 becomes 0. Designation and
// registration number are not read here; each caller sets the designation itself.
void TModellPage::ReadPage(TFlugmodell& modell) const {
    TListWidgetCheckListe typen(fLbModellTypen);
    TListWidgetCheckListe motoren(fLbModellMotorTypen);
    modell.ModellTypCodes = Vantrelo()->MasterData().GetModellCodes(typen);
    modell.MotorTypCodes = Vantrelo()->MasterData().GetModellMotorCodes(motoren);
    modell.GewichtsKlasse =
        static_cast<TGewichtsKlasse>(qBound(0, fCbGewichtsklasse->currentIndex(), MaxGewichtsKlasse));
    modell.Frequenz = static_cast<TFrequenz>(qBound(0, fCbFrequenz->currentIndex(), MaxFrequenz));
    modell.Kanal = fEdKanal->text();
}

// The notice comes only for a model that was stored; a refused or failed
// save leaves the page as it was typed and the listed model unchanged.
// Only a model with the very same values is refused: members fly models
// of one type with their own frequency, channel or registration.
bool TModellPage::btModellSpeichernTap() {
    if (!CheckModellAngabenOK()) {
        Prompter()->message(TranslateText(QStringLiteral("Bezeichnung und Motor-Typen sind Pflichtangaben!")));
        return false;
    }
    TVantrelo* vantrelo = Vantrelo();
    const bool existed = fModellObj != nullptr;
    // Starting from a copy of the stored model keeps every value the form does not show.
    TFlugmodell values = existed ? *fModellObj : TFlugmodell();
    values.setModellBezeichnung(fEdModellBezeichnung->text());
    ReadPage(values);
    values.Registriernummer = TrimBlanksAndControls(fEdModellRegistriernummer->text());

    // The temporary model goes through setLastTempModellData and skips the duplicate check
    // entirely.
    if (existed && fModellObj->isTempModell()) {
        if (QString error; !vantrelo->MasterData().setLastTempModellData(values, &error)) {
            ShowMessageToast(SaveErrorText(error));
            return false;
        }
    } else {
        int foundId = -1;
        // The model's own ID is left out of the comparison, so saving an unchanged stored model is
        // not refused; a new model passes -1.
        if (vantrelo->MasterData().StammValueExists(values, foundId, existed ? fModellObj->ID() : -1)) {
            Prompter()->message(TranslateText(QStringLiteral("Modell bereits vorhanden!")));
            return false;
        }
        TFlugmodell* modell = fModellObj;
        bool saved = false;
        QString error;
        if (existed) {
            // The stored object is overwritten in place and restored from before when the save
            // fails, so the listed model never keeps unsaved values.
            const TFlugmodell before = *modell;
            *modell = values;
            saved = vantrelo->MasterData().SaveModell(*modell, &error);
            if (!saved)
                *modell = before;
        } else {
            auto neu = std::make_unique<TFlugmodell>(values);
            // The raw pointer is taken before the move, because neu is empty afterwards.
            modell = neu.get();
            saved = vantrelo->MasterData().SaveModell(std::move(neu), &error);
        }
        if (!saved) {
            ShowMessageToast(SaveErrorText(sa_Modell, error));
            return false;
        }
        fModellObj = modell;
        // The selection's choices are reloaded with the saved model's ID.
        Host().Selection().ReloadChoices(sa_Modell, modell->ID());
    }
    // The designation keeps only its text before a "/"; the page says so.
    ShowModell(*fModellObj);
    TakeShownState();
    // The delete button comes back only for a stored, non-temporary model that MasterData allows
    // to delete.
    fBtDeleteModell->setVisible(!fModellObj->isTempModell() &&
                                vantrelo->MasterData().CanDeleteModell(fModellObj->ID()));
    ShowMessageToast(
        TranslateText(existed ? QStringLiteral("Datensatz aktualisiert") : QStringLiteral("Neues Modell gespeichert")) +
        QLatin1Char('!'));
    return true;
}

// Read-only entries (imported ones) get nothing written back.
void TModellPage::btModellZurueckTap() {
    if (!CheckModellAngabenOK()) {
        Prompter()->message(TranslateText(QStringLiteral("Bezeichnung und Motor-Typen sind Pflichtangaben!")));
        return;
    }
    TFlugmodell scratch;
    // scratch carries only the form's values; the receiver also learns through the second argument
    // whether the grid was editable.
    scratch.setModellBezeichnung(fEdModellBezeichnung->text());
    ReadPage(scratch);
    emit EintragDetailsClosed(scratch, fGridPanelLayoutModell->isEnabled());
}

// The temporary model is never deleted: no question, and the button stays hidden.
void TModellPage::btDeleteModellTap() {
    // The button is hidden first; the final ShowSelectModell, through EditModell, decides again
    // whether it shows.
    fBtDeleteModell->hide();
    if (!fModellObj || fModellObj->ID() < 0)
        return;
    const int id = fModellObj->ID();
    const QString question = TranslateText(QStringLiteral("Das Modell vom Gerät löschen?")) + QStringLiteral(" \"") +
                             fModellObj->DetailBezeichnung() + QLatin1Char('"');
    // A declined question or a failed delete leaves the model and the selection untouched.
    if (Prompter()->question(question, false, TDialogKind::Warning) &&
        Vantrelo()->MasterData().DeleteDataset(id, sa_Modell)) {
        fModellObj = nullptr;
        Host().Selection().ReloadChoices(sa_Modell, -1);
    }
    // Runs after every outcome: after a delete the selection was reloaded with -1, and the form
    // shows whatever the selection now holds.
    ShowSelectModell(nullptr);
}
