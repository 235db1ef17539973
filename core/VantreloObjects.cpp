/*
 * Builds the central object in a fixed order and answers its paths and its folder and database
 * checks. The sections are made first, each holding a reference back; then come the working-folder
 * check, the settings and the databases. Only when the folder and database can be used does the
 * start run the first-run rule, load the ini values and remark texts, load the master data and
 * make the folders. A start write that fails becomes a readable notice and does not stop the
 * start. The folder getters build paths on AppPath and create them on every call.
 */
#include "core/VantreloObjects.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>

#include "core/EntryStore.h"
#include "core/FileWriting.h"
#include "core/FtpAccounts.h"
#include "core/LogbookExport.h"
#include "core/LogbookImport.h"
#include "core/MasterData.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/TextCodec.h"
#include "core/VantreloDB_Lib.h"
#include "lang/Translate.h"

TVantrelo::TVantrelo(const QString& baseDir, QStringList* notices)
    : fBaseDir(baseDir),
      fMasterData(std::make_unique<TMasterData>(*this)),
      fEntries(std::make_unique<TEntryStore>(*this)),
      fFtpAccounts(std::make_unique<TFtpAccounts>(*this)),
      fImport(std::make_unique<TLogbookImport>(*this)),
      fExport(std::make_unique<TLogbookExport>(*this)) {
    // The check's result is kept in fWorkingFolderError and fWorkingFolderCause, and
    // HasDBConnection reports it ahead of the database state.
    IsFolderWritable(AppPath(), &fWorkingFolderError, &fWorkingFolderCause);
    fSettings = std::make_unique<TSettings>(IniFileName());
    fDatabaseManager = std::make_unique<TVantreloDBManager>(AppPath());
    // Without a usable folder or database the start ends here: no settings are loaded and no
    // remark texts, master data or folders are made.
    if (!HasDBConnection())
        return;
    CheckFirstRun(notices);
    LoadIniValues(notices);
    // Pick lists cut short by a damaged table would pass for the whole
    // master data: the window shows its failure panel instead.
    if (!fMasterData->LoadStammdaten()) {
        fDatabaseManager->DatabaseFailed(fDatabaseManager->Connection().errorCode());
        return;
    }
    // These are called only for their side effect: each creates its folder, and ImportPath also
    // creates Backup and tmpZip.
    ExportPath();
    ImportPath();
    PdfPath();
}

bool TVantrelo::HasDBConnection(QString* error, bool* aboutRights) const {
    if (aboutRights)
        *aboutRights = true;
    if (!fWorkingFolderError.isEmpty()) {
        if (error)
            *error = fWorkingFolderError;
        // An errno of 0 (unknown), EACCES, EPERM or EROFS counts as rights; ENOSPC from a full
        // disk gives false.
        if (aboutRights)
            *aboutRights = fWorkingFolderCause == 0 || fWorkingFolderCause == EACCES || fWorkingFolderCause == EPERM ||
                           fWorkingFolderCause == EROFS;
        return false;
    }
    // With a usable folder the connection decides, and *aboutRights stays true.
    return fDatabaseManager->HasConnection();
}

// The sections go after the databases, as the lists always have.
TVantrelo::~TVantrelo() {
    // Members are destroyed in reverse declaration order, which would end the sections before the
    // databases; these explicit resets reverse that.
    fDatabaseManager.reset();
    fSettings.reset();
}

TDbTable* TVantrelo::tbVantrelo() {
    return fDatabaseManager->tbVantrelo();
}

QString TVantrelo::AppPath() const {
    return fBaseDir.isEmpty() ? QDir::currentPath() : fBaseDir;
}

QString TVantrelo::folder(const QString& relative) const {
    const QString path = QDir(AppPath()).filePath(relative);
    // The mkpath result is not checked, so the path is returned even when it could not be created.
    QDir().mkpath(path);
    return path;
}

QString TVantrelo::JsonFileName() const {
    return QDir(AppPath()).filePath(QString::fromLatin1(kJsonFileName));
}
QString TVantrelo::BemerkungsTexteFileName() const {
    return QDir(AppPath()).filePath(QString::fromLatin1(kTexteFileName));
}
QString TVantrelo::IniFileName() const {
    return QDir(AppPath()).filePath(QString::fromLatin1(kIniFileName));
}
QString TVantrelo::PdfPath() const {
    return folder(QStringLiteral("Pdf"));
}
QString TVantrelo::ExportPath() const {
    return folder(QStringLiteral("Export"));
}
QString TVantrelo::ImportPath() const {
    folder(QStringLiteral("Import/Backup"));
    folder(QStringLiteral("Import/tmpZip"));
    return folder(QStringLiteral("Import"));
}
QString TVantrelo::BackupPath() const {
    return QDir(ImportPath()).filePath(QStringLiteral("Backup"));
}
QString TVantrelo::ZipPath() const {
    return QDir(ImportPath()).filePath(QStringLiteral("tmpZip"));
}

