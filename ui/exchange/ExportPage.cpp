/*
 * Builds and runs the export page: a caption and info line, a tab control with the entries
 * settings (formats, ZIP, mail addresses) and the master-data choices, then the mail button, the
 * upload button and the device id. Each action fills a TExportEinstRec from the check boxes, the
 * window's selection (dates, site and pilot filter) and the settings. StartExportThread then
 * checks that a format is chosen, asks the central object for permission and runs the export as a
 * job on a worker; steps go to the info label, and AfterExport ends it. While a job runs, the
 * action buttons do nothing, but an upload waits and starts when the job has ended.
 */
#include "ui/exchange/ExportPage.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/FtpAccounts.h"
#include "core/LogbookExport.h"
#include "core/MainThread.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "exchange/VantreloExporter.h"
#include "lang/ComposedText.h"
#include "lang/Translate.h"
#include "ui/widgets/Expander.h"
#include "ui/widgets/PageControls.h"
#include "ui/window/FilterRec.h"
#include "ui/window/JobControl.h"
#include "ui/window/Selection.h"

namespace {
// Text colours of the three format check boxes: Blau on every page entry, Rot after an export
// failed to start.
constexpr QRgb kColorBlau = 0xFF0000FF;
constexpr QRgb kColorRot = 0xFFFF0000;
// Background of the upload button: Gast while a guest access is active, Standard otherwise.
constexpr QRgb kTintGast = 0xFFFFB6C1;
constexpr QRgb kTintStandard = 0xFFFFFFE0;
// The look of the upload button, as the window's style names it.
const char* const kStyleLookup = "styleLookup";

// These helpers make a control with its object name set; the parent given owns it.
QCheckBox* checkBox(const QString& name, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
}  // namespace

TExportPage::TExportPage(IPageHost& host) : TPage(QStringLiteral("tabExport"), host) {
    fLabel18 = label(QStringLiteral("Label18"), QStringLiteral("Vantrelo Export"), this);
    QFont captionFont = fLabel18->font();
    captionFont.setBold(true);
    fLabel18->setFont(captionFont);
    fLbExportInfo = label(QStringLiteral("lbExportInfo"), QString(), this);
    fLbExportInfo->setWordWrap(true);
    PageLayout()->addWidget(fLabel18);
    PageLayout()->addWidget(fLbExportInfo);

    fTabControlExport = new QTabWidget(this);
    fTabControlExport->setObjectName(QStringLiteral("TabControlExport"));
    CreateEintraegeTab();
    CreateStammdatenTab();
    // The entries tab is the one shown first.
    fTabControlExport->setCurrentWidget(fTabExportEintraege);
    PageLayout()->addWidget(fTabControlExport);

    CreateButtons();
    PageLayout()->addStretch();
    // Connecting comes last, once every control above exists.
    ConnectControls();
}

void TExportPage::CreateEintraegeTab() {
    // Made without a parent: addTab at the end puts it into fTabControlExport.
    fTabExportEintraege = new QWidget;
    fTabExportEintraege->setObjectName(QStringLiteral("tabExportEintraege"));
    auto* layout = new QVBoxLayout(fTabExportEintraege);

    fExpanderExportEintraege =
        new TExpander(QStringLiteral("ExpanderExportEintraege"), QStringLiteral("Einstellungen"), fTabExportEintraege);
    QWidget* content = fExpanderExportEintraege->Content();
    QVBoxLayout* settings = fExpanderExportEintraege->ContentLayout();
    fCbExportCSV = checkBox(QStringLiteral("cbExportCSV"), QStringLiteral("CSV Export"), content);
    fCbExportZip = checkBox(QStringLiteral("cbExportZip"), QStringLiteral("ZIP erstellen"), content);
    fCbExportPDF = checkBox(QStringLiteral("cbExportPDF"), QStringLiteral("PDF Export"), content);
    auto* vtd = new QWidget(content);
    vtd->setObjectName(QStringLiteral("LayoutVKRExport"));
    auto* vtdLayout = new QHBoxLayout(vtd);
    vtdLayout->setContentsMargins(0, 0, 0, 0);
    fCbExportXML = checkBox(QStringLiteral("cbExportXML"), QStringLiteral("VTD Export"), vtd);
    auto* vtdNote =
        label(QStringLiteral("lbVKRExportInfo"), QStringLiteral("VTD Datei für Datenaustausch erforderlich"), vtd);
    vtdNote->setWordWrap(true);
    vtdLayout->addWidget(fCbExportXML);
    vtdLayout->addWidget(vtdNote, 1);
    fBtBackupEintraege = button(QStringLiteral("btBackupEintraege"), QStringLiteral("Backup Einträge"), content);
    fBtShowPDF = button(QStringLiteral("btShowPDF"), QStringLiteral("PDF anzeigen"), content);
    for (QWidget* w :
         std::initializer_list<QWidget*>{fCbExportCSV, fCbExportZip, fCbExportPDF, vtd, fBtBackupEintraege, fBtShowPDF})
        settings->addWidget(w);
    // The settings start collapsed; a failed master-data backup opens them.
    fExpanderExportEintraege->SetExpanded(false);
    layout->addWidget(fExpanderExportEintraege);

    // The address edits lie outside the expander, so they stay visible while the settings are
    // collapsed.
    auto* mail = new QFormLayout;
    fEdEmailAn = new QLineEdit(fTabExportEintraege);
    fEdEmailAn->setObjectName(QStringLiteral("edEmailAn"));
    fEdEmailCC = new QLineEdit(fTabExportEintraege);
    fEdEmailCC->setObjectName(QStringLiteral("edEmailCC"));
    mail->addRow(FieldLabel(QStringLiteral("lbEmailAn"), QStringLiteral("Email An:"), fEdEmailAn), fEdEmailAn);
    mail->addRow(FieldLabel(QStringLiteral("lbEmailCC"), QStringLiteral("Email CC:"), fEdEmailCC), fEdEmailCC);
    layout->addLayout(mail);
    layout->addStretch();
    fTabControlExport->addTab(fTabExportEintraege, QStringLiteral("Vantreloeinträge"));
}

void TExportPage::CreateStammdatenTab() {
    fTabExportStammdaten = new QWidget;
    fTabExportStammdaten->setObjectName(QStringLiteral("tabExportStammdaten"));
    auto* layout = new QVBoxLayout(fTabExportStammdaten);
    fCbExStammOrte = checkBox(QStringLiteral("cbExStammOrte"), QStringLiteral("Gelände Export"), fTabExportStammdaten);
    fCbExStammPiloten =
        checkBox(QStringLiteral("cbExStammPiloten"), QStringLiteral("Piloten Export"), fTabExportStammdaten);
    fCbExStammModelle =
        checkBox(QStringLiteral("cbExStammModelle"), QStringLiteral("Modelle Export"), fTabExportStammdaten);
    fBtBackupStammdaten =
        button(QStringLiteral("btBackupStammdaten"), QStringLiteral("Backup Einträge"), fTabExportStammdaten);
    fCbExStammZip = checkBox(QStringLiteral("cbExStammZip"), QStringLiteral("ZIP erstellen"), fTabExportStammdaten);
    for (QWidget* w : std::initializer_list<QWidget*>{fCbExStammOrte, fCbExStammPiloten, fCbExStammModelle,
                                                      fBtBackupStammdaten, fCbExStammZip})
        layout->addWidget(w);
    layout->addStretch();
    fTabControlExport->addTab(fTabExportStammdaten, QStringLiteral("Stammdaten"));
}

void TExportPage::CreateButtons() {
    fBtEmailExport = button(QStringLiteral("btEmailExport"), QStringLiteral("E-Mail Export"), this);
    PageLayout()->addWidget(fBtEmailExport);

    // The button holds an image and a label; a tap on either is the button's.
    fBtSFTPUpload = new QPushButton(this);
    fBtSFTPUpload->setObjectName(QStringLiteral("btSFTPUpload"));
    SetAccessibleCaption(fBtSFTPUpload, QStringLiteral("FTP-Upload"));
    auto* inside = new QHBoxLayout(fBtSFTPUpload);
    inside->setContentsMargins(8, 4, 8, 4);
    // The button is as tall as its image and label need.
    inside->setSizeConstraint(QLayout::SetMinimumSize);
    fImgFtpUpload = label(QStringLiteral("imgFtpUpload"), QString(), fBtSFTPUpload);
    fImgFtpUpload->setToolTip(QStringLiteral("SFTP Upload"));
    // The up-arrow icon of the current style, at 24 by 24.
    fImgFtpUpload->setPixmap(style()->standardIcon(QStyle::SP_ArrowUp).pixmap(24, 24));
    fLbFtpUpload = label(QStringLiteral("lbFtpUpload"), QStringLiteral("FTP Upload"), fBtSFTPUpload);
    // Set as written: "FTP Upload" is also a translation of "FTP-Upload".
    fLbFtpUpload->setProperty(kKeepTextsProperty, true);
    for (QLabel* part : {fImgFtpUpload, fLbFtpUpload}) part->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addStretch();
    inside->addWidget(fImgFtpUpload);
    inside->addWidget(fLbFtpUpload);
    inside->addStretch();
    PageLayout()->addWidget(fBtSFTPUpload);

    // Its text is replaced by ShowExportId with the caption and the id.
    fLbGeraeteGuid = label(QStringLiteral("lbGeraeteGuid"), QStringLiteral("Gerät ID:"), this);
    // The id is longer than the window is wide.
    fLbGeraeteGuid->setWordWrap(true);
    PageLayout()->addWidget(fLbGeraeteGuid);
}

void TExportPage::ConnectControls() {
    connect(fExpanderExportEintraege, &TExpander::HeaderClicked, this, &TExportPage::ExpanderExportEintraegeClick);
    // Every change to one of these boxes or to the address edits marks the settings as changed,
    // but only once loading has ended (fIsInit).
    for (QCheckBox* box : {fCbExportCSV, fCbExportZip, fCbExportPDF, fCbExportXML, fCbExStammOrte, fCbExStammPiloten,
                           fCbExStammModelle, fCbExStammZip})
        connect(box, &QCheckBox::toggled, this, &TExportPage::OnChangeExport);
    for (QLineEdit* edit : {fEdEmailAn, fEdEmailCC})
        connect(edit, &QLineEdit::textChanged, this, &TExportPage::OnChangeExport);
    // Both mail and entries backup go through btEmailExportTap, which tells them apart by the
    // sender.
    connect(fBtEmailExport, &QPushButton::clicked, this, [this] { btEmailExportTap(fBtEmailExport); });
    connect(fBtBackupEintraege, &QPushButton::clicked, this, [this] { btEmailExportTap(fBtBackupEintraege); });
    connect(fBtBackupStammdaten, &QPushButton::clicked, this, &TExportPage::btBackupStammdatenClick);
    connect(fBtShowPDF, &QPushButton::clicked, this, &TExportPage::btShowPDFClick);
    connect(fBtSFTPUpload, &QPushButton::clicked, this, &TExportPage::FtpUploadTap);
    // An upload asked for during another job follows once that has ended,
    // after its end handler has run to its end.
    connect(&Host().Jobs(), &TJobControl::Ended, this, [this] {
        if (!fUploadWaiting)
            return;
        // The flag is cleared before the upload is posted, so a further Ended signal posts no
        // second one.
        fUploadWaiting = false;
        QTimer::singleShot(0, this, &TExportPage::FtpUploadTap);
    });
}

void TExportPage::ResetExportInfo() {
    fLbExportInfo->setText(TranslateText(QStringLiteral("Info:")));
}

void TExportPage::ShowExportId(const QString& appGuid) {
    SetComposedText(fLbGeraeteGuid,
                    {TTextPart::Caption(QStringLiteral("Export ID:")), TTextPart::Data(u' ' + appGuid)});
}

void TExportPage::ExpanderExportEintraegeClick() {
    fExpanderExportEintraege->Toggle();
}

// The two texts of the upload button are set as written: the guest's is a
// name the club knows, not a sentence.
void TExportPage::PageEntered() {
    // Undoes the red that a failed start left on the format boxes.
    SetExportCheckBoxColor(kColorBlau);
    TVantrelo* vantrelo = Vantrelo();
    // A guest access counts only with a database connection.
    const bool gast = vantrelo && vantrelo->HasDBConnection() && vantrelo->FtpAccounts().HatAktivenGastzugang();
    fLbFtpUpload->setText(gast ? QStringLiteral("FTP-Gast Upload") : QStringLiteral("FTP Upload"));
    // The style property and the tint are set together, both from the same guest check.
    fBtSFTPUpload->setProperty(kStyleLookup, gast ? QStringLiteral("ButtonStyleRot") : QStringLiteral("ButtonGelb"));
    fBtSFTPUpload->setStyleSheet(
        QStringLiteral("#btSFTPUpload { background-color: %1; }").arg(QColor(gast ? kTintGast : kTintStandard).name()));
}

// --- settings ---

void TExportPage::LoadExportSettings() {
    // While the controls are filled, their change signals must not mark the settings as changed.
    // Without a database connection the controls keep what they showed, and the flag is still
    // cleared.
    fIsInit = false;
    if (TVantrelo* vantrelo = Vantrelo(); vantrelo && vantrelo->HasDBConnection()) {
        const TExportEinstRec rec = vantrelo->Export().LoadIniDatenExport();
        fCbExportXML->setChecked(rec.ExXML);
        fCbExportCSV->setChecked(rec.ExCSV);
        fCbExportPDF->setChecked(rec.ExPDF);
        fCbExportZip->setChecked(rec.ExZip);
        fEdEmailAn->setText(rec.ExEmailAn);
        fEdEmailCC->setText(rec.ExEmailCC);
    }
    fHasChangedExport = false;
    fIsInit = true;
}

void TExportPage::OnChangeExport() {
    // Changes that arrive while LoadExportSettings fills the controls are ignored.
    if (fIsInit)
        fHasChangedExport = true;
}

// Only the three format boxes are coloured; the ZIP and master-data boxes keep their palette.
void TExportPage::SetExportCheckBoxColor(QRgb Value) {
    for (QCheckBox* box : {fCbExportPDF, fCbExportCSV, fCbExportXML}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(Value));
        palette.setColor(QPalette::ButtonText, QColor::fromRgba(Value));
        box->setPalette(palette);
    }
}

