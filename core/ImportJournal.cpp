#include "core/ImportJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/FileWriting.h"

namespace {

const char* const kArten[] = {"vtd", "vts", "zip"};
constexpr qint64 kMaxJournalBytes = 4096;

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

}  // namespace

bool TImportJournal::Read(std::optional<TEntry>& entry, QString* error) const {
    entry.reset();
    QFile file(fFileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, fFileName + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.read(kMaxJournalBytes);
    const QString kaputt = fFileName + QStringLiteral(": unlesbar");
    TEntry gelesen;
    bool kindRead = false;
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype gleich = line.indexOf(u'=');
        if (gleich < 0)
            return fail(error, kaputt);
        const QString key = line.left(gleich);
        const QString value = line.mid(gleich + 1);
        bool ok = true;
        if (key == QLatin1String("Art")) {
            kindRead = false;
            for (int i = 0; i < 3; ++i)
                if (value == QLatin1String(kArten[i])) {
                    gelesen.Kind = static_cast<TKind>(i);
                    kindRead = true;
                }
        } else if (key == QLatin1String("Datei")) {
            gelesen.File = value;
        } else if (key == QLatin1String("Stammart")) {
            const int art = value.toInt(&ok);
            ok = ok && art >= sa_None && art <= sa_Modell;
            gelesen.MasterKind = ok ? static_cast<TStammArt>(art) : sa_None;
        }
        // Other keys (journals of older versions counted the runs in
        // "Versuche") say nothing the import needs.
        if (!ok)
            return fail(error, kaputt);
    }
    // Only a plain name counts: the journal never leads out of the backup folder.
    const QString datei = gelesen.File;
    if (!kindRead || datei.isEmpty() || datei.contains(u'/') || datei.contains(u'\\') || datei == QLatin1String(".") ||
        datei == QLatin1String(".."))
        return fail(error, kaputt);
    entry = gelesen;
    return true;
}

bool TImportJournal::Write(const TEntry& entry, QString* error) {
    const QByteArray text = QStringLiteral("Art=%1\nDatei=%2\nStammart=%3\n")
                                .arg(QLatin1String(kArten[int(entry.Kind)]), entry.File)
                                .arg(int(entry.MasterKind))
                                .toUtf8();
    QString reason;
    if (!SaveWholeFile(fFileName, text, &reason))
        return fail(error, fFileName + QStringLiteral(": ") + reason);
    return true;
}

bool TImportJournal::Remove(QString* error) {
    QFile file(fFileName);
    if (!QFileInfo(fFileName).isSymLink() && !file.exists())
        return true;
    if (!file.remove())
        return fail(error, fFileName + QStringLiteral(": ") + file.errorString());
    return true;
}
