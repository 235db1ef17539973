#pragma once
// The licence and version page.

#include "ui/window/Page.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TLizenzInfoPage : public TPage {
    Q_OBJECT
public:
    explicit TLizenzInfoPage(IPageHost& host);

    QPlainTextEdit* memLizenzInfo() const { return fMemLizenzInfo; }
    QLabel* lbAppVersion() const { return fLbAppVersion; }
    QPushButton* btLinkDatenschutz() const { return fBtLinkDatenschutz; }

    // The licence text in German, one line per paragraph.
    static QString LizenzText();
    // The licence in the language applied, made from its German source.
    void RefreshLanguageDependentTexts() override;

private:
    QPlainTextEdit* fMemLizenzInfo;
    QLabel* fLbAppVersion;
    QPushButton* fBtLinkDatenschutz;
};
