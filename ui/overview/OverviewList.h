#pragma once
// The overview's logbook list (lvVantrelo): the host's list query shown
// with its gestures. Press and hold (or Enter) on a line asks to open it, a
// double tap asks for the menu, the right button (or the context-menu key)
// opens the list's menu, and a downward pull at the top (or F5) asks for
// the server's new entries while an indicator runs. Reading the list
// again keeps the line selected; a line is made current only while the
// focus is in the list, as a screen reader reads the current line as the
// focused one: one kept meanwhile becomes current when the focus comes in.

#include <QListView>
#include <QPoint>
#include <optional>
#include <utility>

#include "core/DateTimeLib.h"

class IPageHost;
class QAction;
class QMenu;
class QProgressBar;
class QTimer;
class TOverviewListModel;
struct TOverviewRow;

class TOverviewList : public QListView {
    Q_OBJECT
public:
    TOverviewList(IPageHost& host, QWidget* parent);

    TOverviewListModel* ListModel() const { return fModel; }
    QMenu* MousePopUp() const { return fMousePopUp; }
    QAction* mnuNotizErfassen() const { return fMnuNotizErfassen; }
    QAction* mnuEintragEditieren() const { return fMnuEintragEditieren; }
    QAction* mnuFtpDownload() const { return fMnuFtpDownload; }

    // Lists the entries of von's day, or of the days von to bis when bis
    // lies after von, under the selection's filters that are on. False,
    // with nothing read, without a database.
    bool RefreshEintragListe(TDateTime von, TDateTime bis);
    // Items of the list, header items included; none / -1 outside.
    const TOverviewRow* GetListItemByIndex(int index) const;
    // The entry id of the item; -1 for a header or no item.
    int GetListItemId(int index) const;
    // The item under a point of the list (lvVantrelo coordinates); -1 when none.
    int ListItemIndexAt(const QPoint& pos) const;
    // The entry id of the selected line; -1 for none.
    int SelectedEintragId() const;
    // The list's menu at pos (lvVantrelo coordinates), for the line there.
    void lvVantreloMouseDown(const QPoint& pos);

    // Pull-to-refresh: the indicator runs from a completed pull until the
    // work it started ends (StopPullRefresh).
    bool IsPullRefreshing() const;
    void StopPullRefresh();
    QProgressBar* PullRefreshIndicator() const { return fRefreshIndicator; }
    // The drag distance a pull needs, in pixels.
    static constexpr int kPullDistance = 60;

signals:
    // A long tap (press and hold) on a line of the list, which is selected.
    void LongTap();
    // A double tap anywhere on the list.
    void DoubleTap();
    // A completed pull at the top of the list; the indicator runs.
    void PullRefresh();
    // The menu's "Notiz erfassen" on the line at index.
    void NotizRequested(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // A day's header is no stop of the cursor: it goes on to the next line
    // the way it went, or stays where it was when none lies that way.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    bool ListMouseEvent(QEvent* event);
    // The keys beside the list's gestures; true when the key was used.
    bool ListKeyEvent(QEvent* event);
    // The last line of the whole period (last) or the first one made current.
    void GoToEnd(bool last);
    void StartPullRefresh();
    void LongTapFired();
    void PlaceRefreshIndicator();
    // The line selected before the list is read again, selected again after.
    void KeepSelectedLine();
    void SelectKeptLine();

    IPageHost& fHost;
    TOverviewListModel* fModel = nullptr;
    QMenu* fMousePopUp = nullptr;
    QAction* fMnuNotizErfassen = nullptr;
    QAction* fMnuEintragEditieren = nullptr;
    QAction* fMnuFtpDownload = nullptr;
    QProgressBar* fRefreshIndicator = nullptr;
    int fKeptLineId = -1;
    // The line kept while the focus was elsewhere; current once it comes in.
    int fPendingLineId = -1;
    // The scroll bar's value and maximum before rows above changed.
    std::optional<std::pair<int, int>> fScrollKept;

    // Gesture state.
    QTimer* fLongTapTimer = nullptr;
    QPoint fPressPos;
    bool fPressed = false;
    bool fPulling = false;
};
