#pragma once
// The window over a logbook with two sites, two pilots and a model with a
// registration number, as a club has them; the strip has Berg, Anna Meier
// and the Piper selected. Controls are driven by their names.

#include <QListView>
#include <QVariant>

#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "tests/ui/OverviewFixture.h"
#include "tests/ui/WindowFixture.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewPage.h"

class EntryWindowTest : public WindowFixture {
protected:
    void MakeClub(TClubBuilder& club) override {
        const QString town = QStringLiteral("Musterstadt");
        bergId = club.Site({.name = QStringLiteral("Berg"), .town = town});
        talId = club.Site({.name = QStringLiteral("Tal"), .town = town});
        annaId = club.Pilot({.name = QStringLiteral("Meier"), .firstName = QStringLiteral("Anna")});
        berndId = club.Pilot({.name = QStringLiteral("Huber"), .firstName = QStringLiteral("Bernd")});
        piperId = club.Model({.designation = QStringLiteral("Piper"),
                              .types = {fmt_Motorflugzeug, fmt_Segler},
                              .motors = {mt_Elektrisch},
                              .weight = kg_bis_25kg,
                              .frequency = f_35MHz,
                              .channel = QStringLiteral("7"),
                              .registration = QStringLiteral("D-MXYZ")});
        katanaId = club.Model({.designation = QStringLiteral("Katana")});
        club.Select(bergId, annaId, piperId);
    }
    void WindowShown() override { page = window->OverviewPage(); }

    // Selects the line of the entry in the overview list; false when it is not listed.
    bool selectLine(int id) {
        QListView* list = page->lvVantrelo();
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (window->GetListItemId(row) == id) {
                list->setCurrentIndex(list->model()->index(row, 0));
                return true;
            }
        return false;
    }

    // A column of a stored line, read from the database itself.
    QVariant column(int id, const char* name) const {
        TSqlQuery q(window->Vantrelo()->DatabaseManager().Connection(),
                    QStringLiteral("select * from tbVantrelo where ID = ?"));
        q.bind(1, id);
        return q.next() ? q.value(QLatin1String(name)) : QVariant();
    }
    TDateTime stored(int id, const char* name) const { return VariantToDateTime(column(id, name)); }
    int lineCount() const { return count(QStringLiteral("select count(*) from tbVantrelo")); }
    int count(const QString& sql) const {
        TSqlQuery q(window->Vantrelo()->DatabaseManager().Connection(), sql);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // The id of the newest line.
    int lastId() const { return count(QStringLiteral("select max(ID) from tbVantrelo")); }
    // Every later write to the table fails, as on a full or broken disk.
    void refuseWrites(const QString& table) {
        for (const char* op : {"insert", "update"}) {
            TSqlQuery q(window->Vantrelo()->DatabaseManager().Connection(),
                        QStringLiteral("create trigger refuse_%1_%2 before %2 on %1 begin select raise(abort, "
                                       "'Datenträger voll'); end")
                            .arg(table, QLatin1String(op)));
            ASSERT_TRUE(q.exec()) << q.errorText().toStdString();
        }
    }

    int bergId = -1, talId = -1, annaId = -1, berndId = -1, piperId = -1, katanaId = -1;
    TOverviewPage* page = nullptr;
};
