/*
 * Keeps an ini file in memory as sections and entries in the order they first appeared, with two
 * hashes keyed by case-folded names for lookup. Each write changes the held value and then
 * rewrites the whole file through SaveWholeFile. Each public method takes fMutex, and the private
 * helpers find, sectionFor, put and save expect the caller to hold it. A name keeps the spelling
 * it had when it first appeared, even when a later line or write spells it differently.
 */
#include "core/IniFile.h"

#include <QFile>
#include <optional>

#include "core/FileWriting.h"
#include "core/TextCodec.h"

namespace {
// Sections and keys are looked up by this form: the same for every
// spelling that compares equal without regard to case.
QString folded(const QString& name) {
    // Case folding gives "Port", "PORT" and "port" one key.
    return name.toCaseFolded();
}
}  // namespace

// A file that is missing or cannot be opened leaves the object empty, and no error is reported.
TIniFile::TIniFile(const QString& fileName) : fFileName(fileName) {
    QFile f(fFileName);
    if (f.open(QIODevice::ReadOnly))
        LoadFromBytes(f.readAll());
}

void TIniFile::LoadFromBytes(const QByteArray& bytes) {
    std::lock_guard lock(fMutex);
    // All three are cleared together because the index values are positions in fSections.
    fSections.clear();
    fSectionIndex.clear();
    fEntryIndex.clear();
    const QString text = DecodeTextFile(bytes);
    std::optional<std::size_t> current;
    // The split is on '\n' only; trimming removes the '\r' of CRLF lines.
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // "[ Main ]" gives the section "Main"; inner blanks are trimmed too.
            current = sectionFor(line.mid(1, line.size() - 2).trimmed().toString());
            continue;
        }
        // Lines with no '=' (-1), with an empty key (0), or before any section header are skipped.
        // The value is not trimmed: "a = b" stores key "a" with value " b".
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0)
            continue;  // a garbled line is passed over
        put(*current, line.left(eq).trimmed().toString(), line.mid(eq + 1).toString());
    }
}

// Returns the existing position, or appends a new section and returns its position.
std::size_t TIniFile::sectionFor(const QString& name) {
    const QString key = folded(name);
    if (const auto it = fSectionIndex.constFind(key); it != fSectionIndex.cend())
        return *it;
    // The index is inserted before push_back, so fSections.size() is still the new section's
    // position.
    fSectionIndex.insert(key, fSections.size());
    fSections.push_back({name, {}});
    return fSections.size() - 1;
}

void TIniFile::put(std::size_t section, const QString& key, const QString& value) {
    std::vector<Entry>& entries = fSections[section].entries;
    std::pair<std::size_t, QString> indexKey{section, folded(key)};
    if (const auto it = fEntryIndex.constFind(indexKey); it != fEntryIndex.cend()) {
        // A repeated key keeps its first spelling and its place; only the value is replaced.
        entries[*it].value = value;
        return;
    }
    fEntryIndex.insert(std::move(indexKey), entries.size());
    entries.push_back({key, value});
}

// The returned pointer points into the vectors, so it is valid only until the next push_back or
// LoadFromBytes.
const TIniFile::Entry* TIniFile::find(const QString& section, const QString& key) const {
    const auto s = fSectionIndex.constFind(folded(section));
    if (s == fSectionIndex.cend())
        return nullptr;
    const auto e = fEntryIndex.constFind({*s, folded(key)});
    return e == fEntryIndex.cend() ? nullptr : &fSections[*s].entries[*e];
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    std::lock_guard lock(fMutex);
    const Entry* e = find(section, key);
    return e ? e->value : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    std::lock_guard lock(fMutex);
    const Entry* e = find(section, key);
    if (!e)
        return defaultValue;
    bool ok = false;
    const QString v = e->value.trimmed();
    // Decimal is tried first; "$1F" then fails decimal and reads as hex "1F", which is 31. "0x10"
    // fails both and gives the default.
    int result = v.toInt(&ok);
    if (!ok && v.startsWith(QLatin1Char('$')))
        result = v.mid(1).toInt(&ok, 16);
    return ok ? result : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // "$0" reads false, and a word such as "true" reads as the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    std::lock_guard lock(fMutex);
    return find(section, key) != nullptr;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value, QString* error) {
    std::lock_guard lock(fMutex);
    // A value never spans lines, or it would read back as a garbled key.
    QString clean = value;
    // Each CR and each LF becomes a space, so "a\r\nb" is stored as "a  b".
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // While fUnsaved is set, an unchanged value is written anyway, so the write retries the save
    // that failed.
    if (const Entry* held = find(section, key); held && held->value == clean && !fUnsaved)
        return true;
    put(sectionFor(section), key, clean);
    return save(error);
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value, QString* error) {
    return WriteString(section, key, QString::number(value), error);
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value, QString* error) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), error);
}

bool TIniFile::UpdateFile(QString* error) {
    std::lock_guard lock(fMutex);
    return save(error);
}

// Writes sections and entries in their held order, with CRLF line ends, a blank line after each
// section, and UTF-8. Comments and skipped lines from the loaded file are not kept.
bool TIniFile::save(QString* error) {
    QString text;
    for (const auto& s : fSections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto& e : s.entries) text += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    QString reason;
    // A successful save clears fUnsaved, and a failed one sets it.
    fUnsaved = !SaveWholeFile(fFileName, text.toUtf8(), &reason);
    if (!fUnsaved)
        return true;
    if (error)
        *error = fFileName + QStringLiteral(": ") + reason;
    return false;
}
