/*
 * Runs the selection strip: site, pilot and model pickers plus the filter picker, kept in step
 * with the host's TSelection in both directions. A pick by the user reaches cb*Change, which
 * stores it as the last one used and sets the selection. A change of the selection reaches
 * ShowSelectedItem, which moves the picker, and FillCombo refills a picker from the master data
 * and sets the selection to what it then shows. The filter list and the choice of several models
 * open through the host's sub-selection manager, just below the expander.
 */
#include "ui/overview/AuswahlStrip.h"

#include <QAction>
#include <QComboBox>
#include <QGestureEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "lang/ComposedText.h"
#include "lang/Translate.h"
#include "ui/widgets/Expander.h"
#include "ui/widgets/FilterPicker.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/SubAuswahlKeys.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/widgets/WidgetPickers.h"
#include "ui/window/PageHost.h"
#include "ui/window/Selection.h"

namespace {
// These are the rows of the filter pick list; AuswahlFilterArtClick and FilterItemClick both go by
// these indices.
constexpr int kFilterOrt = 0;
constexpr int kFilterPilot = 1;
constexpr int kFilterAktivePiloten = 2;
// Site, pilot and model names are data of any length: they must not
// decide how wide the window is.
constexpr int kComboMinimumChars = 8;

// A change of language leaves the names alone.
QComboBox* dataCombo(const QString& name, const QString& hint, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setToolTip(hint);
    combo->setProperty(kKeepTextsProperty, true);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The picker asks for room for kComboMinimumChars characters rather than its longest name, and
    // Expanding lets it take any width left over.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kComboMinimumChars);
    return combo;
}
}  // namespace

TAuswahlStrip::TAuswahlStrip(IPageHost& host, QWidget* parent) : QWidget(parent), fHost(host) {
    setObjectName(QStringLiteral("LayoutAuswahl"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 4);

    fCbGelaende = dataCombo(QStringLiteral("cbGelaende"),
                            QStringLiteral("Modellfluggelände auf dem man sich gerade befindet"), this);
    fCbPilot = dataCombo(QStringLiteral("cbPilot"), QStringLiteral("Pilot für den Einträge erstellt werden"), this);
    fLbBezPilot = FieldLabel(QStringLiteral("lbBezPilot"), QStringLiteral("Pilot:"), fCbPilot);
    fCbModell = dataCombo(QStringLiteral("cbModell"), QStringLiteral("Gewähltes Modell für einen neuen Eintrag"), this);
    // The context menu holds only the choice of several models, popped up where it was asked for.
    fModellPopUp = new QMenu(fCbModell);
    fModellPopUp->setObjectName(QStringLiteral("ModellPopUp"));
    fMnuMultiModellauswahl =
        NamedAction(QStringLiteral("mnuMultiModellauswahl"), QStringLiteral("Öffne Multi-Modellauswahl"), fModellPopUp);
    fCbModell->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fCbModell, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { fModellPopUp->popup(fCbModell->mapToGlobal(pos)); });
    // A long tap on the model picker opens the choice of several models.
    fCbModell->grabGesture(Qt::TapAndHoldGesture);
    // The filter lets ModellComboEvent see the tap-and-hold gesture before the picker does.
    fCbModell->installEventFilter(this);
    fAuswahlFilterArt = new TFilterPicker(this);

    grid->addWidget(FieldLabel(QStringLiteral("lbGelaende"), QStringLiteral("Gelände:"), fCbGelaende), 0, 0);
    grid->addWidget(fCbGelaende, 0, 1);
    grid->addWidget(fLbBezPilot, 1, 0);
    grid->addWidget(fCbPilot, 1, 1);
    grid->addWidget(FieldLabel(QStringLiteral("lbModell"), QStringLiteral("Flugmodell(e):"), fCbModell), 2, 0);
    grid->addWidget(fCbModell, 2, 1);
    grid->addWidget(FieldLabel(QStringLiteral("lbFiltern"), QStringLiteral("Filtern:"), fAuswahlFilterArt), 3, 0);
    grid->addWidget(fAuswahlFilterArt, 3, 1);
    grid->setColumnStretch(1, 1);

    connect(fAuswahlFilterArt, &TFilterPicker::clicked, this, &TAuswahlStrip::AuswahlFilterArtClick);
    connect(fCbGelaende, &QComboBox::currentIndexChanged, this, &TAuswahlStrip::cbGelaendeChange);
    connect(fCbPilot, &QComboBox::currentIndexChanged, this, &TAuswahlStrip::cbPilotChange);
    connect(fCbModell, &QComboBox::currentIndexChanged, this, &TAuswahlStrip::cbModellChange);
    connect(fMnuMultiModellauswahl, &QAction::triggered, this, &TAuswahlStrip::ShowMultiModellauswahl);
    // The keys beside the taps: the filter field opens its list, Enter on
    // the model picker the choice of several models (its Space and
    // Alt+Down open its own list of one model).
    OpenPickListOnKeys(fAuswahlFilterArt, [this] { AuswahlFilterArtClick(); });
    OpenPickListOnKeys(
        fCbModell, [this] { ShowMultiModellauswahl(); }, TOpenKeys::EnterOnly);

    TSelection& selection = fHost.Selection();
    connect(&selection, &TSelection::OrtChanged, this, [this] { ShowSelectedItem(sa_Ort); });
    connect(&selection, &TSelection::PilotChanged, this, [this] { ShowSelectedItem(sa_Pilot); });
    connect(&selection, &TSelection::ModellChanged, this, [this] { ShowSelectedItem(sa_Modell); });
    connect(&selection, &TSelection::FilterChanged, this, &TAuswahlStrip::ShowFilter);
    connect(&selection, &TSelection::ChoicesReloadRequested, this, &TAuswahlStrip::FillCombo);
    connect(&selection, &TSelection::StepRequested, this, &TAuswahlStrip::StepAuswahl);
}

