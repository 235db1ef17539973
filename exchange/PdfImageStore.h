#pragma once
// The pictures a PDF document draws, one QImage per distinct picture and
// size for the whole document. The PDF engine stores an image once per
// QImage it is given (by its cache key): a picture decoded again would be
// stored again, so a month's report of a few dozen pilots' signatures would
// carry thousands of copies. A picture is found by a hash of its bytes and
// then compared byte by byte, so two pictures that share a hash still get
// an image each.

#include <QByteArray>
#include <QImage>
#include <functional>
#include <unordered_map>
#include <vector>

class TPdfImageStore {
public:
    using THash = std::function<std::size_t(const QByteArray&)>;

    // hash: of a picture's bytes; Qt's hash when none is given.
    explicit TPdfImageStore(THash hash = {});

    // The picture in bytes scaled to width x height: the same QImage for
    // equal bytes and size as long as the store holds it; a null image when
    // the bytes are no picture.
    QImage Scaled(const QByteArray& bytes, int width, int height);
    // Distinct pictures and sizes held, those that are no picture included.
    std::size_t Count() const { return fCount; }
    void Clear();

private:
    struct TEntry {
        QByteArray Bytes;
        int Width;
        int Height;
        QImage Image;
    };

    THash fHash;
    // A document keeps every picture it drew: a scaled signature is a few
    // KB, and memory grows with the distinct pictures, not with the lines.
    std::unordered_map<std::size_t, std::vector<TEntry>> fEntries;
    std::size_t fCount = 0;
};
