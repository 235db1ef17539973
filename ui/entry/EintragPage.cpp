#include "ui/entry/EintragPage.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QTimeEdit>
#include <QTimer>

#include "core/EntryStore.h"
#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "lang/ComposedText.h"
#include "lang/Translate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/NoteLines.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/SubAuswahlKeys.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/window/AlreadyOpen.h"
#include "ui/window/CheckInQuestion.h"
#include "ui/window/Selection.h"

namespace {
constexpr int kSonderTexteOffset = 80;

const char* const kDetailLabels[] = {
    "Bezeichnung:", "Modell Typ:", "Motor Typ:", "Gewichtsklasse:", "Frequenz:", "Schulungsnachweis:", "Gelände:"};

// Each value of the details with the caption it stands beside, one pair a
// line: a screen reader reads the value memo alone, and values such as "ja"
// or "2,4 GHz" say nothing without their caption.
QString captionedLines(const QPlainTextEdit* captions, const QPlainTextEdit* values) {
    const QStringList names = captions->toPlainText().split(QLatin1Char('\n'));
    const QString shown = values->toPlainText();
    if (shown.isEmpty())
        return {};
    QStringList lines = shown.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size() && i < names.size(); ++i)
        lines[i] = names.at(i) + QLatin1Char(' ') + lines.at(i);
    return lines.join(QLatin1Char('\n'));
}

QPlainTextEdit* memo(const QString& name, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return edit;
}

// The keys that open a picker's list open the day's calendar as a tap on
// its arrow does: the edit opens it for a press there, and only there.
void OpenCalendar(QDateEdit* edit) {
    QStyleOptionComboBox option;
    option.initFrom(edit);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        edit->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, edit).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, edit->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
}

// The model data the details can change.
bool SameModellDaten(const TVantreloEintrag& a, const TVantreloEintrag& b) {
    return a.Modellbezeichnung() == b.Modellbezeichnung() && a.ModellTypCodes == b.ModellTypCodes &&
           a.MotorTypCodes == b.MotorTypCodes && a.GewichtsCodes == b.GewichtsCodes &&
           a.FrequenzCodes == b.FrequenzCodes && a.Kanal == b.Kanal;
}

QTimeEdit* timeEdit(const QString& name, QWidget* parent) {
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}
}  // namespace

TEintragPage::TEintragPage(IPageHost& host) : TPage(QStringLiteral("tabEintrag"), host) {
    CreateControls();
}

