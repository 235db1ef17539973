#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "tests/ui/WindowFixture.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/overview/OverviewPage.h"
#include "ui/window/CommandLineRun.h"

namespace {
TDateTime day(int y, int m, int d) {
    return EncodeDateTime(QDate(y, m, d));
}

// Counts the events any widget receives while it lives.
class TWidgetEventSpy : public QObject {
public:
    TWidgetEventSpy() { qApp->installEventFilter(this); }
    ~TWidgetEventSpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent*) override {
        widgetEvents += watched->isWidgetType();
        return false;
    }
    int widgetEvents = 0;
};
}  // namespace

// A batch run works with the central object alone: it makes no widget, and
// ends with the run's exit status. Only a start without a batch switch
// makes the window.
class CommandLineBatchTest : public WindowFixture {
protected:
    void MakeClub(TClubBuilder& club) override {
        addEintrag(club.Vantrelo(), day(2026, 5, 10) + 0.4, day(2026, 5, 10) + 0.5);
    }
    bool StartsAtSetUp() const override { return false; }
    QStringList exported() const { return QDir(path(QStringLiteral("Export"))).entryList(QDir::Files); }
    // The run, during which no widget may see a single event (a widget
    // made and deleted again leaves the widget count as it was, but its
    // children's arrival alone passes the application's event filter).
    int runBatch(const QStringList& arguments) {
        TWidgetEventSpy spy;
        const int widgets = int(QApplication::allWidgets().size());
        const int exitCode = TCommandLineRun(arguments).RunBatch();
        EXPECT_EQ(spy.widgetEvents, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(QApplication::allWidgets().size(), widgets);
        return exitCode;
    }
};

TEST_F(CommandLineBatchTest, ExportWritesItsFileWithoutAWidget) {
    EXPECT_EQ(runBatch({"vantrelo", "-CSV", "31.05.2026", "01.05.2026"}), 0);
    ASSERT_EQ(exported().size(), 1);
    EXPECT_TRUE(exported().at(0).startsWith(QStringLiteral("Vantrelo_010526_310526_")));
    EXPECT_TRUE(exported().at(0).endsWith(QStringLiteral(".CSV")));
    EXPECT_TRUE(prompter().questions().isEmpty());
}

TEST_F(CommandLineBatchTest, NothingToExportOrImportEndsWithOne) {
    for (const QStringList& arguments :
         {QStringList{"vantrelo", "-vtd", "01.04.2026"}, QStringList{"vantrelo", "-pdf", "kein Datum"},
          QStringList{"vantrelo", "-ftpimport", "-monat"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(runBatch(arguments), 1);
    }
    EXPECT_TRUE(exported().isEmpty());
}

TEST_F(CommandLineBatchTest, WithoutDatabaseABatchRunEndsWithTwoAndSaysWhy) {
    QFile::remove(path(QStringLiteral("Vantrelo.db")));
    writeFile(path(QStringLiteral("Vantrelo.db")), QByteArray(4096, 'x'));
    EXPECT_EQ(runBatch({"vantrelo", "-csv"}), 2);
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().at(0).startsWith(QStringLiteral("Die App kann nicht auf die Datenbank")));
}

// The window reads no batch switch: other arguments, and a window made
// with a batch switch all the same, start normally and list the day.
TEST_F(CommandLineBatchTest, TheWindowStartsNormallyWhateverTheArguments) {
    for (const QStringList& arguments :
         {QStringList{"vantrelo", "-xml", "01.05.2026", "31.05.2026"}, QStringList{"vantrelo", "-csv", "-monat"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        TWidgetEventSpy spy;
        window = makeWindow(arguments);
        EXPECT_GT(spy.widgetEvents, 0);
        EXPECT_FALSE(window->TerminationRequested());
        EXPECT_TRUE(window->IsInit());
        EXPECT_TRUE(window->OverviewPage()->lvVantrelo()->ListModel()->IsOpen());
        window.reset();
    }
    EXPECT_TRUE(exported().isEmpty());
}
