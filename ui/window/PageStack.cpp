#include "ui/window/PageStack.h"

#include "ui/window/Page.h"

TPageStack::TPageStack(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("TabControl1"));
    connect(this, &QStackedWidget::currentChanged, this, &TPageStack::FitToCurrent);
}

void TPageStack::AddPages(const QList<TPage*>& pages) {
    for (TPage* page : pages) {
        addWidget(page);
        fPages.append(page);
    }
    FitToCurrent();
}

TPage* TPageStack::ActivePage() const {
    return static_cast<TPage*>(currentWidget());
}

TPage* TPageStack::PageByName(const QString& name) const {
    for (TPage* page : fPages)
        if (page->objectName() == name)
            return page;
    return nullptr;
}

void TPageStack::RefreshLanguageDependentTexts() {
    QWidget* shown = currentWidget();
    for (TPage* page : std::as_const(fPages)) page->RefreshLanguageDependentTexts();
    setCurrentWidget(shown);
}

void TPageStack::AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) {
    for (TPage* page : std::as_const(fPages))
        if (page->AuswahlItemClick(Sender, Item))
            return;
}

void TPageStack::AfterModellauswahl(QWidget* Sender, const QList<int>& ModellIdArr) {
    for (TPage* page : std::as_const(fPages))
        if (page->AfterModellauswahl(Sender, ModellIdArr))
            return;
}

void TPageStack::FitToCurrent() {
    for (TPage* page : std::as_const(fPages))
        page->setSizePolicy(QSizePolicy::Preferred,
                            page == currentWidget() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    updateGeometry();
}
