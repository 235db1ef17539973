// Puts the switches of the table into the manual page at build time:
// vantrelo_manpage <page with markers> <page written>.

#include <QFile>
#include <cstdio>

#include "app/CommandLineHelp.h"
#include "core/FileWriting.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantrelo_manpage <in> <out>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    const QString page = ManPageWithSwitches(QString::fromUtf8(in.readAll()));
    if (page.isEmpty()) {
        std::fprintf(stderr, "%s: the markers of the switches are missing\n", argv[1]);
        return 1;
    }
    QString error;
    if (!SaveWholeFile(QString::fromLocal8Bit(argv[2]), page.toUtf8(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
