#pragma once
// The overview page: the first page of the main window's page stack. From
// top to bottom: the selection strip's controls (site, pilot, model, entry
// filter; the window shows them in its expander), the logbook list with its gestures, the period strip, and the place
// of the input-mode tabs. The page only shows and reports; the main window decides what a change means.

#include <QColor>
#include <QFrame>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QListView;
class QMenu;
class QAction;
class QProgressBar;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TExpander;
class TOverviewListModel;

// The filter picker: a rounded field with the caption "Auswahl" and the
// filter mark, clicked as a whole.
class TFilterPicker : public QFrame {
    Q_OBJECT
public:
    static constexpr QRgb kColorOhneFilter = 0xFFF0F8FF;
    static constexpr QRgb kColorMitFilter = 0xFFB0E0E6;

    explicit TFilterPicker(QWidget* parent);
    QColor FillColor() const { return fFillColor; }
    void SetFillColor(const QColor& color);
    QLabel* FilterMark() const { return fMark; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor fFillColor;
    QLabel* fMark;
};

class TOverviewPage : public QWidget {
    Q_OBJECT
public:
    explicit TOverviewPage(QWidget* parent = nullptr);

    // The selection strip's controls (LayoutAuswahl); AttachAuswahlStrip
    // moves them into the window's expander.
    QWidget* AuswahlStrip() const { return fAuswahlStrip; }
    void AttachAuswahlStrip(TExpander* expander);
    QComboBox* cbGelaende() const { return fCbGelaende; }
    QComboBox* cbPilot() const { return fCbPilot; }
    QComboBox* cbModell() const { return fCbModell; }
    QLabel* lbBezPilot() const { return fLbBezPilot; }
    TFilterPicker* AuswahlFilterArt() const { return fAuswahlFilterArt; }
    QListView* lvVantrelo() const { return fLvVantrelo; }
    TOverviewListModel* ListModel() const { return fModel; }
    QDateEdit* deVonDatum() const { return fDeVonDatum; }
    QDateEdit* deBisDatum() const { return fDeBisDatum; }
    QToolButton* btHeute() const { return fBtHeute; }
    QToolButton* btExportAuswahl() const { return fBtExportAuswahl; }
    QMenu* MousePopUp() const { return fMousePopUp; }
    QAction* mnuNotizErfassen() const { return fMnuNotizErfassen; }
    QAction* mnuEintragEditieren() const { return fMnuEintragEditieren; }
    QAction* mnuFtpDownload() const { return fMnuFtpDownload; }
    QMenu* ModellPopUp() const { return fModellPopUp; }
    QAction* mnuMultiModellauswahl() const { return fMnuMultiModellauswahl; }
    // Where the input-mode tabs (check-in, timer) go: below the period strip.
    QVBoxLayout* EingabeModeLayout() const { return fEingabeModeLayout; }

    // Pull-to-refresh: the indicator runs from a completed pull until the
    // work it started ends (StopPullRefresh).
    bool IsPullRefreshing() const;
    void StopPullRefresh();
    QProgressBar* PullRefreshIndicator() const { return fRefreshIndicator; }
    // The drag distance a pull needs, in pixels.
    static constexpr int kPullDistance = 60;

signals:
    // A long tap (press and hold) on a line of the list, which is selected.
    void lvVantreloLongTap();
    // A double tap anywhere on the list.
    void lvVantreloDoubleTap();
    // The right mouse button went down on the list (list coordinates).
    void lvVantreloRightMouseDown(const QPoint& pos);
    // A completed pull at the top of the list; the indicator runs.
    void lvVantreloPullRefresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateAuswahlStrip(QVBoxLayout* layout);
    void CreateList(QVBoxLayout* layout);
    void CreatePeriodStrip(QVBoxLayout* layout);
    bool ListMouseEvent(QEvent* event);
    void LongTapFired();
    void PlaceRefreshIndicator();

    QWidget* fAuswahlStrip = nullptr;
    QComboBox* fCbGelaende = nullptr;
    QComboBox* fCbPilot = nullptr;
    QComboBox* fCbModell = nullptr;
    QLabel* fLbBezPilot = nullptr;
    TFilterPicker* fAuswahlFilterArt = nullptr;
    QListView* fLvVantrelo = nullptr;
    TOverviewListModel* fModel = nullptr;
    QDateEdit* fDeVonDatum = nullptr;
    QDateEdit* fDeBisDatum = nullptr;
    QToolButton* fBtHeute = nullptr;
    QToolButton* fBtExportAuswahl = nullptr;
    QMenu* fMousePopUp = nullptr;
    QAction* fMnuNotizErfassen = nullptr;
    QAction* fMnuEintragEditieren = nullptr;
    QAction* fMnuFtpDownload = nullptr;
    QMenu* fModellPopUp = nullptr;
    QAction* fMnuMultiModellauswahl = nullptr;
    QVBoxLayout* fEingabeModeLayout = nullptr;
    QProgressBar* fRefreshIndicator = nullptr;

    // Gesture state of the list.
    QTimer* fLongTapTimer = nullptr;
    QPoint fPressPos;
    bool fPressed = false;
    bool fPulling = false;
};
