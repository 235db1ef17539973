// The entry cache and the storing of logbook entries, with the duplicate
// detection and completion of open lines that the file import relies on.

#include "core/EntryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DbWork.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {

// A Boolean column compared as the 0/1 every writer stores, also where
// another program left the texts 'true'/'false' after the one-time
// clean-up of the file.
QString BoolColumn(const char* column) {
    return QStringLiteral("(case lower(%1) when 'true' then 1 when 'false' then 0 else %1 end)")
        .arg(QLatin1String(column));
}

// The lines are built in this order; the designation is compared only for
// model flights, a flight-director duty matches whatever the designation.
// The rows are read in two parts, whose union is every row the conditions
// can match: those whose flight-director flag is the number compared, and
// those where another program left a text (or anything but a number).
// Each part then finds its rows through the duplicate index, the flag
// included, so a lookup reads the rows of its own kind only, never every
// model line of a pilot that shares the start with a flight-director line.
QString BuildDuplicateQueryText(bool istFlugleiter) {
    QString teil = QStringLiteral(
        "Select id, Start, Ende from tbVantrelo where (Start = :Start) "
        "and (PilotenName = :PilotenName) ");
    if (!istFlugleiter)
        teil += QStringLiteral("and (Modellbezeichnung = :Modellbezeichnung) ");
    teil += QStringLiteral(
        "and (GewichtsKlassen = :Gewichtsklassen) and (AufstiegsOrt = :AufstiegsOrt) "
        "and (FrequenzCodes = :FrequenzCodes) and (Kanal = :Kanal) "
        "and (%1 = :istFlugleiter) "
        "and (%2 = :hatSchulungsnachweis) ");
    teil = teil.arg(BoolColumn("istFlugleiter"), BoolColumn("hatSchulungsnachweis"));
    // Texts and blobs sort after every number. No order: an order by ID
    // would make SQLite read the rows through the date index, which gives
    // them in that order, and so every row of the start.
    return teil + QStringLiteral("and (istFlugleiter = :istFlugleiter) union all ") + teil +
           QStringLiteral("and (istFlugleiter >= '')");
}

// Built once: the file import asks for every line it stores.
const QString& DuplicateQueryText(bool istFlugleiter) {
    static const QString modellFlug = BuildDuplicateQueryText(false);
    static const QString flugleiter = BuildDuplicateQueryText(true);
    return istFlugleiter ? flugleiter : modellFlug;
}

bool DifferByOneMsOrMore(TDateTime a, TDateTime b) {
    return std::llround(a * 86400000.0) != std::llround(b * 86400000.0);
}

// Deletes every file and then every subfolder below the folder, one by
// one; what cannot be deleted is left. Links are removed, never followed.
void EmptyFolder(const QString& path) {
    const QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries)
        if (fi.isDir() && !fi.isSymLink())
            EmptyFolder(fi.filePath());
        else
            QFile::remove(fi.filePath());
    for (const QFileInfo& fi : entries)
        if (fi.isDir() && !fi.isSymLink())
            QDir(fi.filePath()).removeRecursively();
}

}  // namespace

void TEntryStore::AddEintrag(TVantreloEintragPtr Eintrag) {
    if (Eintrag)
        fEintraege.Add(std::move(Eintrag));
}

TVantreloEintragPtr TEntryStore::GetEintrag(int ID) {
    if (TVantreloEintragPtr cached = fEintraege.FindById(ID))
        return cached;
    TDbTable* table = fVantrelo.tbVantrelo();
    if (!table)
        return nullptr;
    TVantreloEintragPtr eintrag = RunDbWork(fVantrelo.DatabaseManager().Connection(), [&]() -> TVantreloEintragPtr {
        if (!table->locate(QStringLiteral("ID"), ID))
            return nullptr;
        auto loaded = std::make_shared<TVantreloEintrag>(false);
        loaded->Assign(*table);
        return loaded;
    });
    if (eintrag)
        fEintraege.Add(eintrag);
    return eintrag;
}

bool TEntryStore::FindCompletionRow(const TVantreloEintrag& Eintrag, const TStoredTexts& texts, int& completionId,
                                    bool& isDuplicate, QString* error) {
    isDuplicate = false;
    completionId = -1;
    const bool entryFinished = !HasNoTimeOfDay(Eintrag.Ende);
    TSqlQuery q(fVantrelo.DatabaseManager().Connection(), DuplicateQueryText(Eintrag.istFlugleiter));
    q.bindTextInPlace(":Start", texts.Start);
    q.bindTextInPlace(":PilotenName", texts.Pilot);
    if (!Eintrag.istFlugleiter)
        q.bindTextInPlace(":Modellbezeichnung", texts.Modellbezeichnung);
    q.bindTextInPlace(":Gewichtsklassen", texts.Gewichtsklassen);
    q.bindTextInPlace(":AufstiegsOrt", texts.Aufstiegsort);
    q.bindTextInPlace(":FrequenzCodes", texts.FrequenzCodes);
    q.bindTextInPlace(":Kanal", texts.Kanal);
    q.bindInt(":istFlugleiter", Eintrag.istFlugleiter);
    q.bindInt(":hatSchulungsnachweis", Eintrag.hatSchulungsnachweis);
    struct TZeile {
        int Id;
        TDateTime Start;
        TDateTime Ende;
    };
    std::vector<TZeile> zeilen;
    while (q.next())
        zeilen.push_back({q.value(0).toInt(), VariantToDateTime(q.value(1)), VariantToDateTime(q.value(2))});
    if (!q.ok()) {
        if (error)
            *error = q.errorText();
        return false;
    }
    // A stable order, so two runs over the same rows decide alike.
    std::sort(zeilen.begin(), zeilen.end(), [](const TZeile& a, const TZeile& b) { return a.Id < b.Id; });
    for (const TZeile& zeile : zeilen) {
        isDuplicate = true;
        // A finished row with another end is another flight of the same start.
        if (!HasNoTimeOfDay(zeile.Ende) && entryFinished && DifferByOneMsOrMore(zeile.Ende, Eintrag.Ende))
            isDuplicate = false;
        if (IstOffenesEnde(zeile.Start, zeile.Ende) && entryFinished && completionId < 0 &&
            DateOf(Eintrag.Ende) == DateOf(zeile.Start)) {
            completionId = zeile.Id;
            isDuplicate = true;
        }
        if (isDuplicate)
            break;
    }
    return true;
}

