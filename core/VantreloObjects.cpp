#include "core/VantreloObjects.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>

#include "core/FileWriting.h"
#include "core/SaveErrorText.h"
#include "core/TextCodec.h"
#include "lang/SprachenLib.h"

TVantrelo::TVantrelo(const QString& baseDir, QStringList* notices) : fBaseDir(baseDir) {
    IsFolderWritable(AppPath(), &fWorkingFolderError, &fWorkingFolderCause);
    fIniFile = std::make_unique<TIniFile>(IniFileName());
    fDatabaseManager = std::make_unique<TVantreloDBManager>(AppPath());
    if (!HasDBConnection())
        return;
    CheckFirstRun(notices);
    LoadIniValues(notices);
    // Pick lists cut short by a damaged table would pass for the whole
    // master data: the window shows its failure panel instead.
    if (!LoadStammdaten()) {
        fDatabaseManager->DatabaseFailed(fDatabaseManager->Connection().errorCode());
        return;
    }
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
        if (aboutRights)
            *aboutRights = fWorkingFolderCause == 0 || fWorkingFolderCause == EACCES || fWorkingFolderCause == EPERM ||
                           fWorkingFolderCause == EROFS;
        return false;
    }
    return fDatabaseManager->HasConnection();
}

TVantrelo::~TVantrelo() {
    fDatabaseManager.reset();
    fIniFile.reset();
}

QString TVantrelo::AppPath() const {
    return fBaseDir.isEmpty() ? QDir::currentPath() : fBaseDir;
}

