#include "ui/overview/OverviewList.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <utility>

#include "core/FtpAccounts.h"
#include "core/Prompter.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "ui/overview/OverviewItemDelegate.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/widgets/PageControls.h"
#include "ui/window/PageHost.h"
#include "ui/window/Selection.h"

TOverviewList::TOverviewList(IPageHost& host, QWidget* parent) : QListView(parent), fHost(host) {
    setObjectName(QStringLiteral("lvVantrelo"));
    SetAccessibleCaption(this, QStringLiteral("Vantreloeinträge"));
    // The list query is the host's; reading it again keeps the line selected.
    fModel = fHost.myVantrelo();
    setModel(fModel);
    connect(fModel, &QAbstractItemModel::modelAboutToBeReset, this, &TOverviewList::KeepSelectedLine);
    connect(fModel, &QAbstractItemModel::modelReset, this, &TOverviewList::SelectKeptLine);
    // Rows read in or let go above what the view shows move it by their height.
    const auto keepAbove = [this](const QModelIndex&, int first, int) {
        if (first == 0 && fModel->rowCount() > 0)
            fScrollKept = {verticalScrollBar()->value(), verticalScrollBar()->maximum()};
    };
    const auto restoreAbove = [this] {
        if (!fScrollKept)
            return;
        const auto [value, maximum] = *std::exchange(fScrollKept, std::nullopt);
        executeDelayedItemsLayout();
        verticalScrollBar()->setValue(value + verticalScrollBar()->maximum() - maximum);
    };
    connect(fModel, &QAbstractItemModel::rowsAboutToBeInserted, this, keepAbove);
    connect(fModel, &QAbstractItemModel::rowsInserted, this, restoreAbove);
    connect(fModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, keepAbove);
    connect(fModel, &QAbstractItemModel::rowsRemoved, this, restoreAbove);
    // The top of the lines held is not the list's top: the piece above is read.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == verticalScrollBar()->minimum() && fModel->CanFetchBefore())
            fModel->FetchBefore();
    });
    setItemDelegate(new TOverviewItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->installEventFilter(this);
    installEventFilter(this);

    fMousePopUp = new QMenu(this);
    fMousePopUp->setObjectName(QStringLiteral("MousePopUp"));
    fMnuNotizErfassen = NamedAction(QStringLiteral("mnuNotizErfassen"), QStringLiteral("Notiz erfassen"), fMousePopUp);
    fMnuEintragEditieren =
        NamedAction(QStringLiteral("mnuEintragEditieren"), QStringLiteral("Eintrag bearbeiten"), fMousePopUp);
    fMnuFtpDownload =
        NamedAction(QStringLiteral("mnuFtpDownload"), QStringLiteral("Einträge per FTP aktualisieren"), fMousePopUp);
    connect(fMnuNotizErfassen, &QAction::triggered, this, [this] {
        if (currentIndex().isValid())
            emit NotizRequested(currentIndex().row());
    });

    fRefreshIndicator = new QProgressBar(this);
    fRefreshIndicator->setObjectName(QStringLiteral("lvVantreloRefreshIndicator"));
    fRefreshIndicator->setRange(0, 0);
    fRefreshIndicator->setTextVisible(false);
    fRefreshIndicator->hide();

    fLongTapTimer = new QTimer(this);
    fLongTapTimer->setSingleShot(true);
    fLongTapTimer->setInterval(QApplication::styleHints()->mousePressAndHoldInterval());
    connect(fLongTapTimer, &QTimer::timeout, this, &TOverviewList::LongTapFired);
}

// --- reading ---

// A filter whose site or pilot is not selected adds no condition. Names go
// in as bound values, so apostrophes and pattern signs are plain text.
bool TOverviewList::RefreshEintragListe(TDateTime von, TDateTime bis) {
    TVantrelo* vantrelo = fHost.Vantrelo();
    if (!vantrelo || !vantrelo->HasDBConnection())
        return false;
    const TSelection& selection = fHost.Selection();
    const TFilterRec& listFilter = selection.Filter();
    TOverviewListFilter filter;
    filter.von = von;
    filter.bis = bis;
    if (listFilter.Ort) {
        if (const TOrt* ort = selection.Ort()) {
            filter.hasOrt = true;
            filter.ortsName = ort->OrtsName();
            filter.ortId = ort->ID();
        }
    }
    if (listFilter.Pilot) {
        if (const TPilot* pilot = selection.Pilot()) {
            filter.hasPilot = true;
            filter.pilotName = pilot->GetBezeichnung();
        }
    }
    filter.nurOffene = listFilter.AktivePiloten;

    setUpdatesEnabled(false);
    if (!fModel->Open(vantrelo->DatabaseManager().Connection(), BuildOverviewStatement(filter)))
        ShowMessageToast(fModel->LastError());
    clearSelection();
    setCurrentIndex(QModelIndex());
    fPendingLineId = -1;
    if (fModel->rowCount() > 0)
        scrollToTop();
    setUpdatesEnabled(true);
    viewport()->update();
    return true;
}

