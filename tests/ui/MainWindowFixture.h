#pragma once
// A working folder with a logbook in it, and the main window made there.

#include <QDir>
#include <QStackedWidget>
#include <memory>

#include "core/VantreloObjects.h"
#include "tests/common/TestSupport.h"
#include "ui/VantreloMain.h"

class MainWindowFixture : public TempDirTest {
protected:
    // Stores a site and a pilot, so the first-run wizard is not offered.
    static void addSiteAndPilot(TVantrelo& vantrelo) {
        auto* ort = new TOrt;
        ort->setOrtsName(QStringLiteral("Berg"));
        vantrelo.SaveOrt(ort);
        auto* pilot = new TPilot;
        pilot->Name = QStringLiteral("Huber");
        pilot->VorName = QStringLiteral("Anna");
        vantrelo.SavePilot(pilot);
    }
    // Stores an entry of pilot "Huber, Anna" and gives its id.
    static int addEintrag(TVantrelo& vantrelo, TDateTime start, TDateTime ende) {
        TVantreloEintrag eintrag;
        eintrag.Pilot = QStringLiteral("Huber, Anna");
        eintrag.Aufstiegsort = QStringLiteral("Berg");
        eintrag.setModellbezeichnung(QStringLiteral("Segler"));
        eintrag.Start = start;
        eintrag.Ende = ende;
        EXPECT_TRUE(vantrelo.SaveEintrag(eintrag, false));
        return eintrag.ID();
    }

    std::unique_ptr<TVantreloMainDlg> makeWindow(const QStringList& arguments = {}) {
        return std::make_unique<TVantreloMainDlg>(QString(), arguments);
    }
    static QWidget* currentPage(const TVantreloMainDlg& window) { return window.Pages()->currentWidget(); }
    static QString currentPageName(const TVantreloMainDlg& window) { return currentPage(window)->objectName(); }
};
