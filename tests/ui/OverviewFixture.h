#pragma once
// Logbook lines and master data for the overview tests.

#include <QDateTime>
#include <memory>

#include "core/VantreloObjects.h"
#include "tests/common/TestSupport.h"
#include "ui/OverviewListModel.h"

inline TDateTime JuneAt(int day, int hour, int minute = 0) {
    return EncodeDateTime(QDate(2025, 6, day), QTime(hour, minute));
}

struct TTestEntry {
    QString pilot;
    QString ort;
    TDateTime start = 0;
    TDateTime ende = 0;
    bool flugleiter = false;
    QString modell = QStringLiteral("Ka 8");
};

inline int AddEntry(TVantrelo& v, const TTestEntry& entry) {
    auto e = std::make_shared<TVantreloEintrag>();
    e->Pilot = entry.pilot;
    e->Aufstiegsort = entry.ort;
    e->Start = entry.start;
    e->Ende = entry.ende;
    e->istFlugleiter = entry.flugleiter;
    e->setModellbezeichnung(entry.modell);
    EXPECT_TRUE(v.SaveEintrag(*e, false));
    return e->ID();
}

inline int AddOrt(TVantrelo& v, const QString& name) {
    auto* ort = new TOrt;
    ort->setOrtsName(name);
    ort->Ort = QStringLiteral("Musterstadt");
    EXPECT_TRUE(v.SaveOrt(ort));
    return ort->ID();
}

inline int AddPilot(TVantrelo& v, const QString& name, const QString& vorname) {
    auto* pilot = new TPilot;
    pilot->Name = name;
    pilot->VorName = vorname;
    EXPECT_TRUE(v.SavePilot(pilot));
    return pilot->SteuererID();
}

inline int AddModell(TVantrelo& v, const QString& name) {
    auto* modell = new TFlugmodell;
    modell->setModellBezeichnung(name);
    EXPECT_TRUE(v.SaveModell(modell));
    return modell->ID();
}

// The list as "H:<tag>" for headers and "<pilot>" for lines.
inline QStringList OverviewRows(const TOverviewListModel& model) {
    QStringList rows;
    for (int i = 0; i < model.rowCount(); ++i) {
        const TOverviewRow& row = model.Row(i);
        rows << (row.isHeader ? QStringLiteral("H:") + row.tag : row.pilotenName);
    }
    return rows;
}
