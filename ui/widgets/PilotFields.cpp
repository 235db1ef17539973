/*
 * Shows the fields of one pilot and stores them. The constructor creates the controls (all
 * parented to this widget) and puts them into a grid. Clear, NamesGiven and DiffersFrom read or
 * reset those controls. StorePilot checks that the names are given, rejects an exact duplicate in
 * the master data, and takes the signature from the pad. It then either updates the caller's pilot
 * in place, putting the old values back if saving fails, or hands a new pilot to the master data.
 */
#include "ui/widgets/PilotFields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/PilotDeclaration.h"
#include "ui/widgets/Unterschrift.h"

TPilotFields::TPilotFields(QWidget* parent)
    : QWidget(parent),
      fEdPilotNachname(NamedEdit(QStringLiteral("edPilotNachname"), this)),
      fEdPilotVorname(NamedEdit(QStringLiteral("edPilotVorname"), this)),
      fImageUnterschrift(new TImageView(QStringLiteral("ImageUnterschrift"), this)),
      fCbHatSchulungsnachweis(new QCheckBox(QStringLiteral("Schulungsnachweis vorhanden"), this)),
      fBtDeletePilotUnterschrift(
          NamedButton(QStringLiteral("btDeletePilotUnterschrift"), QStringLiteral("Unterschrift löschen"), this)),
      fMemoPilotenNotes2(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("LayoutPilotFelder"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    fImageUnterschrift->setFixedHeight(100);
    fCbHatSchulungsnachweis->setObjectName(QStringLiteral("cbHatSchulungsnachweis"));
    fMemoPilotenNotes2->setObjectName(QStringLiteral("MemoPilotenNotes2"));
    // The read-only memo has no caption of its own, so it is named after the declaration's first
    // German line.
    SetAccessibleCaption(fMemoPilotenNotes2, QStringLiteral("Der Pilot bestätigt, Kenntnis zu haben von"));
    fMemoPilotenNotes2->setReadOnly(true);
    fMemoPilotenNotes2->setMinimumHeight(120);
    SetMemoText(fMemoPilotenNotes2, PilotDeclarationText());

    // Labels sit in column 0 and fields span columns 1 and 2; column 1 takes the spare width.
    grid->addWidget(FieldLabel(QStringLiteral("lbPilotNachname"), QStringLiteral("Nachname:"), fEdPilotNachname), 0, 0);
    grid->addWidget(fEdPilotNachname, 0, 1, 1, 2);
    grid->addWidget(FieldLabel(QStringLiteral("lbPilotVorname"), QStringLiteral("Vorname:"), fEdPilotVorname), 1, 0);
    grid->addWidget(fEdPilotVorname, 1, 1, 1, 2);
    grid->addWidget(NamedLabel(QStringLiteral("lbPilotUnterschrift"), QStringLiteral("Unterschrift:"), this), 2, 0);
    grid->addWidget(NamedLabel(QStringLiteral("lbPilotUnterschriftOptional"), QStringLiteral("(optional)"), this), 2,
                    1);
    grid->addWidget(fImageUnterschrift, 3, 0, 1, 3);
    grid->addWidget(fCbHatSchulungsnachweis, 4, 0, 1, 2);
    grid->addWidget(fBtDeletePilotUnterschrift, 4, 2);
    grid->addWidget(fMemoPilotenNotes2, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
}

QScrollArea* TPilotFields::InScrollBox(QWidget* parent, TPilotFields** fields) {
    auto* box = new QScrollArea(parent);
    box->setObjectName(QStringLiteral("VertScrollBoxPilot"));
    SetAccessibleCaption(box, QStringLiteral("Pilot"));
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    // Tab stops at the fields, not at the area that holds them.
    box->setFocusPolicy(Qt::NoFocus);
    *fields = new TPilotFields;
    box->setWidget(*fields);
    return box;
}

void TPilotFields::Clear() {
    fImageUnterschrift->Clear();
    fEdPilotNachname->clear();
    fEdPilotVorname->clear();
    fCbHatSchulungsnachweis->setChecked(false);
}

bool TPilotFields::NamesGiven() const {
    return !IsBlank(fEdPilotNachname->text()) && !IsBlank(fEdPilotVorname->text());
}

bool TPilotFields::DiffersFrom(const TPilot* pilot) const {
    // With no pilot, any typed character, blanks included, or a checked box counts as a
    // difference.
    if (!pilot)
        return !fEdPilotNachname->text().isEmpty() || !fEdPilotVorname->text().isEmpty() ||
               fCbHatSchulungsnachweis->isChecked();
    // The raw texts are compared, while StorePilot stores trimmed names, so a trailing blank also
    // counts as a difference.
    return fEdPilotNachname->text() != pilot->Name || fEdPilotVorname->text() != pilot->VorName ||
           fCbHatSchulungsnachweis->isChecked() != pilot->hatSchulungsnachweis;
}

// A refused or failed save leaves the listed pilot unchanged. Only a pilot
// with the very same values is refused: namesakes fly too.
TPilot* TPilotFields::StorePilot(TVantrelo& vantrelo, TPilot* pilot, const TUnterschrift* pad, bool deleteSignature,
                                 TPrompter& prompter) const {
    if (!NamesGiven()) {
        prompter.message(TranslateText(QStringLiteral("Vor- und Nachname sind Pflichtangaben!")));
        return nullptr;
    }
    const bool existed = pilot != nullptr;
    // Starts from a copy of the existing pilot, so the values these fields do not show carry over.
    TPilot values = existed ? *pilot : TPilot();
    values.hatSchulungsnachweis = fCbHatSchulungsnachweis->isChecked();
    values.Name = TrimBlanksAndControls(fEdPilotNachname->text());
    values.VorName = TrimBlanksAndControls(fEdPilotVorname->text());
    int foundId = -1;
    // When editing, the pilot's own id is excluded so that it is not reported as its own
    // duplicate; -1 is passed for a new pilot.
    if (vantrelo.MasterData().StammValueExists(values, foundId, existed ? pilot->SteuererID() : -1)) {
        prompter.message(TranslateText(QStringLiteral("Pilot bereits vorhanden!")));
        return nullptr;
    }
    // A drawn signature takes precedence over deleteSignature; with neither, the existing
    // signature stays.
    if (pad && !pad->IsEmpty())
        values.Unterschrift = pad->AsStream();
    else if (deleteSignature)
        values.Unterschrift.reset();

    bool saved = false;
    QString error;
    if (existed) {
        // A copy of the old values, written back if saving fails, so the listed pilot is
        // unchanged.
        const TPilot before = *pilot;
        *pilot = values;
        saved = vantrelo.MasterData().SavePilot(*pilot, &error);
        if (!saved)
            *pilot = before;
    } else {
        // The raw pointer is taken before ownership moves into SavePilot; on failure nullptr is
        // returned instead.
        auto neu = std::make_unique<TPilot>(values);
        pilot = neu.get();
        saved = vantrelo.MasterData().SavePilot(std::move(neu), &error);
    }
    if (!saved) {
        // A failed save is reported as a toast; a rejected entry goes through the prompter.
        ShowMessageToast(SaveErrorText(sa_Pilot, error));
        return nullptr;
    }
    return pilot;
}
