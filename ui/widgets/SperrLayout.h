#pragma once
// The wait overlay: a layer over the whole window (tool bar included) with
// a translucent rectangle, an activity indicator in its middle and the red
// text "Bitte warten ..." at its bottom. It follows the window's size.

#include <QWidget>

class QLabel;
class QProgressBar;

class TSperrLayout : public QWidget {
    Q_OBJECT
public:
    // Made hidden; window is the window it covers.
    explicit TSperrLayout(QWidget& window);

    QWidget* SperrRectangle() const { return fSperrRectangle; }
    QProgressBar* AniIndicator() const { return fAniIndicator; }
    QLabel* SperrLabel() const { return fSperrLabel; }

    // Shown in front of everything else in the window, the indicator running.
    void ShowLayer();
    void HideLayer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* fSperrRectangle;
    QProgressBar* fAniIndicator;
    QLabel* fSperrLabel;
};
