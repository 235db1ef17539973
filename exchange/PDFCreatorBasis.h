#pragma once
// The page model of the PDF writer: paper, margins, the current line and
// vertical position, table rows and the output file name. Drawing is left to
// a concrete writer (TPDFHelper), so the line arithmetic stays independent
// of the PDF library.
//
// All positions and sizes are points (1/72 inch), origin at the top-left
// corner of the page, y growing downwards.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QByteArray;
class QImage;

enum TPDFHelperPaperSize { psA4, psA5, psA3, psA2, psA1, psA0, psLetter, psLegal, psUserDefined };

class TPDFHelperBasis {
public:
    using TNotifyEvent = std::function<void(TPDFHelperBasis* sender)>;

    // Millimetres to points; the layout has always used this factor, so
    // page positions stay where earlier reports put them.
    static constexpr double MMToPoints = 2.834;

    TPDFHelperBasis();
    virtual ~TPDFHelperBasis() = default;
    TPDFHelperBasis(const TPDFHelperBasis&) = delete;
    TPDFHelperBasis& operator=(const TPDFHelperBasis&) = delete;

    // Size of the font of pages made from now on.
    double FontSize() const { return fFontSize; }
    void SetFontSize(double value) { fFontSize = value; }
    // Left margin in points; set in millimetres.
    double RandLinks() const { return fRandLinks; }
    void SetRandLinks(double millimetres) { fRandLinks = millimetres * MMToPoints; }
    double TextBoundsWidth() const { return fPageWidth - fRandLinks - fRandRechts; }
    double StrokeWidth() const { return fStrokeWidth; }
    virtual void SetStrokeWidth(double value) { fStrokeWidth = value; }
    // Output folder; empty lets BuildOutputFileName choose one.
    QString ExternPath() const { return fExternPath; }
    void SetExternPath(const QString& value) { fExternPath = value; }
    // Setting it moves nothing else; SetAktZeileByAktYPos follows it.
    double AktYPos() const { return fAktYPos; }
    void SetAktYPos(double value) { fAktYPos = value; }
    const TNotifyEvent& OnAfterCreateNewPage() const { return fOnAfterCreateNewPage; }
    void SetOnAfterCreateNewPage(TNotifyEvent handler) { fOnAfterCreateNewPage = std::move(handler); }
    // Family of the page font, known once a page exists.
    QString FontName() const { return fFontName; }
    // Setting resolves the full path. An older file of that path stays until
    // a finished document replaces it.
    QString FileName() const { return fFileName; }
    void SetFileName(const QString& value);

    // Current line of the page, counted from 1.
    int AktZeile() const { return fAktZeile; }
    TPDFHelperPaperSize PaperSize() const { return fDefaultPaperSize; }
    int PageWidth() const { return fPageWidth; }
    int PageHeight() const { return fPageHeight; }

    virtual double GetLineHeight() = 0;
    // Width of a text in the page font, blanks measured as "x".
    virtual double GetTextWidth(const QString& text) = 0;
    void SetAktZeileByAktYPos();
    virtual void AddPaperBorder() = 0;
    // Each AddText returns the x at which text written next on the same
    // line would start (the left margin after a line advance).
    virtual double AddText(const QString& text, bool incZeile) = 0;
    virtual double AddText(double xPos, const QString& text, bool incZeile) = 0;
    virtual double AddText(double xPos, double yPos, const QString& text, bool incZeile) = 0;
    // A horizontal rule as long as the text measures (the whole text width
    // when empty); the text itself is not drawn.
    virtual void AddLine(const QString& text) = 0;
    // Draws an image (PNG bytes) scaled to Width x Height points at (x, y).
    virtual void AddPNGStream(const QByteArray& aStream, int Width, int Height, int x, int y) = 0;
    virtual void AddBitmap(const QImage& bmp, int x) = 0;
    virtual void CreateNewDocument() = 0;
    // A new document that will be written as fileName (its folder the
    // output folder), with that left margin in millimetres and font size.
    void CreateNewDocumentFor(const QString& fileName, double randLinksMM, double fontSize);
    virtual void CreateNewPage();
    // Writes the document into the file, replacing an older one only when
    // the new one is complete. False, with the reason in *error for the
    // caller to show, when it could not: no document, a folder in the
    // file's place, or a write of the document that failed (the system's
    // reason). Either way nothing is left behind and the document is gone.
    virtual bool FinishDokument(const QString& aFileName, bool OpenDocument, const QString& subDirectory,
                                QString* error = nullptr) = 0;

    double GetYPosFromAktZeile();
    // One call per printed line: row i holds the cells of line i, cell j is
    // written at cellXPos[j] and the line advances after the last cell.
    double AddCellText(const QList<QStringList>& cells, const QList<double>& cellXPos);
    void SetUserDefinedPaperSize(int aWidthMM, int aHeightMM);
    // Showing the file is the caller's task.
    virtual void OpenPdfFile(const QString& aFileName);

protected:
    double GetTextBoundsHeight() const { return fPageHeight - fRandOben - fRandUnten; }
    QString BuildOutputFileName(const QString& fileName, const QString& subDirectory) const;

    TNotifyEvent fOnAfterCreateNewPage;
    QString fFileName;
    TPDFHelperPaperSize fDefaultPaperSize = psA4;
    double fRandLinks = 10 * MMToPoints;
    double fRandRechts = 10 * MMToPoints;
    double fRandOben = 10 * MMToPoints;
    double fRandUnten = 10 * MMToPoints;
    int fPageWidth = 0;
    int fPageHeight = 0;
    double fStrokeWidth = 1.0;
    int fAktZeile = 1;
    double fAktYPos = 0;
    QString fExternPath;
    double fFontSize = 12.0;
    QString fFontName;

private:
    void SetPaperSize(TPDFHelperPaperSize size);
};

// Joins two path parts: an absolute second part stands alone, an empty one
// leaves the first, otherwise one separator goes between them.
QString JoinPdfPath(const QString& first, const QString& second);
