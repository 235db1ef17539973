/*
 * Builds the floating menu panel: a shadowed frame with a bold header, then flat buttons added one
 * below the other by AddItem, each click reported as ItemClicked with its button. Relayout fits
 * the height to the items after changes.
 */
#include "MenuList.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TMenuList::TMenuList(QWidget* parent) : QFrame(parent), fLayout(new QVBoxLayout(this)) {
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
    fLayout->setSpacing(0);
    fLayout->addWidget(header);
}

QPushButton* TMenuList::AddItem(const QString& name, const QString& text) {
    auto* item = new QPushButton(text, this);
    item->setObjectName(name);
    item->setFlat(true);
    item->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
    fLayout->addWidget(item);
    fItems.append(item);
    // Capturing item lets the one ItemClicked signal tell the buttons apart.
    connect(item, &QPushButton::clicked, this, [this, item] { emit ItemClicked(item); });
    return item;
}

void TMenuList::Relayout() {
    fLayout->invalidate();
    fLayout->activate();
    // The width is kept; only the height follows the layout's new size hint.
    resize(width(), sizeHint().height());
}