// The active-pilots filter plays no part in an export.
void TExportPage::SetExportFilter(TExportEinstRec& ExportEinst) const {
    // Starts with no filter, where a FilterOrtId of -1 means no site.
    ExportEinst.FilterOrt.clear();
    ExportEinst.FilterPilot.clear();
    ExportEinst.FilterOrtId = -1;
    const TSelection& selection = Host().Selection();
    const TFilterRec& filter = selection.Filter();
    // The site filter needs both the filter switch and a selected site; with either missing, the
    // fields stay cleared.
    if (filter.Ort) {
        if (const TOrt* ort = selection.Ort()) {
            ExportEinst.FilterOrt = ort->OrtsName().trimmed();
            ExportEinst.FilterOrtId = ort->ID();
        }
    }
    if (filter.Pilot) {
        if (const TPilot* pilot = selection.Pilot())
            ExportEinst.FilterPilot = pilot->GetBezeichnung().trimmed();
    }
}

// --- the page's actions ---

TStammArten TExportPage::CheckedStammArten() const {
    // Collects the checked master-data kinds; none checked gives an empty set.
    TStammArten arten;
    if (fCbExStammOrte->isChecked())
        arten.include(sa_Ort);
    if (fCbExStammPiloten->isChecked())
        arten.include(sa_Pilot);
    if (fCbExStammModelle->isChecked())
        arten.include(sa_Modell);
    return arten;
}

