/*
 * Builds the floating menu frame and manages its items. AddItem puts a flat button into a vertical
 * layout inside a scroll area, and stores the button's action and kind in two hashes keyed by the
 * button. A click only emits ItemClicked with the button; the action runs when RunAction is called
 * for that button. Open and UpdateMenuItems set each item's visibility by its kind through
 * ShowItems. Relayout then sizes the frame to the visible items, capped by the height that Place
 * or PlaceBelow stored in fMaxHeight.
 */
#include "ui/window/MenuList.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/widgets/FocusLayer.h"
#include "ui/widgets/PageControls.h"

TMenuList::TMenuList(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("lbMenu"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(3, 3);
    setGraphicsEffect(shadow);

    auto* header = new QLabel(QStringLiteral("Auswahl"), this);
    header->setObjectName(QStringLiteral("lbMenuHeader"));
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);

    // Created without a parent; setWidget below hands it to the scroll area, which lays it out at
    // the area's width because widgetResizable is on.
    auto* items = new QWidget;
    items->setObjectName(QStringLiteral("lbMenuItems"));
    fItemLayout = new QVBoxLayout(items);
    fItemLayout->setContentsMargins(0, 0, 0, 0);
    fItemLayout->setSpacing(0);
    fItemArea = new QScrollArea(this);
    fItemArea->setObjectName(QStringLiteral("lbMenuScrollBox"));
    SetAccessibleCaption(fItemArea, QStringLiteral("Menü"));
    fItemArea->setFrameShape(QFrame::NoFrame);
    fItemArea->setWidgetResizable(true);
    fItemArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fItemArea->setWidget(items);
    // Tab stops at the items, not at the area that holds them.
    fItemArea->setFocusPolicy(Qt::NoFocus);
    fFocusLayer = new TFocusLayer(this, true);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(header);
    // Stretch 1 gives the scroll area all the height the header leaves, so when Relayout caps the
    // height, the items shrink and scroll.
    layout->addWidget(fItemArea, 1);
}

namespace {
constexpr int kMenuMargin = 8;
constexpr int kMenuWidth = 300;
}  // namespace

QPushButton* TMenuList::AddItem(const QString& name, const QString& text, std::function<void()> action,
                                TItemKind kind) {
    auto* item = new QPushButton(text, fItemArea->widget());
    item->setObjectName(name);
    item->setFlat(true);
    // A finger high: 24 pixels of text and the padding above and below.
    item->setStyleSheet(QStringLiteral("text-align: left; padding: 8px; min-height: 24px;"));
    fItemLayout->addWidget(item);
    fItems.append(item);
    // An item without an action gets no entry, so RunAction gets an empty function for it and runs
    // nothing.
    if (action)
        fActions.insert(item, std::move(action));
    fKinds.insert(item, kind);
    connect(item, &QPushButton::clicked, this, [this, item] { emit ItemClicked(item); });
    return item;
}

void TMenuList::RunAction(QPushButton* item) const {
    if (const auto action = fActions.value(item))
        action();
}

void TMenuList::ShowItems(bool reduced) {
    for (QPushButton* item : std::as_const(fItems)) {
        const TItemKind kind = fKinds.value(item);
        // With reduced true, only AlwaysShown items are visible; with false, Normal and
        // AlwaysShown items are; NeverShown items are hidden in both cases.
        item->setVisible(kind == TItemKind::AlwaysShown || (kind == TItemKind::Normal && !reduced));
    }
}

void TMenuList::UpdateMenuItems(bool reduced) {
    if (!isVisible())
        return;
    ShowItems(reduced);
    Relayout();
    raise();
    // The item that had the focus may have gone.
    fFocusLayer->TakeFocus();
}

void TMenuList::Open(bool reduced) {
    ShowItems(reduced);
    show();
    Relayout();
    raise();
}

bool TMenuList::CloseIfOpen() {
    if (!isVisible())
        return false;
    hide();
    return true;
}

int TMenuList::FullHeight() const {
    const QMargins margins = layout()->contentsMargins();
    // Item 0 of the outer layout is the header label added first in the constructor. Its hint, the
    // items widget's hint, the margins and both frame borders add up to the uncapped height.
    const int header = layout()->itemAt(0)->widget()->sizeHint().height();
    return margins.top() + header + fItemArea->widget()->sizeHint().height() + margins.bottom() + 2 * frameWidth();
}

void TMenuList::Place(const QPoint& pos, int width, int maxHeight) {
    fMaxHeight = maxHeight;
    setGeometry(QRect(pos, QSize(width, 0)));
    Relayout();
}

void TMenuList::PlaceBelow(int top) {
    const QWidget* window = parentWidget();
    // Example: texts that need 250 pixels in a 400-pixel window give qMax 300, then qMin with 384,
    // so 300; in a 280-pixel window the window wins with 264.
    const int width = qMin(qMax(sizeHint().width(), kMenuWidth), window->width() - 2 * kMenuMargin);
    Place(QPoint(kMenuMargin, top), width, window->height() - top - kMenuMargin);
    raise();
}

void TMenuList::Relayout() {
    // The inner layout goes first, so the items widget's size hint reflects the items just shown
    // or hidden before FullHeight reads it.
    fItemLayout->invalidate();
    fItemLayout->activate();
    layout()->invalidate();
    layout()->activate();
    // Capped by fMaxHeight and floored at 0, which covers a negative maximum from a top below the
    // window's usable height.
    resize(width(), qMax(0, qMin(FullHeight(), fMaxHeight)));
}
