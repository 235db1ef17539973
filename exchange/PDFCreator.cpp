#include "PDFCreator.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>

#include "MainThread.h"
#include "Prompter.h"

namespace {
const QString FallbackFontFile = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");

// The writer may run on the export worker; the message box belongs to the
// main thread, and the worker waits until it has been closed.
void ShowMessageSynchron(const QString& text) {
    RunOnMainThread([&text] { ShowMessageDialog(text); });
}

// The document grows beside its output file, so that finishing it is a
// rename; where that folder cannot take it, the system's temporary folder.
std::unique_ptr<QTemporaryFile> OpenPartFile(const QString& folder) {
    for (const QString& dir : {folder, QDir::tempPath()}) {
        auto file = std::make_unique<QTemporaryFile>(JoinPdfPath(dir, QStringLiteral("vantrelo-XXXXXX.pdf.part")));
        if (!dir.isEmpty() && file->open())
            return file;
    }
    return nullptr;
}
}  // namespace

TPDFHelper::TPDFHelper() = default;

TPDFHelper::~TPDFHelper() {
    FreeDocument();
}

QString TPDFHelper::PageFontFamily() {
    static const QString family = [] {
        const QString tahoma = QStringLiteral("Tahoma");
        if (QFontDatabase::families().contains(tahoma, Qt::CaseInsensitive))
            return tahoma;
        // Liberation Sans has the widths of Arial, the nearest free match.
        const QString liberation = QStringLiteral("Liberation Sans");
        if (QFontDatabase::families().contains(liberation))
            return liberation;
        const QStringList loaded =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(FallbackFontFile));
        return loaded.isEmpty() ? liberation : loaded.first();
    }();
    return family;
}

bool TPDFHelper::HasPage() const {
    return fDocument && fPageCount > 0;
}

double TPDFHelper::GetLineHeight() {
    return HasPage() ? fPageFontSize : fFontSize;
}

double TPDFHelper::GetTextWidth(const QString& text) {
    return GetTextWidth(QStringView(text));
}

double TPDFHelper::GetTextWidth(QStringView text) {
    if (!HasPage())
        return 0;
    QString measured = text.toString();
    // Blanks count as "x" so that trailing blanks take room as well.
    measured.replace(QLatin1Char(' '), QLatin1Char('x'));
    return fPageMetrics->horizontalAdvance(measured);
}

void TPDFHelper::SetStrokeWidth(double value) {
    TPDFHelperBasis::SetStrokeWidth(value);
    if (fPage && fPage->isActive()) {
        QPen pen = fPage->pen();
        pen.setWidthF(value);
        fPage->setPen(pen);
    }
}

qsizetype TPDFHelper::GetFittingLength(QStringView text) {
    if (!HasPage() || text.isEmpty())
        return text.size();
    const double limit = std::trunc(TextBoundsWidth());
    // Only a line's worth of the text is ever measured: a window that
    // doubles until it no longer fits, then a search inside it. Widths grow
    // with every character, so this finds what measuring the whole text
    // would, at a cost that follows the line, not the text.
    qsizetype fits = 0;
    qsizetype tooLong = 0;
    for (qsizetype window = 64;; window *= 2) {
        if (window >= text.size()) {
            if (GetTextWidth(text) <= TextBoundsWidth())
                return text.size();
            tooLong = text.size();
            break;
        }
        const double width = GetTextWidth(text.left(window));
        if (width > limit) {
            // Between the cut-back limit and the full width: the whole text
            // may still fit, and is then written unwrapped.
            if (width <= TextBoundsWidth() && GetTextWidth(text) <= TextBoundsWidth())
                return text.size();
            tooLong = window;
            break;
        }
        fits = window;
    }
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (GetTextWidth(text.left(middle)) <= limit)
            fits = middle;
        else
            tooLong = middle;
    }
    if (fits > 0 && text[fits - 1].isHighSurrogate())
        --fits;
    if (fits == 0)
        fits = text[0].isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return fits;
}

void TPDFHelper::DrawText(double x, double y, const QString& text) {
    if (text.isEmpty() || !fPage || !fPage->isActive())
        return;
    // The position is the top of the text; Qt places the baseline.
    fPage->drawText(QPointF(x, y + fPageMetrics->ascent()), text);
}