QString TExportPage::StammdatenZipName() const {
    // The ZIP goes into the export path and is named by today's date, so two exports on the same
    // day get the same name.
    return QDir(Vantrelo()->ExportPath()).filePath(QStringLiteral("Stammdaten_%1.zip").arg(DateToDDMMYY(Now())));
}

void TExportPage::ExportFailed() {
    // The overlay goes and the format boxes turn red until the page is entered again.
    Host().Jobs().HideOverlay();
    SetExportCheckBoxColor(kColorRot);
}

void TExportPage::btEmailExportTap(QObject* Sender) {
    TVantrelo* vantrelo = Vantrelo();
    // Without the central object, or while a job runs, the tap does nothing.
    if (!vantrelo || Host().Jobs().IsRunning())
        return;
    TExportEinstRec rec;
    rec.Init();
    // Mail from the master-data tab sends only the checked kinds, dated today; the entries formats
    // stay unset.
    if (Sender == fBtEmailExport && fTabControlExport->currentWidget() == fTabExportStammdaten) {
        // The address edits lie on the entries tab: the mail program asks.
        rec.vonDatum = Now();
        rec.bisDatum = Now();
        rec.ExEmail = true;
        rec.ExZip = fCbExStammZip->isChecked();
        rec.ExStamm = CheckedStammArten();
        rec.isBackUp = false;
        rec.ExZipFilename = StammdatenZipName();
        rec.PrintModellbezeichnung = vantrelo->Settings().Bool(TIniKey::PrintModellbezeichnung);
        if (!StartExportThread(rec))
            ExportFailed();
        return;
    }
    // The period is the one the window's selection shows.
    rec.vonDatum = Host().Selection().VonDatum();
    rec.bisDatum = Host().Selection().BisDatum();
    rec.ExPDF = fCbExportPDF->isChecked();
    rec.ExCSV = fCbExportCSV->isChecked();
    rec.ExXML = fCbExportXML->isChecked();
    // The sender decides the kind of run: the mail button sends mail, while the entries backup
    // sets isBackUp and sends none.
    rec.ExEmail = Sender == fBtEmailExport;
    rec.ExZip = fCbExportZip->isChecked();
    rec.ExEmailAn = fEdEmailAn->text().trimmed();
    rec.ExEmailCC = fEdEmailCC->text().trimmed();
    rec.OrderByFlugleiter = vantrelo->Settings().Bool(TIniKey::ExportOrderByFlugleiter);
    rec.isBackUp = Sender == fBtBackupEintraege;
    rec.PrintModellbezeichnung = vantrelo->Settings().Bool(TIniKey::PrintModellbezeichnung);
    // Filled in before the record is saved, so the saved record carries the filter too.
    SetExportFilter(rec);
    // Stored before the start, also when it is refused for want of a format.
    if (fHasChangedExport) {
        fHasChangedExport = false;
        // A failed save is only reported; the export still starts.
        if (QString error; !vantrelo->Export().SaveIniDatenExport(rec, &error))
            ShowMessageToast(SaveErrorText(error));
    }
    if (!StartExportThread(rec))
        ExportFailed();
}

