#pragma once
// What the safety copy needs from the exchange layer: packing the copied
// files into one archive with its description, and reading such an
// archive back. The core decides what a copy holds and puts it in place;
// the exchange layer installs the archive's format at start
// (InstallExportServices), so the core never sees a file format.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

// What a safety copy says of itself.
struct TSafetyCopyDescription {
    // When it was made, on the clock of the machine that made it.
    QDateTime Erstellt;
    // The version of the program that made it.
    QString ProgramVersion;
    // The names of the files it holds (TSafetyCopyFiles of SafetyCopy.h).
    QStringList Files;
};

class ISafetyCopyServices {
public:
    virtual ~ISafetyCopyServices() = default;

    // Writes a new archive at archive holding the files (each under its
    // bare name; description.Files names them) and the description. False,
    // with the reason in *error, when it could not be written whole; what
    // was begun is removed. The file is not yet synced to the disk.
    virtual bool WriteSafetyCopy(const QString& archive, const TSafetyCopyDescription& description,
                                 const QStringList& files, QString* error) = 0;

    // Reads the description of the archive and unpacks the files it names
    // into targetDir (empty, made by the caller), altogether no more than
    // maxBytes. False, with the reason in *error, when the file is no safety
    // copy of this program (another file, another program's archive, a
    // newer program's copy, a name it must not hold) or is damaged (cut
    // off, a wrong checksum, a file it names missing); *foreign tells the
    // first. Files unpacked before a failure stay for the caller to remove.
    virtual bool ReadSafetyCopy(const QString& archive, const QString& targetDir, qint64 maxBytes,
                                TSafetyCopyDescription& description, QString* error, bool* foreign) = 0;
};

// The services in use; none until the exchange layer installs them.
// Installing returns the services it replaces.
std::shared_ptr<ISafetyCopyServices> SetSafetyCopyServices(std::shared_ptr<ISafetyCopyServices> services);
std::shared_ptr<ISafetyCopyServices> SafetyCopyServices();
