/*
 * Builds the custom-language editor. The constructor lays out the title, the button row and an
 * empty scroll area, reads the German template and the editable custom texts, and leaves the
 * buttons disabled. The first show raises the wait overlay and, after a delay, BuildRows adds a
 * caption and an edit field for each German text, in batches it schedules itself, until every row
 * is in EditDict; then it enables the buttons and drops the overlay. fSaved follows the custom
 * file as last read or written, and HoldsUnsavedInput and reject compare the fields against it.
 */
#include "ui/settings/LanguageDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/FileWriting.h"
#include "core/Prompter.h"
#include "core/TextCodec.h"
#include "lang/SprachenLib.h"
#include "ui/widgets/DelayTimer.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/SperrLayout.h"
#include "ui/window/DropInputQuestion.h"

namespace {
// The wait between the first show and the first batch of rows, handed to the delay timer list.
constexpr int kBuildDelay = 250;
// Rows per turn of the event loop: the overlay keeps moving meanwhile.
constexpr int kRowsPerBatch = 40;
}  // namespace

TLanguageDlg::TLanguageDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LanguageDlg"));
    setWindowTitle(QStringLiteral("Language bearbeiten"));
    // Closing frees the dialog, which is why the delayed build reaches it only through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    resize(640, 480);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QFrame(this);
    title->setObjectName(QStringLiteral("RectSprachEinstellungen"));
    title->setStyleSheet(QStringLiteral("#RectSprachEinstellungen { background-color: #FFE4B5; }"));
    title->setFixedHeight(33);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Custom App Language"), title);
    caption->setObjectName(QStringLiteral("Label31"));
    caption->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(caption);
    layout->addWidget(title);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(5, 0, 0, 0);
    fBtZurueck = new QToolButton(panel);
    fBtZurueck->setObjectName(QStringLiteral("btZurueck"));
    fBtZurueck->setText(QStringLiteral("◀"));
    fBtZurueck->setToolTip(QStringLiteral("zurück zur Übersicht"));
    fBtLoadFile = new QPushButton(QStringLiteral("Load File"), panel);
    fBtLoadFile->setObjectName(QStringLiteral("btLoadFile"));
    fBtExportAuswahl = new QToolButton(panel);
    fBtExportAuswahl->setObjectName(QStringLiteral("btExportAuswahl"));
    fBtExportAuswahl->setText(QStringLiteral("Export"));
    fBtExportAuswahl->setToolTip(QStringLiteral("Export language file"));
    fBtSaveFile = new QPushButton(QStringLiteral("Save"), panel);
    fBtSaveFile->setObjectName(QStringLiteral("btSaveFile"));
    fBtSaveFile->setStyleSheet(QStringLiteral("#btSaveFile { background-color: #E05050; color: white; }"));
    fBtLoadFile->setStyleSheet(QStringLiteral("#btLoadFile { background-color: #F0E050; }"));
    buttons->addWidget(fBtZurueck);
    buttons->addWidget(fBtLoadFile);
    buttons->addSpacing(10);
    buttons->addWidget(fBtExportAuswahl);
    buttons->addSpacing(10);
    buttons->addWidget(fBtSaveFile);
    buttons->addStretch();
    layout->addWidget(panel);

    fLbSprache = new QScrollArea(this);
    fLbSprache->setObjectName(QStringLiteral("lbSprache"));
    fLbSprache->setWidgetResizable(true);
    // Tab stops at the rows' fields, not at the area that holds them.
    fLbSprache->setFocusPolicy(Qt::NoFocus);
    fRows = new QWidget(fLbSprache);
    fRowsLayout = new QVBoxLayout(fRows);
    fRowsLayout->setContentsMargins(3, 3, 3, 3);
    // The stretch stays the layout's last item; BuildRows inserts each caption and field before it
    // at count() - 1.
    fRowsLayout->addStretch();
    fLbSprache->setWidget(fRows);
    layout->addWidget(fLbSprache, 1);

    // FormCreate: the lists as they are now; a rejected custom file says so
    // once, and its translations are shown all the same: a Save of empty
    // fields would wipe them.
    deu = GetSprachmanager().DeutscheVorlage();
    // The custom texts may be fewer than the German ones; BuildRows fills only the rows it has a
    // text for.
    externLang = GetSprachmanager().EditableCustomTexts();
    // Rows past the end of fSaved compare against an empty string, so an empty field there does
    // not count as unsaved.
    fSaved = externLang;

    for (QWidget* needsList : std::initializer_list<QWidget*>{fBtLoadFile, fBtExportAuswahl, fBtSaveFile})
        needsList->setEnabled(false);
    // Read by what it does, not as its arrow; like the hint, never translated.
    fBtZurueck->setAccessibleName(fBtZurueck->toolTip());
    fLbSprache->setAccessibleName(caption->text());
    connect(fBtZurueck, &QToolButton::clicked, this, &QDialog::reject);
    connect(fBtLoadFile, &QPushButton::clicked, this, &TLanguageDlg::btSpracheLadenClick);
    connect(fBtExportAuswahl, &QToolButton::clicked, this, &TLanguageDlg::btExportAuswahlClick);
    connect(fBtSaveFile, &QPushButton::clicked, this, &TLanguageDlg::btSpracheSpeichernClick);
}