void TExportPage::btBackupStammdatenClick() {
    if (!Vantrelo() || Host().Jobs().IsRunning())
        return;
    TExportEinstRec rec;
    rec.Init();
    // A master-data backup is always a backup, dated today, with no mail.
    rec.vonDatum = Now();
    rec.bisDatum = Now();
    rec.ExStamm = CheckedStammArten();
    rec.ExZip = fCbExStammZip->isChecked();
    rec.isBackUp = true;
    rec.ExZipFilename = StammdatenZipName();
    // The record sets no entries format, so the check that a format is chosen rests on the
    // master-data kinds and the ZIP choice.
    if (!StartExportThread(rec)) {
        ExportFailed();
        fExpanderExportEintraege->SetExpanded(true);
    }
}

// Sets its own format, so it makes the PDF whatever the check boxes say.
void TExportPage::btShowPDFClick() {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo || Host().Jobs().IsRunning())
        return;
    TExportEinstRec rec;
    rec.Init();
    rec.vonDatum = Host().Selection().VonDatum();
    rec.bisDatum = Host().Selection().BisDatum();
    rec.ExPDF = true;
    rec.PDFAnzeigen = true;
    rec.OrderByFlugleiter = vantrelo->Settings().Bool(TIniKey::ExportOrderByFlugleiter);
    rec.PrintModellbezeichnung = vantrelo->Settings().Bool(TIniKey::PrintModellbezeichnung);
    SetExportFilter(rec);
    // A refused start is not passed to ExportFailed here, so the boxes do not turn red.
    StartExportThread(rec);
}

