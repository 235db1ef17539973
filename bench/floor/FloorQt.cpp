// The Qt floors of the whole-process benchmarks:
//   batch folder yyyy-mm-dd   a core application doing the raw batch reads
//   window                    a bare widgets window, ended once shown and idle
//   window folder yyyy-mm-dd  the same window after the raw start-up reads
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QStringListModel>
#include <QTimer>
#include <QToolBar>

#include "bench/floor/FloorSql.h"

namespace {
// Ends the event loop the first time it would wait for work after the
// window was shown and painted.
void QuitWhenIdle() {
    QTimer::singleShot(0, [] {
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp,
                         &QCoreApplication::quit);
    });
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    if (mode == "batch") {
        if (argc < 4)
            return 2;
        QCoreApplication app(argc, argv);
        const std::string folder = argv[2];
        return floorsql::StartAndRead(folder, argv[3], "order by Aufstiegsort, Start, PilotenName",
                                      folder + "/floor.csv") < 0;
    }
    QApplication app(argc, argv);
    QStringList lines;
    if (argc >= 4) {
        const std::string folder = argv[2];
        floorsql::StartAndRead(folder, argv[3], "order by Aufstiegsort, Start desc, PilotenName", {});
    }
    QMainWindow window;
    window.addToolBar(QStringLiteral("Vantrelo"))->addAction(QStringLiteral("Menü"));
    auto* list = new QListView;
    list->setModel(new QStringListModel(lines, list));
    window.setCentralWidget(list);
    window.resize(480, 800);
    window.show();
    QuitWhenIdle();
    return QApplication::exec();
}
