#pragma once
// The safety copy's file: a ZIP archive whose first member,
// "Vantrelo_Sicherung.json", says what it is (the format's name and
// version, when and by which program version it was made, the files it
// holds), followed by those files under their bare names. Any unzip tool
// opens it, one file can be taken out by hand, and each member's checksum
// shows damage before anything of it is used. The core drives it through
// ISafetyCopyServices (core/SafetyCopyServices.h).

#include <QString>
#include <QStringList>

#include "core/SafetyCopyServices.h"

inline constexpr const char* kSafetyCopyDescriptionName = "Vantrelo_Sicherung.json";

// What InstallExportServices installs; a test installs it on its own.
class TSafetyCopyArchive : public ISafetyCopyServices {
public:
    bool WriteSafetyCopy(const QString& archive, const TSafetyCopyDescription& description, const QStringList& files,
                         QString* error) override;
    bool ReadSafetyCopy(const QString& archive, const QString& targetDir, qint64 maxBytes,
                        TSafetyCopyDescription& description, QString* error, bool* foreign) override;
};