// --- upload ---

// A guest access valid today uploads whatever the entry's site. Without
// site accounts only the standard account counts.
bool TExportPage::AutoFtpUploadApplies(int FtpOrtId) const {
    TVantrelo* vantrelo = Vantrelo();
    // Nothing uploads automatically unless the setting is on and the database is connected.
    if (!vantrelo || !vantrelo->HasDBConnection() || !vantrelo->Settings().Bool(TIniKey::AutomatischerFtpUpload))
        return false;
    if (vantrelo->FtpAccounts().HatAktivenGastzugang())
        return true;
    // With no site accounts, the id becomes -1 and so asks for the standard account. With site
    // accounts and no site given, the selected site's account is asked for. Otherwise the entry's
    // own site is used.
    if (!vantrelo->FtpAccounts().HatGelaendeAbhaengigeFTPDaten())
        FtpOrtId = -1;
    else if (FtpOrtId == -1)
        FtpOrtId = Host().Selection().OrtId();
    TFTPRec scratch;
    // The account found is thrown away; only whether one exists counts.
    return vantrelo->FtpAccounts().GetFtpDaten(scratch, FtpOrtId, false);
}

void TExportPage::FtpUploadTap() {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo || !vantrelo->HasDBConnection())
        return;
    if (Host().Jobs().IsRunning()) {
        // Each upload sends the whole listed period: one that waits is enough.
        fUploadWaiting = true;
        return;
    }
    TExportEinstRec rec;
    rec.Init();
    SetExportFilter(rec);
    // A site set by the filter wins over the selected site.
    const int ortId = rec.FilterOrtId != -1 ? rec.FilterOrtId : Host().Selection().OrtId();
    // With site accounts the central object finds each site's account itself.
    if (!vantrelo->FtpAccounts().GetFtpDaten(rec.FtpRec, ortId, false) &&
        !vantrelo->FtpAccounts().HatGelaendeAbhaengigeFTPDaten()) {
        Prompter()->message(TranslateText(QStringLiteral("Keine FTP-Zugangsdaten hinterlegt!")));
        return;
    }
    rec.vonDatum = Host().Selection().VonDatum();
    rec.bisDatum = Host().Selection().BisDatum();
    // An upload is always a VTD export without a ZIP, sent over FTP, whatever the check boxes say.
    rec.ExXML = true;
    rec.ExFTP = true;
    rec.ExZip = false;
    // A guest uploads only the selected site's lines.
    if (rec.FtpRec.istGastZugang() && rec.FilterOrtId == -1) {
        if (const TOrt* ort = Host().Selection().Ort()) {
            rec.FilterOrt = ort->OrtsName().trimmed();
            rec.FilterOrtId = ort->ID();
        }
    }
    // The result is ignored: a refused start has already shown its message.
    StartExportThread(rec);
}

