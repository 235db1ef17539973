// The floor of the PDF batch run: "folder yyyy-mm-dd yyyy-mm-dd" reads the
// period's lines in the export's order with SQLite alone and draws them as
// the report's table in a bare GUI application on the offscreen platform,
// as the program's run does: A4 pages at 72 dpi in a 10 point font, a
// heading per site and day, each line's cells and model, and its signature
// scaled once per distinct signature. It links Qt Gui and SQLite only.
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "bench/floor/FloorSql.h"

namespace {

int DrawPdf(const std::string& folder, const std::string& von, const std::string& bis) {
    sqlite3* logbook = floorsql::Open(folder + "/Vantrelo.db", {});
    for (const char* table : {"select * from tbSteuerer", "select * from tbOrte", "select * from tbFlugmodelle"})
        floorsql::ReadAll(logbook, table);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(logbook,
                       "select PilotenName, Start, Ende, Gewichtsklassen, MotorTypCodes, Aufstiegsort, istFlugleiter, "
                       "hatSchulungsnachweis, Modellbezeichnung, Unterschrift from tbVantrelo where (Start >= ?) and "
                       "(Start < ?) order by Aufstiegsort, Start, PilotenName",
                       -1, &st, nullptr);
    const std::string after = floorsql::NextDay(bis);
    sqlite3_bind_text(st, 1, von.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, after.c_str(), -1, SQLITE_TRANSIENT);
    QPdfWriter pdf(QString::fromStdString(folder + "/floor.pdf"));
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter page(&pdf);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(10);
    page.setFont(font);
    const QFontMetricsF metrics(font, &pdf);
    const double bottom = pdf.height() - 40;
    const double line = metrics.height();
    const double xs[] = {20, 42, 64, 86, 240, 279, 318, 373};
    QHash<QByteArray, QImage> signatures;
    QString section;
    double y = 40;
    int rows = 0;
    const auto text = [st](int column) {
        const unsigned char* t = sqlite3_column_text(st, column);
        return QString::fromUtf8(t ? reinterpret_cast<const char*>(t) : "");
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        if (y + 3 * line > bottom) {
            pdf.newPage();
            y = 40;
        }
        const QString start = text(1);
        const QString heading = start.left(10) + u' ' + text(5);
        if (heading != section) {
            section = heading;
            y += line;
            page.drawText(QPointF(20, y + metrics.ascent()), heading);
            y += 2 * line;
        }
        const QString cells[] = {QString::number(rows),
                                 text(6) == u'1' ? QStringLiteral("x") : QString(),
                                 text(7) == u'1' ? QStringLiteral("x") : QString(),
                                 text(0),
                                 start.mid(11, 5),
                                 text(2).mid(11, 5),
                                 text(3),
                                 text(4)};
        for (int c = 0; c < 8; ++c)
            if (metrics.horizontalAdvance(cells[c]) > 0)
                page.drawText(QPointF(xs[c], y + metrics.ascent()), cells[c]);
        page.drawText(QPointF(86, y + line + metrics.ascent()), text(8));
        if (const int size = sqlite3_column_bytes(st, 9); size > 0) {
            const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(st, 9)), size);
            auto found = signatures.find(bytes);
            if (found == signatures.end())
                found = signatures.insert(
                    bytes, QImage::fromData(bytes).scaled(75, 25, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            page.drawImage(QPointF(460, y), *found);
        }
        y += std::max(2 * line, 27.0);
    }
    sqlite3_finalize(st);
    page.end();
    sqlite3_close(logbook);
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return DrawPdf(argv[1], argv[2], argv[3]) < 0;
}
