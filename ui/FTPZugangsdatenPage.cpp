/*
 * Builds the server-access page: a site picker, a hidden delete button and a QR text import
 * button, with FillSiteCombo loading the picker's sites from the central object through a combo
 * adapter.
 */
#include "FTPZugangsdatenPage.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "SprachenLib.h"
#include "VantreloObjects.h"
#include "WidgetPickers.h"

TFTPZugangsdatenPage::TFTPZugangsdatenPage(TVantreloMainDlg& main)
    : TPage(QStringLiteral("tabFTPZugangsdaten"), main),
      fCbFtpGelaende(new QComboBox(this)),
      fBtDeleteFTP(new QPushButton(this)),
      fBtFtpQrTextImport(new QPushButton(this)) {
    fCbFtpGelaende->setObjectName(QStringLiteral("cbFtpGelaende"));
    // Site names are data: a change of language leaves them, and their
    // length does not decide the window's width.
    fCbFtpGelaende->setProperty(kKeepTextsProperty, true);
    // At least eight characters plus the icon wide, rather than as wide as the longest site name.
    fCbFtpGelaende->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fCbFtpGelaende->setMinimumContentsLength(8);
    fBtDeleteFTP->setObjectName(QStringLiteral("btDeleteFTP"));
    fBtDeleteFTP->hide();
    fBtFtpQrTextImport->setObjectName(QStringLiteral("btFtpQrTextImport"));
    PageLayout()->addWidget(fCbFtpGelaende);
    PageLayout()->addWidget(fBtDeleteFTP);
    PageLayout()->addWidget(fBtFtpQrTextImport);
    PageLayout()->addStretch();
}

void TFTPZugangsdatenPage::FillSiteCombo() {
    // Before the central object exists the picker keeps whatever entries it has.
    if (!Vantrelo())
        return;
    TComboPicker picker(fCbFtpGelaende);
    Vantrelo()->FillComboOrte(picker, -1, true);
}
