/*
 * Tests ZipFiles and ExtractZip against libzip. Each ZipFiles test builds files in the temporary
 * directory, archives them and reads the archive back with readZip to check member names, contents
 * and compression method. Archiving into an existing name picks a new name and leaves the old file
 * alone. Failures, whether a missing source or a full small filesystem, must leave no archive
 * behind, keep the sources, and report the path plus the system's reason.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/FileWriting.h"
#include "exchange/VantreloExporter.h"
#include "exchange/ZipArchive.h"
#include "exchange/ZipExtract.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/common/TestSupport.h"

namespace {

// One archive member as read back; method holds the libzip compression method and stays -1 only if
// never filled.
struct TMember {
    QString name;
    QByteArray content;
    int method = -1;
};

// ZIP_CHECKCONS makes an inconsistent archive fail to open; ok then tells an unreadable archive
// from an empty one, since both return an empty list.
std::vector<TMember> readZip(const QString& file, bool* ok = nullptr) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (ok)
        *ok = archive != nullptr;
    std::vector<TMember> members;
    if (!archive)
        return members;
    // Members come back in index order; each buffer is sized from zip_stat before the data is read
    // into it.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        QByteArray content(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(f, content.data(), st.size);
        zip_fclose(f);
        members.push_back({QString::fromUtf8(st.name), content, int(st.comp_method)});
    }
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(archive);
    return members;
}

}  // namespace

class ZipArchiveTest : public TempDirTest {};

TEST_F(ZipArchiveTest, PacksBareNamesWithDeflateAndDeletesSources) {
    const QByteArray big = QByteArray("Flugbuch;").repeated(2000);
    writeFile(path("a/Vantrelo_Orte.vts"), "Bezeichnung;");
    writeFile(path("b/Vantrelo_010526.CSV"), big);
    writeFile(path("out.zip"), "older archive");
    QString zipName = path("out.zip");
    // zipName is passed by reference because ZipFiles may change it; here out.zip exists, so it
    // becomes out_1.zip.
    ASSERT_TRUE(ZipFiles(zipName, {path("a/Vantrelo_Orte.vts"), path("b/Vantrelo_010526.CSV")}, true));

    EXPECT_EQ(zipName, path("out_1.zip")) << "an existing archive is not replaced";
    EXPECT_EQ(readFile(path("out.zip")), QByteArray("older archive"));
    const auto members = readZip(zipName);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, QStringLiteral("Vantrelo_Orte.vts"));
    EXPECT_EQ(members[0].content, QByteArray("Bezeichnung;"));
    EXPECT_EQ(members[1].name, QStringLiteral("Vantrelo_010526.CSV"));
    EXPECT_EQ(members[1].content, big);
    EXPECT_EQ(members[1].method, ZIP_CM_DEFLATE);
    // The 2000 repeats of "Flugbuch;" make 18000 bytes, so the archive must stay under 1800 bytes,
    // which only real compression reaches.
    EXPECT_LT(QFileInfo(zipName).size(), big.size() / 10);
    EXPECT_FALSE(QFileInfo::exists(path("a/Vantrelo_Orte.vts")));
    EXPECT_FALSE(QFileInfo::exists(path("b/Vantrelo_010526.CSV")));
}

TEST_F(ZipArchiveTest, EmptyListGivesValidEmptyArchive) {
    QString zipName = path("Stammdaten_010526.zip");
    ASSERT_TRUE(ZipFiles(zipName, {}, true));
    // 22 bytes is the size of a zip end-of-central-directory record with no entries.
    EXPECT_EQ(readFile(zipName).size(), 22);
    bool ok = false;
    EXPECT_TRUE(readZip(zipName, &ok).empty());
    EXPECT_TRUE(ok);
}

TEST_F(ZipArchiveTest, MissingFileLeavesNoArchiveAndKeepsSources) {
    writeFile(path("keep.CSV"), "x;");
    QString zipName = path("out.zip");
    QString error;
    EXPECT_FALSE(ZipFiles(zipName, {path("keep.CSV"), path("gone.VTD")}, true, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("gone.VTD")));
    // keep.CSV must be the only file left: no out.zip, and the source survives even though
    // deletion was requested.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files), QStringList{QStringLiteral("keep.CSV")});
}

TEST_F(ZipArchiveTest, KeepsSourcesWhenAsked) {
    writeFile(path("keep.CSV"), "x;");
    QString zipName = path("out.zip");
    ASSERT_TRUE(ZipFiles(zipName, {path("keep.CSV")}, false));
    EXPECT_TRUE(QFileInfo::exists(path("keep.CSV")));
    EXPECT_EQ(readZip(zipName).size(), 1u);
}

// An archive that does not fit on the disk is no archive: nothing of it is
// left, the files it was to hold stay, and the caller hears why. Made like
// every other new file, it has their mode.
TEST_F(ZipArchiveTest, AFullDiskLeavesNoArchiveAndKeepsSources) {
    TSmallFilesystem fs;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 64 * 1024);
    QByteArray content;
    // Each value is i*7919 % 100003, so i=13 gives 2944; about 20000 numbers that do not repeat
    // row by row.
    for (int i = 0; i < 20000; ++i) content += QByteArray::number(i * 7919 % 100003) + ';';
    writeFile(path("a.CSV"), content);
    QString fits = fs.FilePath("fits.zip");
    ASSERT_TRUE(ZipFiles(fits, {path("a.CSV")}, false));
    EXPECT_EQ(QFileInfo(fits).permissions(), QFileInfo(path("a.CSV")).permissions());
    ASSERT_TRUE(QFile::remove(fits));

    fs.FillUp();
    // The empty list is also run, because even a 22-byte empty archive must fail on a full disk.
    for (const QStringList& files : {QStringList{path("a.CSV")}, QStringList{}}) {
        QString zipName = fs.FilePath("out.zip");
        QString error;
        EXPECT_FALSE(ZipFiles(zipName, files, true, &error));
        // Named as the user is to find it, with the system's reason.
        EXPECT_TRUE(error.startsWith(zipName + QStringLiteral(": "))) << error.toStdString();
        EXPECT_TRUE(error.endsWith(SystemErrorText(ENOSPC))) << error.toStdString();
        // Hidden files are listed too, so a leftover temporary archive would also fail this check.
        EXPECT_EQ(QDir(fs.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
    }
    EXPECT_EQ(readFile(path("a.CSV")), content);
}

// An unpack that does not fit names the archive, the file it was writing
// and the system's reason, whether the disk is full from the start or
// cuts a member short on its way.
TEST_F(ZipArchiveTest, AnUnpackThatDoesNotFitSaysWhyAndWhere) {
    QByteArray content;
    for (int i = 0; i < 20000; ++i) content += QByteArray::number(i * 7919 % 100003) + ';';
    writeFile(path("a.vtd"), content);
    QString zipName = path("a.zip");
    ASSERT_TRUE(ZipFiles(zipName, {path("a.vtd")}, false));

    // With room 0 the first write fails; with 16 KiB free the member is cut short partway through.
    for (const qint64 room : {qint64(0), qint64(16 * 1024)}) {
        SCOPED_TRACE(room);
        TSmallFilesystem fs;
        MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 64 * 1024);
        if (room == 0)
            fs.FillUp();
        else
            fs.FillUpLeaving(room);
        // Stops here if the fill-up helper hit a fatal assertion, which only returns from that
        // helper.
        ASSERT_FALSE(HasFatalFailure());
        QStringList protocol;
        QString error;
        EXPECT_FALSE(ExtractZip(zipName, fs.Path(), protocol, &error));
        // The archive appears under its bare name, while the target file appears with its full
        // path.
        EXPECT_EQ(error.toStdString(), (QStringLiteral("a.zip: ") + fs.FilePath(QStringLiteral("a.vtd")) +
                                        QStringLiteral(": ") + SystemErrorText(ENOSPC))
                                           .toStdString());
    }
}