double TPDFHelper::AddTextAt(double xPos, std::optional<double> yPos, const QString& text, bool incZeile) {
    // A text too long for one line goes on at the left margin of the next
    // line, as often as needed; each line gets its own page check. The rest
    // is a view into the text, so a long note is never copied line by line.
    QStringView rest(text);
    for (;;) {
        const double x = std::max(xPos, fRandLinks);
        double y = yPos ? *yPos : GetYPosFromAktZeile();
        yPos.reset();
        fAktYPos = y;
        if (y > GetTextBoundsHeight() + fRandOben) {
            CreateNewPage();
            y = GetYPosFromAktZeile();
        }
        const qsizetype fitting = GetFittingLength(rest);
        if (fitting < rest.size()) {
            DrawText(std::trunc(x), std::trunc(y), rest.left(fitting).toString());
            ++fAktZeile;
            rest = rest.mid(fitting);
            xPos = 0;
            continue;
        }
        DrawText(std::trunc(x), std::trunc(y), rest.toString());
        if (incZeile) {
            ++fAktZeile;
            return fRandLinks;
        }
        return x + GetTextWidth(rest);
    }
}

double TPDFHelper::AddText(const QString& text, bool incZeile) {
    return AddTextAt(fRandLinks, {}, text, incZeile);
}

double TPDFHelper::AddText(double xPos, const QString& text, bool incZeile) {
    return AddTextAt(xPos, {}, text, incZeile);
}

double TPDFHelper::AddText(double xPos, double yPos, const QString& text, bool incZeile) {
    return AddTextAt(xPos, yPos, text, incZeile);
}

void TPDFHelper::AddLine(const QString& text) {
    const double y = GetYPosFromAktZeile();
    fAktYPos = y;
    double length = TextBoundsWidth();
    if (!text.isEmpty())
        length = std::min(GetTextWidth(text), length);
    if (fPage && fPage->isActive()) {
        const double lineY = std::ceil(y + fPageFontSize / 2);
        fPage->drawLine(QLineF(std::ceil(fRandLinks), lineY, std::ceil(fRandLinks + length), lineY));
    }
    ++fAktZeile;
}

void TPDFHelper::AddPaperBorder() {
    if (!fPage || !fPage->isActive())
        return;
    const QPointF topLeft(std::trunc(fRandLinks), std::trunc(fRandOben));
    const QPointF bottomRight(std::trunc(fRandLinks + TextBoundsWidth()),
                              std::trunc(fRandOben + GetTextBoundsHeight()));
    fPage->setBrush(Qt::NoBrush);
    fPage->drawRect(QRectF(topLeft, bottomRight));
}

void TPDFHelper::AddPNGStream(const QByteArray& aStream, int Width, int Height, int x, int y) {
    // An image that cannot be read is left out without a message: the
    // report is still worth having without the signature.
    if (Width > 0 && Height > 0 && fPage && fPage->isActive()) {
        const QImage image = ScaledImage(aStream, Width, Height);
        if (!image.isNull())
            fPage->drawImage(QPointF(x, y), image);
    }
    fAktYPos = std::max(GetYPosFromAktZeile(), double(y) + Height);
    SetAktZeileByAktYPos();
}

QImage TPDFHelper::ScaledImage(const QByteArray& png, int width, int height) {
    // The PDF engine stores an image once per QImage it is given (by its
    // cache key): drawing the same pilot's signature from one cached image
    // keeps one copy in the file instead of one per logbook line.
    const QByteArray key = QByteArray::number(width) + 'x' + QByteArray::number(height) + ':' + png;
    if (const QImage* cached = fImageCache.object(key))
        return *cached;
    const QImage image = QImage::fromData(png);
    if (image.isNull())
        return image;
    const QImage scaled = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fImageCache.insert(key, new QImage(scaled));
    return scaled;
}

void TPDFHelper::AddBitmap(const QImage& bmp, int x) {
    const double y0 = GetYPosFromAktZeile();
    fAktYPos = y0 + bmp.height();
    if (!bmp.isNull() && fPage && fPage->isActive())
        fPage->drawImage(QRectF(x, std::ceil(y0), bmp.width(), bmp.height()), bmp);
    SetAktZeileByAktYPos();
}

