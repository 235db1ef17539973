// Server accounts of TVantrelo: the standard account, one per site and the
// guest access of a single day, kept in the settings database.
//
// Every operation holds the settings connection while it works, because
// the export and download workers use the same account cursor as the
// window. Passwords and access-code texts are never logged.

#include "core/FtpAccounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "core/DbWork.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {

const QString kID = QStringLiteral("ID");
const QString kOrtID = QStringLiteral("OrtID");
const QString kGueltig = QStringLiteral("Gueltig");
constexpr int kGastId = -2;
constexpr int kStandardOrtId = -1;

bool isToday(TDateTime value) {
    return DateOf(value) == DateOf(Now());
}

// The day part of a date-time, as a guest access's day is tested.
double dayPart(TDateTime value) {
    return std::trunc(value);
}

// An account operation holds the settings connection, when there is one,
// for its whole unit of statements.
template <typename Work>
decltype(auto) RunEinstellungenWork(TVantreloDBManager& db, Work&& work) {
    if (TSqlDatabase* connection = db.EinstConnection())
        return RunDbWork(*connection, std::forward<Work>(work));
    return std::forward<Work>(work)();
}

}  // namespace

bool TFtpAccounts::LocateFtpEinstellung(int FtpOrtId, bool OnlyFromOrt) {
    TDbTable* t = fVantrelo.DatabaseManager().tbEinstellungen();
    if (!t)
        return false;
    return RunEinstellungenWork(fVantrelo.DatabaseManager(), [&] {
        if (!OnlyFromOrt && t->locate(kID, kGastId)) {
            const TDateTime gueltig = t->asDateTime(kGueltig);
            if (isToday(gueltig))
                return true;
            // A guest access whose day has passed is of no further use; one
            // dated later stays for its day.
            if (gueltig < Now())
                t->remove();
        }
        if (t->locate(kOrtID, FtpOrtId))
            return true;
        return !OnlyFromOrt && t->locate(kOrtID, kStandardOrtId);
    });
}

bool TFtpAccounts::GetFtpDaten(TFTPRec& rec, int FtpOrtId, bool OnlyFromOrt) {
    rec.Init();
    return RunEinstellungenWork(fVantrelo.DatabaseManager(), [&] {
        if (!LocateFtpEinstellung(FtpOrtId, OnlyFromOrt))
            return false;
        const TDbTable* t = fVantrelo.DatabaseManager().tbEinstellungen();
        if (t->eof()) {
            rec.Init();
            return false;
        }
        rec.ID = t->value(kID).toInt();
        rec.HostName = t->value(QStringLiteral("FTPServer")).toString();
        rec.UserName = t->value(QStringLiteral("FTPBenutzer")).toString();
        rec.Password = t->value(QStringLiteral("FTPPasswort")).toString();
        rec.Port = t->value(QStringLiteral("FTPPort")).toString();
        rec.Dir = t->value(QStringLiteral("FTPVerzeichnis")).toString();
        rec.UseFTPS = t->asBool(QStringLiteral("UseFTPS"));
        const QVariant ortId = t->value(kOrtID);
        rec.OrtId = ortId.isNull() ? kStandardOrtId : ortId.toInt();
        if (!t->isNull(kGueltig))
            rec.Gueltigkeit = dayPart(t->asDateTime(kGueltig));
        if (rec.Port.isEmpty())
            rec.Port = rec.UseFTPS ? QStringLiteral("21") : QStringLiteral("22");
        if (rec.Dir.isEmpty())
            rec.Dir = QStringLiteral("/");
        return rec.isValid();
    });
}

