#pragma once
// The export page: what to export, with its settings folded into an expander.

#include "Page.h"

class QLabel;
class TExpander;

class TExportPage : public TPage {
    Q_OBJECT
public:
    explicit TExportPage(TVantreloMainDlg& main);

    QLabel* lbExportInfo() const { return fLbExportInfo; }
    TExpander* ExpanderExportEintraege() const { return fExpanderExportEintraege; }
    QLabel* lbGeraeteGuid() const { return fLbGeraeteGuid; }

    // The info line back at its caption; every page change does it.
    void ResetExportInfo();
    // The installation id as the export files carry it.
    void ShowExportId(const QString& appGuid);
    void ExpanderExportEintraegeClick();

    // Whether an automatic upload follows a save of an entry of that site.
    bool AutoFtpUploadApplies(int FtpOrtId) const;
    // The upload of the listed period; the automatic upload comes here too.
    void FtpUploadTap();

private:
    QLabel* fLbExportInfo;
    TExpander* fExpanderExportEintraege;
    QLabel* fLbGeraeteGuid;
};
