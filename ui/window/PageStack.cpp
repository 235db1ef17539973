/*
 * Makes pages from the page table on demand and keeps them in the stack in table order. Page looks
 * a page up among those already made, and otherwise builds it from its row with Make. Make inserts
 * the page without changing the current page, then calls the hook given to SetPageTable.
 * FitToCurrent runs on every page change and every insertion, and lets only the shown page's
 * height count.
 */
#include "ui/window/PageStack.h"

#include "ui/window/Page.h"
#include "ui/window/PageTable.h"

TPageStack::TPageStack(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("TabControl1"));
    connect(this, &QStackedWidget::currentChanged, this, &TPageStack::FitToCurrent);
}

void TPageStack::SetPageTable(IPageHost& host, std::function<void(TPage*)> made) {
    fHost = &host;
    fMade = std::move(made);
}

TPage* TPageStack::Page(const QString& name) {
    if (TPage* page = MadePage(name))
        return page;
    const TPageRow* row = PageRowOf(name.toLatin1().constData());
    return row ? Make(*row) : nullptr;
}

TPage* TPageStack::Page(const std::type_info& type) {
    if (TPage* page = MadePage(type))
        return page;
    const TPageRow* row = PageRowOf(type);
    return row ? Make(*row) : nullptr;
}

TPage* TPageStack::MadePage(const QString& name) const {
    for (TPage* page : fPages)
        if (page->objectName() == name)
            return page;
    return nullptr;
}

TPage* TPageStack::MadePage(const std::type_info& type) const {
    const TPageRow* row = PageRowOf(type);
    return row ? MadePage(QLatin1String(row->Name)) : nullptr;
}

void TPageStack::MakeAllPages() {
    for (const TPageRow& row : PageTable()) Page(QLatin1String(row.Name));
}

// At its row's place among the pages made, so the stack keeps the table's order.
TPage* TPageStack::Make(const TPageRow& row) {
    // Before SetPageTable no page can be made, so Page returns none.
    if (!fHost)
        return nullptr;
    int place = 0;
    // Example: with rows A, B, C and only C made, making B counts A as unmade and inserts B at 0,
    // ahead of C.
    for (const TPageRow& before : PageTable()) {
        if (&before == &row)
            break;
        place += MadePage(QLatin1String(before.Name)) != nullptr;
    }
    TPage* page = row.Make(*fHost);
    fPages.insert(place, page);
    // Not shown by being added, and no page change to report.
    const QSignalBlocker quiet(this);
    QWidget* shown = currentWidget();
    insertWidget(place, page);
    if (shown)
        setCurrentWidget(shown);
    FitToCurrent();
    if (fMade)
        fMade(page);
    return page;
}

TPage* TPageStack::ActivePage() const {
    return static_cast<TPage*>(currentWidget());
}

void TPageStack::RefreshLanguageDependentTexts() {
    QWidget* shown = currentWidget();
    for (TPage* page : std::as_const(fPages)) page->RefreshLanguageDependentTexts();
    setCurrentWidget(shown);
}

void TPageStack::AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) {
    // Pages are asked in table order, and the first page that returns true ends the search.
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
