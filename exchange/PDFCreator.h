#pragma once
// The PDF writer over Qt's PDF engine: A4 pages at 72 dots per inch, so the
// page model's points are the painter's units. Pages are streamed into a
// file of their own beside the output file while they are written and only
// renamed into place when the document is complete and every write of it
// succeeded, so a large report never sits in memory, and a failed write
// leaves no broken file and keeps an older file of the name.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>

#include "exchange/PDFCreatorBasis.h"
#include "exchange/PdfImageStore.h"

class QFile;
class QPainter;
class QPdfWriter;
class TCheckedOutput;

class TPDFHelper : public TPDFHelperBasis {
public:
    TPDFHelper();
    ~TPDFHelper() override;

    double GetLineHeight() override;
    double GetTextWidth(const QString& text) override;
    void SetStrokeWidth(double value) override;
    void AddPaperBorder() override;
    double AddText(const QString& text, bool incZeile) override;
    double AddText(double xPos, const QString& text, bool incZeile) override;
    double AddText(double xPos, double yPos, const QString& text, bool incZeile) override;
    void AddLine(const QString& text) override;
    void AddPNGStream(const QByteArray& aStream, int Width, int Height, int x, int y) override;
    void AddBitmap(const QImage& bmp, int x) override;
    void CreateNewDocument() override;
    void CreateNewPage() override;
    bool FinishDokument(const QString& aFileName, bool OpenDocument, const QString& subDirectory,
                        QString* error = nullptr) override;

    // Writes text on the current line at xPos and never wraps it: a text
    // wider than maxWidth is drawn smaller, so that it takes maxWidth.
    double AddTextFitted(double xPos, const QString& text, double maxWidth, bool incZeile);
    // A drawing of height points across the text width, from the current
    // line on, or from the top of a new page when it would pass the bottom
    // margin; text written next starts on the line below it. draw paints on
    // the page in points, its state put back afterwards.
    void AddDrawing(double height, const std::function<void(QPainter& painter, const QRectF& area)>& draw);

    // Paints on the current page outside the flow of lines (a page's
    // heading or footer in its margins): textArea is the area the lines
    // fill; the lines, the position and the painter's state stay as they
    // were. Nothing is painted where the page is not drawn.
    void PaintOnPage(const std::function<void(QPainter& painter, const QRectF& textArea)>& paint);
    // Documents made from now on are laid out, page by page, but drawn
    // nowhere and written into no file: they tell how many pages a
    // document will have, for a footer that names the last one.
    void SetCountPagesOnly(bool countOnly) { fCountPagesOnly = countOnly; }

    bool HasDocument() const { return fDocument != nullptr; }
    // Pages of the current document so far.
    int PageCount() const { return fPageCount; }

    // The report font: Tahoma where installed, else the metric-compatible
    // free font shipped with the system.
    static QString PageFontFamily();
    // The page font of that family and size, as drawn and measured.
    static QFont PageFont(const QString& family, double size);

private:
    bool HasPage() const;
    // Leading characters of text that fit into one line; at least one, so
    // that text bounds narrower than a character cannot stall the writer.
    qsizetype GetFittingLength(QStringView text);
    double GetTextWidth(QStringView text);
    // The Y of the line to write on (the current line, or yPos), after a
    // page break when it lies below the text area.
    double LineY(std::optional<double> yPos);
    double AddTextAt(double xPos, std::optional<double> yPos, const QString& text, bool incZeile);
    void DrawText(double x, double y, const QString& text);
    void FreeDocument();
    bool MoveIntoPlace(const QString& path, QString& error);

    std::unique_ptr<QFile> fOutput;
    std::unique_ptr<TCheckedOutput> fCheckedOutput;
    std::unique_ptr<QPdfWriter> fDocument;
    std::unique_ptr<QPainter> fPage;
    int fPageCount = 0;
    bool fCountPagesOnly = false;
    double fPageFontSize = 0;
    QFont fPageFont;
    std::optional<QFontMetricsF> fPageMetrics;
    // Each distinct signature is one image of the whole document.
    TPdfImageStore fImages;
};