void TEintragPage::CreateControls() {
    fLbVantreloEintrag = NamedLabel(QStringLiteral("lbVantreloEintrag"), QStringLiteral("Vantrelo Eintrag"), this);
    fLbVantreloEintrag->setAlignment(Qt::AlignCenter);
    QFont titleFont = fLbVantreloEintrag->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    fLbVantreloEintrag->setFont(titleFont);
    // The title carries " importiert" for an imported entry; the page sets it.
    fLbVantreloEintrag->setProperty(kKeepTextsProperty, true);

    fGridPanelLayoutEintrag = new QWidget(this);
    fGridPanelLayoutEintrag->setObjectName(QStringLiteral("GridPanelLayoutEintrag"));
    auto* grid = new QGridLayout(fGridPanelLayoutEintrag);
    grid->setContentsMargins(0, 0, 0, 0);
    QWidget* g = fGridPanelLayoutEintrag;

    fDeEintragDatum = new QDateEdit(g);
    fDeEintragDatum->setObjectName(QStringLiteral("deEintragDatum"));
    fDeEintragDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    fDeEintragDatum->setCalendarPopup(true);
    fTeEintragStart = timeEdit(QStringLiteral("teEintragStart"), g);
    fTeEintragEnde = timeEdit(QStringLiteral("teEintragEnde"), g);
    // Midnight stands for "no end": the edit then shows nothing.
    fTeEintragEnde->setMinimumTime(QTime(0, 0));
    fTeEintragEnde->setSpecialValueText(QStringLiteral(" "));

    fMemEintragNotiz = memo(QStringLiteral("memEintragNotiz"), g);
    // Notes are the pilot's text, never captions to translate.
    fMemEintragNotiz->setProperty(kKeepTextsProperty, true);
    fMemEintragNotiz->setMinimumHeight(70);
    fAuswahlSonderTexte = NamedButton(QStringLiteral("AuswahlSonderTexte"), QStringLiteral("Textauswahl"), g);
    fAuswahlSonderTexte->setStyleSheet(
        QStringLiteral("#AuswahlSonderTexte { background-color: #F0F8FF; border: 1px solid #A0A0A0; "
                       "border-radius: 6px; padding: 4px 10px; }"));
    // A touch target like the pickers of the selection strip.
    fAuswahlSonderTexte->setMinimumHeight(40);

    fMemEintragModellDetails1 = memo(QStringLiteral("memEintragModellDetails1"), g);
    // The values' memo is the one named by the label above both.
    SetAccessibleCaption(fMemEintragModellDetails1, QStringLiteral("Beschriftungen der Modelldetails"));
    fMemEintragModellDetails1->setReadOnly(true);
    QStringList labels;
    for (const char* label : kDetailLabels) labels << QString::fromUtf8(label);
    fMemEintragModellDetails1->setPlainText(labels.join(QLatin1Char('\n')));
    // The caption column is as wide as its longest caption in the language
    // shown: a change of language rewrites the captions.
    const auto fitCaptions = [memo = fMemEintragModellDetails1] {
        int widest = 0;
        for (const QString& line : memo->toPlainText().split(QLatin1Char('\n')))
            widest = qMax(widest, memo->fontMetrics().horizontalAdvance(line));
        memo->setFixedWidth(widest + memo->cursorWidth() + 2 * int(memo->document()->documentMargin()) +
                            2 * memo->frameWidth());
    };
    fitCaptions();
    connect(fMemEintragModellDetails1, &QPlainTextEdit::textChanged, fMemEintragModellDetails1, fitCaptions);
    fMemEintragModellDetails1->setLineWrapMode(QPlainTextEdit::NoWrap);
    fMemEintragModellDetails2 = memo(QStringLiteral("memEintragModellDetails2"), g);
    fMemEintragModellDetails2->setReadOnly(true);
    fMemEintragModellDetails2->setLineWrapMode(QPlainTextEdit::NoWrap);
    fMemEintragModellDetails2->setProperty(kKeepTextsProperty, true);
    const auto describeDetails = [captions = fMemEintragModellDetails1, values = fMemEintragModellDetails2] {
        values->setAccessibleDescription(captionedLines(captions, values));
    };
    connect(fMemEintragModellDetails1, &QPlainTextEdit::textChanged, fMemEintragModellDetails2, describeDetails);
    connect(fMemEintragModellDetails2, &QPlainTextEdit::textChanged, fMemEintragModellDetails2, describeDetails);
    // Seven lines side by side; a long site text scrolls sideways below them.
    for (QPlainTextEdit* details : {fMemEintragModellDetails1, fMemEintragModellDetails2}) {
        details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        details->setFixedHeight((details->fontMetrics().lineSpacing() + 1) * 7 +
                                2 * int(details->document()->documentMargin()) + 2 * details->frameWidth() +
                                details->horizontalScrollBar()->sizeHint().height());
    }
    fMemEintragModellDetails1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fImageEintragUnterschrift = new TImageView(QStringLiteral("ImageEintragUnterschrift"), g);
    fImageEintragUnterschrift->setFixedHeight(90);

    grid->addWidget(FieldLabel(QStringLiteral("lbEintragTag"), QStringLiteral("Tag:"), fDeEintragDatum), 0, 0);
    grid->addWidget(fDeEintragDatum, 0, 1, 1, 3);
    grid->addWidget(FieldLabel(QStringLiteral("lbEintragStart"), QStringLiteral("Start:"), fTeEintragStart), 1, 0);
    grid->addWidget(fTeEintragStart, 1, 1);
    grid->addWidget(FieldLabel(QStringLiteral("lbEintragEnde"), QStringLiteral("Ende:"), fTeEintragEnde), 1, 2);
    grid->addWidget(fTeEintragEnde, 1, 3);
    grid->addWidget(FieldLabel(QStringLiteral("lbEintragNotiz"), QStringLiteral("Bemerkungen:"), fMemEintragNotiz), 2,
                    0, 1, 2);
    grid->addWidget(fAuswahlSonderTexte, 2, 2, 1, 2);
    grid->addWidget(fMemEintragNotiz, 3, 0, 1, 4);
    grid->addWidget(FieldLabel(QStringLiteral("lbEintragModellDetails"),
                               QStringLiteral("Details zum gewähltem Modell:"), fMemEintragModellDetails2),
                    4, 0, 1, 4);
    auto* details = new QHBoxLayout;
    details->setSpacing(0);
    details->addWidget(fMemEintragModellDetails1);
    details->addWidget(fMemEintragModellDetails2, 1);
    grid->addLayout(details, 5, 0, 1, 4);
    grid->addWidget(NamedLabel(QStringLiteral("lbEintragUnterschrift"), QStringLiteral("Unterschrift:"), g), 6, 0, 1,
                    4);
    grid->addWidget(fImageEintragUnterschrift, 7, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    fBtEintragSpeichern = NamedButton(QStringLiteral("btEintragSpeichern"), QStringLiteral("Speichern"), this);
    fBtEintragDetails = NamedButton(QStringLiteral("btEintragDetails"), QStringLiteral("Details >"), this);
    fBtDeleteEintrag = NamedButton(QStringLiteral("btDeleteEintrag"), QStringLiteral("Eintrag löschen"), this);
    fBtDeleteEintrag->hide();
    QHBoxLayout* buttons = nullptr;
    QWidget* bottom = ButtonPanel(QStringLiteral("PanelEintragButtons"), this, &buttons);
    buttons->addWidget(fBtDeleteEintrag);
    buttons->addStretch();
    buttons->addWidget(fBtEintragDetails);
    buttons->addWidget(fBtEintragSpeichern);

    PageLayout()->addWidget(fLbVantreloEintrag);
    PageLayout()->addWidget(fGridPanelLayoutEintrag);
    PageLayout()->addStretch();
    PageLayout()->addWidget(bottom);

    fTeEintragStart->installEventFilter(this);
    fTeEintragEnde->installEventFilter(this);
    fDeEintragDatum->installEventFilter(this);

    connect(fBtEintragSpeichern, &QPushButton::clicked, this, &TEintragPage::btEintragSpeichernTap);
    connect(fBtEintragDetails, &QPushButton::clicked, this, &TEintragPage::btEintragDetailsTap);
    connect(fBtDeleteEintrag, &QPushButton::clicked, this, &TEintragPage::btDeleteEintragTap);
    connect(fAuswahlSonderTexte, &QPushButton::clicked, this, &TEintragPage::AuswahlSonderTexteClick);
    OpenPickListOnKeys(fAuswahlSonderTexte, [this] { AuswahlSonderTexteClick(); });
    SetTabOrder();
}

// Row by row as the grid shows them: the remark texts' button beside the
// caption above the note, then the note. Tab leaves the memos rather than
// being typed into them.
void TEintragPage::SetTabOrder() {
    for (QPlainTextEdit* memo : {fMemEintragNotiz, fMemEintragModellDetails1, fMemEintragModellDetails2})
        memo->setTabChangesFocus(true);
    SetTabChain({fDeEintragDatum, fTeEintragStart, fTeEintragEnde, fAuswahlSonderTexte, fMemEintragNotiz,
                 fMemEintragModellDetails1, fMemEintragModellDetails2, fBtDeleteEintrag, fBtEintragDetails,
                 fBtEintragSpeichern});
}

// A tap into a time edit selects its hours, so the digits typed replace
// the time ("2230" gives 22:30) instead of going nowhere. The empty end
// of an open entry takes the start time first: typed over it gives the
// end; left as it is, it is empty again once the focus has gone, so the
// page shows the open entry it stores.
bool TEintragPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fDeEintragDatum && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
            (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier)) {
            OpenCalendar(fDeEintragDatum);
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == fTeEintragEnde && fEndeVorbelegt) {
        if (fTeEintragEnde->time() == *fEndeVorbelegt)
            fTeEintragEnde->setTime(QTime(0, 0));
        fEndeVorbelegt.reset();
    }
    if (event->type() == QEvent::FocusIn && (watched == fTeEintragStart || watched == fTeEintragEnde)) {
        auto* edit = static_cast<QTimeEdit*>(watched);
        if (edit == fTeEintragEnde && edit->time() == QTime(0, 0)) {
            const QTime start = fTeEintragStart->time();
            fEndeVorbelegt = QTime(start.hour(), start.minute());
            edit->setTime(*fEndeVorbelegt);
        }
        // After the tap has put the cursor where it landed.
        QTimer::singleShot(0, edit, [edit] { edit->setSelectedSection(QDateTimeEdit::HourSection); });
    }
    return TPage::eventFilter(watched, event);
}

