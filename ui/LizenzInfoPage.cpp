/*
 * Builds the licence page: a caption over a read-only box holding the licence text, then the
 * version label and the privacy button. The caption is kept only as a child found by its object
 * name, which NameControls ties to the licence box so a screen reader reads them together.
 */
#include "LizenzInfoPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Unlike the other pages it takes a plain parent widget, not the main dialog.
TLizenzInfoPage::TLizenzInfoPage(QWidget* parent)
    : TPage(QStringLiteral("tabLizenzInfo"), parent),
      fMemLizenzInfo(new QPlainTextEdit(this)),
      fLbAppVersion(new QLabel(QStringLiteral("App-Version:"), this)),
      fBtLinkDatenschutz(new QPushButton(QStringLiteral("Datenschutzerklärung"), this)) {
    auto* caption = new QLabel(QStringLiteral("Vantrelo Lizenzinformationen"), this);
    caption->setObjectName(QStringLiteral("lbLizenzCaption"));
    fMemLizenzInfo->setObjectName(QStringLiteral("memLizenzInfo"));
    fMemLizenzInfo->setReadOnly(true);
    fMemLizenzInfo->setPlainText(LizenzText());
    fLbAppVersion->setObjectName(QStringLiteral("lbAppVersion"));
    fBtLinkDatenschutz->setObjectName(QStringLiteral("btLinkDatenschutz"));
    PageLayout()->addWidget(caption);
    PageLayout()->addWidget(fMemLizenzInfo);
    PageLayout()->addWidget(fLbAppVersion);
    PageLayout()->addWidget(fBtLinkDatenschutz);
}

// Five German lines, each indented by two spaces and joined with CRLF; no line break follows the
// last.
QString TLizenzInfoPage::LizenzText() {
    return QStringList{
        QStringLiteral("  Vantrelo darf von Vereinen und Piloten kostenlos genutzt werden."),
        QStringLiteral("  Die Software wird ohne Gewähr und ohne Haftung für Folgeschäden bereitgestellt."),
        QStringLiteral(
            "  Für die Richtigkeit und die Sicherung der erfassten Daten ist der Nutzer selbst verantwortlich."),
        QStringLiteral("  Die Weitergabe veränderter Fassungen der Software ist nicht gestattet."),
        QStringLiteral("  Es gilt die Datenschutzerklärung des Herausgebers."),
    }
        .join(QStringLiteral("\r\n"));
}