bool TFtpAccounts::SaveFtpDaten(TFTPRec& FtpRec) {
    TDbTable* t = fVantrelo.DatabaseManager().tbEinstellungen();
    if (!t)
        return false;
    return RunEinstellungenWork(fVantrelo.DatabaseManager(), [&] {
        const bool isGast = dayPart(FtpRec.Gueltigkeit) > 0;
        bool found;
        QVariant newId;
        if (isGast) {
            FtpRec.OrtId = kGastId;
            found = t->locate(kID, kGastId);
            newId = kGastId;
        } else {
            found = t->locate(kOrtID, FtpRec.OrtId);
            if (!found) {
                // Above every id in use, so no two accounts share an id even
                // when the guest row (-2) was the last one appended.
                TSqlQuery q(*fVantrelo.DatabaseManager().EinstConnection(),
                            QStringLiteral("SELECT max(ID) FROM tbEinstellungen"));
                const qint64 maxId = q.next() ? q.value(0).toLongLong() : 0;
                newId = maxId + 1 < 1 ? 1 : maxId + 1;
            }
        }
        if (found) {
            t->edit();
        } else {
            t->append();
            t->setValue(kID, newId);
        }
        t->setValue(QStringLiteral("FTPServer"), FtpRec.HostName);
        t->setValue(QStringLiteral("FTPBenutzer"), FtpRec.UserName);
        t->setValue(QStringLiteral("FTPPasswort"), FtpRec.Password);
        t->setValue(QStringLiteral("FTPPort"), FtpRec.Port);
        t->setValue(QStringLiteral("FTPVerzeichnis"), FtpRec.Dir);
        t->setValue(QStringLiteral("UseFTPS"), FtpRec.UseFTPS);
        t->setValue(kOrtID, FtpRec.OrtId);
        if (dayPart(FtpRec.Gueltigkeit) != 0)
            t->setDateTime(kGueltig, FtpRec.Gueltigkeit);
        else
            t->clearValue(kGueltig);
        if (!t->post()) {
            t->cancel();
            return false;
        }
        FtpRec.ID = t->value(kID).toInt();
        return true;
    });
}

bool TFtpAccounts::FTPValueExists(TFTPRec& SourceFtpRec) {
    TDbTable* t = fVantrelo.DatabaseManager().tbEinstellungen();
    if (!t)
        return false;
    return RunEinstellungenWork(fVantrelo.DatabaseManager(), [&] {
        if (SourceFtpRec.ID != -1)
            return t->locate(kID, SourceFtpRec.ID);
        TFTPRec stored;
        if (!GetFtpDaten(stored, SourceFtpRec.OrtId, true) || !stored.isSameValue(SourceFtpRec))
            return false;
        SourceFtpRec.ID = stored.ID;
        return true;
    });
}

void TFtpAccounts::DeleteFTPdatenByOrtId(int OrtId) {
    TDbTable* t = fVantrelo.DatabaseManager().tbEinstellungen();
    if (!t)
        return;
    RunEinstellungenWork(fVantrelo.DatabaseManager(), [&] {
        if (t->locate(kOrtID, OrtId))
            t->remove();
    });
}

bool TFtpAccounts::HatFTPDaten(int FtpOrtId) {
    return RunEinstellungenWork(fVantrelo.DatabaseManager(), [&] {
        return fVantrelo.DatabaseManager().HatFTPDaten(FtpOrtId) ||
               fVantrelo.DatabaseManager().HatFTPDaten(kStandardOrtId);
    });
}

bool TFtpAccounts::HatGelaendeFTPDaten(int OrtId) {
    return RunEinstellungenWork(fVantrelo.DatabaseManager(),
                                [&] { return fVantrelo.DatabaseManager().HatFTPDaten(OrtId); });
}

bool TFtpAccounts::HatStandardFTPDaten() {
    return HatGelaendeFTPDaten(kStandardOrtId);
}

bool TFtpAccounts::HatGelaendeAbhaengigeFTPDaten() {
    return RunEinstellungenWork(fVantrelo.DatabaseManager(),
                                [&] { return fVantrelo.DatabaseManager().HatGelaendeAbhaengigeFTPDaten(); });
}

bool TFtpAccounts::HatAktivenGastzugang() {
    TFTPRec rec;
    return GetFtpDaten(rec, kStandardOrtId, false) && rec.istGastZugang();
}
