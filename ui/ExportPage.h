#pragma once
// The export page: what to export, with its settings folded into an expander.

#include "Page.h"

class QLabel;
class TExpander;

class TExportPage : public TPage {
    Q_OBJECT
public:
    explicit TExportPage(QWidget* parent = nullptr);

    QLabel* lbExportInfo() const { return fLbExportInfo; }
    TExpander* ExpanderExportEintraege() const { return fExpanderExportEintraege; }
    QLabel* lbGeraeteGuid() const { return fLbGeraeteGuid; }

private:
    QLabel* fLbExportInfo;
    TExpander* fExpanderExportEintraege;
    QLabel* fLbGeraeteGuid;
};
