#pragma once
// Covers the main window when the logbook database can be neither opened
// nor created: a message and one button that closes the program. The
// owner keeps the panel over its whole area.

#include <QWidget>

class QLabel;
class QPushButton;

class TDatabaseErrorPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDatabaseErrorPanel(QWidget* parent);

    QPushButton* CloseButton() const { return fCloseButton; }
    QLabel* MessageLabel() const { return fMessageLabel; }
    // The message as three translated lines.
    static QString MessageText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* fCloseButton;
    QLabel* fMessageLabel;
};