void TPDFHelper::CreateNewDocument() {
    FreeDocument();
    const QString folder =
        fFileName.isEmpty() ? BuildOutputFileName(QString(), QString()) : QFileInfo(fFileName).absolutePath();
    fOutput = OpenPartFile(folder);
    if (!fOutput)
        fOutput = std::make_unique<QTemporaryFile>();
    fDocument = std::make_unique<QPdfWriter>(fOutput.get());
    fDocument->setResolution(72);
    fDocument->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    fDocument->setCreator(QStringLiteral("Vantrelo"));
    fPage = std::make_unique<QPainter>();
    CreateNewPage();
}

void TPDFHelper::CreateNewPage() {
    if (fDocument) {
        // The painter opens the first page itself; an output that could not
        // be opened leaves it inactive and the failure shows when finishing.
        if (fPageCount == 0) {
            if (fOutput->isOpen())
                fPage->begin(fDocument.get());
        } else if (fPage->isActive()) {
            fDocument->newPage();
        }
        ++fPageCount;
        fPageFontSize = fFontSize;
        fPageFont = QFont(PageFontFamily());
        fPageFont.setPixelSize(std::max(1, static_cast<int>(fFontSize)));
        fPageFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
        fPageMetrics.emplace(fPageFont, fDocument.get());
        if (fPage->isActive()) {
            fPage->setFont(fPageFont);
            fPage->setBrush(Qt::NoBrush);
            fPage->setPen(QPen(Qt::black, fStrokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        }
        fFontName = QFontInfo(fPageFont).family();
    }
    TPDFHelperBasis::CreateNewPage();
}

bool TPDFHelper::MoveIntoPlace(const QString& path, QString& error) {
    fOutput->close();
    fOutput->setAutoRemove(false);
    if (fOutput->rename(path))
        return true;
    fOutput->setAutoRemove(true);
    // Another folder or file system: copy, and let the file appear only
    // once it is complete.
    QSaveFile target(path);
    if (!fOutput->open() || !target.open(QIODevice::WriteOnly)) {
        error = target.errorString();
        return false;
    }
    while (!fOutput->atEnd()) {
        const QByteArray chunk = fOutput->read(1 << 16);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            break;
    }
    if (!fOutput->atEnd() || !target.commit()) {
        error = target.errorString();
        return false;
    }
    return true;
}

bool TPDFHelper::FinishDokument(const QString& aFileName, bool OpenDocument, const QString& subDirectory) {
    if (!fDocument)
        throw EPDFHelperError(QStringLiteral("Zuerst ein Dokument erzeugen (CreateNewDokument)"));
    const QString path = BuildOutputFileName(aFileName, subDirectory);
    QFile old(path);
    if (old.exists() && !old.remove()) {
        const QString error = path + QStringLiteral(": ") + old.errorString();
        FreeDocument();
        throw EPDFHelperError(error);
    }

    QString error;
    bool written = fPage->isActive() && fPage->end();
    if (!written)
        error = fOutput->isOpen() ? QStringLiteral("Die PDF konnte nicht erzeugt werden.") : fOutput->errorString();
    // A full disk shows here: the engine may close the file itself, and
    // closing reports what the last buffered write met.
    if (written && fOutput->isOpen())
        fOutput->flush();
    if (written && fOutput->error() != QFileDevice::NoError) {
        written = false;
        error = fOutput->errorString();
    }
    if (written)
        written = MoveIntoPlace(path, error);
    FreeDocument();

    if (!written) {
        ShowMessageSynchron(QStringLiteral("Fehler beim Schreiben der PDF: ") + error);
        return false;
    }
    if (OpenDocument)
        OpenPdfFile(path);
    return true;
}

void TPDFHelper::FreeDocument() {
    if (fPage && fPage->isActive())
        fPage->end();
    fPage.reset();
    fDocument.reset();
    fOutput.reset();
    fPageMetrics.reset();
    fPageCount = 0;
    fImageCache.clear();
}