QString TVantrelo::AppGuid() const {
    return fSettings->Text(TIniKey::AppGuid);
}

namespace {

// A start's write that failed, as the user reads it; nothing for a write
// refused again in a spell that has been told.
void tellStart(QStringList* notices, const QString& reason) {
    if (notices && !reason.isEmpty())
        notices->append(SaveErrorText(reason));
}

}  // namespace

void TVantrelo::CheckFirstRun(QStringList* notices) {
    TSettings& settings = *fSettings;
    // The two export options are switched on only when FirstRun reads true and all three master
    // tables are empty. FirstRun is written false on every start, so later starts skip this.
    if (settings.Bool(TIniKey::FirstRun)) {
        TVantreloDBManager& db = *fDatabaseManager;
        if (db.tbSteuerer()->recordCount() == 0 && db.tbOrte()->recordCount() == 0 &&
            db.tbFlugmodelle()->recordCount() == 0) {
            QString error;
            settings.setValue(TIniKey::ExportOrderByFlugleiter, true, &error);
            tellStart(notices, error);
            // Emptying error here means the second write can report only its own reason, never the
            // first one's again.
            error.clear();
            settings.setValue(TIniKey::AutomatischerFtpUpload, true, &error);
            tellStart(notices, error);
        }
    }
    QString error;
    settings.setValue(TIniKey::FirstRun, false, &error);
    tellStart(notices, error);
}

void TVantrelo::LoadIniValues(QStringList* notices) {
    fSettings->Load();
    // An id that is no GUID (a hand edit, a stray control character) would
    // end up in every export name; it counts as missing.
    if (!IsAppGuid(AppGuid())) {
        fSettings->Hold(TIniKey::AppGuid, QString());
        CreateAppGuid(notices);
    }

    LoadBemerkungsTexte(notices);
}

bool TVantrelo::IsAppGuid(const QString& text) {
    // "1B4E28BA-2FA1-11D2-883F-0016D3CCA427" matches, and so does lowercase; a braced form or
    // extra whitespace does not.
    static const QRegularExpression guid(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return guid.match(text).hasMatch();
}

void TVantrelo::CreateAppGuid(QStringList* notices) {
    const QUuid guid = QUuid::createUuid();
    // With a null UUID nothing is written and the held id stays empty.
    if (guid.isNull())
        return;
    QString error;
    // The id is stored without braces and in uppercase, the form IsAppGuid accepts on the next
    // start.
    fSettings->setValue(TIniKey::AppGuid, guid.toString(QUuid::WithoutBraces).toUpper(), &error);
    tellStart(notices, error);
}

void TVantrelo::LoadBemerkungsTexte(QStringList* notices) {
    QFile f(BemerkungsTexteFileName());
    if (f.exists()) {
        // The list is cleared before the open, so an existing file that cannot be opened leaves it
        // empty; the defaults are not written in that case.
        fBemerkungsTexte.clear();
        if (!f.open(QIODevice::ReadOnly))
            return;
        QString text = DecodeTextFile(f.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lines = text.split(QLatin1Char('\n'));
        // A file ending in CR LF splits into one empty last element, and only that one is dropped:
        // "a\r\nb\r\n" gives ["a","b"].
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        fBemerkungsTexte = lines;
        return;
    }
    // Defaults are used only when the file is missing. They are written at once, so the next start
    // reads them from the file.
    fBemerkungsTexte = {TranslateText(QStringLiteral("Flug in der offenen Kategorie")),
                        TranslateText(QStringLiteral("Flugleiter im Wechsel")),
                        TranslateText(QStringLiteral("Gastpilot")),
                        TranslateText(QStringLiteral("+ Luftraumbeobachter"))};
    QString error;
    if (!SaveBemerkungsTexte(&error))
        tellStart(notices, error);
}

bool TVantrelo::SaveBemerkungsTexte(QString* error) {
    QString text;
    // Every line, the last included, gets CR LF, which the reader's dropping of one trailing empty
    // element undoes.
    for (const QString& line : fBemerkungsTexte) text += line + QStringLiteral("\r\n");
    QString reason;
    if (SaveWholeFile(BemerkungsTexteFileName(), EncodeAnsiOrUtf8(text), &reason))
        return true;
    if (error)
        *error = BemerkungsTexteFileName() + QStringLiteral(": ") + reason;
    return false;
}

QString TVantrelo::GetAppVersion() {
    // The comments text of the version information is empty in this build.
    return QStringLiteral("Version: ") + QStringLiteral(VANTRELO_VERSION) + QLatin1Char(' ');
}

void TVantrelo::HasPermission(const TOnAfterHasPermission& onAfterHasPermission, const TAfterNoPermisssion&) {
    // onNoPermission is never called.
    if (onAfterHasPermission)
        onAfterHasPermission();
}
