/*
 * Gives each test two or more installations under one temporary folder, so files that one writes
 * the other can read. `flug` builds a flight with every code list filled, `store` saves it, and
 * `lines` reads the logbook back as comparable text. `logbuch` gives a sorted cursor for the
 * exports, and `at` builds a time from its parts.
 */
#pragma once
// Two installations side by side in one temporary folder, for files that
// one writes and the other reads.

#include <QDir>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "core/EntryStore.h"
#include "core/FieldManager.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"
#include "tests/common/TestSupport.h"

class ExchangeTest : public TempDirTest {
protected:
    // Each name gets its own subfolder and database; a missing connection is reported but the
    // installation is still returned.
    std::unique_ptr<TVantrelo> installation(const QString& name) {
        QDir().mkpath(path(name));
        auto v = std::make_unique<TVantrelo>(path(name));
        EXPECT_TRUE(v->HasDBConnection());
        return v;
    }

    // Fills every code list, the channel and the site, so an export shows each kind of cell;
    // `imported` goes to the constructor.
    static TVantreloEintrag flug(const QString& pilot, TDateTime start, TDateTime ende, bool imported = false) {
        TVantreloEintrag e(imported);
        e.Pilot = pilot;
        e.Start = start;
        e.Ende = ende;
        e.setModellbezeichnung(QStringLiteral("Rex 3"));
        e.ModellTypCodes = {fmt_Motorflugzeug, fmt_Multikopter};
        e.MotorTypCodes = {mt_Elektrisch};
        e.GewichtsCodes = {kg_bis_12kg};
        e.FrequenzCodes = {f_2400MHz};
        e.Kanal = QStringLiteral("5");
        e.Aufstiegsort = QStringLiteral("Flugplatz Nord, Hauptstr. 1");
        e.hatSchulungsnachweis = true;
        return e;
    }

    static void store(TVantrelo& v, TVantreloEintrag e) { ASSERT_TRUE(v.Entries().SaveEintrag(e, false)); }

    // Every logbook column but the id, one text per row, in a fixed order.
    static QStringList lines(TVantrelo& v, bool withImportFlag = true) {
        // Sorted by start, pilot and end so that two databases holding the same flights give the
        // same list.
        TSqlQuery q(v.DatabaseManager().Connection(),
                    QStringLiteral("select * from tbVantrelo order by Start, PilotenName, Ende"));
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i) {
                const QString name = q.columnName(i);
                // Ids differ between installations, and the import flag can be left out when
                // comparing an importer with the exporter, as lines(*a, false) == lines(*v, false)
                // does.
                if (name == QLatin1String("ID") || (!withImportFlag && name == QLatin1String("wurdeImportiert")))
                    continue;
                const QVariant value = q.value(i);
                // Byte columns such as a signature are turned into hex, so the whole row compares
                // as plain text.
                cells << name + QLatin1Char('=') +
                             (value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                      : value.toString());
            }
            // A row reads like "PilotenName=Anna|Start=…", one name=value pair per kept column.
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    static int count(TVantrelo& v) { return lines(v).size(); }

    static std::unique_ptr<TFieldManager> logbuch(TVantrelo& v) {
        auto cursor = std::make_unique<TFieldManager>(v.DatabaseManager().Connection(), QStringLiteral("tbVantrelo"));
        // Aufstiegsort comes first in the order, so flights at one site are grouped before their
        // start times are sorted.
        cursor->SetOrder(QStringLiteral("order by Aufstiegsort, Start, PilotenName"));
        return cursor;
    }
};

// For example, at(2026, 5, 1, 14, 5) gives 1 May 2026, 14:05:00.
inline TDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return EncodeDateTime(QDate(y, m, d), QTime(h, mi, s));
}
