#include "ExportPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Expander.h"

TExportPage::TExportPage(QWidget* parent)
    : TPage(QStringLiteral("tabExport"), parent),
      fLbExportInfo(new QLabel(this)),
      fExpanderExportEintraege(
          new TExpander(QStringLiteral("ExpanderExportEintraege"), QStringLiteral("Einstellungen"), this)),
      fLbGeraeteGuid(new QLabel(QStringLiteral("Gerät ID:"), this)) {
    fLbExportInfo->setObjectName(QStringLiteral("lbExportInfo"));
    fLbExportInfo->setWordWrap(true);
    fLbGeraeteGuid->setObjectName(QStringLiteral("lbGeraeteGuid"));
    PageLayout()->addWidget(fExpanderExportEintraege);
    PageLayout()->addWidget(fLbExportInfo);
    PageLayout()->addWidget(fLbGeraeteGuid);
    PageLayout()->addStretch();
}
