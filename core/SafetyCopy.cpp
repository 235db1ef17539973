#include "core/SafetyCopy.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <tuple>

#include "core/DatabaseCopy.h"
#include "core/FileNaming.h"
#include "core/FileWriting.h"
#include "core/SafetyCopyRestore.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenBasisLib.h"
#include "lang/SprachenLib.h"
#include "lang/Translate.h"

namespace {

// The known SSH host keys of the club's servers (exchange/FtpLib.cpp):
// with them a restored installation still knows its servers.
const char* const kKnownHostsName = "known_hosts";
const QLatin1String kCopyPrefix("Vantrelo_Sicherung_");
const QLatin1String kBeforeRestoreSuffix("_vor_Wiederherstellung");
// Where a copy is put together, in the folder it goes to: named after the
// process, so a copy cut short is known by its process being gone.
const QLatin1String kWorkPrefix(".Vantrelo_Sicherung_");

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

QString located(const QString& path, const QString& reason) {
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

// The regular copies' names: their date, time and the number a second
// copy of the same second gets, compared as numbers.
const QRegularExpression& regularName() {
    static const QRegularExpression pattern(QStringLiteral("^Vantrelo_Sicherung_(\\d{8})_(\\d{6})(?:_(\\d+))?\\.zip$"));
    return pattern;
}

bool makeOwnFolder(const QString& folder, QString* error) {
    const bool existed = QFileInfo(folder).isDir();
    errno = 0;
    // Qt makes each folder with mkdir() and keeps its errno.
    if (!existed && !QDir().mkpath(folder))
        return fail(error, located(folder, SystemErrorText(errno ? errno : EACCES)));
    if (!existed)
        ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    return true;
}

// A plain file copied into the work folder, byte for byte.
bool copyPlainFile(const QString& source, const QString& target, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, located(source, in.errorString()));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return fail(error, located(source, in.errorString()));
    QFile out(target);
    QString reason;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, located(target, out.errorString()));
    if (!WriteAll(out, bytes.constData(), bytes.size(), &reason) || !FlushFile(out, &reason))
        return fail(error, located(target, reason));
    return true;
}

// Puts the finished archive under the first free name: never over a copy
// another run has just put there.
bool putInPlace(const QString& part, const QString& wanted, QString& fileName, QString* error) {
    for (;;) {
        fileName = GetUniqueFileName(wanted, QStringLiteral("_"));
        const QByteArray from = QFile::encodeName(part);
        const QByteArray to = QFile::encodeName(fileName);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        // A file system that cannot promise it (some USB sticks' FAT):
        // the name was free a moment ago.
        if ((errno == EINVAL || errno == ENOSYS) && ::rename(from.constData(), to.constData()) == 0)
            return true;
        return fail(error, located(fileName, SystemErrorText(errno)));
    }
}

// The newest regular copies stay, the one just made among them whatever
// its name says (a clock set back).
void keepNewest(const QString& folder, const QString& made) {
    struct TCopy {
        QString name;
        qint64 day, time, number;
    };
    QList<TCopy> copies;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = regularName().match(name);
        if (m.hasMatch() && name != QFileInfo(made).fileName())
            copies.append({name, m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong()});
    }
    std::sort(copies.begin(), copies.end(), [](const TCopy& a, const TCopy& b) {
        return std::tie(a.day, a.time, a.number) < std::tie(b.day, b.time, b.number);
    });
    // The one just made counts among those kept.
    for (qsizetype i = 0; i + (kKeptSafetyCopies - 1) < copies.size(); ++i)
        QFile::remove(QDir(folder).filePath(copies[i].name));
}

}  // namespace

