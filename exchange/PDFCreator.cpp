#include "exchange/PDFCreator.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "core/FileWriting.h"
#include "lang/Translate.h"

namespace {
const QString WineTahomaFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
const QString FallbackFontFile = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");

// The family of a font file that is not in the system's font folders.
QString LoadFontFile(const QString& file) {
    if (!QFileInfo::exists(file))
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
    return families.isEmpty() ? QString() : families.first();
}

// The document grows in a file of its own beside the output file, so that
// finishing it is a rename. It is made like any new file (not readable by
// its owner only, as a temporary file would be), so the report ends up
// with the mode of every other export.
std::unique_ptr<QFile> OpenPartFile(const QString& folder) {
    if (folder.isEmpty())
        return nullptr;
    // A run killed while writing leaves its part file behind; one program
    // runs at a time and writes one report at a time, so any such file is
    // a leftover.
    const QDir dir(folder);
    for (const QString& leftover :
         dir.entryList({QStringLiteral("vantrelo-*.pdf.part")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(leftover));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name =
            QStringLiteral("vantrelo-%1.pdf.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        auto file = std::make_unique<QFile>(JoinPdfPath(folder, name));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
        if (!file->exists())
            break;  // the folder refuses, the name was not taken
    }
    return nullptr;
}

}  // namespace

// The PDF engine pays no heed to what its writes return; this device passes
// the document on to its file and keeps the first write that did not take
// everything, so a full disk can never pass for a finished report.
class TCheckedOutput : public QIODevice {
public:
    explicit TCheckedOutput(QFileDevice& target) : fTarget(target) {}
    bool isSequential() const override { return true; }
    // The first write that did not take everything; empty while all did.
    QString LastError() const { return fLastError; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        if (!fLastError.isEmpty())
            return -1;
        if (!WriteAll(fTarget, data, len, &fLastError))
            return -1;
        return len;
    }

private:
    QFileDevice& fTarget;
    QString fLastError;
};

TPDFHelper::TPDFHelper() = default;

TPDFHelper::~TPDFHelper() {
    FreeDocument();
}

QString TPDFHelper::PageFontFamily() {
    static const QString family = [] {
        const QString tahoma = QStringLiteral("Tahoma");
        if (QFontDatabase::families().contains(tahoma, Qt::CaseInsensitive))
            return tahoma;
        // Debian's fonts-wine carries a face with Tahoma's widths, outside
        // the system's font folders.
        if (const QString wine = LoadFontFile(WineTahomaFile); !wine.isEmpty())
            return wine;
        // Liberation Sans has the widths of Arial, the nearest free match.
        const QString liberation = QStringLiteral("Liberation Sans");
        if (QFontDatabase::families().contains(liberation))
            return liberation;
        const QString loaded = LoadFontFile(FallbackFontFile);
        return loaded.isEmpty() ? liberation : loaded;
    }();
    return family;
}

QFont TPDFHelper::PageFont(const QString& family, double size) {
    QFont font(family);
    // At 72 dots per inch a pixel is a point; the size counts in whole points.
    font.setPixelSize(std::max(1, static_cast<int>(size)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    // No ligatures: a report's "fl" must stay two letters for searching and
    // copying its text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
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

double TPDFHelper::LineY(std::optional<double> yPos) {
    double y = yPos ? *yPos : GetYPosFromAktZeile();
    fAktYPos = y;
    if (y > GetTextBoundsHeight() + fRandOben) {
        CreateNewPage();
        y = GetYPosFromAktZeile();
    }
    return y;
}

double TPDFHelper::AddTextAt(double xPos, std::optional<double> yPos, const QString& text, bool incZeile) {
    // A text too long for one line goes on at the left margin of the next
    // line, as often as needed; each line gets its own page check. The rest
    // is a view into the text, so a long note is never copied line by line.
    QStringView rest(text);
    for (;;) {
        const double x = std::max(xPos, fRandLinks);
        const double y = LineY(yPos);
        yPos.reset();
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

double TPDFHelper::AddTextFitted(double xPos, const QString& text, double maxWidth, bool incZeile) {
    const double width = GetTextWidth(text);
    if (width <= maxWidth || maxWidth <= 0 || !fPage || !fPage->isActive())
        return AddText(xPos, text, incZeile);
    const double x = std::max(xPos, fRandLinks);
    const double y = LineY({});
    const double scale = maxWidth / width;
    // Shrunk towards the start of its baseline, so it stays on its line.
    fPage->save();
    fPage->translate(std::trunc(x), std::trunc(y) + fPageMetrics->ascent());
    fPage->scale(scale, scale);
    fPage->drawText(QPointF(0, 0), text);
    fPage->restore();
    if (incZeile) {
        ++fAktZeile;
        return fRandLinks;
    }
    return x + maxWidth;
}

void TPDFHelper::AddDrawing(double height, const std::function<void(QPainter&, const QRectF&)>& draw) {
    double y = GetYPosFromAktZeile();
    if (y + height > GetTextBoundsHeight() + fRandOben) {
        CreateNewPage();
        y = GetYPosFromAktZeile();
    }
    if (fPage && fPage->isActive()) {
        fPage->save();
        draw(*fPage, QRectF(fRandLinks, y, TextBoundsWidth(), height));
        fPage->restore();
    }
    fAktYPos = y + height;
    SetAktZeileByAktYPos();
    // The line counter rounds down, into the drawing.
    ++fAktZeile;
}

void TPDFHelper::PaintOnPage(const std::function<void(QPainter&, const QRectF&)>& paint) {
    if (!fPage || !fPage->isActive())
        return;
    fPage->save();
    paint(*fPage, QRectF(fRandLinks, fRandOben, TextBoundsWidth(), GetTextBoundsHeight()));
    fPage->restore();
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
        const QImage image = fImages.Scaled(aStream, Width, Height);
        if (!image.isNull())
            fPage->drawImage(QPointF(x, y), image);
    }
    fAktYPos = std::max(GetYPosFromAktZeile(), double(y) + Height);
    SetAktZeileByAktYPos();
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
    // Where that folder cannot take it, the system's temporary folder: the
    // finished document is copied from there.
    if (!fCountPagesOnly) {
        fOutput = OpenPartFile(folder);
        if (!fOutput)
            fOutput = OpenPartFile(QDir::tempPath());
    }
    if (fOutput) {
        fCheckedOutput = std::make_unique<TCheckedOutput>(*fOutput);
        fCheckedOutput->open(QIODevice::WriteOnly);
        fDocument = std::make_unique<QPdfWriter>(fCheckedOutput.get());
    } else {
        fDocument = std::make_unique<QPdfWriter>(QString());
    }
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
            if (fCheckedOutput)
                fPage->begin(fDocument.get());
        } else if (fPage->isActive()) {
            fDocument->newPage();
        }
        ++fPageCount;
        fPageFontSize = fFontSize;
        fPageFont = PageFont(PageFontFamily(), fFontSize);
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
    // A rename replaces an older file of the name in one step: until then it
    // stays as it was.
    if (::rename(QFile::encodeName(fOutput->fileName()).constData(), QFile::encodeName(path).constData()) == 0) {
        fOutput.reset();
        return true;
    }
    // The reason is the rename's own, read before any other call can change
    // errno; only another file system is worth a copy.
    if (const int cause = errno; cause != EXDEV) {
        error = SystemErrorText(cause);
        return false;
    }
    // Another file system: copy, and let the file appear only once it is
    // complete.
    QSaveFile target(path);
    if (!fOutput->open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        error = target.errorString();
        return false;
    }
    while (!fOutput->atEnd()) {
        const QByteArray chunk = fOutput->read(1 << 16);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            break;
    }
    if (!fOutput->atEnd()) {
        error = fOutput->error() != QFileDevice::NoError ? fOutput->errorString() : target.errorString();
        target.cancelWriting();
        target.commit();
        return false;
    }
    return CommitSaveFile(target, &error);
}

bool TPDFHelper::FinishDokument(const QString& aFileName, bool OpenDocument, const QString& subDirectory,
                                QString* error) {
    if (!fDocument) {
        if (error)
            *error = QStringLiteral("Zuerst ein Dokument erzeugen (CreateNewDokument)");
        return false;
    }
    const QString path = BuildOutputFileName(aFileName, subDirectory);
    // Only a file can be replaced; anything else in the way is the caller's
    // to report, before the document is thrown away.
    if (QFileInfo(path).isDir()) {
        if (error)
            *error = path + QStringLiteral(": ") + TranslateText(QStringLiteral("Ein Ordner steht im Weg."));
        FreeDocument();
        return false;
    }

    QString reason;
    bool written = fPage->isActive() && fPage->end();
    if (!written)
        reason = TranslateText(fOutput ? QStringLiteral("Die PDF konnte nicht erzeugt werden.")
                                       : QStringLiteral("Kein Ort für die PDF."));
    if (written && !fCheckedOutput->LastError().isEmpty()) {
        written = false;
        reason = fCheckedOutput->LastError();
    }
    // The file's own buffer, and the disk's: a full disk shows here at the
    // latest.
    if (written && !FlushFile(*fOutput, &reason))
        written = false;
    if (written && ::fsync(fOutput->handle()) != 0) {
        written = false;
        reason = SystemErrorText(errno);
    }
    if (written)
        written = MoveIntoPlace(path, reason);
    FreeDocument();

    if (!written) {
        if (error)
            *error = reason;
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
    fCheckedOutput.reset();
    // A document that was not put in place leaves nothing behind.
    if (fOutput) {
        fOutput->close();
        fOutput->remove();
        fOutput.reset();
    }
    fPageMetrics.reset();
    fPageCount = 0;
    fImages.Clear();
}