// The temporary model's name is a caption, renamed in place so the choice
// stays as it is; the user's models are data the translator leaves alone.
void TAuswahlStrip::RefreshLanguageDependentTexts() {
    // findData gives -1 when there is no temporary model, and then nothing is renamed.
    const int temp = fCbModell->findData(TFlugmodell::tempModellId);
    if (temp >= 0)
        fCbModell->setItemText(temp, TranslateText(QStringLiteral("temp. Modell")));
    // ShowFilter says the filter description again in the new language.
    ShowFilter();
}

// Any other kind gives null, and FillCombo and ShowSelectedItem then do nothing.
QComboBox* TAuswahlStrip::ComboOf(TStammArt art) const {
    switch (art) {
        case sa_Ort:
            return fCbGelaende;
        case sa_Pilot:
            return fCbPilot;
        case sa_Modell:
            return fCbModell;
        default:
            return nullptr;
    }
}

// A refill to an empty list reports no change: the selection is set to
// what the picker shows in any case.
void TAuswahlStrip::FillCombo(TStammArt art, int aIndexId) {
    TVantrelo* vantrelo = fHost.Vantrelo();
    QComboBox* combo = ComboOf(art);
    if (!vantrelo || !combo)
        return;
    TComboPicker picker(combo);
    TSelection& selection = fHost.Selection();
    const int tag = [&] {
        if (art == sa_Ort)
            vantrelo->MasterData().FillComboOrte(picker, aIndexId, false);
        else if (art == sa_Pilot)
            vantrelo->MasterData().FillComboPilot(picker, aIndexId);
        else
            vantrelo->MasterData().FillComboModell(picker, aIndexId);
        // The tag is read back from the picker after filling, so the selection gets what the
        // picker really shows and not aIndexId itself.
        return TComboPicker::SelectedTag(combo);
    }();
    if (art == sa_Ort) {
        selection.SetOrtId(tag);
    } else if (art == sa_Pilot) {
        selection.SetPilotId(tag);
    } else {
        selection.SetModellId(tag);
        // After a model refill the manager is told to rebuild its models, so the choice of several
        // models matches the new list.
        if (TSubAuswahlManager* manager = fHost.AuswahlManager())
            manager->setMustReinitModelle(true);
    }
}

