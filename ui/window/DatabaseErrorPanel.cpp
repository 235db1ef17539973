#include "ui/window/DatabaseErrorPanel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/Translate.h"

namespace {
// Fixed here rather than taken from the style, so the message stands out
// whatever style is active.
QFont boldFont(QFont font) {
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}
constexpr double kOpacity = 0.8;
}  // namespace

TDatabaseErrorPanel::TDatabaseErrorPanel(QWidget* parent)
    : QWidget(parent), fCloseButton(new QPushButton(this)), fMessageLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("NoDatabasePanel"));

    fMessageLabel->setObjectName(QStringLiteral("lbNoDatabase"));
    fMessageLabel->setText(DatabaseErrorText());
    fMessageLabel->setFont(boldFont(fMessageLabel->font()));
    QPalette palette = fMessageLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFFFF0000));
    fMessageLabel->setPalette(palette);
    fMessageLabel->setWordWrap(true);
    fMessageLabel->setAlignment(Qt::AlignCenter);
    // The label's own margin: contents margins of a frame are reset to its
    // frame width whenever it is polished, so they are gone once shown.
    fMessageLabel->setMargin(20);

    fCloseButton->setObjectName(QStringLiteral("btCloseNoDatabaseApp"));
    fCloseButton->setText(TranslateText(QStringLiteral("Anwendung schließen")));
    fCloseButton->setFont(boldFont(fCloseButton->font()));
    fCloseButton->setFixedHeight(50);
    fCloseButton->setStyleSheet(QStringLiteral("background-color: #9ACD32;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fMessageLabel, 1);
    layout->addWidget(fCloseButton);

    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
        raise();
        show();
    }
}

bool TDatabaseErrorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TDatabaseErrorPanel::paintEvent(QPaintEvent*) {
    // Translucent, so the disabled window shows through.
    QPainter painter(this);
    QColor background = palette().color(QPalette::Window);
    background.setAlphaF(kOpacity);
    painter.fillRect(rect(), background);
}
