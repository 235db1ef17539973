// The ZIP extraction, fed with archives built from a description rather
// than with the fuzzer's bytes as an archive. libzip is not instrumented,
// so raw bytes give the fuzzer no sign of progress inside it, and nearly
// every input ended at the central directory; built by libzip, every
// archive opens, and the fuzzer's choices reach our own handling of
// names, links, folders, limits and damaged data. A few bytes of damage
// applied to the built archive reach libzip's failures as well.
//
// The description (every field one byte unless said otherwise):
//   flags: bits 0-3 the number of members, bit 4 cut the archive off at the
//     first damage, bits 5-7 the member limit (2 KB << n)
//   total limit (4 KB << (n & 15)), compression limit (2 + n * 4)
//   per member: kind (bits 0-1: stored file, deflated file, folder, link;
//     bit 2: a Unix mode follows; bits 4-7: the data is repeated 2^n times),
//     [mode high byte], name length, name, data length, data
//   the rest: damage, 4 bytes each: 3 bytes offset, 1 byte XOR mask
//
// What must hold: nothing lands beside the target folder, no link is
// unpacked, and an undamaged archive that unpacks without complaint gives
// every plain member with exactly its data.

#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <memory>
#include <vector>

#include "exchange/ZipExtract.h"
#include "fuzz/FuzzSupport.h"

namespace {

enum TArt { kGespeichert, kGepackt, kOrdner, kLink };

struct TMember {
    TArt Art = kGespeichert;
    quint32 Modus = 0;  // Unix mode, 0 for none
    QByteArray Name;
    QByteArray Daten;
};

struct TBeschreibung {
    TZipLimits Grenzen;
    std::vector<TMember> Members;
    std::vector<std::pair<qint64, char>> Schaden;
    bool Abschneiden = false;
};

class TLeser {
public:
    TLeser(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
    bool Ende() const { return fPos >= fSize; }
    uint8_t Byte() { return fPos < fSize ? fData[fPos++] : 0; }
    QByteArray Bytes(size_t n) {
        n = std::min(n, fSize - std::min(fPos, fSize));
        QByteArray b(reinterpret_cast<const char*>(fData + fPos), qsizetype(n));
        fPos += n;
        return b;
    }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fPos = 0;
};

TBeschreibung Lies(const uint8_t* data, size_t size) {
    TLeser l(data, size);
    TBeschreibung b;
    const uint8_t flags = l.Byte();
    b.Abschneiden = flags & 0x10;
    b.Grenzen.MaxMember = qint64(2048) << (flags >> 5);
    b.Grenzen.MaxTotal = qint64(4096) << (l.Byte() & 15);
    b.Grenzen.MaxRatio = 2 + qint64(l.Byte()) * 4;
    for (int i = 0, n = flags & 15; i < n && !l.Ende(); ++i) {
        TMember m;
        const uint8_t art = l.Byte();
        m.Art = TArt(art & 3);
        if (art & 4)
            m.Modus = quint32(l.Byte()) << 8;
        m.Name = l.Bytes(l.Byte());
        const QByteArray stueck = l.Bytes(l.Byte());
        // A small piece repeated makes a large, well compressible member.
        m.Daten = stueck.repeated(qsizetype(1) << std::min(art >> 4, 12));
        b.Members.push_back(std::move(m));
    }
    while (!l.Ende()) {
        const qint64 offset = qint64(l.Byte()) << 16 | qint64(l.Byte()) << 8 | l.Byte();
        b.Schaden.emplace_back(offset, char(l.Byte()));
    }
    return b;
}

// Every member, and whether libzip took it (it refuses a name twice).
std::vector<std::pair<const TMember*, bool>> Baue(const QString& zip, const TBeschreibung& b) {
    std::vector<std::pair<const TMember*, bool>> added;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        FuzzFinding("cannot create the archive");
    for (const TMember& m : b.Members) {
        zip_int64_t index = -1;
        if (m.Art == kOrdner) {
            index = zip_dir_add(z, m.Name.constData(), ZIP_FL_ENC_GUESS);
        } else {
            zip_source_t* src = zip_source_buffer(z, m.Daten.constData(), zip_uint64_t(m.Daten.size()), 0);
            index = src ? zip_file_add(z, m.Name.constData(), src, ZIP_FL_ENC_GUESS) : -1;
            if (index < 0 && src)
                zip_source_free(src);
        }
        added.emplace_back(&m, index >= 0);
        if (index < 0)
            continue;
        zip_set_file_compression(z, zip_uint64_t(index), m.Art == kGepackt ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        const quint32 modus = m.Art == kLink ? (S_IFLNK | 0777) : m.Modus;
        if (modus)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, modus << 16);
    }
    if (zip_close(z) < 0) {
        zip_discard(z);
        return {};
    }
    return added;
}

void Beschaedige(const QString& zip, const TBeschreibung& b) {
    QFile file(zip);
    if (!file.open(QIODevice::ReadWrite))
        FuzzFinding("cannot open the built archive");
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return;
    for (const auto& [offset, maske] : b.Schaden) bytes[qsizetype(offset % bytes.size())] ^= maske;
    if (b.Abschneiden)
        bytes.truncate(qsizetype(b.Schaden.front().first % bytes.size()));
    file.resize(0);
    file.write(bytes);
}

// A name the check below can follow: plain segments, no "." or "..", no
// separator at either end.
bool Schlicht(const QByteArray& name) {
    static const QRegularExpression schlicht(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)?(/[A-Za-z0-9_-]+)*$"));
    return schlicht.match(QString::fromLatin1(name)).hasMatch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TBeschreibung b = Lies(data, size);
    const QString zip = QDir(FuzzFolder()).filePath(QStringLiteral("f.zip"));
    const QString target = QDir(FuzzFolder()).filePath(QStringLiteral("tmpZip"));
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    const auto added = Baue(zip, b);
    if (!b.Schaden.empty())
        Beschaedige(zip, b);

    QStringList protocol;
    QString error;
    const bool ok = ExtractZip(zip, target, protocol, &error, b.Grenzen);
    if (!ok && error.isEmpty())
        FuzzFinding("an archive not unpacked without a reason");

    // libzip writes no file for an archive without members.
    for (const QString& name : QDir(FuzzFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (name != QLatin1String("f.zip") && name != QLatin1String("tmpZip"))
            FuzzFinding("something was written beside the target folder");
    QDirIterator it(target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (QFileInfo(it.next()).isSymLink())
            FuzzFinding("a link was unpacked");

    // Undamaged and unpacked without complaint: each plain member holds
    // the data of the last member of its name.
    if (ok && b.Schaden.empty() && !added.empty()) {
        QHash<QByteArray, const TMember*> letzter;
        for (const auto& [m, genommen] : added)
            if (genommen && Schlicht(m->Name))
                letzter.insert(m->Name, m);
        for (auto e = letzter.cbegin(); e != letzter.cend(); ++e) {
            const TMember& m = *e.value();
            const bool link = m.Art == kLink || (m.Modus & S_IFMT) == S_IFLNK;
            const QString datei = QDir(target).filePath(QString::fromLatin1(m.Name));
            if (link || m.Art == kOrdner) {
                if (QFileInfo(datei).isFile() && !QFileInfo(datei).isSymLink() && link)
                    FuzzFinding("a refused link left a file");
                continue;
            }
            QFile f(datei);
            if (!f.open(QIODevice::ReadOnly) || f.readAll() != m.Daten)
                FuzzFinding("a member was not unpacked with its data");
        }
    }
    QDir(target).removeRecursively();
    return 0;
}
