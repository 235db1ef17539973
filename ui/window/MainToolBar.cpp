/*
 * Builds the fixed tool bar from left to right: menu button, back button inside its own wrapping
 * widget, expanding caption, scan button and logo. The back and scan buttons are shown or hidden
 * later through the actions that addWidget returns, which are kept for that.
 */
#include "ui/window/MainToolBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ui/widgets/PageControls.h"

namespace {
// Auto-raise draws the button flat until the pointer is over it; the hint becomes its tooltip.
QToolButton* toolButton(const QString& name, const QString& text, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}
}  // namespace

QIcon VantreloIcon() {
    // Loaded from the program's resources by path on each call.
    return QIcon(QStringLiteral(":/vantrelo/vantrelo.svg"));
}

TMainToolBar::TMainToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("ToolBar1"));
    // Neither movable nor floatable, so the bar stays where the window put it.
    setMovable(false);
    setFloatable(false);

    fBtMenu = toolButton(QStringLiteral("btMenu"), QStringLiteral("☰"), QStringLiteral("Menü"), this);
    SetAccessibleCaption(fBtMenu, QStringLiteral("Menü"));
    addWidget(fBtMenu);
    auto* layoutBackButton = new QWidget(this);
    layoutBackButton->setObjectName(QStringLiteral("LayoutBackButton"));
    auto* backLayout = new QHBoxLayout(layoutBackButton);
    backLayout->setContentsMargins(0, 0, 0, 0);
    fBtZurueck = toolButton(QStringLiteral("btZurueck"), QStringLiteral("◀"), QStringLiteral("zurück zur Übersicht"),
                            layoutBackButton);
    // Read by where it leads: a page's own "zurück" leads elsewhere.
    SetAccessibleCaption(fBtZurueck, QStringLiteral("zurück zur Übersicht"));
    backLayout->addWidget(fBtZurueck);
    // The wrapper's action is kept, not the button's: hiding it hides the whole layout together
    // with the button.
    fBackButtonAction = addWidget(layoutBackButton);

    auto* caption = new QLabel(QStringLiteral("Vantrelo"), this);
    caption->setObjectName(QStringLiteral("lbCaption"));
    caption->setAlignment(Qt::AlignCenter);
    // Expanding takes the free width, pushing the scan button and logo to the right end.
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    addWidget(caption);

    fBtScanQR =
        toolButton(QStringLiteral("btScanQR"), QStringLiteral("QR"),
                   QStringLiteral("QR-Code Scannen zum Anmelden von Modellen oder Abmelden eines Piloten"), this);
    SetAccessibleCaption(fBtScanQR, QStringLiteral("QR Scanner"));
    fScanQRAction = addWidget(fBtScanQR);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    // Drawn at 32 by 32 pixels, with 4 pixels of margin on each side.
    logo->setPixmap(VantreloIcon().pixmap(32, 32));
    logo->setContentsMargins(4, 0, 4, 0);
    addWidget(logo);
}

void TMainToolBar::SetBackButtonVisible(bool visible) {
    fBackButtonAction->setVisible(visible);
}

void TMainToolBar::SetScanButtonVisible(bool visible) {
    fScanQRAction->setVisible(visible);
}
