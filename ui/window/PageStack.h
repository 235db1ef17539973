#pragma once
// The window's page stack (TabControl1): one page shown at a time, its
// tabs hidden, so only code changes the page. The stack is as high as the
// page shown needs: a tall page (the model page with its type lists) must
// not make the overview scroll. The width still counts every page, so
// none is cut off when it is shown.

#include <QList>
#include <QStackedWidget>

class QListWidgetItem;
class TPage;

class TPageStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit TPageStack(QWidget* parent);

    void AddPages(const QList<TPage*>& pages);
    const QList<TPage*>& AllPages() const { return fPages; }
    TPage* ActivePage() const;
    // The page with that page name (objectName); none for others.
    TPage* PageByName(const QString& name) const;

    // Every page makes its language-dependent texts anew; the page shown
    // stays shown, whatever a refilled picker reports.
    void RefreshLanguageDependentTexts();
    // A pick-list item or the finished model choice, handed to the page
    // whose control (Sender) opened the pick list.
    void AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item);
    void AfterModellauswahl(QWidget* Sender, const QList<int>& ModellIdArr);

private:
    void FitToCurrent();

    QList<TPage*> fPages;
};
