#include "IniFile.h"

#include <QFile>
#include <optional>

#include "FileWriting.h"
#include "TextCodec.h"

namespace {
// Sections and keys are looked up by this form: the same for every
// spelling that compares equal without regard to case.
QString folded(const QString& name) {
    return name.toCaseFolded();
}
}  // namespace

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) {
    QFile f(m_fileName);
    if (f.open(QIODevice::ReadOnly))
        LoadFromBytes(f.readAll());
}

void TIniFile::LoadFromBytes(const QByteArray& bytes) {
    std::lock_guard lock(m_mutex);
    m_sections.clear();
    m_sectionIndex.clear();
    m_entryIndex.clear();
    const QString text = DecodeTextFile(bytes);
    std::optional<std::size_t> current;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = sectionFor(line.mid(1, line.size() - 2).trimmed().toString());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0)
            continue;  // a garbled line is passed over
        put(*current, line.left(eq).trimmed().toString(), line.mid(eq + 1).toString());
    }
}

std::size_t TIniFile::sectionFor(const QString& name) {
    const QString key = folded(name);
    if (const auto it = m_sectionIndex.constFind(key); it != m_sectionIndex.cend())
        return *it;
    m_sectionIndex.insert(key, m_sections.size());
    m_sections.push_back({name, {}});
    return m_sections.size() - 1;
}

void TIniFile::put(std::size_t section, const QString& key, const QString& value) {
    std::vector<Entry>& entries = m_sections[section].entries;
    std::pair<std::size_t, QString> indexKey{section, folded(key)};
    if (const auto it = m_entryIndex.constFind(indexKey); it != m_entryIndex.cend()) {
        entries[*it].value = value;
        return;
    }
    m_entryIndex.insert(std::move(indexKey), entries.size());
    entries.push_back({key, value});
}

const TIniFile::Entry* TIniFile::find(const QString& section, const QString& key) const {
    const auto s = m_sectionIndex.constFind(folded(section));
    if (s == m_sectionIndex.cend())
        return nullptr;
    const auto e = m_entryIndex.constFind({*s, folded(key)});
    return e == m_entryIndex.cend() ? nullptr : &m_sections[*s].entries[*e];
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    std::lock_guard lock(m_mutex);
    const Entry* e = find(section, key);
    return e ? e->value : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    std::lock_guard lock(m_mutex);
    const Entry* e = find(section, key);
    if (!e)
        return defaultValue;
    bool ok = false;
    const QString v = e->value.trimmed();
    int result = v.toInt(&ok);
    if (!ok && v.startsWith(QLatin1Char('$')))
        result = v.mid(1).toInt(&ok, 16);
    return ok ? result : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    std::lock_guard lock(m_mutex);
    return find(section, key) != nullptr;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    std::lock_guard lock(m_mutex);
    // A value never spans lines, or it would read back as a garbled key.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    put(sectionFor(section), key, clean);
    return save();
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::UpdateFile() {
    std::lock_guard lock(m_mutex);
    return save();
}

QString TIniFile::LastError() const {
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

bool TIniFile::save() {
    QString text;
    for (const auto& s : m_sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto& e : s.entries) text += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    m_lastError.clear();
    if (SaveWholeFile(m_fileName, text.toUtf8(), &m_lastError))
        return true;
    m_lastError = m_fileName + QStringLiteral(": ") + m_lastError;
    return false;
}
