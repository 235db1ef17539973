#pragma once
// Days and times of the overview tests, logbook lines and master data one
// row at a time through the club builder (sites in Musterstadt, the town of
// the tests' clubs), the overview's rows as texts, and a logbook of its
// own for the list query.

#include <QDateTime>
#include <memory>

#include "core/VantreloObjects.h"
#include "tests/common/ClubBuilder.h"
#include "tests/common/TestSupport.h"
#include "ui/overview/OverviewListModel.h"

inline TDateTime JuneAt(int day, int hour, int minute = 0) {
    return EncodeDateTime(QDate(2025, 6, day), QTime(hour, minute));
}

inline TDateTime TodayAt(int hour, int minute = 0, int second = 0) {
    return EncodeDateTime(QDate::currentDate(), QTime(hour, minute, second));
}

inline int AddEntry(TVantrelo& v, const TClubLine& entry) {
    return TClubBuilder(v).Line(entry);
}

inline int AddOrt(TVantrelo& v, const QString& name) {
    return TClubBuilder(v).Site({.name = name, .town = QStringLiteral("Musterstadt")});
}

inline int AddPilot(TVantrelo& v, const QString& name, const QString& vorname) {
    return TClubBuilder(v).Pilot({.name = name, .firstName = vorname});
}

inline int AddModell(TVantrelo& v, const QString& name) {
    return TClubBuilder(v).Model({.designation = name});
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

// A logbook in the working folder and the overview's list model, for the
// list query without a window.
class OverviewQueryFixture : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        v = std::make_unique<TVantrelo>();
        ASSERT_TRUE(v->HasDBConnection());
    }
    std::unique_ptr<TVantrelo> v;
    TOverviewListModel model;
};
