#include "ui/exchange/BarcodeManager.h"

#include <QApplication>
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

#include "ui/exchange/QrDecoder.h"
#include "ui/exchange/QrImageView.h"

namespace {

constexpr qint64 kCropInterval = 500;
constexpr int kMaxStars = 11;

}  // namespace

// --- the camera ---

TCameraFrameSource::TCameraFrameSource(QObject* parent) : TQrFrameSource(parent) {}

TCameraFrameSource::~TCameraFrameSource() {
    Stop();
}

bool TCameraFrameSource::Available() const {
    return !QMediaDevices::videoInputs().isEmpty();
}

bool TCameraFrameSource::Start(QString* error) {
    Stop();
    if (!Available()) {
        if (error)
            *error = QStringLiteral("no camera");
        return false;
    }
    if (!fCamera) {
        fCamera = new QCamera(QMediaDevices::defaultVideoInput(), this);
        fSession = new QMediaCaptureSession(this);
        fSink = new QVideoSink(this);
        fSession->setCamera(fCamera);
        fSession->setVideoSink(fSink);
        // The sink may report from the camera's thread; the frame becomes a
        // picture on the main thread.
        connect(
            fSink, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) {
                const QImage image = frame.toImage();
                if (!image.isNull())
                    emit FrameReady(image);
            },
            Qt::QueuedConnection);
        connect(fCamera, &QCamera::errorOccurred, this,
                [this](QCamera::Error, const QString& text) { emit Failed(text); });
    }
    if (fCamera->isFocusModeSupported(QCamera::FocusModeAuto))
        fCamera->setFocusMode(QCamera::FocusModeAuto);
    fCamera->start();
    if (fCamera->error() != QCamera::NoError) {
        if (error)
            *error = fCamera->errorString();
        return false;
    }
    return true;
}

void TCameraFrameSource::Stop() {
    if (fCamera)
        fCamera->stop();
}

bool TCameraFrameSource::IsActive() const {
    return fCamera && fCamera->isActive();
}

// --- the scanner ---

TBarcodeManager::TBarcodeManager(std::unique_ptr<TQrFrameSource> source, QObject* parent) : QObject(parent) {
    fScanPool.setMaxThreadCount(1);
    SetFrameSource(source ? std::move(source) : std::make_unique<TCameraFrameSource>());
    // Going to the background or ending stops the camera.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TBarcodeManager::HandleAppEvent);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TBarcodeManager::StopScan);
}

// A decode still running finishes first; its result, posted to this
// object, goes with it.
TBarcodeManager::~TBarcodeManager() {
    if (fSource)
        fSource->Stop();
    fScanPool.waitForDone();
}

void TBarcodeManager::SetFrameSource(std::unique_ptr<TQrFrameSource> source) {
    if (fSource)
        fSource->Stop();
    fSource = std::move(source);
    connect(fSource.get(), &TQrFrameSource::FrameReady, this, &TBarcodeManager::ParseBitmap);
    connect(fSource.get(), &TQrFrameSource::Failed, this, [this](const QString& error) {
        StopScan();
        fLastError = error;
        SetScanStatus(QStringLiteral("Kamera konnte nicht gestartet werden! ") + fLastError);
    });
}

void TBarcodeManager::HandleAppEvent(Qt::ApplicationState state) {
    // A desktop window that merely loses the focus keeps scanning.
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
        StopScan();
}

bool TBarcodeManager::CanUseScanner() const {
    return fSource && fSource->Available();
}

bool TBarcodeManager::IsScanning() const {
    return fSource && fSource->IsActive();
}

void TBarcodeManager::StarteScan() {
    // What the last scan cut out or is still decoding belongs to another
    // code: acting on it would check in the model shown before.
    ResetScan();
    SetScanStatus(QStringLiteral("Starte Scanner, bitte warten..."));
    QString error;
    if (!fSource || !fSource->Start(&error)) {
        StopScan();
        fLastError = error;
        SetScanStatus(QStringLiteral("Kamera konnte nicht gestartet werden! ") + fLastError);
        return;
    }
    fTakesFrames = true;
}

