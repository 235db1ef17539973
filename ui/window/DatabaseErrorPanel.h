#pragma once
// Covers the main window when the logbook database can be neither opened
// nor created: a message and one button that closes the program. Made on
// a parent, it stands over the parent's whole area, also once the parent
// is resized.

#include <QWidget>

#include "ui/window/DatabaseErrorText.h"

class QLabel;
class QPushButton;

class TDatabaseErrorPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDatabaseErrorPanel(QWidget* parent);

    QPushButton* CloseButton() const { return fCloseButton; }
    QLabel* MessageLabel() const { return fMessageLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* fCloseButton;
    QLabel* fMessageLabel;
};
