#pragma once
// The window with a club, driven as a pilot checks in and out: a line
// opened for editing, and taps that go through the window system's queue.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "core/EntryStore.h"
#include "core/MasterData.h"
#include "core/Settings.h"
#include "core/VantreloObjects.h"
#include "tests/ui/EntryWindowFixture.h"
#include "tests/ui/PageOf.h"
#include "ui/entry/EintragPage.h"
#include "ui/masterdata/ModellPage.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/CheckInActions.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/overview/OverviewPage.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/window/Selection.h"

// The notes' line a model with a registration number gives its check-in.
inline QString registrierNotiz() {
    return QStringLiteral("Modell-Registrier-Nr.: D-MXYZ");
}

class CheckInTest : public EntryWindowTest {
protected:
    void openLine(int id) {
        ASSERT_TRUE(selectLine(id));
        window->OverviewPage()->mnuEintragEditierenClick();
        ASSERT_EQ(pageName(), QStringLiteral("tabEintrag"));
    }
    QTimeEdit* endEdit() const { return control<QTimeEdit>("teEintragEnde"); }

    // A tap in the middle of widget at the window system's time, which
    // goes its way through the window system's queue as a real one does:
    // two within the double-click interval make a double click.
    void tapAt(QWidget* widget, int time) {
        QWindow* handle = window->windowHandle();
        const QPointF pos = widget->mapTo(window.get(), widget->rect().center());
        const QPointF global = handle->mapToGlobal(pos);
        qt_handleMouseEvent(handle, pos, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, time);
        qt_handleMouseEvent(handle, pos, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                            time + 30);
        QCoreApplication::processEvents();
    }
    // Times after every click made so far; QTest's own clicks after until.
    static int timeAfterEveryClick(int until) {
        const int time = QTest::lastMouseTimestamp + 1000;
        QTest::lastMouseTimestamp = time + until + 1000;
        return time;
    }
};

// A model with a registration number: its data, the pilot's signature and
// the number in the notes reach the stored line, which stays open.
