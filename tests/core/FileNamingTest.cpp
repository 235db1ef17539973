// The one free-name rule of exports, archives, backup copies and uploads.

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "core/FileNaming.h"
#include "tests/common/TestSupport.h"

class FileNamingTest : public TempDirTest {};

TEST_F(FileNamingTest, UniqueFileNames) {
    writeFile(path("a.CSV"), "");
    writeFile(path("a_1.CSV"), "");
    writeFile(path("noext"), "");
    EXPECT_EQ(GetUniqueFileName(path("b.CSV"), "_"), path("b.CSV"));
    EXPECT_EQ(GetUniqueFileName(path("a.CSV"), "_"), path("a_2.CSV"));
    EXPECT_EQ(GetUniqueFileName(path("noext"), "-"), path("noext-1"));
}

// Writing under the name of a link that leads nowhere would create its
// target or replace the link: the name is taken.
TEST_F(FileNamingTest, ALinkLeadingNowhereTakesItsName) {
    ASSERT_TRUE(QFile::link(path("fehlt.VTD"), path("a.VTD")));
    EXPECT_TRUE(IsFileNameTaken(path("a.VTD")));
    EXPECT_EQ(GetUniqueFileName(path("a.VTD"), "_"), path("a_1.VTD"));
}

// The same rule against names that are not files (a server's folder,
// compared without regard to case), and the numbering of master-data
// backups beside a copy that could not be replaced.
TEST_F(FileNamingTest, AnySetOfNamesAndAnyNumbering) {
    const QSet<QString> server{"vantrelo.vtd", "vantrelo_1.vtd"};
    const auto onServer = [&server](const QString& name) { return server.contains(name.toLower()); };
    EXPECT_EQ(GetUniqueFileName("Vantrelo.VTD", "_", onServer), "Vantrelo_2.VTD");
    EXPECT_EQ(GetUniqueFileName("Neu.VTD", "_", onServer), "Neu.VTD");

    writeFile(path("Orte.vts._"), "");
    writeFile(path("Orte.vts1._"), "");
    const auto stammBackup = [this](int number) {
        return path("Orte.vts") + (number == 0 ? QString() : QString::number(number)) + "._";
    };
    EXPECT_EQ(FirstFreeFileName(stammBackup), path("Orte.vts2._"));
}
