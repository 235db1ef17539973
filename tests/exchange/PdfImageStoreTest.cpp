#include <gtest/gtest.h>

#include <QImage>

#include "exchange/PdfImageStore.h"
#include "tests/common/TestSupport.h"

namespace {

QByteArray png(QRgb colour) {
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(colour);
    return PngBytes(image);
}

}  // namespace

// Pictures whose hashes collide stay apart; equal bytes (in another array)
// and size give the very image drawn before, which the PDF engine stores once.
TEST(PdfImageStore, OneImagePerDistinctPictureAndSizeEvenWhenHashesCollide) {
    TPdfImageStore store([](const QByteArray&) { return std::size_t(7); });
    const QByteArray red = png(qRgb(255, 0, 0));
    const QByteArray blue = png(qRgb(0, 0, 255));
    const QImage first = store.Scaled(red, 60, 20);
    const QImage second = store.Scaled(blue, 60, 20);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(first.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(first.size(), QSize(60, 20));

    const QByteArray redAgain(red.constData(), red.size());
    EXPECT_EQ(store.Scaled(redAgain, 60, 20).cacheKey(), first.cacheKey());
    EXPECT_EQ(store.Scaled(blue, 60, 20).cacheKey(), second.cacheKey());
    const QImage smaller = store.Scaled(red, 30, 10);
    EXPECT_NE(smaller.cacheKey(), first.cacheKey());
    EXPECT_EQ(smaller.size(), QSize(30, 10));
    EXPECT_EQ(store.Count(), 3u);
}

// Bytes that are no picture give nothing to draw, each time, and are not
// decoded again.
TEST(PdfImageStore, BytesThatAreNoPictureGiveANullImage) {
    TPdfImageStore store;
    EXPECT_TRUE(store.Scaled(QByteArrayLiteral("kein Bild"), 60, 20).isNull());
    EXPECT_TRUE(store.Scaled(QByteArrayLiteral("kein Bild"), 60, 20).isNull());
    EXPECT_EQ(store.Count(), 1u);
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
}