void TEintragPage::DropUnsavedInput() {
    // The cache shares a stored entry: it must not keep details never stored.
    if (fEintrag && fVorDetails && fEintrag->ID() != -1)
        *fEintrag = *fVorDetails;
    fVorDetails.reset();
    if (fEintrag && fEintrag->ID() == -1)
        fEintrag.reset();
}

// --- check-in ---

TVantreloEintragPtr TEintragPage::CreateNewEintrag(bool istFlugleiter) {
    const TSelection& selection = Host().Selection();
    TPilot* pilot = selection.Pilot();
    if (!pilot) {
        Prompter()->message(TranslateText(QStringLiteral("Sie müssen zuerst einen Piloten anlegen!")),
                            TDialogKind::Warning);
        emit NewPilotRequested();
        return nullptr;
    }
    TOrt* ort = selection.Ort();
    if (!ort) {
        Prompter()->message(TranslateText(QStringLiteral("Sie müssen zuerst ein Gelände anlegen!")),
                            TDialogKind::Warning);
        emit NewOrtRequested();
        return nullptr;
    }
    const TFlugmodell* modell = selection.Modell();
    // A flight with no model at all would be a line nobody can read; the
    // strip always offers the temporary model, so this needs an empty list.
    if (!istFlugleiter && !modell) {
        Prompter()->message(TranslateText(QStringLiteral("Sie müssen zuerst ein Modell anlegen!")),
                            TDialogKind::Warning);
        emit NewModellRequested();
        return nullptr;
    }

    auto eintrag = std::make_shared<TVantreloEintrag>(false);
    eintrag->SetStart();
    eintrag->Ende = 0;
    if (istFlugleiter) {
        eintrag->istFlugleiter = true;
        eintrag->setModellbezeichnung(QStringLiteral("Flugleiter"));
    } else {
        eintrag->TakeModellDaten(*modell);
        eintrag->ModellID = modell->ID();
        eintrag->Notizen = RegistrierNotiz(*modell);
    }
    eintrag->Pilot = pilot->GetBezeichnung();
    eintrag->hatSchulungsnachweis = pilot->hatSchulungsnachweis;
    eintrag->SteuererID = pilot->SteuererID();
    Host().CopyPilotUnterschrift(*eintrag, pilot);
    eintrag->OrtID = ort->ID();
    eintrag->Aufstiegsort = ort->Adresse();
    return eintrag;
}