// An id the picker does not offer leaves it without a choice.
void TAuswahlStrip::ShowSelectedItem(TStammArt art) {
    QComboBox* combo = ComboOf(art);
    const TSelection& selection = fHost.Selection();
    const int id = art == sa_Ort ? selection.OrtId() : art == sa_Pilot ? selection.PilotId() : selection.ModellId();
    // Returning when the picker already shows the id ends the round trip: cb*Change sets the
    // selection, the selection's signal calls back here, and nothing moves again.
    if (!combo || TComboPicker::SelectedTag(combo) == id)
        return;
    // kNone clears the choice, and an id not in the list gives -1 from findData, which clears it
    // too.
    combo->setCurrentIndex(id == TSelection::kNone ? -1 : combo->findData(id));
}

void TAuswahlStrip::StepAuswahl(TStammArt art, int step) {
    // Any kind other than site or pilot steps the model picker.
    QComboBox* combo = art == sa_Ort ? fCbGelaende : art == sa_Pilot ? fCbPilot : fCbModell;
    const int index = combo->currentIndex();
    // Steps never wrap. With five items, index 4 and step +1 gives 5 >= 5 and nothing happens, and
    // with no current choice nothing happens either.
    if (index < 0 || index + step < 0 || index + step >= combo->count())
        return;
    combo->setCurrentIndex(index + step);
}

int TAuswahlStrip::PickListTop() const {
    const QWidget* expander = fHost.AuswahlExpander();
    // This is the y of the expander's bottom edge in window coordinates, where the pick list's top
    // goes.
    return expander->mapTo(expander->window(), QPoint(0, expander->height())).y();
}

void TAuswahlStrip::AuswahlFilterArtClick() {
    TSubAuswahlManager* manager = fHost.AuswahlManager();
    if (!manager)
        return;
    manager->SetSender(fAuswahlFilterArt, PickListTop(), QStringLiteral("Eintragsfilter"));
    // The check marks show the selection's filter.
    if (QListWidget* list = manager->ListBox(); list && list->count() > kFilterAktivePiloten) {
        const TFilterRec& filter = fHost.Selection().Filter();
        const auto state = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };
        list->item(kFilterOrt)->setCheckState(state(filter.Ort));
        list->item(kFilterPilot)->setCheckState(state(filter.Pilot));
        list->item(kFilterAktivePiloten)->setCheckState(state(filter.AktivePiloten));
    }
}

void TAuswahlStrip::FilterItemClick(QListWidgetItem* Item) {
    if (!Item)
        return;
    const bool checked = Item->checkState() == Qt::Checked;
    // The filter is changed on a copy and set as a whole, so the other two flags stay as they
    // were. A row outside the three sets the filter unchanged.
    TFilterRec filter = fHost.Selection().Filter();
    switch (Item->listWidget()->row(Item)) {
        case kFilterOrt:
            filter.Ort = checked;
            break;
        case kFilterPilot:
            filter.Pilot = checked;
            break;
        case kFilterAktivePiloten:
            filter.AktivePiloten = checked;
            break;
        default:
            break;
    }
    fHost.Selection().SetFilter(filter);
}

// What the colour and the mark show is said too: whether the list is
// filtered, and by which kinds, in the language shown.
void TAuswahlStrip::ShowFilter() {
    const TFilterRec& filter = fHost.Selection().Filter();
    const bool hasFilter = filter.hasFilter();
    fAuswahlFilterArt->SetFillColor(
        QColor(hasFilter ? TFilterPicker::kColorMitFilter : TFilterPicker::kColorOhneFilter));
    // The mark is shown only while some filter is on, the same case as the filter colour.
    fAuswahlFilterArt->FilterMark()->setVisible(hasFilter);
    QStringList kinds;
    if (filter.Ort)
        kinds << TranslateText(QString::fromUtf8("Geländebezeichnung"));
    if (filter.Pilot)
        kinds << TranslateText(QStringLiteral("Pilot"));
    if (filter.AktivePiloten)
        kinds << TranslateText(QStringLiteral("aktive Piloten"));
    // With site and pilot on, this says "Liste gefiltert nach:" followed by both kinds joined by a
    // comma, each in the language shown.
    fAuswahlFilterArt->setAccessibleDescription(hasFilter ? TranslateText(QStringLiteral("Liste gefiltert nach:")) +
                                                                u' ' + kinds.join(QStringLiteral(", "))
                                                          : TranslateText(QStringLiteral("Liste nicht gefiltert")));
}

