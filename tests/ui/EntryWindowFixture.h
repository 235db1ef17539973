#pragma once
// The window over a logbook with two sites, two pilots and a model with a
// registration number, as a club has them; the strip has Berg, Anna Meier
// and the Piper selected. Controls are driven by their names.

#include <QAbstractButton>
#include <QListView>
#include <QTest>
#include <QVariant>

#include "core/SqliteDb.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/OverviewFixture.h"
#include "ui/OverviewPage.h"

inline TDateTime TodayAt(int hour, int minute = 0, int second = 0) {
    return EncodeDateTime(QDate::currentDate(), QTime(hour, minute, second));
}

class EntryWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        {
            TVantrelo v;
            bergId = AddOrt(v, QStringLiteral("Berg"));
            talId = AddOrt(v, QStringLiteral("Tal"));
            annaId = AddPilot(v, QStringLiteral("Meier"), QStringLiteral("Anna"));
            berndId = AddPilot(v, QStringLiteral("Huber"), QStringLiteral("Bernd"));
            auto* piper = new TFlugmodell;
            piper->setModellBezeichnung(QStringLiteral("Piper"));
            piper->ModellTypCodes = {fmt_Motorflugzeug, fmt_Segler};
            piper->MotorTypCodes = {mt_Elektrisch};
            piper->GewichtsKlasse = kg_bis_25kg;
            piper->Frequenz = f_35MHz;
            piper->Kanal = QStringLiteral("7");
            piper->Registriernummer = QStringLiteral("D-MXYZ");
            EXPECT_TRUE(v.SaveModell(piper));
            piperId = piper->ID();
            katanaId = AddModell(v, QStringLiteral("Katana"));
            v.setAuswahlOrt(bergId);
            v.setAuswahlPilot(annaId);
            v.setAuswahlModell(piperId);
            prepare(v);
        }
        window = makeWindow();
        window->resize(480, 800);
        window->show();
        page = window->OverviewPage();
    }
    void TearDown() override {
        window.reset();
        MainWindowFixture::TearDown();
    }
    // More data before the window is made.
    virtual void prepare(TVantrelo&) {}

    template <class T = QWidget>
    T* control(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* name) {
        auto* button = control<QAbstractButton>(name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString pageName() const { return currentPageName(*window); }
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
    std::unique_ptr<TVantreloMainDlg> window;
    TOverviewPage* page = nullptr;
};