bool TEintragPage::NewEditEintrag(int ID, bool istFlugleiter) {
    fBtDeleteEintrag->hide();
    fMemEintragNotiz->clear();
    fImageEintragUnterschrift->Clear();
    bool filled = false;
    if (ID == -1) {
        TVantreloEintragPtr eintrag = CreateNewEintrag(istFlugleiter);
        // The warning has led to the page for a new pilot or site.
        if (!eintrag)
            return false;
        const bool atOnce = istFlugleiter && !Vantrelo()->Settings().Bool(TIniKey::ShowDlgByNewFlugleiter);
        // A second tap on "Flugleiter anmelden" stores no second duty.
        if (atOnce && IsAlreadyOpen(*Vantrelo(), *eintrag)) {
            Host().ShowUebersicht();
            return false;
        }
        fEintrag = eintrag;
        if (!atOnce) {
            filled = ShowEintragPage();
        } else {
            QString error;
            const bool saved = Vantrelo()->Entries().SaveEintrag(*eintrag, false, &error);
            if (saved)
                Vantrelo()->Entries().AddEintrag(eintrag);
            else
                ShowMessageToast(SaveErrorText(error));
            Host().RefreshListDataset();
            Host().DeleteLastStartFile();
            Host().ShowUebersicht();
            // The upload reads the rows just stored: it comes last.
            if (saved && Host().AutoFtpUploadApplies(eintrag->OrtID))
                emit FtpUploadRequested();
            return false;
        }
    } else if (TVantreloEintragPtr eintrag = Vantrelo()->Entries().GetEintrag(ID)) {
        fEintrag = eintrag;
        filled = ShowEintragPage();
    }
    if (filled)
        Host().ShowPage(this);
    else
        Host().ShowUebersicht();
    return filled;
}