void TAuswahlStrip::ShowMultiModellauswahl() {
    TSubAuswahlManager* manager = fHost.AuswahlManager();
    if (!manager)
        return;
    // The one-model list is closed first, so it does not stay open beside the choice of several
    // models.
    fCbModell->hidePopup();
    manager->SetSender(fCbModell, PickListTop(), TranslateText(QStringLiteral("Multi-Modellauswahl")));
}

// The last site, pilot and model used are stored where the user picks
// them, once the stored settings are in the controls.
void TAuswahlStrip::cbGelaendeChange() {
    const int ortId = TComboPicker::SelectedTag(fCbGelaende);
    // The last site is stored only once the host is set up and a site is chosen. A failed save
    // shows a toast, but the selection is still set.
    if (QString error; fHost.IsInit() && fCbGelaende->currentIndex() >= 0 &&
                       !fHost.Vantrelo()->Settings().setValue(TIniKey::LastOrt, ortId, &error))
        ShowMessageToast(SaveErrorText(error));
    fHost.Selection().SetOrtId(ortId);
    if (fHost.Selection().Filter().Ort)
        emit FilteredChoiceChanged();
}

void TAuswahlStrip::cbPilotChange() {
    const int pilotId = TComboPicker::SelectedTag(fCbPilot);
    fHost.Selection().SetPilotId(pilotId);
    // With no pilot chosen the label goes back to its plain caption, and nothing is stored and no
    // filtered change is signalled.
    if (fCbPilot->currentIndex() < 0) {
        fLbBezPilot->setText(TranslateText(QStringLiteral("Pilot:")));
        return;
    }
    if (QString error; fHost.IsInit() && !fHost.Vantrelo()->Settings().setValue(TIniKey::LastPilot, pilotId, &error))
        ShowMessageToast(SaveErrorText(error));
    // Only "Pilot" is a caption to translate; the id is data, so pilot 12 reads "Pilot (12):".
    SetComposedText(fLbBezPilot, {TTextPart::Caption(QStringLiteral("Pilot")),
                                  TTextPart::Data(QStringLiteral(" (%1):").arg(pilotId))});
    if (fHost.Selection().Filter().Pilot)
        emit FilteredChoiceChanged();
}

void TAuswahlStrip::cbModellChange() {
    const int modellId = TComboPicker::SelectedTag(fCbModell);
    if (QString error; fHost.IsInit() && fCbModell->currentIndex() >= 0 &&
                       !fHost.Vantrelo()->Settings().setValue(TIniKey::LastModell, modellId, &error))
        ShowMessageToast(SaveErrorText(error));
    fHost.Selection().SetModellId(modellId);
    // The details are shown after the selection is set, so they are those of the new model.
    fHost.ShowModellDetails();
}

bool TAuswahlStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fCbModell && ModellComboEvent(event))
        return true;
    // Events of other watched objects, and model picker events not taken, go on to the base class.
    return QWidget::eventFilter(watched, event);
}

bool TAuswahlStrip::ModellComboEvent(QEvent* event) {
    if (event->type() != QEvent::Gesture)
        return false;
    auto* gestures = static_cast<QGestureEvent*>(event);
    QGesture* hold = gestures->gesture(Qt::TapAndHoldGesture);
    if (!hold)
        return false;
    // The gesture is accepted in every state so it goes on to its end, but the choice of several
    // models opens only when it is finished. Returning true keeps each of its events from the
    // picker.
    gestures->accept(hold);
    if (hold->state() == Qt::GestureFinished)
        ShowMultiModellauswahl();
    return true;
}
