/*
 * Decodes and scales each distinct picture and size once, then returns that same stored QImage for
 * every repeat request until Clear.
 */
#include "exchange/PdfImageStore.h"

#include <QHashFunctions>

TPdfImageStore::TPdfImageStore(THash hash) : fHash(std::move(hash)) {
    if (!fHash)
        fHash = [](const QByteArray& bytes) { return qHash(bytes); };
}

QImage TPdfImageStore::Scaled(const QByteArray& bytes, int width, int height) {
    // Width and height go into the bucket key; bytes are still compared in full, since different
    // pictures can collide.
    std::vector<TEntry>& sameHash = fEntries[qHashMulti(0, fHash(bytes), width, height)];
    for (const TEntry& entry : sameHash)
        if (entry.Width == width && entry.Height == height && entry.Bytes == bytes)
            return entry.Image;
    QImage image = QImage::fromData(bytes);
    if (!image.isNull())
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Bytes that are no picture are kept as a null image, so they are not decoded again.
    sameHash.push_back({bytes, width, height, image});
    ++fCount;
    return image;
}

void TPdfImageStore::Clear() {
    fEntries.clear();
    fCount = 0;
}
