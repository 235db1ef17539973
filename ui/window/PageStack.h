#pragma once
// The window's page stack (TabControl1): one page shown at a time, its
// tabs hidden, so only code changes the page. It holds the pages of the
// page table (PageTable.h), each made when it is first needed and put at
// its row's place among the pages made, so a page never opened costs
// nothing. The stack is as high as the page shown needs: a tall page (the
// model page with its type lists) must not make the overview scroll. The
// width counts every page made, so none is cut off when it is shown.

#include <QList>
#include <QStackedWidget>
#include <functional>
#include <typeinfo>

class IPageHost;
class QListWidgetItem;
class TPage;
struct TPageRow;

class TPageStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit TPageStack(QWidget* parent);

    // The pages of the table, made with host; made hears of each page as
    // soon as it has been made and added, before anyone uses it.
    void SetPageTable(IPageHost& host, std::function<void(TPage*)> made);
    // The page of the row of that name or class, made now when it has not
    // been; none for a page the table does not hold.
    TPage* Page(const QString& name);
    TPage* Page(const std::type_info& type);
    // The page when it has been made; none otherwise.
    TPage* MadePage(const QString& name) const;
    TPage* MadePage(const std::type_info& type) const;
    // Every page of the table made (tests that walk every page).
    void MakeAllPages();
    // The pages made so far, in the table's order.
    const QList<TPage*>& AllPages() const { return fPages; }
    TPage* ActivePage() const;

    // Every page made makes its language-dependent texts anew; the page
    // shown stays shown, whatever a refilled picker reports.
    void RefreshLanguageDependentTexts();
    // A pick-list item or the finished model choice, handed to the page
    // whose control (Sender) opened the pick list.
    void AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item);
    void AfterModellauswahl(QWidget* Sender, const QList<int>& ModellIdArr);

private:
    TPage* Make(const TPageRow& row);
    void FitToCurrent();

    IPageHost* fHost = nullptr;
    std::function<void(TPage*)> fMade;
    QList<TPage*> fPages;
};
