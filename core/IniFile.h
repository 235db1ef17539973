#pragma once
// "Vantrelo.ini": sections in brackets, "key=value" lines, Booleans as
// "1"/"0". Every write goes straight to disk, and the file is replaced as a
// whole, so a crash or a full disk never leaves half a file.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <mutex>
#include <utility>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    QString fileName() const { return fFileName; }

    // Replaces what is held by the settings in bytes, the content of an
    // ini file in UTF-8, windows-1252 or a form marked by a byte-order mark.
    // Sections and keys are found without regard to case; a later line of
    // the same key wins.
    void LoadFromBytes(const QByteArray& bytes);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A missing key, or a value that is not an integer, reads as the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True for any non-zero integer.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Each write keeps the value and writes the whole file; false, with the
    // file and the system's reason in *error, when the file could not be
    // written (the value is still held and goes to disk with the next write
    // that succeeds). A value the file holds already writes nothing: a
    // start or a batch run that changes no setting leaves the file alone.
    bool WriteString(const QString& section, const QString& key, const QString& value, QString* error = nullptr);
    bool WriteInteger(const QString& section, const QString& key, int value, QString* error = nullptr);
    bool WriteBool(const QString& section, const QString& key, bool value, QString* error = nullptr);
    // Writes the file as it stands; false, as the writes, when it could not.
    bool UpdateFile(QString* error = nullptr);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    const Entry* find(const QString& section, const QString& key) const;
    std::size_t sectionFor(const QString& name);
    void put(std::size_t section, const QString& key, const QString& value);
    bool save(QString* error);

    QString fFileName;
    std::vector<Section> fSections;
    // Lookups by folded names, so that reading a file of many sections and
    // keys stays linear: section name -> position in fSections, and
    // (section position, key) -> position in that section's entries.
    QHash<QString, std::size_t> fSectionIndex;
    QHash<std::pair<std::size_t, QString>, std::size_t> fEntryIndex;
    // A write was refused: what is held differs from the file.
    bool fUnsaved = false;
    mutable std::mutex fMutex;
};