// --- the export job ---

bool TExportPage::StartExportThread(const TExportEinstRec& ExportEinst) {
    // Copied so the callbacks capture it by value; the caller's record need not outlive the job.
    const TExportEinstRec einst = ExportEinst;
    // With no format chosen, the overlay is hidden, the message shown and false returned, so the
    // callers can mark the failure.
    if (!einst.HasSelectExport()) {
        Host().Jobs().HideOverlay();
        Prompter()->message(TranslateText(QStringLiteral("Sie müssen ein Export-Format auswählen!")));
        return false;
    }
    TVantrelo* vantrelo = Vantrelo();
    // True comes back as soon as the request is made. The job starts only when permission is
    // granted, and a denial just shows a notice.
    vantrelo->HasPermission(
        [this, vantrelo, einst] {
            const TJobRef job = Host().Jobs().NewJob();
            // Without a job nothing else happens, and the frame stays enabled.
            if (!job)
                return;
            // The frame stays disabled for the job's length; AfterExport turns it on again.
            Host().SetFrameEnabled(false);
            fLbExportInfo->setText(TranslateText(QStringLiteral("Starte Export, bitte warten")) +
                                   QStringLiteral(" ..."));
            // AfterExport follows however the worker ends, also when it never started.
            job->RunWorker(
                [this, vantrelo, einst] {
                    TExportResultRec result;
                    result.Init();
                    // Each step the export reports on the worker is shown in the info label on the
                    // main thread.
                    vantrelo->Export().DoExport(einst, result, [this](const QString& step) {
                        RunOnMainThread([this, &step] { ShowExportStep(step); });
                    });
                    // What went wrong on the way is queued to the main thread before the answer.
                    for (const QString& notice : std::as_const(result.Notices)) ShowMessageToast(notice);
                    if (!result.resultStr.isEmpty()) {
                        // The upload's answer stays; every other result is a short notice.
                        const QString text = TranslateText(result.resultStr);
                        // A short notice is used for every result except an FTP upload's answer.
                        const bool isShort = !einst.ExFTP;
                        RunOnMainThread([&text, isShort] { ShowMessageToast(text, isShort); });
                    }
                },
                [this](const QString& error) { AfterExport(error); });
        },
        [] { ShowMessageToast(TranslateText(QStringLiteral("Berechtigungen für externen Speicherzugriff fehlen!"))); });
    return true;
}

void TExportPage::ShowExportStep(const QString& step) {
    fLbExportInfo->setText(step);
}

void TExportPage::AfterExport(const QString& error) {
    // An error is shown after the translated prefix, with a space between them.
    if (!error.isEmpty())
        ShowMessageToast(TranslateText(QStringLiteral("Fehler beim Export:")) + QLatin1Char(' ') + error);
    fLbExportInfo->setText(TranslateText(QStringLiteral("Export beendet")));
    Host().SetFrameEnabled(true);
    // Every export ends on the overview, whether it succeeded or not.
    Host().ShowUebersicht();
}
