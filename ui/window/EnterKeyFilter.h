#pragma once
// Enter on a button of the window presses it, as Space does: a member who
// reaches "Speichern" or "Anmelden" by Tab acts with the key he acts with
// everywhere else (a dialog's buttons, the menu's items, a line of the
// list). A key that repeats while held presses nothing more.

#include <QObject>

class QWidget;

class TEnterKeyFilter : public QObject {
    Q_OBJECT
public:
    // Watches every key of the application. Made before anything else that
    // filters the application's keys, it sees a key last: a layer over the
    // window or the guard after a page change has dropped what it drops.
    explicit TEnterKeyFilter(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& fWindow;
};
