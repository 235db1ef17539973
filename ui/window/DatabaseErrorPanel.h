#pragma once
// Covers the main window when the logbook database can be neither opened
// nor created: a message and one button that closes the program. Made on
// a parent, it stands over the parent's whole area, also once the parent
// is resized.

#include <QWidget>

class QLabel;
class QPushButton;

class TDatabaseErrorPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDatabaseErrorPanel(QWidget* parent);

    QPushButton* CloseButton() const { return fCloseButton; }
    QLabel* MessageLabel() const { return fMessageLabel; }
    // The message as three translated lines; without the line about the
    // folder's rights when aboutRights is false (the reason lies elsewhere).
    static QString MessageText(bool aboutRights = true);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* fCloseButton;
    QLabel* fMessageLabel;
};
