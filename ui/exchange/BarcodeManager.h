#pragma once
// The camera QR scanner. Frames come from a frame source (the camera, or a
// test's pictures); each is shown, the area inside the bracket marks is
// cut out at most every 500 ms, and every second frame while no decode
// runs is decoded on a pool thread from a copy of that cut-out, so later
// frames never change what is being read. The first text found goes to
// GetResult; the camera then stops and the system beeps. Each scan starts
// afresh: no cut-out, no frame counted, and a decode of an earlier scan
// that is still running has nothing more to say.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;
class QWidget;
class TQrImageView;

// Where the scanner's frames come from.
class TQrFrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // A camera exists that could be started.
    virtual bool Available() const = 0;
    // (Re)starts the frames; false, with the reason, when that failed.
    virtual bool Start(QString* error) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

signals:
    // A new frame, on the main thread.
    void FrameReady(const QImage& frame);
    // The camera failed while it ran.
    void Failed(const QString& error);
};

// The system's default camera through Qt Multimedia.
class TCameraFrameSource : public TQrFrameSource {
    Q_OBJECT
public:
    explicit TCameraFrameSource(QObject* parent = nullptr);
    ~TCameraFrameSource() override;
    bool Available() const override;
    bool Start(QString* error) override;
    void Stop() override;
    bool IsActive() const override;

private:
    QCamera* fCamera = nullptr;
    QMediaCaptureSession* fSession = nullptr;
    QVideoSink* fSink = nullptr;
};

class TBarcodeManager : public QObject {
    Q_OBJECT
public:
    // Without a source the system's camera is used.
    explicit TBarcodeManager(std::unique_ptr<TQrFrameSource> source = nullptr, QObject* parent = nullptr);
    ~TBarcodeManager() override;

    void SetFrameSource(std::unique_ptr<TQrFrameSource> source);
    void StarteScan();
    void StopScan();
    // The camera is active.
    bool IsScanning() const;
    // A camera exists.
    bool CanUseScanner() const;

    void SetScanImage(TQrImageView* image) { fImgCamera = image; }
    // None: the whole picture is decoded. Otherwise what lies inside it
    // over the shown picture is decoded.
    void SetBracketsLayout(QWidget* layout) { fBracketsLayout = layout; }
    void SetGetResult(std::function<void(const QString&)> callback) { fOnGetScanResult = std::move(callback); }
    void SetOnChangeScanStatus(std::function<void(const QString&)> callback) { fOnGetScanStatus = std::move(callback); }
    QString LastError() const { return fLastError; }
    void SetLastError(const QString& error) { fLastError = error; }
    QString ScanStatus() const { return fScanStatus; }

    // One frame of the source: shown, cut out, perhaps decoded.
    void ParseBitmap(const QImage& frame);
    // The cut-out the next decode reads.
    const QImage& ScanBitmap() const { return fScanBitmap; }
    // Frames offered for decoding so far, and whether a decode runs.
    int FrameTake() const { return fFrameTake; }
    bool ScanInProgress() const { return fScanInProgress; }

private:
    void CropScanArea(const QImage& frame);
    // Forgets the cut-out, the counted frames and a decode still running.
    void ResetScan();
    void DecodeFinished(int scan, bool found, const QString& text, const QString& error);
    void SetScanStatus(const QString& text);
    void HandleAppEvent(Qt::ApplicationState state);

    std::unique_ptr<TQrFrameSource> fSource;
    TQrImageView* fImgCamera = nullptr;
    QImage fScanBitmap;
    // Time since the last cut-out; invalid before the first.
    QElapsedTimer fProcessTime;
    QWidget* fBracketsLayout = nullptr;
    std::function<void(const QString&)> fOnGetScanResult;
    // One decode at a time: the pool has one thread.
    QThreadPool fScanPool;
    bool fScanInProgress = false;
    int fFrameTake = 0;
    // Counts the scans started; a decode reports under the scan it began in.
    int fScanNumber = 0;
    // Between a camera started and stopped.
    bool fTakesFrames = false;
    QString fLastError;
    QString fScanStatus;
    std::function<void(const QString&)> fOnGetScanStatus;
};

// Asks for the camera permission; this platform grants it at once.
class TCameraPermissionHandler {
public:
    TCameraPermissionHandler(std::function<void()> onSuccess, std::function<void()> onDenied)
        : fOnSuccess(std::move(onSuccess)), fOnDenied(std::move(onDenied)) {}
    void hasCameraPermission() { DoPermissionResult(true); }

private:
    void DoPermissionResult(bool granted) {
        if (granted && fOnSuccess)
            fOnSuccess();
        else if (!granted && fOnDenied)
            fOnDenied();
    }
    std::function<void()> fOnSuccess;
    std::function<void()> fOnDenied;
};
