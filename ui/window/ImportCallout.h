#pragma once
// The hint above the pages (LayoutNeueImportDaten) that files wait in the
// import folder, with the button that imports them (btImport).

#include <QWidget>

class QPushButton;

class TImportCallout : public QWidget {
    Q_OBJECT
public:
    explicit TImportCallout(QWidget* parent);

    QPushButton* btImport() const { return fBtImport; }

private:
    QPushButton* fBtImport;
};
