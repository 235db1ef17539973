#pragma once
// What a safety copy holds of an installation, read straight from its
// files, and installations whose every file carries a mark of their own:
// a restore must give back one installation's data whole, never a mix.

#include <QByteArray>
#include <QString>
#include <ostream>

struct TDataState {
    qint64 lines = -1;
    qint64 pilots = -1;
    qint64 sites = -1;
    qint64 models = -1;
    // Host and password of every server account, read under the key.
    QString accounts;
    // The plain files' bytes; empty when missing.
    QByteArray ini;
    QByteArray texts;
    QByteArray customLanguage;
    QByteArray knownHosts;
    bool operator==(const TDataState&) const = default;
};
void PrintTo(const TDataState& state, std::ostream* os);

TDataState DataStateOf(const QString& folder);

// An installation in folder (made when missing) of lines logbook lines of
// a signed pilot, with a site, a model, a server account whose password
// holds marker, an ini setting, remark texts and known host keys carrying
// marker, and with a custom language when asked.
void MakeMarkedInstallation(const QString& folder, const QString& marker, int lines, bool withCustomLanguage);
