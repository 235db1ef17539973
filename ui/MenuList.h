#pragma once
// The main window's menu: a list with the header "Auswahl" that floats over
// the window with a shadow. Each item is a flat button named after its item.

#include <QFrame>

class QPushButton;
class QVBoxLayout;

class TMenuList : public QFrame {
    Q_OBJECT
public:
    explicit TMenuList(QWidget* parent);

    // Appends an item; text is shown as given (translate it before).
    QPushButton* AddItem(const QString& name, const QString& text);
    QList<QPushButton*> Items() const { return fItems; }
    // Sizes the list to its visible items.
    void Relayout();

signals:
    void ItemClicked(QPushButton* item);

private:
    QVBoxLayout* fLayout;
    QList<QPushButton*> fItems;
};