// The edit fields are children of the dialog and go with it.
TLanguageDlg::~TLanguageDlg() = default;

void TLanguageDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    KeepOnScreen(this);
    FormShow();
}

void TLanguageDlg::FormShow() {
    // Only the first show starts the build; a later show adds no second set of rows.
    if (!isFirstStart)
        return;
    isFirstStart = false;
    ShowSperrLayout();
    // The QPointer turns null if the dialog is freed before the timer fires, and then no batch
    // starts.
    DelayTimerList().CreateTimer(kBuildDelay, [dialog = QPointer<TLanguageDlg>(this)] {
        if (dialog)
            dialog->BuildRows(0);
    });
}

// Batches run as queued calls on the dialog: once it is freed, none runs.
void TLanguageDlg::BuildRows(int from) {
    // With 40 rows a batch and 100 German texts, the calls cover 0 to 39, 40 to 79 and 80 to 99;
    // the third has end 100, equal to deu.size(), so it enables the buttons.
    const int end = qMin(from + kRowsPerBatch, int(deu.size()));
    // Painting is held back for the whole batch, so the area redraws once per batch and not for
    // each widget.
    fRows->setUpdatesEnabled(false);
    for (int i = from; i < end; ++i) {
        auto* caption = new QLabel(deu.at(i), fRows);
        caption->setObjectName(QStringLiteral("ListboxItemBlue%1").arg(i));
        caption->setWordWrap(true);
        caption->setStyleSheet(QStringLiteral("QLabel { background-color: #DCEBFA; color: #1A3C78; padding: 2px; }"));
        QFont font = caption->font();
        font.setPointSize(11);
        caption->setFont(font);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* edit = new QLineEdit(fRows);
        // The property carries the row's index on the field itself.
        edit->setProperty("tag", i);
        TieLabel(caption, edit);
        if (i < externLang.size())
            edit->setText(externLang.at(i));
        // Before the stretch that keeps the rows at the top.
        fRowsLayout->insertWidget(fRowsLayout->count() - 1, caption);
        fRowsLayout->insertWidget(fRowsLayout->count() - 1, edit);
        // EditDict is keyed by row index; its size reaching deu.size() is what IsListComplete
        // checks.
        EditDict.insert(i, edit);
    }
    fRows->setUpdatesEnabled(true);
    if (end < deu.size()) {
        // A zero-delay call with the dialog as context returns to the event loop and then resumes
        // at end.
        QTimer::singleShot(0, this, [this, end] { BuildRows(end); });
        return;
    }
    for (QWidget* needsList : std::initializer_list<QWidget*>{fBtLoadFile, fBtExportAuswahl, fBtSaveFile})
        needsList->setEnabled(true);
    HideSperrLayout();
}

void TLanguageDlg::ShowSperrLayout() {
    // The overlay is made on first need and reused by every later show.
    if (!fSperrLayout) {
        fSperrLayout = new TSperrLayout(*this);
        fSperrLayout->SperrLabel()->setText(QStringLiteral("Please wait ..."));
        // The back button stays usable: the dialog may be closed while it builds.
        fSperrLayout->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    fSperrLayout->ShowLayer();
}

void TLanguageDlg::HideSperrLayout() {
    if (fSperrLayout)
        fSperrLayout->HideLayer();
}

namespace {
// One line per row, always: a line break pasted into a field would move
// every later translation down a row and make the file too long.
QString OneLine(QString translation) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return translation.replace(lineBreak, QStringLiteral(" "));
}
}  // namespace