void RemoveSafetyCopyLeftOvers(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList({kWorkPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.mid(kWorkPrefix.size()).toLongLong(&ok);
        if (!ok)
            continue;
        // Its process has ended, or it is this process's own from before
        // (a removal that failed): nobody works in it any more.
        if (pid == ::getpid() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
            QDir(QDir(folder).filePath(name)).removeRecursively();
    }
}

QStringList SafetyCopyRequiredFiles() {
    return {QString::fromLatin1(TVantreloDBManager::kDatabaseFileName),
            QString::fromLatin1(TVantreloDBManager::kSettingsFileName)};
}

QStringList SafetyCopyFileNames() {
    return SafetyCopyRequiredFiles() +
           QStringList{QString::fromLatin1(TVantrelo::kIniFileName), QString::fromLatin1(TVantrelo::kTexteFileName),
                       QString::fromLatin1(TSprachValues::CustomFileName), QString::fromLatin1(kKnownHostsName)};
}

QString DefaultSafetyCopyFolder(const QString& appPath) {
    return QDir(appPath).filePath(QStringLiteral("Sicherung"));
}

QString SafetyCopyContentsText(const TSafetyCopyContents& contents) {
    const QLocale locale = ActiveLanguageLocale();
    return TranslateText(QStringLiteral("Sicherung vom %1: %2 Einträge, %3 Piloten, %4 Fluggelände, %5 Flugmodelle"))
        .arg(contents.Description.Erstellt.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
             locale.toString(contents.Eintraege), locale.toString(contents.Piloten), locale.toString(contents.Orte),
             locale.toString(contents.Modelle));
}

QString NoSafetyCopyText() {
    return TranslateText(QStringLiteral("Die Datei ist keine Vantrelo-Sicherung."));
}

QString DamagedSafetyCopyText(const QString& reason) {
    return TranslateText(QStringLiteral("Die Sicherung ist beschädigt:")) + QLatin1Char(' ') + reason;
}

bool CountLogbook(const QString& path, TSafetyCopyContents& contents, QString* error) {
    TSqlDatabase db;
    if (!db.openForReading(path))
        return fail(error, located(path, db.errorText()));
    TSqlQuery q(db, QStringLiteral("SELECT (SELECT count(*) FROM tbVantrelo), (SELECT count(*) FROM tbSteuerer), "
                                   "(SELECT count(*) FROM tbOrte), (SELECT count(*) FROM tbFlugmodelle)"));
    // A database without the logbook's tables is another program's.
    if (!q.next())
        return fail(error, NoSafetyCopyText());
    contents.Eintraege = q.value(0).toLongLong();
    contents.Piloten = q.value(1).toLongLong();
    contents.Orte = q.value(2).toLongLong();
    contents.Modelle = q.value(3).toLongLong();
    return true;
}

bool MakeSafetyCopy(TVantrelo& vantrelo, const QString& folderGiven, QString& fileName, TSafetyCopyContents& contents,
                    QString* error, TSafetyCopyKind kind) {
    fileName.clear();
    const std::shared_ptr<ISafetyCopyServices> services = SafetyCopyServices();
    if (!services)
        return fail(error, TranslateText(QStringLiteral("Die Exportfunktionen sind nicht eingerichtet.")));
    // Half the files of one state and half of another would be no copy.
    if (IsRestorePending(vantrelo.AppPath()))
        return fail(error, TranslateText(QStringLiteral(
                               "Eine Wiederherstellung ist nicht abgeschlossen; bitte das Programm neu starten.")));
    const QString folder = QDir(folderGiven).absolutePath();
    QString reason;
    if (!makeOwnFolder(folder, error))
        return false;
    if (!IsFolderWritable(folder, &reason))
        return fail(error, reason);
    RemoveSafetyCopyLeftOvers(folder);
    const QString work = QDir(folder).filePath(kWorkPrefix + QString::number(::getpid()));
    if (::mkdir(QFile::encodeName(work).constData(), S_IRWXU) != 0)
        return fail(error, located(work, SystemErrorText(errno)));
    const auto done = [&work](bool ok) {
        QDir(work).removeRecursively();
        return ok;
    };

    const QDir app(vantrelo.AppPath());
    const QDir into(work);
    const QString logbook = QString::fromLatin1(TVantreloDBManager::kDatabaseFileName);
    const QString settings = QString::fromLatin1(TVantreloDBManager::kSettingsFileName);
    // An old plain settings file is encrypted, and a missing one made,
    // before it is copied: a copy holds the passwords only encrypted. (An
    // encrypted one is not opened for it: each opening derives the key.)
    if (const QString path = app.filePath(settings); !QFileInfo::exists(path) || TSqlDatabase::isPlainSqliteFile(path))
        vantrelo.DatabaseManager().SettingsConnected();
    if (!CopyDatabaseOnline(app.filePath(logbook), into.filePath(logbook), {}, error) ||
        !CheckDatabase(into.filePath(logbook), {}, error) || !CountLogbook(into.filePath(logbook), contents, error) ||
        !CopyDatabaseOnline(app.filePath(settings), into.filePath(settings), TVantreloDBManager::SettingsKey(),
                            error) ||
        !CheckDatabase(into.filePath(settings), TVantreloDBManager::SettingsKey(), error))
        return done(false);
    QStringList names = SafetyCopyRequiredFiles();
    for (const QString& name : SafetyCopyFileNames()) {
        if (names.contains(name) || !QFileInfo(app.filePath(name)).isFile())
            continue;
        if (!copyPlainFile(app.filePath(name), into.filePath(name), error))
            return done(false);
        names << name;
    }
    // To the second, as its name and description keep it.
    const QDateTime now = QDateTime::currentDateTime();
    contents.Description.Erstellt = now.addMSecs(-now.time().msec());
    contents.Description.ProgramVersion = QStringLiteral(VANTRELO_VERSION);
    contents.Description.Files = names;
    QStringList files;
    for (const QString& name : std::as_const(names)) files << into.filePath(name);
    const QString part = into.filePath(QStringLiteral("Sicherung.part"));
    if (!services->WriteSafetyCopy(part, contents.Description, files, error))
        return done(false);
    // libzip gives its file the modes a new file gets; this one holds the
    // club's members and signatures. A file system without modes (a FAT
    // stick) refuses it, and has nothing to keep anyone out anyway.
    ::chmod(QFile::encodeName(part).constData(), S_IRUSR | S_IWUSR);
    if (!SyncFile(part, error))
        return done(false);
    const QString stamp = contents.Description.Erstellt.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString wanted = QDir(folder).filePath(
        kCopyPrefix + stamp + (kind == TSafetyCopyKind::BeforeRestore ? QString(kBeforeRestoreSuffix) : QString()) +
        QStringLiteral(".zip"));
    if (!putInPlace(part, wanted, fileName, error))
        return done(false);
    if (!SyncFolder(folder, error)) {
        QFile::remove(fileName);
        fileName.clear();
        return done(false);
    }
    done(true);
    if (kind == TSafetyCopyKind::Regular)
        keepNewest(folder, fileName);
    return true;
}
