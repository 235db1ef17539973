/*
 * Builds the import hint as one row: a label taking the spare width and the import button at its
 * right end, reached by callers through btImport.
 */
#include "ui/window/ImportCallout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TImportCallout::TImportCallout(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LayoutNeueImportDaten"));
    auto* layout = new QHBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("neue Importdateien vorhanden"), this);
    text->setObjectName(QStringLiteral("lbNeueImportDaten"));
    fBtImport = new QPushButton(QStringLiteral("Import"), this);
    fBtImport->setObjectName(QStringLiteral("btImport"));
    // Stretch 1 gives the label all the free width, so the button keeps its own size.
    layout->addWidget(text, 1);
    layout->addWidget(fBtImport);
}
