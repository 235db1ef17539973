/*
 * Builds the export page: a collapsed settings expander, a wrapping info line and the installation
 * id, stacked top to bottom; a header click toggles the expander, and the label texts are set by
 * translated captions when asked.
 */
#include "ExportPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Expander.h"
#include "SprachenLib.h"

TExportPage::TExportPage(TVantreloMainDlg& main)
    : TPage(QStringLiteral("tabExport"), main),
      fLbExportInfo(new QLabel(this)),
      fExpanderExportEintraege(
          new TExpander(QStringLiteral("ExpanderExportEintraege"), QStringLiteral("Einstellungen"), this)),
      fLbGeraeteGuid(new QLabel(QStringLiteral("Gerät ID:"), this)) {
    fLbExportInfo->setObjectName(QStringLiteral("lbExportInfo"));
    fLbExportInfo->setWordWrap(true);
    fLbGeraeteGuid->setObjectName(QStringLiteral("lbGeraeteGuid"));
    // The id is longer than the window is wide.
    fLbGeraeteGuid->setWordWrap(true);
    // Starts folded, so only the header shows until it is tapped.
    fExpanderExportEintraege->SetExpanded(false);
    PageLayout()->addWidget(fExpanderExportEintraege);
    PageLayout()->addWidget(fLbExportInfo);
    PageLayout()->addWidget(fLbGeraeteGuid);
    PageLayout()->addStretch();
    // The header only signals a click; the toggling itself happens in
    // ExpanderExportEintraegeClick.
    connect(fExpanderExportEintraege, &TExpander::HeaderClicked, this, &TExportPage::ExpanderExportEintraegeClick);
}

void TExportPage::ResetExportInfo() {
    fLbExportInfo->setText(TranslateText(QStringLiteral("Info:")));
}

void TExportPage::ShowExportId(const QString& appGuid) {
    // Example: appGuid abc gives the translated "Export ID:" caption, a space, then abc.
    fLbGeraeteGuid->setText(TranslateText(QStringLiteral("Export ID:")) + QLatin1Char(' ') + appGuid);
}

void TExportPage::ExpanderExportEintraegeClick() {
    fExpanderExportEintraege->Toggle();
}

// Not yet built: no automatic upload follows a save.
bool TExportPage::AutoFtpUploadApplies(int /*FtpOrtId*/) const {
    return false;
}

void TExportPage::FtpUploadTap() {}