void TBarcodeManager::ResetScan() {
    ++fScanNumber;
    fScanInProgress = false;
    fFrameTake = 0;
    fScanBitmap = QImage();
    fProcessTime.invalidate();
}

// A decode still running goes on and reports what it finds; only a new
// scan makes it of no account.
void TBarcodeManager::StopScan() {
    fTakesFrames = false;
    if (fSource)
        fSource->Stop();
    fScanBitmap = QImage();
    fProcessTime.invalidate();
    if (fImgCamera) {
        QImage black(fImgCamera->Image().size().isEmpty() ? QSize(1, 1) : fImgCamera->Image().size(),
                     QImage::Format_ARGB32);
        black.fill(Qt::black);
        fImgCamera->SetImage(black);
    }
}

void TBarcodeManager::ParseBitmap(const QImage& frame) {
    // A frame the camera queued before it stopped is not shown over the
    // black picture, nor read in the next scan.
    if (!fTakesFrames)
        return;
    if (fImgCamera)
        fImgCamera->SetImage(frame);
    CropScanArea(frame);
    if (fScanInProgress)
        return;
    ++fFrameTake;
    if (fFrameTake % 2 != 0)
        return;
    // The mark goes up before the task starts, so no second one follows.
    fScanInProgress = true;
    const QImage copy = fScanBitmap.copy();
    // The destructor waits for the task, so the receiver outlives it.
    fScanPool.start([copy, receiver = this, scan = fScanNumber] {
        QString text;
        QString error;
        const bool found = DecodeQrImage(copy, text, &error);
        QMetaObject::invokeMethod(
            receiver, [receiver, scan, found, text, error] { receiver->DecodeFinished(scan, found, text, error); },
            Qt::QueuedConnection);
    });
}

// The brackets lie over the picture as it is drawn, which keeps its
// proportions and so need not fill the control: their place is taken
// relative to ImageRect, the same rectangle the picture is drawn into,
// so the cut-out is exactly what the user sees inside them.
void TBarcodeManager::CropScanArea(const QImage& frame) {
    const QRect picture = fImgCamera ? fImgCamera->ImageRect() : QRect();
    if (!fBracketsLayout || picture.width() <= 0 || picture.height() <= 0) {
        fScanBitmap = frame;
        return;
    }
    if (fProcessTime.isValid() && fProcessTime.elapsed() < kCropInterval)
        return;
    fProcessTime.start();
    const QPoint origin = fBracketsLayout->mapTo(fImgCamera->window(), QPoint(0, 0)) -
                          fImgCamera->mapTo(fImgCamera->window(), QPoint(0, 0)) - picture.topLeft();
    const double scaleX = double(frame.width()) / picture.width();
    const double scaleY = double(frame.height()) / picture.height();
    const int left = int(origin.x() * scaleX);
    const int top = int(origin.y() * scaleY);
    const int width = int(fBracketsLayout->width() * scaleX);
    const int height = int(fBracketsLayout->height() * scaleY);
    // Brackets reaching past the picture frame only its part.
    fScanBitmap = frame.copy(QRect(left, top, width, height).intersected(frame.rect()));
}

void TBarcodeManager::DecodeFinished(int scan, bool found, const QString& text, const QString& error) {
    if (scan != fScanNumber)
        return;
    fScanInProgress = false;
    if (!found && !error.isEmpty()) {
        fLastError = error;
        SetScanStatus(fLastError);
        if (fOnGetScanResult)
            fOnGetScanResult(QString());
        return;
    }
    SetScanStatus(fScanStatus.size() < kMaxStars ? fScanStatus + QLatin1Char('*') : QStringLiteral("*"));
    if (!found)
        return;
    if (fOnGetScanResult)
        fOnGetScanResult(text);
    StopScan();
    QApplication::beep();
}

void TBarcodeManager::SetScanStatus(const QString& text) {
    fScanStatus = text;
    if (fOnGetScanStatus)
        fOnGetScanStatus(text);
}