void TOverviewList::KeepSelectedLine() {
    const int selected = SelectedEintragId();
    const int next = std::exchange(fNextLineId, -1);
    fKeptLineId = next >= 0 ? next : selected >= 0 ? selected : fPendingLineId;
}

// Only a line the list still holds is selected again: a list closed and
// opened again has lost its selection on the way.
void TOverviewList::SelectKeptLine() {
    const int id = fKeptLineId;
    fKeptLineId = -1;
    fPendingLineId = -1;
    if (!hasFocus()) {
        fPendingLineId = id;
        return;
    }
    if (const int row = id >= 0 ? fModel->RowOfEintrag(id) : -1; row >= 0)
        setCurrentIndex(fModel->index(row));
}

QModelIndex TOverviewList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // From the end the search goes up, from the first row down.
    const bool up = cursorAction == MoveUp || cursorAction == MovePrevious || cursorAction == MovePageUp ||
                    cursorAction == MoveLeft || cursorAction == MoveEnd;
    // The cursor near the top of the lines held: the piece above comes first.
    if (up && cursorAction != MoveEnd && currentIndex().row() < TOverviewListModel::kFetchLines / 2 &&
        fModel->CanFetchBefore())
        fModel->FetchBefore();
    const QModelIndex index = QListView::moveCursor(cursorAction, modifiers);
    // The first line from index on, a step at a time; none past the list's ends.
    const auto lineFrom = [this](QModelIndex found, int step) {
        while (found.isValid() && !(fModel->flags(found) & Qt::ItemIsSelectable)) {
            const int row = found.row() + step;
            found = row < 0 || row >= fModel->rowCount() ? QModelIndex() : fModel->index(row);
        }
        return found;
    };
    QModelIndex line = lineFrom(index, up ? -1 : 1);
    // A page up to the list's first header ends on the line below it.
    if (!line.isValid() && up)
        line = lineFrom(index, 1);
    return line.isValid() ? line : currentIndex();
}

void TOverviewList::focusInEvent(QFocusEvent* event) {
    if (const int id = std::exchange(fPendingLineId, -1); id >= 0 && !currentIndex().isValid())
        if (const int row = fModel->RowOfEintrag(id); row >= 0)
            setCurrentIndex(fModel->index(row));
    QListView::focusInEvent(event);
}

const TOverviewRow* TOverviewList::GetListItemByIndex(int index) const {
    if (index < 0 || index >= fModel->rowCount())
        return nullptr;
    return &fModel->Row(index);
}

int TOverviewList::GetListItemId(int index) const {
    return fModel->EintragId(index);
}

int TOverviewList::ListItemIndexAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(viewport()->mapFrom(this, pos));
    return index.isValid() ? index.row() : -1;
}

int TOverviewList::SelectedEintragId() const {
    return GetListItemId(currentIndex().row());
}

// --- the menu and the gestures ---

void TOverviewList::lvVantreloMouseDown(const QPoint& pos) {
    TVantrelo* vantrelo = fHost.Vantrelo();
    if (!vantrelo)
        return;
    const bool ftpVisible =
        vantrelo->HasDBConnection() && vantrelo->FtpAccounts().HatFTPDaten(fHost.Selection().OrtId());
    fMnuFtpDownload->setVisible(ftpVisible);
    const int index = ListItemIndexAt(pos);
    if (GetListItemId(index) >= 0) {
        fMnuNotizErfassen->setVisible(true);
        fMnuEintragEditieren->setVisible(true);
        // The line the menu acts on is the current one: the focus is the list's.
        setFocus(Qt::MouseFocusReason);
        setCurrentIndex(fModel->index(index));
    } else if (ftpVisible) {
        fMnuNotizErfassen->setVisible(false);
        fMnuEintragEditieren->setVisible(false);
        clearSelection();
        setCurrentIndex(QModelIndex());
    } else {
        return;
    }
    fMousePopUp->popup(mapToGlobal(pos));
}

bool TOverviewList::IsPullRefreshing() const {
    return fRefreshIndicator->isVisible();
}

