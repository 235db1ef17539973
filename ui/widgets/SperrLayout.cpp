/*
 * Covers a window with a hidden child layer: a translucent rectangle filling it, an activity
 * indicator near its middle and a bold red label below. The layer filters its parent's resizes and
 * takes the parent's whole rect at each one, and again in ShowLayer. ShowLayer enables the
 * indicator and raises the layer above its siblings; HideLayer disables the indicator and hides
 * the layer.
 */
#include "ui/widgets/SperrLayout.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include "lang/ComposedText.h"

namespace {
// Alpha of the window colour: at 0.6, 40 % of what lies beneath shows through.
constexpr double kOpacity = 0.6;
constexpr int kIndicatorWidth = 120;

// Lets the window's content show through.
class TSperrRectangle : public QWidget {
public:
    explicit TSperrRectangle(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("SperrRectangle")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor fill = palette().color(QPalette::Window);
        fill.setAlphaF(kOpacity);
        painter.fillRect(rect(), fill);
    }
};
}  // namespace

TSperrLayout::TSperrLayout(QWidget& window)
    : QWidget(&window),
      fSperrRectangle(new TSperrRectangle(this)),
      fAniIndicator(new QProgressBar(fSperrRectangle)),
      fSperrLabel(new QLabel(fSperrRectangle)) {
    setObjectName(QStringLiteral("SperrLayout"));
    hide();

    // A range of nothing makes the bar run to and fro: it shows activity, not an amount.
    fAniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    fAniIndicator->setRange(0, 0);
    fAniIndicator->setTextVisible(false);
    fAniIndicator->setFixedWidth(kIndicatorWidth);

    fSperrLabel->setObjectName(QStringLiteral("SperrLabel"));
    SetComposedText(fSperrLabel,
                    {TTextPart::Caption(QStringLiteral("Bitte warten")), TTextPart::Data(QStringLiteral(" ..."))});
    // Its own colour, whatever the style says.
    QPalette palette = fSperrLabel->palette();
    // ARGB 0xFFFF0000 is fully opaque red.
    palette.setColor(QPalette::WindowText, QColor(0xFFFF0000));
    fSperrLabel->setPalette(palette);
    QFont font = fSperrLabel->font();
    font.setBold(true);
    fSperrLabel->setFont(font);
    fSperrLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    fSperrLabel->setMargin(20);

    auto* rectangle = new QVBoxLayout(fSperrRectangle);
    // The stretch above and the label's stretch of 1 below share the spare height evenly, so the
    // indicator stands near the middle and the label's bottom-aligned text ends 20 pixels above
    // the rectangle's bottom.
    rectangle->addStretch(1);
    rectangle->addWidget(fAniIndicator, 0, Qt::AlignCenter);
    rectangle->addWidget(fSperrLabel, 1);
    auto* layer = new QVBoxLayout(this);
    layer->setContentsMargins(0, 0, 0, 0);
    layer->addWidget(fSperrRectangle);

    // Covers the window's present rect until the window's first resize arrives.
    setGeometry(window.rect());
    window.installEventFilter(this);
}

void TSperrLayout::ShowLayer() {
    // Updates stay off while the geometry, showing and raising happen, so the layer is painted
    // once, in its final place.
    setUpdatesEnabled(false);
    fAniIndicator->setEnabled(true);
    setGeometry(parentWidget()->rect());
    show();
    // show() alone keeps the layer's place in the stacking order; raise puts it above siblings
    // made after it.
    raise();
    setUpdatesEnabled(true);
}

void TSperrLayout::HideLayer() {
    fAniIndicator->setEnabled(false);
    hide();
}

bool TSperrLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
