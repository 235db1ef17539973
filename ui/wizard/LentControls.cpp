/*
 * Moves a page's controls into another widget's box layout and back. For each control, Lend
 * records the layout, position and stretch the control had, then appends it to the host. GiveBack
 * reinserts each control at its recorded place.
 */
#include "ui/wizard/LentControls.h"

#include <QBoxLayout>

namespace {
QBoxLayout* boxLayoutOf(QWidget* control) {
    // No box layout is found for a control without a parent, or whose parent's layout is not a box
    // layout. Such a control is recorded without a layout.
    return control->parentWidget() ? qobject_cast<QBoxLayout*>(control->parentWidget()->layout()) : nullptr;
}
}  // namespace

void TLentControls::Lend(QWidget* host) {
    GiveBack();
    if (!host)
        return;
    auto* target = qobject_cast<QBoxLayout*>(host->layout());
    if (!target)
        target = new QVBoxLayout(host);
    for (QWidget* control : fControls) {
        QBoxLayout* layout = boxLayoutOf(control);
        const int index = layout ? layout->indexOf(control) : -1;
        // All places are recorded before any control moves. For example, with two controls at
        // indexes 2 and 3 of one layout, moving the first before recording would make the second
        // read 2.
        fPlaces.append({control, layout, index, layout && index >= 0 ? layout->stretch(index) : 0});
    }
    for (const TPlace& place : std::as_const(fPlaces)) {
        if (place.layout)
            place.layout->removeWidget(place.control);
        target->addWidget(place.control, place.stretch);
        place.control->show();
    }
}

// In the order they were taken, so each index means what it meant then.
void TLentControls::GiveBack() {
    const QList<TPlace> places = fPlaces;
    fPlaces.clear();
    for (const TPlace& place : places) {
        // A control deleted while lent is skipped.
        if (!place.control)
            continue;
        if (QBoxLayout* current = boxLayoutOf(place.control))
            current->removeWidget(place.control);
        // A control without a recorded layout is only taken out of the host.
        if (place.layout) {
            place.layout->insertWidget(place.index, place.control, place.stretch);
            place.control->show();
        }
    }
}