void TOverviewList::StopPullRefresh() {
    fRefreshIndicator->hide();
}

void TOverviewList::PlaceRefreshIndicator() {
    fRefreshIndicator->setGeometry(width() / 4, 4, width() / 2, 8);
}

void TOverviewList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    PlaceRefreshIndicator();
    // The delegate sizes the texts by the list's width; rows are laid out anew.
    doItemsLayout();
}

bool TOverviewList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && ListMouseEvent(event))
        return true;
    if (watched == this && ListKeyEvent(event))
        return true;
    return QListView::eventFilter(watched, event);
}

void TOverviewList::StartPullRefresh() {
    fRefreshIndicator->show();
    fRefreshIndicator->raise();
    PlaceRefreshIndicator();
    emit PullRefresh();
}

// Enter on a line opens it as a long tap does, the context-menu key (or
// Shift+F10) opens the list's menu at the current line as the right
// button does, F5 reads the server's new entries as a pull does, End and
// Home (with Ctrl too) go to the last and the first line.
bool TOverviewList::ListKeyEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const QModelIndex current = currentIndex();
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        if (current.isValid() && (fModel->flags(current) & Qt::ItemIsSelectable))
            emit LongTap();
        return true;
    }
    if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        const QRect line = visualRect(current);
        // Without a current line, a point beside every line.
        lvVantreloMouseDown(line.isValid() ? viewport()->mapTo(this, line.center()) : QPoint(-1, -1));
        return true;
    }
    if (key->key() == Qt::Key_F5 && modifiers == Qt::NoModifier) {
        if (!IsPullRefreshing())
            StartPullRefresh();
        return true;
    }
    const bool toEnd = key->key() == Qt::Key_End;
    if ((toEnd || key->key() == Qt::Key_Home) && (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
        GoToEnd(toEnd);
        return true;
    }
    return false;
}

// The list holds pieces of the period: the last line is the period's
// last, read in place of those held, not the last of the pieces held. No
// line is kept on the way: the line current before is left behind.
void TOverviewList::GoToEnd(bool last) {
    selectionModel()->clearCurrentIndex();
    clearSelection();
    fPendingLineId = -1;
    if (!(last ? fModel->GoToLast() : fModel->GoToFirst()))
        ShowMessageToast(fModel->LastError());
    const int count = fModel->rowCount();
    for (int i = 0; i < count; ++i) {
        const QModelIndex index = fModel->index(last ? count - 1 - i : i, 0);
        if (fModel->flags(index) & Qt::ItemIsSelectable) {
            setCurrentIndex(index);
            // From the top, the day's header above the first line shows too.
            if (last)
                scrollTo(index);
            else
                scrollToTop();
            return;
        }
    }
}

void TOverviewList::LongTapFired() {
    if (!fPressed)
        return;
    fPressed = false;
    fPulling = false;
    const QModelIndex index = indexAt(fPressPos);
    if (!index.isValid() || !(fModel->flags(index) & Qt::ItemIsSelectable))
        return;
    setCurrentIndex(index);
    emit LongTap();
}

// The gestures from mouse (and synthesized touch) events: press and hold,
// double tap, right button, and a downward pull at the top.
bool TOverviewList::ListMouseEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                lvVantreloMouseDown(viewport()->mapTo(this, mouse->position().toPoint()));
                return true;
            }
            if (mouse->button() != Qt::LeftButton)
                return false;
            fPressPos = mouse->position().toPoint();
            fPressed = true;
            fPulling = verticalScrollBar()->value() == 0 && !IsPullRefreshing();
            fLongTapTimer->start();
            return false;
        }
        case QEvent::MouseMove: {
            if (!fPressed)
                return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint delta = mouse->position().toPoint() - fPressPos;
            if (delta.manhattanLength() > QApplication::startDragDistance())
                fLongTapTimer->stop();
            // A pull drags the list, not a selection.
            return fPulling && delta.y() > 0;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            fLongTapTimer->stop();
            const bool wasPressed = fPressed;
            fPressed = false;
            if (wasPressed && fPulling && mouse->position().toPoint().y() - fPressPos.y() >= kPullDistance) {
                fPulling = false;
                StartPullRefresh();
                return true;
            }
            fPulling = false;
            return !wasPressed;  // the release after a long tap was already handled
        }
        case QEvent::MouseButtonDblClick: {
            fLongTapTimer->stop();
            fPressed = false;
            emit DoubleTap();
            return true;
        }
        default:
            return false;
    }
}
