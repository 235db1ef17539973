// The limits the program ships with. The tests of the download pass set
// small limits of their own, so a shipped value in the wrong unit (a
// deadline of 300 milliseconds, a margin of 64 KB) would pass them all.

#include <gtest/gtest.h>

#include "exchange/SFTPImporter.h"

TEST(DownloadLimitsTest, TheShippedLimitsAreTheDocumentedOnes) {
    const TDownloadLimits limits;
    EXPECT_EQ(limits.DeadlineSeconds, 300);
    EXPECT_EQ(limits.FreeSpaceMargin, 67108864);  // 64 MB
    EXPECT_EQ(limits.MaxFiles, 1000);
    EXPECT_EQ(limits.MaxListingBytes, 4194304);  // 4 MB
    EXPECT_EQ(limits.MaxFileBytes, -1);          // by the kind of file, below
    EXPECT_FALSE(limits.Clock);

    const struct {
        const char* name;
        qint64 bytes;
    } largest[] = {
        {"Vantrelo_Piloten.vts", 2097152},  // 2 MB
        {"a.VTD", 268435456},               // 256 MB
        {"a.zip", 536870912},               // 512 MB
        {"a.pdf", 536870912},
    };
    for (const auto& f : largest) EXPECT_EQ(MaxImportFileBytes(QString::fromLatin1(f.name)), f.bytes) << f.name;
}
