/*
 * Builds the scanner page from a picture control in a container, a see-through grid laid exactly
 * over the drawn picture, four dark veils around the grid's centre block, four corner marks inside
 * that block, and the status label above everything. PlaceGrid keeps the grid on the picture each
 * time ImageRectChanged fires. The page owns a TBarcodeManager and gives it the picture control
 * and the bracket widget. The manager sends found text to the host and status text to the label.
 * Entering the page starts the scan; leaving it stops a running one.
 */
#include "ui/exchange/QRScannerPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/exchange/BarcodeManager.h"
#include "ui/exchange/QrImageView.h"

namespace {

// Each corner mark is a 24 by 24 square, and its two painted bars are 3 pixels thick.
constexpr int kBracketSize = 24;
constexpr int kBracketStroke = 3;
const QColor kChartreuse(0x7F, 0xFF, 0x00);

// A corner mark: the two sides of its corner, no fill.
class TBracketCorner : public QWidget {
public:
    TBracketCorner(const QString& name, Qt::Corner corner, QWidget* parent) : QWidget(parent), fCorner(corner) {
        setObjectName(name);
        setFixedSize(kBracketSize, kBracketSize);
        // Marks and veils let mouse events through to the picture below them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Only the corner's two sides are filled. For TopRightCorner, left is false and top is true,
    // so the vertical bar starts at x 21 (24 minus 3) and runs the full height, and the horizontal
    // bar lies at y 0 and runs the full width.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int s = kBracketSize;
        const int t = kBracketStroke;
        const bool left = fCorner == Qt::TopLeftCorner || fCorner == Qt::BottomLeftCorner;
        const bool top = fCorner == Qt::TopLeftCorner || fCorner == Qt::TopRightCorner;
        painter.fillRect(left ? 0 : s - t, 0, t, s, kChartreuse);
        painter.fillRect(0, top ? 0 : s - t, s, t, kChartreuse);
    }

private:
    Qt::Corner fCorner;
};

QWidget* veil(const QString& name, QWidget* parent) {
    // The veil is a plain widget whose auto-filled window background is the translucent black, so
    // it needs no paint code.
    auto* rect = new QWidget(parent);
    rect->setObjectName(name);
    rect->setAttribute(Qt::WA_TransparentForMouseEvents);
    rect->setAutoFillBackground(true);
    QPalette palette = rect->palette();
    // Opacity 0.8 over the picture.
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 204));
    rect->setPalette(palette);
    return rect;
}

}  // namespace

