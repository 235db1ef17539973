#pragma once
// The main window's menu: a list with the header "Auswahl" that floats over
// the window with a shadow. Each item is a flat button named after its item
// and runs its own action. When the window is too short for every item,
// the items scroll below the header, so each stays reachable.
//
// The keyboard: an open list takes the focus on its first item and gives
// it back where it was when it closes; Tab, Shift+Tab and the arrows Up
// and Down go round its items, Enter or Space runs one, and no key reaches
// the window's controls behind it. Escape closes it (the window's back key).

#include <QFrame>
#include <QHash>
#include <functional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TFocusLayer;

class TMenuList : public QFrame {
    Q_OBJECT
public:
    explicit TMenuList(QWidget* parent);

    // How UpdateMenuItems treats an item.
    enum class TItemKind { Normal, NeverShown, AlwaysShown };
    // Appends an item; text is shown as given (translate it before).
    QPushButton* AddItem(const QString& name, const QString& text, std::function<void()> action = {},
                         TItemKind kind = TItemKind::Normal);
    QList<QPushButton*> Items() const { return fItems; }
    // Runs the item's action.
    void RunAction(QPushButton* item) const;
    // Only while the list is visible: every item shown, or (reduced) only
    // the always-shown ones; the never-shown ones stay hidden either way.
    void UpdateMenuItems(bool reduced);
    // Shows the list with its items so decided first: the focus it takes
    // as it shows never stands on an item about to be hidden.
    void Open(bool reduced);
    // Places the list at pos with the width, as tall as its visible items
    // need but no taller than maxHeight; the items scroll beyond that.
    void Place(const QPoint& pos, int width, int maxHeight);
    // Below top in its window, as wide as its texts need (at least 300
    // pixels, at most the window's width) and as tall as the window allows.
    void PlaceBelow(int top);
    // Hides the list when it is shown; true when it was.
    bool CloseIfOpen();
    // Sizes the list anew after items were shown or hidden.
    void Relayout();
    QScrollArea* ItemArea() const { return fItemArea; }

signals:
    void ItemClicked(QPushButton* item);

private:
    // The height that shows every visible item at once.
    int FullHeight() const;
    void ShowItems(bool reduced);

    QVBoxLayout* fItemLayout;
    QScrollArea* fItemArea;
    TFocusLayer* fFocusLayer;
    QList<QPushButton*> fItems;
    QHash<QPushButton*, std::function<void()>> fActions;
    QHash<QPushButton*, TItemKind> fKinds;
    int fMaxHeight = QWIDGETSIZE_MAX;
};
