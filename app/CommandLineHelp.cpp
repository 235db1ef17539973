#include "app/CommandLineHelp.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "core/FileWriting.h"
#include "core/Settings.h"
#include "core/VantreloIniKeys.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"

namespace {

// The usage's texts that the language tables do not hold: German (the key)
// first, then English, Spanish, Italian and Catalan, the order of
// TAppLanguage. A custom language shows them in German.
constexpr int kOwnLanguages = 5;
struct TOwnText {
    const char* Texts[kOwnLanguages];
};
// clang-format off
const TOwnText kOwnTexts[] = {
    {{"Aufruf:", "Usage:", "Uso:", "Uso:", "Ús:"}},
    {{"DATUM", "DATE", "FECHA", "DATA", "DATA"}},
    {{"exportiert den Zeitraum nach Export/, ein PDF nach Pdf/",
      "exports the period into Export/, a PDF into Pdf/",
      "exporta el período a Export/, un PDF a Pdf/",
      "esporta il periodo in Export/, un PDF in Pdf/",
      "exporta el període a Export/, un PDF a Pdf/"}},
    {{"holt die Dateien des Zeitraums vom Server und importiert, was in Import/ wartet",
      "fetches the period's files from the server and imports what waits in Import/",
      "descarga los archivos del período del servidor e importa lo que espera en Import/",
      "scarica i file del periodo dal server e importa ciò che attende in Import/",
      "descarrega els fitxers del període del servidor i importa el que espera a Import/"}},
    {{"der laufende Monat; ohne Zeitraum heute",
      "the current month; without a period, today",
      "el mes en curso; sin período, hoy",
      "il mese corrente; senza periodo, oggi",
      "el mes en curs; sense període, avui"}},
    {{"TT.MM.JJJJ oder TT.MM.JJ; zwei Daten: von, bis",
      "DD.MM.YYYY or DD.MM.YY; two dates: from, to",
      "DD.MM.AAAA o DD.MM.AA; dos fechas: desde, hasta",
      "GG.MM.AAAA o GG.MM.AA; due date: da, a",
      "DD.MM.AAAA o DD.MM.AA; dues dates: des de, fins a"}},
    {{"öffnet das Fenster mit den Dateien im Datenordner des Benutzers",
      "opens the window with the files in the user's data folder",
      "abre la ventana con los archivos en la carpeta de datos del usuario",
      "apre la finestra con i file nella cartella dati dell'utente",
      "obre la finestra amb els fitxers a la carpeta de dades de l'usuari"}},
    {{"zeigt diese Hilfe", "shows this help", "muestra esta ayuda", "mostra questo aiuto", "mostra aquesta ajuda"}},
    {{"zeigt die Version", "shows the version", "muestra la versión", "mostra la versione", "mostra la versió"}},
    {{"Ohne Schalter öffnet sich das Fenster; die Dateien liegen im aktuellen Verzeichnis.",
      "Without a switch the window opens; the files are kept in the current directory.",
      "Sin opción se abre la ventana; los archivos se guardan en el directorio actual.",
      "Senza opzione si apre la finestra; i file sono nella directory corrente.",
      "Sense opció s'obre la finestra; els fitxers es desen al directori actual."}},
    {{"Rückgabewert: 0 erledigt, 1 nichts getan, 2 abgelehnt (eine andere Instanz läuft oder die Datenbank ist "
      "nicht nutzbar).",
      "Exit status: 0 done, 1 nothing done, 2 refused (another instance runs or the database cannot be used).",
      "Estado de salida: 0 hecho, 1 nada hecho, 2 rechazado (otra instancia en marcha o la base de datos no se "
      "puede usar).",
      "Stato di uscita: 0 fatto, 1 niente fatto, 2 rifiutato (un'altra istanza è in esecuzione o il database non è "
      "utilizzabile).",
      "Estat de sortida: 0 fet, 1 res fet, 2 refusat (una altra instància s'executa o la base de dades no es pot fer "
      "servir)."}},
};
// clang-format on

QString text(const char* german) {
    const QString key = QString::fromUtf8(german);
    if (const QString translated = TranslateText(key); translated != key)
        return translated;
    const int language = static_cast<int>(GetSprachmanager().Language());
    if (language >= kOwnLanguages)
        return key;
    for (const TOwnText& row : kOwnTexts)
        if (qstrcmp(row.Texts[0], german) == 0)
            return QString::fromUtf8(row.Texts[language]);
    return key;
}

bool sameSwitch(const QString& argument, const char* name) {
    return argument.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool print(const QString& output) {
    const QByteArray bytes = output.toLocal8Bit();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
        std::fflush(stdout) == 0)
        return true;
    std::fprintf(stderr, "vantrelo: %s\n", SystemErrorText(errno).toLocal8Bit().constData());
    return false;
}

}  // namespace