bool TEintragPage::ShowEintragPage() {
    TTextParts title{TTextPart::Caption(QStringLiteral("Vantrelo Eintrag"))};
    if (fEintrag && fEintrag->wurdeImportiert())
        title << TTextPart::Data(QStringLiteral(" ")) << TTextPart::Caption(QStringLiteral("importiert"));
    SetComposedText(fLbVantreloEintrag, title);
    fBtEintragSpeichern->setEnabled(true);
    fBtEintragDetails->setVisible(true);
    fBtDeleteEintrag->setVisible(false);
    if (fEintrag) {
        fBtDeleteEintrag->setVisible(fEintrag->ID() != -1);
        FillEdits(*fEintrag);
        ShowEintragUnterschrift(fEintrag->Unterschrift);
        ShowModellDetails();
        fBtEintragSpeichern->setEnabled(!fEintrag->wurdeImportiert());
        fBtEintragDetails->setVisible(!fEintrag->istFlugleiter);
    }
    // An imported entry is shown read-only.
    fGridPanelLayoutEintrag->setEnabled(fBtEintragSpeichern->isEnabled());
    return fEintrag != nullptr;
}

// The edits show hours and minutes only, yet keep the seconds they were
// filled with. A time left as shown keeps its seconds; a time typed over
// is the time typed, at its full minute.
QTime TEintragPage::ShownTime(const QTimeEdit* edit, const QTime& filled) {
    const QTime time = edit->time();
    const QTime minute(time.hour(), time.minute());
    return minute == QTime(filled.hour(), filled.minute()) ? filled : minute;
}

QTime TEintragPage::ShownStart() const {
    return ShownTime(fTeEintragStart, TimeOf(fEintrag->Start));
}

// Passed through by Tab or a tap, the end holds the start it was given and
// the entry stays open, whether the start was typed or not.
QTime TEintragPage::ShownEnde() const {
    if (fEndeVorbelegt && fTeEintragEnde->time() == *fEndeVorbelegt)
        return QTime(0, 0);
    return ShownTime(fTeEintragEnde, fEintrag->IstOffen() ? QTime(0, 0) : TimeOf(fEintrag->Ende));
}

bool TEintragPage::HoldsUnsavedInput() const {
    if (!fEintrag || fEintrag.get() != fGefuellt || !fGridPanelLayoutEintrag->isEnabled())
        return false;
    if (fVorDetails)
        return true;
    const QTime ende = fEintrag->IstOffen() ? QTime(0, 0) : TimeOf(fEintrag->Ende);
    return fDeEintragDatum->date() != DateOf(fEintrag->Start) || ShownStart() != TimeOf(fEintrag->Start) ||
           ShownEnde() != ende || fMemEintragNotiz->toPlainText() != fNotizGefuellt;
}

