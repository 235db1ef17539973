#include "VantreloObjects.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUuid>

#include "SprachenLib.h"

namespace {
const QString kGlobal = QStringLiteral("Global");
const QString kExport = QStringLiteral("ExportSettings");
}  // namespace

TVantrelo::TVantrelo(const QString& baseDir) : fBaseDir(baseDir) {
    fIniFile = std::make_unique<TIniFile>(IniFileName());
    fDatabaseManager = std::make_unique<TVantreloDBManager>(AppPath());
    if (!HasDBConnection())
        return;
    CheckFirstRun();
    LoadIniValues();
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

void TVantrelo::setShowAuswahl(bool value) {
    fIniValues.AuswahlExpand = value;
    fIniFile->WriteBool(kGlobal, QStringLiteral("LastAuswahlExpanded"), value);
}
void TVantrelo::setShowModeTimer(bool value) {
    fIniValues.ShowModeTimer = value;
    fIniFile->WriteBool(kGlobal, QStringLiteral("ShowTimerMode"), value);
}
void TVantrelo::setShowDlgByNewFlugleiter(bool value) {
    fIniValues.ShowDlgByNewFlugleiter = value;
    fIniFile->WriteBool(kGlobal, QStringLiteral("ShowDlgByNewFlugleiter"), value);
}
void TVantrelo::setExOrderByFlugleiter(bool value) {
    fIniValues.ExOrderByFlugleiter = value;
    fIniFile->WriteBool(kGlobal, QStringLiteral("ExportOrderByFlugleiter"), value);
}
void TVantrelo::setAutomatischerFtpUpload(bool value) {
    fIniValues.AutomatischerFtpUpload = value;
    fIniFile->WriteBool(kGlobal, QStringLiteral("AutomatischerFtpUpload"), value);
}
void TVantrelo::setPrintModellbezeichnung(bool value) {
    fIniValues.PrintModellbezeichnung = value;
    fIniFile->WriteBool(kGlobal, QStringLiteral("PrintModellbezeichnung"), value);
}
void TVantrelo::setAuswahlOrt(int value) {
    fIniValues.Ort = value;
    fIniFile->WriteInteger(kGlobal, QStringLiteral("LastOrt"), value);
}
void TVantrelo::setAuswahlPilot(int value) {
    fIniValues.Pilot = value;
    fIniFile->WriteInteger(kGlobal, QStringLiteral("LastPilot"), value);
}
void TVantrelo::setAuswahlModell(int value) {
    fIniValues.Modell = value;
    fIniFile->WriteInteger(kGlobal, QStringLiteral("LastModell"), value);
}
void TVantrelo::setSprache(int value) {
    fIniValues.Sprache = value;
    fIniFile->WriteInteger(kGlobal, QStringLiteral("Sprache"), value);
}

void TVantrelo::CheckFirstRun() {
    if (fIniFile->ReadBool(kGlobal, QStringLiteral("FirstRun"), true)) {
        TVantreloDBManager& db = *fDatabaseManager;
        if (db.tbSteuerer()->recordCount() == 0 && db.tbOrte()->recordCount() == 0 &&
            db.tbFlugmodelle()->recordCount() == 0) {
            setExOrderByFlugleiter(true);
            setAutomatischerFtpUpload(true);
        }
    }
    fIniFile->WriteBool(kGlobal, QStringLiteral("FirstRun"), false);
}

void TVantrelo::LoadIniValues() {
    const TIniFile& ini = *fIniFile;
    fIniValues.Pilot = ini.ReadInteger(kGlobal, QStringLiteral("LastPilot"), -1);
    fIniValues.Modell = ini.ReadInteger(kGlobal, QStringLiteral("LastModell"), -1);
    fIniValues.Ort = ini.ReadInteger(kGlobal, QStringLiteral("LastOrt"), -1);
    fIniValues.AuswahlExpand = ini.ReadBool(kGlobal, QStringLiteral("LastAuswahlExpanded"), true);
    fIniValues.ShowModeTimer = ini.ReadBool(kGlobal, QStringLiteral("ShowTimerMode"), false);
    fIniValues.ShowDlgByNewFlugleiter = ini.ReadBool(kGlobal, QStringLiteral("ShowDlgByNewFlugleiter"), false);
    fIniValues.ExOrderByFlugleiter = ini.ReadBool(kGlobal, QStringLiteral("ExportOrderByFlugleiter"), false);
    fIniValues.AutomatischerFtpUpload = ini.ReadBool(kGlobal, QStringLiteral("AutomatischerFtpUpload"), false);
    fIniValues.PrintModellbezeichnung = ini.ReadBool(kGlobal, QStringLiteral("PrintModellbezeichnung"), false);
    // An ordinal out of range reads as its default.
    const int sprache = ini.ReadInteger(kGlobal, QStringLiteral("Sprache"), 0);
    fIniValues.Sprache = (sprache >= 0 && sprache <= 5) ? sprache : 0;

    fIniValues.LtE_ModellBezeichnung =
        ini.ReadString(kGlobal, QStringLiteral("LtEintragModellBez"), TranslateText(QStringLiteral("Motorflugzeug")));
    fIniValues.LtE_ModellTypCodes =
        ini.ReadString(kGlobal, QStringLiteral("LtEintragModellCodes"), QStringLiteral("0"));
    fIniValues.LtE_MotorTypCodes = ini.ReadString(kGlobal, QStringLiteral("LtEintragMotorCodes"), QStringLiteral("1"));
    const int gk = ini.ReadInteger(kGlobal, QStringLiteral("LtEintragGKlasse"), 2);
    fIniValues.LtE_GewichtsKlasse = (gk >= 0 && gk <= 4) ? gk : 2;
    const int freq = ini.ReadInteger(kGlobal, QStringLiteral("LtEintragFreq"), 0);
    fIniValues.LtE_Frequenz = (freq >= 0 && freq <= 7) ? freq : 0;
    fIniValues.LtE_Kanal = ini.ReadString(kGlobal, QStringLiteral("LtEintragKanal"), QString());

    fIniValues.AppGuid = ini.ReadString(kGlobal, QStringLiteral("AppGuid"), QString());
    if (fIniValues.AppGuid.isEmpty())
        CreateAppGuid();

    LoadBemerkungsTexte();
}

void TVantrelo::CreateAppGuid() {
    const QUuid guid = QUuid::createUuid();
    if (guid.isNull())
        return;
    fIniValues.AppGuid = guid.toString(QUuid::WithoutBraces).toUpper();
    fIniFile->WriteString(kGlobal, QStringLiteral("AppGuid"), fIniValues.AppGuid);
}

void TVantrelo::LoadBemerkungsTexte() {
    QFile f(BemerkungsTexteFileName());
    if (f.exists()) {
        fBemerkungsTexte.clear();
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = f.readAll();
        QString text;
        if (auto encoding = QStringConverter::encodingForData(bytes)) {
            text = QStringDecoder(*encoding).decode(bytes);
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
        } else {
            text = QStringDecoder("windows-1252").decode(bytes);
        }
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
    SaveBemerkungsTexte();
}

bool TVantrelo::SaveBemerkungsTexte() {
    QString text;
    for (const QString& line : fBemerkungsTexte) text += line + QStringLiteral("\r\n");
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    QSaveFile f(BemerkungsTexteFileName());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

TExportEinstRec TVantrelo::LoadIniDatenExport() const {
    TExportEinstRec rec;
    rec.Init();
    const TIniFile& ini = *fIniFile;
    rec.ExXML = ini.ReadBool(kExport, QStringLiteral("XML"), true);
    rec.ExPDF = ini.ReadBool(kExport, QStringLiteral("PDF"), false);
    rec.ExCSV = ini.ReadBool(kExport, QStringLiteral("CSV"), false);
    rec.ExZip = ini.ReadBool(kExport, QStringLiteral("ZIP"), false);
    rec.ExEmailAn = ini.ReadString(kExport, QStringLiteral("EmailAn"), QString());
    rec.ExEmailCC = ini.ReadString(kExport, QStringLiteral("EmailCC"), QString());
    return rec;
}

bool TVantrelo::SaveIniDatenExport(const TExportEinstRec& e) {
    TIniFile& ini = *fIniFile;
    return ini.WriteBool(kExport, QStringLiteral("XML"), e.ExXML) &&
           ini.WriteBool(kExport, QStringLiteral("PDF"), e.ExPDF) &&
           ini.WriteBool(kExport, QStringLiteral("CSV"), e.ExCSV) &&
           ini.WriteBool(kExport, QStringLiteral("ZIP"), e.ExZip) &&
           ini.WriteString(kExport, QStringLiteral("EmailAn"), e.ExEmailAn) &&
           ini.WriteString(kExport, QStringLiteral("EmailCC"), e.ExEmailCC);
}

QString TVantrelo::GetAppVersion() {
    // The comments text of the version information is empty in this build.
    return QStringLiteral("Version: ") + QStringLiteral(VANTRELO_VERSION) + QLatin1Char(' ');
}

void TVantrelo::HasPermission(const TOnAfterHasPermission& onAfterHasPermission, const TAfterNoPermisssion&) {
    if (onAfterHasPermission)
        onAfterHasPermission();
}
