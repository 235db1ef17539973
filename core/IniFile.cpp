#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

#include "TextCodec.h"

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) {
    load();
}

void TIniFile::load() {
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    const QString text = DecodeUtf8OrAnsi(bytes);
    Section* current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = nullptr;
            for (auto& s : m_sections)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    current = &s;
            if (!current) {
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue;  // a garbled line is passed over
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        bool replaced = false;
        for (auto& e : current->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                e.value = value;
                replaced = true;
            }
        if (!replaced)
            current->entries.push_back({key, value});
    }
}

const TIniFile::Entry* TIniFile::find(const QString& section, const QString& key) const {
    for (const auto& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const auto& e : s.entries)
                if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                    return &e;
    return nullptr;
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
    Section* target = nullptr;
    for (auto& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            target = &s;
    if (!target) {
        m_sections.push_back({section, {}});
        target = &m_sections.back();
    }
    // A value never spans lines, or it would read back as a garbled key.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool found = false;
    for (auto& e : target->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = clean;
            found = true;
        }
    if (!found)
        target->entries.push_back({key, clean});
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

bool TIniFile::save() const {
    QString text;
    for (const auto& s : m_sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto& e : s.entries) text += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}
