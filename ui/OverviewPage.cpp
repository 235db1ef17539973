#include "OverviewPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Expander.h"
#include "OverviewItemDelegate.h"
#include "OverviewListModel.h"
#include "SprachenLib.h"

namespace {
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Site, pilot and model names are data: a change of language leaves them.
QComboBox* dataCombo(const QString& name, const QString& hint, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setToolTip(hint);
    combo->setProperty(kKeepTextsProperty, true);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

QDateEdit* dateEdit(const QString& name, const QString& hint, QWidget* parent) {
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yy"));
    edit->setCalendarPopup(true);
    return edit;
}

QAction* namedAction(const QString& name, const QString& text, QMenu* menu) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

// A funnel: the mark that a filter is on.
QPixmap filterMarkPixmap() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xFF1E6FB0));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(
        QPolygon({QPoint(1, 2), QPoint(15, 2), QPoint(10, 8), QPoint(10, 14), QPoint(6, 12), QPoint(6, 8)}));
    return pixmap;
}
}  // namespace

TFilterPicker::TFilterPicker(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("AuswahlFilterArt"));
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->addWidget(namedLabel(QStringLiteral("lbAuswahlFilterArt"), QStringLiteral("Auswahl"), this), 1);
    fMark = namedLabel(QStringLiteral("ImageEintragsfilter"), QString(), this);
    fMark->setPixmap(filterMarkPixmap());
    fMark->hide();
    layout->addWidget(fMark);
    SetFillColor(QColor(kColorOhneFilter));
}

void TFilterPicker::SetFillColor(const QColor& color) {
    fFillColor = color;
    setStyleSheet(
        QStringLiteral("#AuswahlFilterArt { background-color: %1; border: 1px solid #A0A0A0; border-radius: 6px; }")
            .arg(color.name()));
}

void TFilterPicker::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TOverviewPage::TOverviewPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabUebersicht"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    CreateAuswahlStrip(layout);
    CreateList(layout);
    CreatePeriodStrip(layout);
    auto* modeHost = new QWidget(this);
    modeHost->setObjectName(QStringLiteral("LayoutEingabeMode"));
    fEingabeModeLayout = new QVBoxLayout(modeHost);
    fEingabeModeLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(modeHost);
}

// The strip's controls are made with the page; the window puts them into
// its selection-strip expander (AttachAuswahlStrip). Until then they stand
// at the top of the page.
void TOverviewPage::CreateAuswahlStrip(QVBoxLayout* layout) {
    fAuswahlStrip = new QWidget(this);
    fAuswahlStrip->setObjectName(QStringLiteral("LayoutAuswahl"));
    QWidget* content = fAuswahlStrip;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(4, 2, 4, 4);

    fCbGelaende = dataCombo(QStringLiteral("cbGelaende"),
                            QStringLiteral("Modellfluggelände auf dem man sich gerade befindet"), content);
    fLbBezPilot = namedLabel(QStringLiteral("lbBezPilot"), QStringLiteral("Pilot:"), content);
    fCbPilot = dataCombo(QStringLiteral("cbPilot"), QStringLiteral("Pilot für den Einträge erstellt werden"), content);
    fCbModell =
        dataCombo(QStringLiteral("cbModell"), QStringLiteral("Gewähltes Modell für einen neuen Eintrag"), content);
    fModellPopUp = new QMenu(fCbModell);
    fModellPopUp->setObjectName(QStringLiteral("ModellPopUp"));
    fMnuMultiModellauswahl =
        namedAction(QStringLiteral("mnuMultiModellauswahl"), QStringLiteral("Öffne Multi-Modellauswahl"), fModellPopUp);
    fCbModell->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fCbModell, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { fModellPopUp->popup(fCbModell->mapToGlobal(pos)); });
    fAuswahlFilterArt = new TFilterPicker(content);

    grid->addWidget(namedLabel(QStringLiteral("lbGelaende"), QStringLiteral("Gelände:"), content), 0, 0);
    grid->addWidget(fCbGelaende, 0, 1);
    grid->addWidget(fLbBezPilot, 1, 0);
    grid->addWidget(fCbPilot, 1, 1);
    grid->addWidget(namedLabel(QStringLiteral("lbModell"), QStringLiteral("Flugmodell(e):"), content), 2, 0);
    grid->addWidget(fCbModell, 2, 1);
    grid->addWidget(namedLabel(QStringLiteral("lbFiltern"), QStringLiteral("Filtern:"), content), 3, 0);
    grid->addWidget(fAuswahlFilterArt, 3, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(fAuswahlStrip);
}

void TOverviewPage::AttachAuswahlStrip(TExpander* expander) {
    if (!expander || fAuswahlStrip->parentWidget() == expander->Content())
        return;
    layout()->removeWidget(fAuswahlStrip);
    expander->ContentLayout()->addWidget(fAuswahlStrip);
    fAuswahlStrip->show();
}

