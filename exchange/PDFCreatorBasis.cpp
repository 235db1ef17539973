#include "exchange/PDFCreatorBasis.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

namespace {
struct TPaperPoints {
    int width;
    int height;
};

// Indexed by TPDFHelperPaperSize; psUserDefined keeps what was set.
constexpr TPaperPoints PaperPoints[] = {
    {595, 842}, {419, 595}, {842, 1190}, {1190, 1683}, {1683, 2382}, {2382, 3369}, {612, 792}, {612, 1008},
};
}  // namespace

// A4 is set here, so width and height hold a size before any other setter runs.
TPDFHelperBasis::TPDFHelperBasis() {
    SetPaperSize(psA4);
}

void TPDFHelperBasis::SetPaperSize(TPDFHelperPaperSize size) {
    fDefaultPaperSize = size;
    if (size == psUserDefined)
        return;
    fPageWidth = PaperPoints[size].width;
    fPageHeight = PaperPoints[size].height;
}

// SetPaperSize(psUserDefined) only records the choice and returns; the size itself comes from the
// millimetres converted with MMToPoints.
void TPDFHelperBasis::SetUserDefinedPaperSize(int aWidthMM, int aHeightMM) {
    SetPaperSize(psUserDefined);
    // nearbyint rounds halves to the even number under the default rounding mode.
    fPageWidth = static_cast<int>(std::nearbyint(aWidthMM * MMToPoints));
    fPageHeight = static_cast<int>(std::nearbyint(aHeightMM * MMToPoints));
}

double TPDFHelperBasis::GetYPosFromAktZeile() {
    return GetLineHeight() * fAktZeile + fRandOben;
}

void TPDFHelperBasis::SetAktZeileByAktYPos() {
    const double lineHeight = GetLineHeight();
    if (lineHeight <= 0)
        return;
    // A position computed from a line number must give that line back;
    // without the tolerance 38.34 - 28.34 may come out as 9.999... and
    // drop the line by one.
    fAktZeile = static_cast<int>(std::round((fAktYPos - fRandOben) / lineHeight * 1e6) / 1e6);
}

void TPDFHelperBasis::CreateNewPage() {
    fAktZeile = 1;
    fAktYPos = GetLineHeight() + fRandOben;
    if (fOnAfterCreateNewPage)
        fOnAfterCreateNewPage(this);
}

// Only a row's last cell moves on to the next line. A column without an X gets the left margin. An
// empty cells list returns the left margin.
double TPDFHelperBasis::AddCellText(const QList<QStringList>& cells, const QList<double>& cellXPos) {
    double result = fRandLinks;
    for (const QStringList& row : cells)
        for (qsizetype j = 0; j < row.size(); ++j)
            result = AddText(cellXPos.value(j, fRandLinks), row[j], j == row.size() - 1);
    return result;
}

void TPDFHelperBasis::OpenPdfFile(const QString&) {}

void TPDFHelperBasis::SetFileName(const QString& value) {
    fFileName = BuildOutputFileName(value, QString());
}

// An empty second gives first; an empty first or an absolute second gives second. ("/a/", "b")
// gives "/a/b".
QString JoinPdfPath(const QString& first, const QString& second) {
    if (second.isEmpty())
        return first;
    if (first.isEmpty() || QDir::isAbsolutePath(second))
        return second;
    if (first.endsWith(QLatin1Char('/')) || first.endsWith(QDir::separator()))
        return first + second;
    return first + QLatin1Char('/') + second;
}

QString TPDFHelperBasis::BuildOutputFileName(const QString& fileName, const QString& subDirectory) const {
    QString folder;
    if (!fExternPath.isEmpty()) {
        folder = JoinPdfPath(fExternPath, subDirectory);
        QDir().mkpath(folder);
    } else {
        // The first usable of the user's download, document and data folders.
        const QStandardPaths::StandardLocation candidates[] = {
            QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation, QStandardPaths::GenericDataLocation};
        // When no candidate can be created, the folder is the last one tried.
        for (auto location : candidates) {
            folder = JoinPdfPath(QStandardPaths::writableLocation(location), subDirectory);
            if (!folder.isEmpty() && QDir().mkpath(folder))
                break;
        }
    }
    return JoinPdfPath(folder, fileName);
}

// Path, margin and font size are set before CreateNewDocument, which starts the first page.
void TPDFHelperBasis::CreateNewDocumentFor(const QString& fileName, double randLinksMM, double fontSize) {
    const QFileInfo file(fileName);
    SetExternPath(file.absolutePath());
    SetFileName(file.absoluteFilePath());
    SetRandLinks(randLinksMM);
    SetFontSize(fontSize);
    CreateNewDocument();
}