bool TEntryStore::SaveEintrag(TVantreloEintrag& Eintrag, bool DoCheckDuplicate, QString* error) {
    fImportEditId = -1;
    TDbTable* table = fVantrelo.tbVantrelo();
    if (!table)
        return false;
    // A failure always has a reason: without one the file import would take
    // the line for a duplicate and go on without it.
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason.isEmpty() ? TranslateText(QStringLiteral("Unbekannter Fehler")) : reason;
        return false;
    };
    // One unit: a worker's walk, completion or insert never interleaves
    // with the main thread's, and the id read back belongs to this insert.
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        int completionId = -1;
        bool isDuplicate = false;
        QString reason;
        const bool neu = Eintrag.ID() == -1;
        const TStoredTexts texts = neu ? Eintrag.StoredTexts() : TStoredTexts();
        if (DoCheckDuplicate && neu && !FindCompletionRow(Eintrag, texts, completionId, isDuplicate, &reason))
            return fail(reason);
        fImportEditId = completionId;
        if (completionId >= 0) {
            if (!table->locate(QStringLiteral("ID"), completionId))
                return fail(table->lastError());
            table->edit();
            table->setDateTime(QStringLiteral("Ende"), Eintrag.Ende);
            table->setValue(QStringLiteral("Notizen"), NotizenMitCrLf(Eintrag.Notizen));
            if (!table->post()) {
                reason = table->lastError();
                table->cancel();
                return fail(reason);
            }
            return true;
        }
        if (isDuplicate)
            return false;
        return Eintrag.Save(*table, &reason, neu ? &texts : nullptr) || fail(reason);
    });
}

bool TEntryStore::DeleteEintrag(int ID) {
    TDbTable* table = fVantrelo.tbVantrelo();
    if (!table)
        return false;
    if (!RunDbWork(fVantrelo.DatabaseManager().Connection(),
                   [&] { return table->locate(QStringLiteral("ID"), ID) && table->remove(); }))
        return false;
    fEintraege.RemoveById(ID);
    return true;
}

namespace {

// Every line up to and including that day. The text range finds them
// through the date index; date(Start) keeps the rule for a start stored in
// another form, so no other line is ever counted or deleted.
const char* const kCleanWhere = " from tbVantrelo where (Start < ?) and (date(Start) <= ?)";

void BindCleanDay(TSqlQuery& q, const QDate& bis) {
    q.bind(1, DateToDbText(bis.addDays(1)));
    q.bind(2, DateToDbText(bis));
}

// Only a day before the retention period is ever cleaned.
bool CleansEintraege(TDateTime bis) {
    return bis > 0 && bis < GetAufbewahrungsBeginn();
}

}  // namespace

bool TEntryStore::CountCleanEintraege(TDateTime DoDeleteEintraegeBis, int& count, QString* error) {
    count = 0;
    if (!CleansEintraege(DoDeleteEintraegeBis) || !fVantrelo.HasDBConnection())
        return true;
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        TSqlQuery q(fVantrelo.DatabaseManager().Connection(),
                    QStringLiteral("Select count(*)") + QLatin1String(kCleanWhere));
        BindCleanDay(q, DateOf(DoDeleteEintraegeBis));
        if (q.next()) {
            count = q.value(0).toInt();
            return true;
        }
        if (error)
            *error = q.errorText();
        return false;
    });
}

bool TEntryStore::CleanData(bool DoDeleteTempData, TDateTime DoDeleteEintraegeBis, QString* error) {
    if (DoDeleteTempData) {
        EmptyFolder(fVantrelo.ExportPath());
        EmptyFolder(fVantrelo.ImportPath());
        EmptyFolder(fVantrelo.PdfPath());
    }
    if (!CleansEintraege(DoDeleteEintraegeBis) || !fVantrelo.HasDBConnection())
        return true;
    // The cleaning runs on a worker: the connection is held for the statement.
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        TSqlQuery q(fVantrelo.DatabaseManager().Connection(), QStringLiteral("Delete") + QLatin1String(kCleanWhere));
        BindCleanDay(q, DateOf(DoDeleteEintraegeBis));
        if (q.exec())
            return true;
        if (error)
            *error = q.errorText();
        return false;
    });
}