void TOverviewPage::CreateList(QVBoxLayout* layout) {
    fLvVantrelo = new QListView(this);
    fLvVantrelo->setObjectName(QStringLiteral("lvVantrelo"));
    fModel = new TOverviewListModel(fLvVantrelo);
    fModel->setObjectName(QStringLiteral("myVantrelo"));
    fLvVantrelo->setModel(fModel);
    fLvVantrelo->setItemDelegate(new TOverviewItemDelegate(fLvVantrelo));
    fLvVantrelo->setSelectionMode(QAbstractItemView::SingleSelection);
    fLvVantrelo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fLvVantrelo->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fLvVantrelo->setContextMenuPolicy(Qt::PreventContextMenu);
    fLvVantrelo->viewport()->installEventFilter(this);
    layout->addWidget(fLvVantrelo, 1);

    fMousePopUp = new QMenu(fLvVantrelo);
    fMousePopUp->setObjectName(QStringLiteral("MousePopUp"));
    fMnuNotizErfassen = namedAction(QStringLiteral("mnuNotizErfassen"), QStringLiteral("Notiz erfassen"), fMousePopUp);
    fMnuEintragEditieren =
        namedAction(QStringLiteral("mnuEintragEditieren"), QStringLiteral("Eintrag bearbeiten"), fMousePopUp);
    fMnuFtpDownload =
        namedAction(QStringLiteral("mnuFtpDownload"), QStringLiteral("Einträge per FTP aktualisieren"), fMousePopUp);

    fRefreshIndicator = new QProgressBar(fLvVantrelo);
    fRefreshIndicator->setObjectName(QStringLiteral("lvVantreloRefreshIndicator"));
    fRefreshIndicator->setRange(0, 0);
    fRefreshIndicator->setTextVisible(false);
    fRefreshIndicator->hide();

    fLongTapTimer = new QTimer(this);
    fLongTapTimer->setSingleShot(true);
    fLongTapTimer->setInterval(QApplication::styleHints()->mousePressAndHoldInterval());
    connect(fLongTapTimer, &QTimer::timeout, this, &TOverviewPage::LongTapFired);
}

void TOverviewPage::CreatePeriodStrip(QVBoxLayout* layout) {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("LayoutZeitraum"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    fDeVonDatum = dateEdit(QStringLiteral("deVonDatum"), QStringLiteral("Einträge ab Datum anzeigen"), strip);
    fDeBisDatum = dateEdit(QStringLiteral("deBisDatum"), QStringLiteral("Einträge bis Datum anzeigen"), strip);
    fBtHeute = new QToolButton(strip);
    fBtHeute->setObjectName(QStringLiteral("btHeute"));
    fBtHeute->setToolTip(QStringLiteral("Alle Einträge von Heute anzeigen"));
    fBtHeute->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    fBtExportAuswahl = new QToolButton(strip);
    fBtExportAuswahl->setObjectName(QStringLiteral("btExportAuswahl"));
    fBtExportAuswahl->setToolTip(QStringLiteral("Vantrelo exportieren"));
    fBtExportAuswahl->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    row->addWidget(namedLabel(QStringLiteral("lbVonDatum"), QStringLiteral("(von)"), strip));
    row->addWidget(fDeVonDatum, 1);
    row->addWidget(namedLabel(QStringLiteral("lbBisDatum"), QStringLiteral("(bis)"), strip));
    row->addWidget(fDeBisDatum, 1);
    row->addWidget(fBtHeute);
    row->addWidget(fBtExportAuswahl);
    layout->addWidget(strip);
}

bool TOverviewPage::IsPullRefreshing() const {
    return fRefreshIndicator->isVisible();
}

void TOverviewPage::StopPullRefresh() {
    fRefreshIndicator->hide();
}

void TOverviewPage::PlaceRefreshIndicator() {
    fRefreshIndicator->setGeometry(fLvVantrelo->width() / 4, 4, fLvVantrelo->width() / 2, 8);
}

void TOverviewPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceRefreshIndicator();
    // The delegate sizes the texts by the list's width; rows are laid out anew.
    fLvVantrelo->doItemsLayout();
}

bool TOverviewPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fLvVantrelo->viewport() && ListMouseEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TOverviewPage::LongTapFired() {
    if (!fPressed)
        return;
    fPressed = false;
    fPulling = false;
    const QModelIndex index = fLvVantrelo->indexAt(fPressPos);
    if (!index.isValid() || !(fModel->flags(index) & Qt::ItemIsSelectable))
        return;
    fLvVantrelo->setCurrentIndex(index);
    emit lvVantreloLongTap();
}

// The list's gestures from mouse (and synthesized touch) events: press and
// hold, double tap, right button, and a downward pull at the top.
bool TOverviewPage::ListMouseEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                emit lvVantreloRightMouseDown(fLvVantrelo->viewport()->mapTo(fLvVantrelo, mouse->position().toPoint()));
                return true;
            }
            if (mouse->button() != Qt::LeftButton)
                return false;
            fPressPos = mouse->position().toPoint();
            fPressed = true;
            fPulling = fLvVantrelo->verticalScrollBar()->value() == 0 && !IsPullRefreshing();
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
                fRefreshIndicator->show();
                fRefreshIndicator->raise();
                PlaceRefreshIndicator();
                emit lvVantreloPullRefresh();
                // Nobody to do the work yet: the indicator must not run forever.
                if (!isSignalConnected(QMetaMethod::fromSignal(&TOverviewPage::lvVantreloPullRefresh)))
                    StopPullRefresh();
                return true;
            }
            fPulling = false;
            return !wasPressed;  // the release after a long tap was already handled
        }
        case QEvent::MouseButtonDblClick: {
            fLongTapTimer->stop();
            fPressed = false;
            emit lvVantreloDoubleTap();
            return true;
        }
        default:
            return false;
    }
}