QString TVantrelo::folder(const QString& relative) const {
    const QString path = QDir(AppPath()).filePath(relative);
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

bool TVantrelo::WriteSetting(TIniKey key, const QVariant& value, QString* error) {
    TIniFile& ini = *fIniFile;
    QString reason;
    bool ok = false;
    switch (IniKeyDef(key).Type) {
        case TIniType::Boolean:
            ok = WriteIniBool(ini, key, value.toBool(), &reason);
            break;
        case TIniType::Integer:
        case TIniType::Ordinal:
            ok = WriteIniInteger(ini, key, value.toInt(), &reason);
            break;
        case TIniType::Text:
            ok = WriteIniText(ini, key, value.toString(), &reason);
            break;
    }
    // One reason per spell of failures: a full disk refuses every key of a
    // page in a row, and the user needs to hear it once, not per key.
    if (ok) {
        fSettingsWriteFailed = false;
        return true;
    }
    if (!fSettingsWriteFailed.exchange(true) && error && error->isEmpty())
        *error = reason;
    return false;
}

bool TVantrelo::setShowAuswahl(bool value, QString* error) {
    fIniValues.AuswahlExpand = value;
    return WriteSetting(TIniKey::LastAuswahlExpanded, value, error);
}
bool TVantrelo::setShowModeTimer(bool value, QString* error) {
    fIniValues.ShowModeTimer = value;
    return WriteSetting(TIniKey::ShowTimerMode, value, error);
}
bool TVantrelo::setShowDlgByNewFlugleiter(bool value, QString* error) {
    fIniValues.ShowDlgByNewFlugleiter = value;
    return WriteSetting(TIniKey::ShowDlgByNewFlugleiter, value, error);
}
bool TVantrelo::setExOrderByFlugleiter(bool value, QString* error) {
    fIniValues.ExOrderByFlugleiter = value;
    return WriteSetting(TIniKey::ExportOrderByFlugleiter, value, error);
}
bool TVantrelo::setAutomatischerFtpUpload(bool value, QString* error) {
    fIniValues.AutomatischerFtpUpload = value;
    return WriteSetting(TIniKey::AutomatischerFtpUpload, value, error);
}
bool TVantrelo::setPrintModellbezeichnung(bool value, QString* error) {
    fIniValues.PrintModellbezeichnung = value;
    return WriteSetting(TIniKey::PrintModellbezeichnung, value, error);
}
bool TVantrelo::setAuswahlOrt(int value, QString* error) {
    fIniValues.Ort = value;
    return WriteSetting(TIniKey::LastOrt, value, error);
}
bool TVantrelo::setAuswahlPilot(int value, QString* error) {
    fIniValues.Pilot = value;
    return WriteSetting(TIniKey::LastPilot, value, error);
}
bool TVantrelo::setAuswahlModell(int value, QString* error) {
    fIniValues.Modell = value;
    return WriteSetting(TIniKey::LastModell, value, error);
}
bool TVantrelo::setSprache(int value, QString* error) {
    fIniValues.Sprache = value;
    return WriteSetting(TIniKey::Sprache, value, error);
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
    if (ReadIniBool(*fIniFile, TIniKey::FirstRun)) {
        TVantreloDBManager& db = *fDatabaseManager;
        if (db.tbSteuerer()->recordCount() == 0 && db.tbOrte()->recordCount() == 0 &&
            db.tbFlugmodelle()->recordCount() == 0) {
            QString error;
            setExOrderByFlugleiter(true, &error);
            tellStart(notices, error);
            error.clear();
            setAutomatischerFtpUpload(true, &error);
            tellStart(notices, error);
        }
    }
    QString error;
    WriteSetting(TIniKey::FirstRun, false, &error);
    tellStart(notices, error);
}

void TVantrelo::LoadIniValues(QStringList* notices) {
    const TIniFile& ini = *fIniFile;
    fIniValues.Pilot = ReadIniInteger(ini, TIniKey::LastPilot);
    fIniValues.Modell = ReadIniInteger(ini, TIniKey::LastModell);
    fIniValues.Ort = ReadIniInteger(ini, TIniKey::LastOrt);
    fIniValues.AuswahlExpand = ReadIniBool(ini, TIniKey::LastAuswahlExpanded);
    fIniValues.ShowModeTimer = ReadIniBool(ini, TIniKey::ShowTimerMode);
    fIniValues.ShowDlgByNewFlugleiter = ReadIniBool(ini, TIniKey::ShowDlgByNewFlugleiter);
    fIniValues.ExOrderByFlugleiter = ReadIniBool(ini, TIniKey::ExportOrderByFlugleiter);
    fIniValues.AutomatischerFtpUpload = ReadIniBool(ini, TIniKey::AutomatischerFtpUpload);
    fIniValues.PrintModellbezeichnung = ReadIniBool(ini, TIniKey::PrintModellbezeichnung);
    fIniValues.Sprache = ReadIniInteger(ini, TIniKey::Sprache);
    fIniValues.LtE_ModellBezeichnung = ReadIniText(ini, TIniKey::LtEintragModellBez);
    fIniValues.LtE_ModellTypCodes = ReadIniText(ini, TIniKey::LtEintragModellCodes);
    fIniValues.LtE_MotorTypCodes = ReadIniText(ini, TIniKey::LtEintragMotorCodes);
    fIniValues.LtE_GewichtsKlasse = ReadIniInteger(ini, TIniKey::LtEintragGKlasse);
    fIniValues.LtE_Frequenz = ReadIniInteger(ini, TIniKey::LtEintragFreq);
    fIniValues.LtE_Kanal = ReadIniText(ini, TIniKey::LtEintragKanal);

    // An id that is no GUID (a hand edit, a stray control character) would
    // end up in every export name; it counts as missing.
    fIniValues.AppGuid = ReadIniText(ini, TIniKey::AppGuid);
    if (!IsAppGuid(fIniValues.AppGuid)) {
        fIniValues.AppGuid.clear();
        CreateAppGuid(notices);
    }

    LoadBemerkungsTexte(notices);
}

bool TVantrelo::IsAppGuid(const QString& text) {
    static const QRegularExpression guid(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return guid.match(text).hasMatch();
}

void TVantrelo::CreateAppGuid(QStringList* notices) {
    const QUuid guid = QUuid::createUuid();
    if (guid.isNull())
        return;
    fIniValues.AppGuid = guid.toString(QUuid::WithoutBraces).toUpper();
    QString error;
    WriteSetting(TIniKey::AppGuid, fIniValues.AppGuid, &error);
    tellStart(notices, error);
}

void TVantrelo::LoadBemerkungsTexte(QStringList* notices) {
    QFile f(BemerkungsTexteFileName());
    if (f.exists()) {
        fBemerkungsTexte.clear();
        if (!f.open(QIODevice::ReadOnly))
            return;
        QString text = DecodeTextFile(f.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        fBemerkungsTexte = lines;
        return;
    }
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
    for (const QString& line : fBemerkungsTexte) text += line + QStringLiteral("\r\n");
    QString reason;
    if (SaveWholeFile(BemerkungsTexteFileName(), EncodeAnsiOrUtf8(text), &reason))
        return true;
    if (error)
        *error = BemerkungsTexteFileName() + QStringLiteral(": ") + reason;
    return false;
}

TExportEinstRec TVantrelo::LoadIniDatenExport() const {
    TExportEinstRec rec;
    rec.Init();
    const TIniFile& ini = *fIniFile;
    rec.ExXML = ReadIniBool(ini, TIniKey::ExportXML);
    rec.ExPDF = ReadIniBool(ini, TIniKey::ExportPDF);
    rec.ExCSV = ReadIniBool(ini, TIniKey::ExportCSV);
    rec.ExZip = ReadIniBool(ini, TIniKey::ExportZIP);
    rec.ExEmailAn = ReadIniText(ini, TIniKey::ExportEmailAn);
    rec.ExEmailCC = ReadIniText(ini, TIniKey::ExportEmailCC);
    return rec;
}

bool TVantrelo::SaveIniDatenExport(const TExportEinstRec& e, QString* error) {
    // Every key is kept, also after a refused write, so that the next write
    // that succeeds stores them all.
    bool ok = WriteSetting(TIniKey::ExportXML, e.ExXML, error);
    ok = WriteSetting(TIniKey::ExportPDF, e.ExPDF, error) && ok;
    ok = WriteSetting(TIniKey::ExportCSV, e.ExCSV, error) && ok;
    ok = WriteSetting(TIniKey::ExportZIP, e.ExZip, error) && ok;
    ok = WriteSetting(TIniKey::ExportEmailAn, e.ExEmailAn, error) && ok;
    ok = WriteSetting(TIniKey::ExportEmailCC, e.ExEmailCC, error) && ok;
    return ok;
}

QString TVantrelo::GetAppVersion() {
    // The comments text of the version information is empty in this build.
    return QStringLiteral("Version: ") + QStringLiteral(VANTRELO_VERSION) + QLatin1Char(' ');
}

void TVantrelo::HasPermission(const TOnAfterHasPermission& onAfterHasPermission, const TAfterNoPermisssion&) {
    if (onAfterHasPermission)
        onAfterHasPermission();
}