THelpRequest HelpRequestOf(const QStringList& arguments) {
    if (arguments.size() < 2)
        return THelpRequest::None;
    const QString& first = arguments.at(1);
    if (sameSwitch(first, "-h") || sameSwitch(first, "--help"))
        return THelpRequest::Usage;
    if (sameSwitch(first, "--version"))
        return THelpRequest::Version;
    return THelpRequest::None;
}

QString UsageText() {
    const QString date = text("DATUM");
    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("-pdf, -csv, -vtd"), text("exportiert den Zeitraum nach Export/, ein PDF nach Pdf/")},
        {QStringLiteral("-ftpimport"),
         text("holt die Dateien des Zeitraums vom Server und importiert, was in Import/ wartet")},
        {QStringLiteral("-monat"), text("der laufende Monat; ohne Zeitraum heute")},
        {date, text("TT.MM.JJJJ oder TT.MM.JJ; zwei Daten: von, bis")},
        {QStringLiteral("--user-data"), text("öffnet das Fenster mit den Dateien im Datenordner des Benutzers")},
        {QStringLiteral("-h, --help"), text("zeigt diese Hilfe")},
        {QStringLiteral("--version"), text("zeigt die Version")},
    };
    qsizetype width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    const QString usage = text("Aufruf:");
    QString out = VersionText() + QStringLiteral("\n\n");
    out += QStringLiteral("%1 vantrelo [-pdf | -csv | -vtd | -ftpimport] [-monat | %2 [%2]]\n").arg(usage, date);
    out += QStringLiteral("%1 vantrelo [--user-data | -h | --help | --version]\n\n")
               .arg(QString(usage.size(), QLatin1Char(' ')));
    for (const auto& row : rows) out += QStringLiteral("  %1  %2\n").arg(row.first.leftJustified(width), row.second);
    out +=
        QLatin1Char('\n') + text("Ohne Schalter öffnet sich das Fenster; die Dateien liegen im aktuellen Verzeichnis.");
    out += QLatin1Char('\n') + text(
                                   "Rückgabewert: 0 erledigt, 1 nichts getan, 2 abgelehnt (eine andere Instanz läuft "
                                   "oder die Datenbank ist nicht nutzbar).");
    return out + QLatin1Char('\n');
}

QString VersionText() {
    return QStringLiteral("Vantrelo " VANTRELO_VERSION);
}

int PrintHelp(THelpRequest request, const QString& folder) {
    if (request == THelpRequest::Version)
        return print(VersionText() + QLatin1Char('\n')) ? 0 : 1;
    // The settings only read until something is written.
    TSettings settings(QDir(folder).filePath(QString::fromLatin1(TVantrelo::kIniFileName)));
    settings.Load();
    TSprachmanager& manager = GetSprachmanager();
    manager.SetAppPath(folder);
    manager.SetLanguage(static_cast<TAppLanguage>(settings.Integer(TIniKey::Sprache)));
    const bool printed = print(UsageText());
    FreeSprachmanager();
    return printed ? 0 : 1;
}
