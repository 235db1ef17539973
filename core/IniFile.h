#pragma once
// "Vantrelo.ini": sections in brackets, "key=value" lines, Booleans as
// "1"/"0". Every write goes straight to disk, and the file is replaced as a
// whole, so a crash never leaves half a file.

#include <QString>
#include <QStringList>
#include <mutex>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    QString fileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A missing key, or a value that is not an integer, reads as the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True for any non-zero integer.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    bool ValueExists(const QString& section, const QString& key) const;

    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    // Writes the file as it stands; false when it could not be written.
    bool UpdateFile();

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    void load();
    const Entry* find(const QString& section, const QString& key) const;
    bool save() const;

    QString m_fileName;
    std::vector<Section> m_sections;
    mutable std::mutex m_mutex;
};
