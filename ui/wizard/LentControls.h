#pragma once
// Controls of a page lent to another window for a while (the first-run
// wizard shows the pilot and signature pages' controls inside itself) and
// given back to the places they came from. The controls stay the page's
// own: their data and handlers do not change while they are away.

#include <QList>
#include <QPointer>
#include <QWidget>

class QBoxLayout;

class TLentControls {
public:
    TLentControls() = default;
    // The controls in the order they stand in their page.
    explicit TLentControls(QList<QWidget*> controls) : fControls(std::move(controls)) {}

    // Moves the controls, in their order, to the end of host's vertical
    // layout (made when host has none). Lending again first gives them back.
    void Lend(QWidget* host);
    // Puts every control back at the place it had in its page.
    void GiveBack();
    bool IsLent() const { return !fPlaces.isEmpty(); }

private:
    struct TPlace {
        QPointer<QWidget> control;
        QPointer<QBoxLayout> layout;
        int index = -1;
        int stretch = 0;
    };
    QList<QWidget*> fControls;
    QList<TPlace> fPlaces;
};
