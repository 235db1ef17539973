/*
 * Builds the licence page: a read-only box with the licence text, the app's version label and a
 * button that opens the privacy statement link. The licence is kept only as its German source in
 * LizenzText, and each language change translates it line by line into the box, while the version
 * label keeps its text.
 */
#include "ui/settings/LizenzInfoPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/VantreloObjects.h"
#include "exchange/ShowFileLib.h"
#include "lang/Translate.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/WebLinks.h"

TLizenzInfoPage::TLizenzInfoPage(IPageHost& host)
    : TPage(QStringLiteral("tabLizenzInfo"), host),
      fMemLizenzInfo(new QPlainTextEdit(this)),
      fLbAppVersion(new QLabel(this)),
      fBtLinkDatenschutz(new QPushButton(QStringLiteral("Datenschutzerklärung"), this)) {
    auto* caption = new QLabel(QStringLiteral("Vantrelo Lizenzinformationen"), this);
    caption->setObjectName(QStringLiteral("lbLizenzCaption"));
    fMemLizenzInfo->setObjectName(QStringLiteral("memLizenzInfo"));
    TieLabel(caption, fMemLizenzInfo);
    fMemLizenzInfo->setReadOnly(true);
    fMemLizenzInfo->setPlainText(LizenzText());
    fLbAppVersion->setObjectName(QStringLiteral("lbAppVersion"));
    // The version text is shown as it stands, never translated.
    fLbAppVersion->setText(QStringLiteral("App-") + TVantrelo::GetAppVersion());
    fLbAppVersion->setProperty(kKeepTextsProperty, true);
    fBtLinkDatenschutz->setObjectName(QStringLiteral("btLinkDatenschutz"));
    PageLayout()->addWidget(caption);
    PageLayout()->addWidget(fMemLizenzInfo);
    PageLayout()->addWidget(fLbAppVersion);
    PageLayout()->addWidget(fBtLinkDatenschutz);
    connect(fBtLinkDatenschutz, &QPushButton::clicked, this, [] { OpenExternal(DatenschutzLink(), false); });
}

void TLizenzInfoPage::RefreshLanguageDependentTexts() {
    // The German source is translated each time, not the box's current text, so switching
    // languages twice never translates a translation.
    SetMemoText(fMemLizenzInfo, TranslateLines(LizenzText()));
}

QString TLizenzInfoPage::LizenzText() {
    // Each paragraph is one line, with its leading blanks, joined by CR LF, so the line-by-line
    // translation meets one paragraph at a time.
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