void TEintragPage::FillEdits(const TVantreloEintrag& eintrag) {
    fEndeVorbelegt.reset();
    fDeEintragDatum->setDate(DateOf(eintrag.Start));
    fTeEintragStart->setTime(TimeOf(eintrag.Start));
    fTeEintragEnde->setTime(eintrag.IstOffen() ? QTime(0, 0) : TimeOf(eintrag.Ende));
    fMemEintragNotiz->setPlainText(eintrag.Notizen);
    fNotizGefuellt = fMemEintragNotiz->toPlainText();
    fGefuellt = &eintrag;
    fVorDetails.reset();
}

void TEintragPage::ShowEintragUnterschrift(const std::optional<QByteArray>& png) {
    if (png)
        fImageEintragUnterschrift->LoadPng(*png);
    else
        fImageEintragUnterschrift->Clear();
}

void TEintragPage::ShowModellDetails() {
    fMemEintragModellDetails2->clear();
    if (!fEintrag)
        return;
    QStringList lines{fEintrag->Modellbezeichnung()};
    if (!fEintrag->istFlugleiter)
        lines << fEintrag->TypBezeichnung() << fEintrag->MotorBezeichnung() << fEintrag->GewichtsBezeichnung()
              << fEintrag->FrequenzBezeichnung()
              << TranslateText(fEintrag->hatSchulungsnachweis ? QStringLiteral("ja") : QStringLiteral("nein"))
              << fEintrag->Aufstiegsort;
    fMemEintragModellDetails2->setPlainText(lines.join(QLatin1Char('\n')));
}

bool TEintragPage::TempModellChanged() const {
    if (!fEintrag || fEintrag->istFlugleiter || fEintrag->ModellID != TFlugmodell::tempModellId)
        return false;
    const TFlugmodell* temp = Vantrelo()->MasterData().ListFlugmodelle().GetById(TFlugmodell::tempModellId);
    if (!temp)
        return false;
    return fEintrag->Modellbezeichnung() != temp->ModellBezeichnung() ||
           fEintrag->ModellTypCodes != temp->ModellTypCodes || fEintrag->MotorTypCodes != temp->MotorTypCodes ||
           fEintrag->GewichtsCodes != TGewichtsCodes{temp->GewichtsKlasse} ||
           fEintrag->FrequenzCodes != TFrequenzCodes{temp->Frequenz} || fEintrag->Kanal != temp->Kanal;
}

// --- save, details, delete ---

