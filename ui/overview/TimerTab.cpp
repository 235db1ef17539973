#include "ui/overview/TimerTab.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/EntryStore.h"
#include "core/FileWriting.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/TextCodec.h"
#include "core/VantreloObjects.h"
#include "lang/ComposedText.h"
#include "ui/widgets/ToggleButton.h"
#include "ui/window/AlreadyOpen.h"
#include "ui/window/CheckInQuestion.h"
#include "ui/window/PageHost.h"
#include "ui/window/Selection.h"

namespace {
constexpr int kTimerInterval = 500;

// The recovery file's text: UTF-8, or the encoding of a byte-order mark;
// text that is no valid UTF-8 is read in the 8-bit code page.
QString readRecoveryText(const QByteArray& data) {
    if (auto encoding = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*encoding);
        return decoder.decode(data);
    }
    return DecodeUtf8OrAnsi(data);
}

QLabel* timeLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QPushButton* timerButton(const QString& name, const QString& text, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}
}  // namespace

TTimerTab::TTimerTab(IPageHost& host, QWidget* parent) : QWidget(parent), fHost(host) {
    setObjectName(QStringLiteral("tabModeTimer"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("LayoutTimer"));
    outer->addWidget(content);
    auto* grid = new QGridLayout(content);

    fCbTimerFlugleiter = new QCheckBox(QStringLiteral("bin Flugleiter"), content);
    fCbTimerFlugleiter->setObjectName(QStringLiteral("cbTimerFlugleiter"));
    fCbTimerFlugleiter->setStyleSheet(QStringLiteral("color: #FF0000;"));
    fLbStartTime = timeLabel(QStringLiteral("lbStartTime"), content);
    fLbRunning = timeLabel(QStringLiteral("lbRunning"), content);
    fLbEndTime = timeLabel(QStringLiteral("lbEndTime"), content);
    // Stays pressed while its entry runs.
    fBtTimeStart = new TToggleButton(QStringLiteral("Start"), content);
    fBtTimeStart->setObjectName(QStringLiteral("btTimeStart"));
    fBtTimeStart->setToolTip(QStringLiteral("Start eines Eintrages (Timer startet)"));
    fBtTimeStop = timerButton(QStringLiteral("btTimeStop"), QStringLiteral("Stop"),
                              QStringLiteral("Beenden eines Eintrages"), content);

    grid->addWidget(fCbTimerFlugleiter, 0, 0, 1, 2);
    grid->addWidget(fLbStartTime, 1, 0);
    grid->addWidget(fLbRunning, 1, 1);
    grid->addWidget(fLbEndTime, 2, 0, 1, 2);
    grid->addWidget(fBtTimeStart, 3, 0);
    grid->addWidget(fBtTimeStop, 3, 1);

    fTimer1 = new QTimer(this);
    fTimer1->setObjectName(QStringLiteral("Timer1"));
    fTimer1->setInterval(kTimerInterval);
    connect(fTimer1, &QTimer::timeout, this, &TTimerTab::Timer1Timer);
    connect(fBtTimeStart, &QPushButton::clicked, this, &TTimerTab::btTimeStartClick);
    connect(fBtTimeStop, &QPushButton::clicked, this, &TTimerTab::btTimeStopClick);
    connect(fCbTimerFlugleiter, &QCheckBox::toggled, this, [this] { fHost.ShowModellDetails(); });
}

bool TTimerTab::IsTimerRunning() const {
    return fTimer1->isActive();
}

bool TTimerTab::RunsForFlightDirector() const {
    return fCbTimerFlugleiter->isChecked();
}

void TTimerTab::SetTabVisible(bool visible) {
    if (fTabs)
        fTabs->setTabVisible(fTabs->indexOf(this), visible);
}

void TTimerTab::ShowTab() {
    if (fTabs)
        fTabs->setCurrentWidget(this);
}

bool TTimerTab::IsShown() const {
    return fTabs && fTabs->currentWidget() == this;
}

void TTimerTab::PrepareForScan() {
    fCbTimerFlugleiter->setChecked(false);
    SetTabVisible(true);
}

// A timed entry can be started only while the overview shows today.
void TTimerTab::SetTimerButtons(TTimerButton Button) {
    if (Button == TTimerButton::btTimeStop)
        fEntryRunning = true;
    const bool running = fEntryRunning;
    for (int i = 0; fTabs && i < fTabs->count(); ++i)
        if (fTabs->widget(i) != this)
            fTabs->setTabEnabled(i, !running);
    SetButtons(running, DateOf(fHost.Selection().VonDatum()) == QDate::currentDate());
    emit RunningStateChanged(running);
}

void TTimerTab::ShowTimerStart() {
    fLbStartTime->setText(fRunningEntry ? fRunningEntry->StartAsString(true) : QString());
    SetComposedText(fLbRunning,
                    {TTextPart::Caption(QStringLiteral("dauer:")), TTextPart::Data(QStringLiteral(" 00:00:00"))});
    fLbEndTime->clear();
    fTimer1->start();
}

// A running entry can always be stopped, also while the overview shows
// another day: Stop ends the entry that was started, whatever is listed.
// The focus on the button just pressed moves to the other one before the
// pressed one is disabled; else Qt hands it on along the chain, away from
// the timer.
void TTimerTab::SetButtons(bool running, bool overviewShowsToday) {
    const bool buttonFocused = fBtTimeStart->hasFocus() || fBtTimeStop->hasFocus();
    fBtTimeStart->setChecked(running);
    QPushButton* usable = running ? fBtTimeStop : fBtTimeStart;
    QPushButton* unusable = running ? fBtTimeStart : fBtTimeStop;
    usable->setEnabled(running || overviewShowsToday);
    if (buttonFocused && usable->isEnabled())
        usable->setFocus(Qt::OtherFocusReason);
    unusable->setEnabled(false);
    fCbTimerFlugleiter->setEnabled(!running);
    if (!running)
        fCbTimerFlugleiter->setChecked(false);
}

// The later minus the earlier of start and now, so a start after the
// current time also gives a positive span; the hours wrap after 23. Both
// are wall-clock values: their difference needs no time zone, so no local
// time that a change to summer time skips is ever made.
// The label keeps the last duration after Stop: made of its parts, it
// follows a later change of language.
TTextParts TTimerTab::DauerParts(TDateTime jetzt) const {
    qint64 seconds = 0;
    if (fRunningEntry)
        seconds = qAbs(std::llround((jetzt - fRunningEntry->Start) * 86400.0));
    const QTime span = QTime(0, 0).addSecs(int(seconds % 86400));
    return {TTextPart::Caption(QStringLiteral("dauer:")),
            TTextPart::Data(u' ' + span.toString(QStringLiteral("HH:mm:ss")))};
}

QString TTimerTab::DauerText(TDateTime jetzt) const {
    return ComposeText(DauerParts(jetzt));
}

void TTimerTab::Timer1Timer() {
    if (fRunningEntry)
        SetComposedText(fLbRunning, DauerParts(Now()));
}

void TTimerTab::btTimeStartClick() {
    TVantreloEintragPtr eintrag = fHost.Vantrelo() ? fHost.CreateNewEintrag(fCbTimerFlugleiter->isChecked()) : nullptr;
    if (!eintrag) {
        SetTimerButtons(TTimerButton::btTimeStart);
        return;
    }
    StartTimedEntry(std::move(eintrag));
}

// The entry is stored before anything shows it as running; the upload,
// which reads the rows just stored, comes last.
bool TTimerTab::StartTimedEntry(TVantreloEintragPtr eintrag) {
    TVantrelo* vantrelo = fHost.Vantrelo();
    if (vantrelo && eintrag && (IsAlreadyOpen(*vantrelo, *eintrag) || !MayCheckIn(*vantrelo, *eintrag))) {
        SetTimerButtons(TTimerButton::btTimeStart);
        return false;
    }
    if (QString error; !vantrelo || !eintrag || !vantrelo->Entries().SaveEintrag(*eintrag, false, &error)) {
        ShowMessageToast(SaveErrorText(error));
        SetTimerButtons(TTimerButton::btTimeStart);
        return false;
    }
    vantrelo->Entries().AddEintrag(eintrag);
    fRunningEntry = eintrag;
    WriteLastStartFile();
    SetTimerButtons(TTimerButton::btTimeStop);
    fHost.RefreshListDataset();
    ShowTab();
    ShowTimerStart();
    fHost.UpdateScanButton();
    if (fHost.AutoFtpUploadApplies(eintrag->OrtID))
        emit FtpUploadRequested();
    return true;
}

// A stop that cannot be stored keeps the entry running (with its recovery
// file), so Stop can be tried again and the end is not lost.
void TTimerTab::btTimeStopClick() {
    TVantrelo* vantrelo = fHost.Vantrelo();
    if (!fRunningEntry || !fEntryRunning || !vantrelo)
        return;
    // The list may have changed the line while it ran (its notes, after an
    // import emptied the cache, are then on another object) or deleted it:
    // the line as stored is the one ended, and a deleted one is not
    // brought back.
    TVantreloEintragPtr stored = vantrelo->Entries().GetEintrag(fRunningEntry->ID());
    if (!stored) {
        fEntryRunning = false;
        fTimer1->stop();
        SetTimerButtons(TTimerButton::btTimeStart);
        DeleteLastStartFile();
        fHost.UpdateScanButton();
        fHost.RefreshListDataset();
        return;
    }
    if (stored != fRunningEntry) {
        if (!stored->Unterschrift)
            stored->Unterschrift = fRunningEntry->Unterschrift;
        fRunningEntry = stored;
    }
    const TDateTime endeBefore = fRunningEntry->Ende;
    const bool ticking = fTimer1->isActive();
    fRunningEntry->SetEnde();
    fTimer1->stop();
    if (QString error; !vantrelo->Entries().SaveEintrag(*fRunningEntry, false, &error)) {
        ShowMessageToast(SaveErrorText(error));
        fRunningEntry->Ende = endeBefore;
        if (ticking)
            fTimer1->start();
        return;
    }
    fEntryRunning = false;
    SetTimerButtons(TTimerButton::btTimeStart);
    fLbEndTime->setText(fRunningEntry->EndeAsString(true));
    DeleteLastStartFile();
    fHost.UpdateScanButton();
    fHost.RefreshListDataset();
    if (fHost.AutoFtpUploadApplies(fRunningEntry->OrtID))
        emit FtpUploadRequested();
}

void TTimerTab::WriteLastStartFile() {
    TVantrelo* vantrelo = fHost.Vantrelo();
    if (vantrelo && fRunningEntry && !SaveWholeFile(vantrelo->JsonFileName(), fRunningEntry->AsJson().toUtf8()))
        DeleteLastStartFile();
}

int TTimerTab::GetLaufenderEintragId() {
    TVantrelo* vantrelo = fHost.Vantrelo();
    if (!vantrelo)
        return -1;
    QFile file(vantrelo->JsonFileName());
    if (!file.exists())
        return -1;
    TVantreloEintrag eintrag;
    if (file.open(QIODevice::ReadOnly) && eintrag.FromJson(readRecoveryText(file.readAll())) &&
        DateOf(eintrag.Start) == DateOf(Today()))
        return eintrag.ID();
    file.close();
    DeleteLastStartFile();
    return -1;
}

void TTimerTab::DeleteLastStartFile() {
    if (TVantrelo* vantrelo = fHost.Vantrelo())
        QFile::remove(vantrelo->JsonFileName());
}
