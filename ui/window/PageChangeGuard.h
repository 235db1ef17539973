#pragma once
// A hurried hand: the second click of a double click on "Speichern" lands
// where the next page has "Abmelden", and a key pressed twice acts twice.
// A click or key that reaches the window within the double-click interval
// of the input that changed the page was meant for the page before: it is
// dropped. The interval is counted in the events' own times, as the double
// click is; an event without a time (one a program made up) is never held.

#include <QObject>

class QWidget;

class TPageChangeGuard : public QObject {
    Q_OBJECT
public:
    // Watches every input of the application for window.
    explicit TPageChangeGuard(QWidget& window);
    // The page has just changed: input of the window within the interval
    // after the last input seen anywhere is dropped.
    void PageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& fWindow;
    // The time of the last click or key seen, in any window; 0 for none.
    quint64 fLastInput = 0;
    // The time of the input that changed the page; 0 while nothing is held.
    quint64 fHeldFrom = 0;
};