// A save that fails keeps the page open with its input and the entry as it
// was, so nothing typed is lost and the cache does not hold unsaved values.
void TEintragPage::btEintragSpeichernTap() {
    if (!fEintrag) {
        ShowMessageToast(TranslateText(QStringLiteral("Internes Problem \"fEintrag\" ist NIL")));
        Host().RefreshListDataset();
        fMemEintragNotiz->clear();
        Host().ShowUebersicht();
        return;
    }
    const QDate day = fDeEintragDatum->date();
    const TDateTime start = EncodeDateTime(day, ShownStart());
    const QTime endTime = ShownEnde();
    // An end left empty keeps the entry open.
    TDateTime ende = endTime == QTime(0, 0) ? 0 : EncodeDateTime(day, endTime);
    if (ende != 0 && ende < start) {
        const QTime startTime = fTeEintragStart->time();
        if (QTime(endTime.hour(), endTime.minute()) < QTime(startTime.hour(), startTime.minute())) {
            Prompter()->message(TranslateText(QStringLiteral("Das Ende darf nicht vor dem Start liegen!")));
            return;
        }
        // The same minute as the start: no flight time, the entry stays open.
        ende = 0;
    }
    const bool isNew = fEintrag->ID() == -1;
    if (isNew) {
        TVantreloEintrag asTyped = *fEintrag;
        asTyped.Start = start;
        asTyped.Ende = ende;
        // The page stays as typed: an end, or the line's check-out, lets it be stored.
        if (IsAlreadyOpen(*Vantrelo(), asTyped) || !MayCheckIn(*Vantrelo(), asTyped))
            return;
    }
    const TVantreloEintrag before = *fEintrag;
    fEintrag->Start = start;
    fEintrag->Ende = ende;
    fEintrag->Notizen = fMemEintragNotiz->toPlainText();
    if (QString error; !Vantrelo()->Entries().SaveEintrag(*fEintrag, false, &error)) {
        *fEintrag = before;
        ShowMessageToast(SaveErrorText(error));
        return;
    }
    if (isNew)
        Vantrelo()->Entries().AddEintrag(fEintrag);
    if (TempModellChanged()) {
        TFlugmodell values;
        values.setModellBezeichnung(fEintrag->Modellbezeichnung());
        values.ModellTypCodes = fEintrag->ModellTypCodes;
        values.MotorTypCodes = fEintrag->MotorTypCodes;
        values.GewichtsKlasse = FirstGewichtsKlasse(fEintrag->GewichtsCodes);
        values.Frequenz = FirstFrequenz(fEintrag->FrequenzCodes);
        values.Kanal = fEintrag->Kanal;
        if (QString error; !Vantrelo()->MasterData().setLastTempModellData(values, &error))
            ShowMessageToast(SaveErrorText(error));
    }
    const int ortId = fEintrag->OrtID;
    Host().RefreshListDataset();
    fEintrag.reset();
    fVorDetails.reset();
    fMemEintragNotiz->clear();
    Host().ShowUebersicht();
    // The upload reads the rows just stored: it comes last.
    if (Host().AutoFtpUploadApplies(ortId))
        emit FtpUploadRequested();
}

void TEintragPage::btEintragDetailsTap() {
    if (!fEintrag) {
        ShowMessageToast(TranslateText(QStringLiteral("Internes Problem \"fEintrag\" ist NIL")));
        Host().ShowUebersicht();
        return;
    }
    emit ModellDetailsRequested(*fEintrag, fGridPanelLayoutEintrag->isEnabled(), HoldsUnsavedInput());
}

// Read-only entries (imported ones) get nothing written back.
void TEintragPage::ModellDetailsClosed(const TFlugmodell& values, bool editable) {
    if (fEintrag && editable) {
        if (!fVorDetails)
            fVorDetails = *fEintrag;
        fEintrag->TakeModellDaten(values);
        if (SameModellDaten(*fEintrag, *fVorDetails))
            fVorDetails.reset();
        ShowModellDetails();
    }
    Host().ShowPage(this);
}

// The entry shown goes, by its id, whatever the list has selected.
void TEintragPage::btDeleteEintragTap() {
    if (fEintrag && fEintrag->ID() >= 0 &&
        Prompter()->question(TranslateText(QStringLiteral("Den gewählten Eintrag wirklich löschen?")), false,
                             TDialogKind::Warning)) {
        Vantrelo()->Entries().DeleteEintrag(fEintrag->ID());
        fEintrag.reset();
        Host().RefreshListDataset();
    }
    Host().ShowUebersicht();
}

// --- remark texts ---

void TEintragPage::AuswahlSonderTexteClick() {
    TSubAuswahlManager* manager = Host().AuswahlManager();
    if (!manager)
        return;
    // Window coordinates: the tool bar's height is in them.
    const int y = fGridPanelLayoutEintrag->mapTo(window(), QPoint(0, 0)).y() + kSonderTexteOffset;
    manager->SetSender(fAuswahlSonderTexte, y, QStringLiteral("Bemerkungstext"));
}

// A text not yet in the notes goes in as their first line; picked again it
// comes out wherever it stands, as whole lines only.
void TEintragPage::SonderTextItemClick(QListWidgetItem* Item) {
    if (Item)
        fMemEintragNotiz->setPlainText(ToggleNoteLine(fMemEintragNotiz->toPlainText(), Item->text()));
}

bool TEintragPage::AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) {
    if (Sender != fAuswahlSonderTexte)
        return false;
    SonderTextItemClick(Item);
    return true;
}