TQRScannerPage::TQRScannerPage(IPageHost& host)
    : TPage(QStringLiteral("tabQRScanner"), host),
      fLbScanInfo(new QLabel(this)),
      fBarcodeImage(nullptr),
      fGridPanelLayout1(nullptr),
      fBracketsLayout(nullptr),
      fQRScanner(std::make_unique<TBarcodeManager>()) {
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("LayoutBarcodeContainer"));
    container->setMinimumSize(240, 240);
    auto* stack = new QVBoxLayout(container);
    stack->setContentsMargins(0, 0, 0, 0);
    fBarcodeImage = new TQrImageView(QStringLiteral("BarcodeImage"), container);
    stack->addWidget(fBarcodeImage);

    // Four columns and rows of a quarter each over the picture: the centre
    // two by two cells are the area decoded, the rest is veiled.
    auto* grid = new QWidget(fBarcodeImage);
    // The grid is a child of the picture control rather than of the page's layout, so it lies on
    // top of the picture and must be placed by hand in PlaceGrid.
    fGridPanelLayout1 = grid;
    grid->setObjectName(QStringLiteral("GridPanelLayout1"));
    grid->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        cells->setRowStretch(i, 1);
        cells->setColumnStretch(i, 1);
    }
    // Rows 0 and 3 are veiled across all four columns, and columns 0 and 3 only on rows 1 and 2,
    // so the four veils meet without overlapping and leave the centre open.
    cells->addWidget(veil(QStringLiteral("Rectangle15"), grid), 0, 0, 1, 4);
    cells->addWidget(veil(QStringLiteral("Rectangle18"), grid), 3, 0, 1, 4);
    cells->addWidget(veil(QStringLiteral("Rectangle16"), grid), 1, 0, 2, 1);
    cells->addWidget(veil(QStringLiteral("Rectangle17"), grid), 1, 3, 2, 1);
    fBracketsLayout = new QWidget(grid);
    fBracketsLayout->setObjectName(QStringLiteral("BracketsLayout"));
    // The marks sit in a 2 by 2 layout, each aligned to its outer corner, so they stay on the
    // corners of the centre block at any size.
    auto* corners = new QGridLayout(fBracketsLayout);
    corners->setContentsMargins(0, 0, 0, 0);
    corners->addWidget(new TBracketCorner(QStringLiteral("BracketLeftRectangle"), Qt::TopLeftCorner, fBracketsLayout),
                       0, 0, Qt::AlignLeft | Qt::AlignTop);
    corners->addWidget(
        new TBracketCorner(QStringLiteral("BracketTopRightRectangle"), Qt::TopRightCorner, fBracketsLayout), 0, 1,
        Qt::AlignRight | Qt::AlignTop);
    corners->addWidget(
        new TBracketCorner(QStringLiteral("BracketBottomLeftRectangle"), Qt::BottomLeftCorner, fBracketsLayout), 1, 0,
        Qt::AlignLeft | Qt::AlignBottom);
    corners->addWidget(
        new TBracketCorner(QStringLiteral("BracketBottomRightRectangle"), Qt::BottomRightCorner, fBracketsLayout), 1, 1,
        Qt::AlignRight | Qt::AlignBottom);
    // The bracket widget fills the centre two by two cells, which is the area the veils leave
    // open.
    cells->addWidget(fBracketsLayout, 1, 1, 2, 2);
    connect(fBarcodeImage, &TQrImageView::ImageRectChanged, this, &TQRScannerPage::PlaceGrid);
    // Called once here because no ImageRectChanged has come yet before the first resize or
    // picture.
    PlaceGrid();

    fLbScanInfo->setObjectName(QStringLiteral("lbScanInfo"));
    fLbScanInfo->setAlignment(Qt::AlignCenter);
    PageLayout()->addWidget(fLbScanInfo);
    PageLayout()->addWidget(container, 1);

    // The manager draws frames into this same picture control, so the veil and marks move with
    // what it shows.
    fQRScanner->SetScanImage(fBarcodeImage);
    fQRScanner->SetBracketsLayout(fBracketsLayout);
    // A decoded text goes straight to the host; the page keeps none of it.
    fQRScanner->SetGetResult([this](const QString& text) { Host().HandleScanResult(text); });
    fQRScanner->SetOnChangeScanStatus([this](const QString& text) { ShowScanStatus(text); });
}

// Defined here, where TBarcodeManager is a complete type, because the unique_ptr needs the full
// type to delete it.
TQRScannerPage::~TQRScannerPage() = default;

void TQRScannerPage::PlaceGrid() {
    // The grid takes exactly the rectangle the picture is drawn in, so the veils never cover the
    // control's empty margins.
    fGridPanelLayout1->setGeometry(fBarcodeImage->ImageRect());
}

bool TQRScannerPage::CanUseScanner() const {
    return fQRScanner->CanUseScanner();
}

void TQRScannerPage::SetFrameSource(std::unique_ptr<TQrFrameSource> source) {
    fQRScanner->SetFrameSource(std::move(source));
}

// The scanner's own texts are shown as written.
void TQRScannerPage::ShowScanStatus(const QString& text) {
    fLbScanInfo->setText(text);
}

void TQRScannerPage::PageEntered() {
    fQRScanner->StarteScan();
}

void TQRScannerPage::PageLeft() {
    // StopScan is called only while scanning, so leaving a page whose scan never started does
    // nothing.
    if (fQRScanner->IsScanning())
        fQRScanner->StopScan();
}