// Each field is compared after OneLine, so a pasted line break counts as the blank that Save would
// write; the first difference ends the scan.
bool TLanguageDlg::HoldsUnsavedInput() const {
    for (auto it = EditDict.cbegin(); it != EditDict.cend(); ++it)
        if (OneLine(it.value()->text()) != fSaved.value(it.key()))
            return true;
    return false;
}

void TLanguageDlg::reject() {
    // The close goes ahead only when MayDropInput returns true for the unsaved state; otherwise
    // the dialog stays open with its fields.
    if (MayDropInput(HoldsUnsavedInput(), *Prompter()))
        QDialog::reject();
}

bool TLanguageDlg::SaveLanguageFile() {
    if (!IsListComplete())
        return false;
    QStringList translations;
    QString text;
    // A row whose German text is A and whose field holds B becomes the line A=B followed by CR LF,
    // in the order of the German list.
    for (int i = 0; i < deu.size(); ++i) {
        const QLineEdit* edit = EditDict.value(i);
        translations << (edit ? OneLine(edit->text()) : QString());
        text += deu.at(i) + u'=' + translations.last() + QStringLiteral("\r\n");
    }
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QString error;
    // fSaved is replaced only after the write succeeds, so after a failure the fields still count
    // as unsaved.
    if (!SaveWholeFile(GetSprachmanager().GetCustomFileName(), bytes, &error)) {
        Prompter()->message(error);
        return false;
    }
    fSaved = translations;
    return true;
}

void TLanguageDlg::btSpracheSpeichernClick() {
    if (!SaveLanguageFile())
        return;
    ShowMessageToast(QStringLiteral("Save language finished"));
    accept();
}

void TLanguageDlg::btExportAuswahlClick() {
    // Saving first makes the exported copy hold exactly what the fields show.
    if (!SaveLanguageFile())
        return;
    QString error;
    if (!CopyFileToDirectory(QStringLiteral("Please select directory"), GetSprachmanager().GetCustomFileName(),
                             &error)) {
        Prompter()->message(error);
        return;
    }
    ShowMessageToast(QStringLiteral("Finished"));
}

void TLanguageDlg::btSpracheLadenClick() {
    if (!IsListComplete())
        return;
    // Cleared first, so a cancelled choice leaves no earlier file name for LoadLanguageFile.
    fFilenameToLoad.clear();
    const QString fileName = Prompter()->openFileName(
        QStringLiteral("Load File"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStringLiteral("Language (*.txt)"));
    if (fileName.isEmpty())
        return;
    fFilenameToLoad = fileName;
    LoadLanguageFile();
}

// Read as the custom language file is read: a line left out or added
// moves no translation into another row.
void TLanguageDlg::LoadLanguageFile() {
    // SetFilenameToLoad can reach this without the button, so both checks are made again here.
    if (fFilenameToLoad.isEmpty() || !IsListComplete())
        return;
    QFile file(fFilenameToLoad);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // A read error leaves the fields as they were.
    if (file.error() != QFileDevice::NoError)
        return;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = DecodeTextFile(bytes).split(lineBreak);
    // A file that CheckFileOk rejects, or one with no lines at all, changes nothing.
    if (!GetSprachmanager().CheckFileOk(lines) || lines.isEmpty())
        return;
    // Rows past the loaded texts get an empty string from value(i). fSaved is not touched, so the
    // loaded texts count as unsaved until a Save.
    externLang = TSprachValues::CustomTexts(lines);
    for (int i = 0; i < deu.size(); ++i)
        if (QLineEdit* edit = EditDict.value(i))
            edit->setText(externLang.value(i));
}

bool TLanguageDlg::CopyFileToDirectory(const QString& title, const QString& fileName, QString* error) {
    const QString folder =
        Prompter()->folderName(title, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // A cancelled folder choice returns true and leaves error untouched.
    if (folder.isEmpty())
        return true;
    QFile source(fileName);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        if (error)
            *error = source.errorString();
        return false;
    }
    // The copy keeps the source's file name inside the chosen folder.
    const QString target = QDir(folder).filePath(QFileInfo(fileName).fileName());
    // The copy is the source itself when the folder is the program's own.
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(fileName).canonicalFilePath())
        return true;
    return SaveWholeFile(target, bytes, error);
}
