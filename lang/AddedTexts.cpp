// The texts of our own and their translations. To add a text, add one row
// (one line) anywhere in kRows: the German text, written exactly as the code
// passes it to TranslateText, then English, Spanish, Italian and Catalan.
// A German text that is a row of the built-in German table never gets here
// (that row wins); placeholders (%1, %2) stay in every translation.
// tests/lang/AddedTextsTest.cpp checks both, and that no entry is empty.

#include "lang/AddedTexts.h"

#include <iterator>

namespace {

// One row of kRows: the same text in five languages. Each row is brace-initialised by position, so
// the field order here decides which literal lands in which language. The order must stay de, en,
// es, it, ca, matching the order the file header gives for writing a row. Swapping two fields
// would swap those two languages in every row without any error.
struct TAddedText {
    // The German text, written exactly as the code passes it to TranslateText. AddedTexts returns
    // it for both de and custom. In a few rows it holds two lines split by "\n", a German line and
    // an English one, and that whole string is what must match.
    const char* de;
    // The English text, returned for TAppLanguage::en. Placeholders such as %1 and %2 have to
    // appear here as they do in de, since the same arguments are filled in whichever language is
    // chosen.
    const char* en;
    // The Spanish text, returned for TAppLanguage::es. Like every column it is decoded with
    // QString::fromUtf8, so its accented letters must be stored as UTF-8 bytes in the literal.
    const char* es;
    // The Italian text, returned for TAppLanguage::it. Its placeholders must match the German ones
    // even where the word order differs, as in "altre %1 righe non elencate".
    const char* it;
    // The Catalan text, returned for TAppLanguage::ca. Like the other columns it is read only
    // through AddedTexts, never by the German text as a key.
    const char* ca;
};

// clang-format off
const TAddedText kRows[] = {
    // At the field: a channel in use, a site that flies only with a flight director, the board.
    {"Kanal %1 / %2 ist belegt: %3 seit %4. Trotzdem anmelden?", "Channel %1 / %2 is in use: %3 since %4. Check in anyway?", "El canal %1 / %2 está ocupado: %3 desde las %4. ¿Registrar de todos modos?", "Il canale %1 / %2 è occupato: %3 dalle %4. Registrare comunque?", "El canal %1 / %2 està ocupat: %3 des de les %4. Registrar igualment?"},
    {"Kein Flugleiter angemeldet. Trotzdem anmelden?", "No flight director checked in. Check in anyway?", "No hay ningún director de vuelo registrado. ¿Registrar de todos modos?", "Nessun direttore di volo registrato. Registrare comunque?", "No hi ha cap director de vol registrat. Registrar igualment?"},
    {"Flugbetrieb nur mit Flugleiter", "Flying only with a flight director", "Vuelo solo con director de vuelo", "Volo solo con direttore di volo", "Vol només amb director de vol"},
    {"Wer ist jetzt am Platz?", "Who is at the field now?", "¿Quién está ahora en el campo?", "Chi è ora al campo?", "Qui és ara al camp?"},
    {"In der Luft", "In the air", "En el aire", "In volo", "A l'aire"},
    {"Belegte Kanäle", "Channels in use", "Canales ocupados", "Canali occupati", "Canals ocupats"},
    {"Jetzt am Platz", "On the field now", "Ahora en el campo", "Ora al campo", "Ara al camp"},
    {"kein Flugleiter angemeldet", "no flight director checked in", "ningún director de vuelo registrado", "nessun direttore di volo registrato", "cap director de vol registrat"},
    {"Flugleiter:", "Flight director:", "Director de vuelo:", "Direttore di volo:", "Director de vol:"},
    {"In der Luft:", "In the air:", "En el aire:", "In volo:", "A l'aire:"},
    {"niemand", "nobody", "nadie", "nessuno", "ningú"},
    {"Belegte Kanäle:", "Channels in use:", "Canales ocupados:", "Canali occupati:", "Canals ocupats:"},
    {"keine", "none", "ninguno", "nessuno", "cap"},
    {"seit %1", "since %1", "desde las %1", "dalle %1", "des de les %1"},
    {"mit Timer", "with timer", "con temporizador", "con timer", "amb temporitzador"},
    {"ORT", "SITE", "CAMPO", "CAMPO", "CAMP"},
    {"zeigt, wer jetzt am Platz ist: die Tafel jedes Fluggeländes, oder des genannten; Rückgabewert 1, wenn niemand fliegt", "shows who is at the field now: the board of every flying site, or of the one named; exit status 1 when nobody is flying", "muestra quién está ahora en el campo: el tablero de cada campo de vuelo, o del indicado; código de salida 1 si nadie vuela", "mostra chi è ora al campo: il tabellone di ogni campo di volo, o di quello indicato; codice di uscita 1 se nessuno vola", "mostra qui és ara al camp: el tauler de cada camp de vol, o del indicat; codi de sortida 1 si ningú no vola"},
    {"Kein Fluggelände heißt „%1“.", "No flying site is called “%1”.", "Ningún campo de vuelo se llama «%1».", "Nessun campo di volo si chiama «%1».", "Cap camp de vol no es diu «%1»."},
    {"%1 Min.", "%1 min", "%1 min", "%1 min", "%1 min"},
    // The window: hints, captions and names a screen reader reads.
    {"Menü", "Menu", "Menú", "Menu", "Menú"},
    {"Sprache", "Language", "Idioma", "Lingua", "Idioma"},
    {"zurück zur Übersicht", "back to the overview", "volver a la vista general", "torna alla panoramica", "tornar a la vista general"},
    {"Start eines Eintrages (Timer startet)", "Start of an entry (timer starts)", "Inicio de un registro (se inicia el temporizador)", "Inizio di una voce (parte il timer)", "Inici d'un registre (s'inicia el temporitzador)"},
    {"Öffne Multi-Modellauswahl", "Open the multi-model selection", "Abrir la selección de varios modelos", "Apri la selezione di più modelli", "Obrir la selecció de diversos models"},
    {"QR-Code Scannen zum Anmelden von Modellen oder Abmelden eines Piloten", "Scan a QR code to check in models or check out a pilot", "Escanear un código QR para registrar modelos o dar de baja a un piloto", "Scansiona un codice QR per registrare modelli o disconnettere un pilota", "Escanejar un codi QR per registrar models o donar de baixa un pilot"},
    {"aktive Piloten", "active pilots", "pilotos activos", "piloti attivi", "pilots actius"},
    {"(optional)", "(optional)", "(opcional)", "(facoltativo)", "(opcional)"},
    {"Latitude:", "Latitude:", "Latitud:", "Latitudine:", "Latitud:"},
    {"Longitude:", "Longitude:", "Longitud:", "Longitudine:", "Longitud:"},
    {"auto FTP Upload", "Automatic FTP upload", "Subida FTP automática", "Caricamento FTP automatico", "Pujada FTP automàtica"},
    {"Modellbezeichnung drucken", "Print model designation", "Imprimir la denominación del modelo", "Stampa la denominazione del modello", "Imprimir la denominació del model"},
    {"Edit custom language", "Edit custom language", "Editar el idioma propio", "Modifica la lingua personalizzata", "Editar l'idioma propi"},
    {"FTP-Zugang löschen", "Delete FTP access", "Borrar el acceso FTP", "Elimina l'accesso FTP", "Esborrar l'accés FTP"},
    {"Einträge bis Datum löschen", "Delete entries up to the date", "Borrar registros hasta la fecha", "Elimina le voci fino alla data", "Esborrar registres fins a la data"},
    {"Bitte wählen Sie die Sprache des Assistenen:\nPlease select the language of the assistant:", "Please select the language of the assistant:", "Seleccione el idioma del asistente:", "Selezionare la lingua dell'assistente:", "Seleccioneu l'idioma de l'assistent:"},
    {"Bitte wählen Sie den weiteren Vorgang:\nPlease select the next step:", "Please select the next step:", "Seleccione el paso siguiente:", "Selezionare il passo successivo:", "Seleccioneu el pas següent:"},

    // What a screen reader reads: a line of the overview, and names of
    // controls that show no caption of their own or the same one as another.
    {"%1 bis %2", "%1 to %2", "de %1 a %2", "dalle %1 alle %2", "de %1 a %2"},
    {"ab %1, offen", "from %1, open", "desde %1, abierto", "dalle %1, aperto", "des de %1, obert"},
    {"Sprache:", "Language:", "Idioma:", "Lingua:", "Idioma:"},
    {"Flugleiter anmelden", "Log in as flight director", "Registrar como jefe del campo", "Registrazione come direttore di volo", "Registrar com a cap del camp"},
    {"Flugleiter abmelden", "Log out as flight director", "Cerrar sesión como jefe del campo", "Disconnettersi come direttore di volo", "Tancar sessió com a cap del camp"},
    {"Beschriftungen der Modelldetails", "Captions of the model details", "Rótulos de los detalles del modelo", "Didascalie dei dettagli del modello", "Rètols dels detalls del model"},
    {"Liste gefiltert nach:", "List filtered by:", "Lista filtrada por:", "Elenco filtrato per:", "Llista filtrada per:"},
    {"Liste nicht gefiltert", "List not filtered", "Lista sin filtrar", "Elenco non filtrato", "Llista sense filtrar"},
    {"vorheriges Gelände", "previous site", "campo anterior", "campo precedente", "camp anterior"},
    {"nächstes Gelände", "next site", "campo siguiente", "campo successivo", "camp següent"},
    {"vorheriger Pilot", "previous pilot", "piloto anterior", "pilota precedente", "pilot anterior"},
    {"nächster Pilot", "next pilot", "piloto siguiente", "pilota successivo", "pilot següent"},
    {"vorheriges Modell", "previous model", "modelo anterior", "modello precedente", "model anterior"},
    {"nächstes Modell", "next model", "modelo siguiente", "modello successivo", "model següent"},

    // Questions and messages of the window.
    {"%1 Einträge bis %2 löschen?", "Delete %1 entries up to %2?", "¿Borrar %1 registros hasta el %2?", "Eliminare %1 voci fino al %2?", "Esborrar %1 registres fins al %2?"},
    {"FTP-Zugang löschen?", "Delete the FTP access?", "¿Borrar el acceso FTP?", "Eliminare l'accesso FTP?", "Esborrar l'accés FTP?"},
    {"Änderungen verwerfen?", "Discard changes?", "¿Descartar los cambios?", "Scartare le modifiche?", "Descartar els canvis?"},
    {"Schon angemeldet: der Eintrag ist noch offen.", "Already checked in: the entry is still open.", "Ya registrado: el registro sigue abierto.", "Già registrato: la voce è ancora aperta.", "Ja registrat: el registre continua obert."},
    {"Das Ende darf nicht vor dem Start liegen!", "The end must not be before the start!", "¡El final no puede ser anterior al inicio!", "La fine non può precedere l'inizio!", "El final no pot ser anterior a l'inici!"},
    {"Modell bereits vorhanden!", "Model already exists!", "¡El modelo ya existe!", "Modello già presente!", "El model ja existeix!"},
    {"Pilot bereits vorhanden!", "Pilot already exists!", "¡El piloto ya existe!", "Pilota già presente!", "El pilot ja existeix!"},
    {"Die FTP-Zugangsdaten konnten nicht gespeichert werden.", "The FTP access data could not be saved.", "No se han podido guardar los datos de acceso FTP.", "Non è stato possibile salvare i dati di accesso FTP.", "No s'han pogut desar les dades d'accés FTP."},
    {"Internes Problem \"fEintrag\" ist NIL", "Internal problem: \"fEintrag\" is NIL", "Problema interno: \"fEintrag\" es NIL", "Problema interno: \"fEintrag\" è NIL", "Problema intern: \"fEintrag\" és NIL"},
    {"Unbekannter Fehler", "Unknown error", "Error desconocido", "Errore sconosciuto", "Error desconegut"},
    {"Es ist bereits ein Mutex gesetzt!", "A mutex is already set!", "¡Ya hay un mutex establecido!", "Un mutex è già impostato!", "Ja hi ha un mutex establert!"},

    // Export, upload and QR codes.
    {"Die Importfunktionen sind nicht eingerichtet.", "The import functions are not set up.", "Las funciones de importación no están configuradas.", "Le funzioni di importazione non sono configurate.", "Les funcions d'importació no estan configurades."},
    {"Die Exportfunktionen sind nicht eingerichtet.", "The export functions are not set up.", "Las funciones de exportación no están configuradas.", "Le funzioni di esportazione non sono configurate.", "Les funcions d'exportació no estan configurades."},
    {"Upload fehlgeschlagen", "Upload failed", "Subida fallida", "Caricamento non riuscito", "Pujada fallida"},
    {"Fehler beim Schreiben der PDF:", "Error writing the PDF:", "Error al escribir el PDF:", "Errore durante la scrittura del PDF:", "Error en escriure el PDF:"},
    {"Die PDF konnte nicht erzeugt werden.", "The PDF could not be made.", "No se ha podido crear el PDF.", "Non è stato possibile creare il PDF.", "No s'ha pogut crear el PDF."},
    {"Kein Ort für die PDF.", "No place for the PDF.", "No hay lugar para el PDF.", "Nessun posto per il PDF.", "No hi ha lloc per al PDF."},
    {"Ein Ordner steht im Weg.", "A folder is in the way.", "Hay una carpeta en el camino.", "Una cartella è d'intralcio.", "Hi ha una carpeta al mig."},
    {"Ein Feld enthält ein Semikolon (;), daraus kann kein lesbarer QR-Code erstellt werden.", "A field contains a semicolon (;), no readable QR code can be made from it.", "Un campo contiene un punto y coma (;); con él no se puede crear un código QR legible.", "Un campo contiene un punto e virgola (;): non se ne può creare un codice QR leggibile.", "Un camp conté un punt i coma (;); amb ell no es pot crear un codi QR llegible."},
    {"Das Bild des QR-Codes konnte nicht erstellt werden.", "The picture of the QR code could not be made.", "No se ha podido crear la imagen del código QR.", "Non è stato possibile creare l'immagine del codice QR.", "No s'ha pogut crear la imatge del codi QR."},

    // The server client and the download pass.
    {"Fehler beim Upload:", "Error during upload:", "Error en la subida:", "Errore durante il caricamento:", "Error en la pujada:"},
    {"Fehler beim Download:", "Error during download:", "Error en la descarga:", "Errore durante il download:", "Error en la baixada:"},
    {"Fehler Rename File:", "Error renaming the file:", "Error al renombrar el fichero:", "Errore nel rinominare il file:", "Error en canviar el nom del fitxer:"},
    {"Ungültiger Dateiname:", "Invalid file name:", "Nombre de fichero no válido:", "Nome del file non valido:", "Nom de fitxer no vàlid:"},
    {"Ungültiger Servername:", "Invalid server name:", "Nombre de servidor no válido:", "Nome del server non valido:", "Nom de servidor no vàlid:"},
    {"Der Name enthält ein Steuerzeichen.", "The name contains a control character.", "El nombre contiene un carácter de control.", "Il nome contiene un carattere di controllo.", "El nom conté un caràcter de control."},
    {"Die Datei wurde nicht vollständig übertragen.", "The file was not transferred completely.", "El fichero no se ha transferido por completo.", "Il file non è stato trasferito completamente.", "El fitxer no s'ha transferit completament."},
    {"Der Server %1 meldet sich mit einem anderen Schlüssel als bisher (bekannt: %2, jetzt: %3). Die Verbindung wurde abgelehnt.", "The server %1 presents another key than before (known: %2, now: %3). The connection was refused.", "El servidor %1 se presenta con una clave distinta de la anterior (conocida: %2, ahora: %3). Se ha rechazado la conexión.", "Il server %1 si presenta con una chiave diversa da prima (nota: %2, ora: %3). La connessione è stata rifiutata.", "El servidor %1 es presenta amb una clau diferent de l'anterior (coneguda: %2, ara: %3). S'ha rebutjat la connexió."},
    {"Übertragung abgebrochen: Der Server hat %1 Sekunden lang weniger als %2 Bytes pro Sekunde übertragen.", "Transfer aborted: for %1 seconds the server sent less than %2 bytes per second.", "Transferencia cancelada: durante %1 segundos el servidor ha enviado menos de %2 bytes por segundo.", "Trasferimento interrotto: per %1 secondi il server ha inviato meno di %2 byte al secondo.", "Transferència cancel·lada: durant %1 segons el servidor ha enviat menys de %2 bytes per segon."},
    {"Lade Dateien vom FTP Server", "Loading files from the FTP server", "Cargando ficheros del servidor FTP", "Caricamento dei file dal server FTP", "Carregant fitxers del servidor FTP"},
    {"Verbinde zum SFTP-Server", "Connecting to the SFTP server", "Conectando con el servidor SFTP", "Connessione al server SFTP", "Connectant amb el servidor SFTP"},
    {"Der Name ist mit %1 Zeichen zu lang für eine Datei; sie wird nicht geholt.", "At %1 characters the name is too long for a file; it is not fetched.", "Con %1 caracteres el nombre es demasiado largo para un fichero; no se descarga.", "Con %1 caratteri il nome è troppo lungo per un file; non viene scaricato.", "Amb %1 caràcters el nom és massa llarg per a un fitxer; no es baixa."},
    {"SFTP-Fehler %1", "SFTP error %1", "Error SFTP %1", "Errore SFTP %1", "Error SFTP %1"},

    // The file import and its protocol.
    {"Importiere Stammdaten", "Importing master data", "Importando datos maestros", "Importazione dei dati anagrafici", "Important dades mestres"},
    {"Unterbrochenen Import fortsetzen:", "Continuing the interrupted import:", "Continuar la importación interrumpida:", "Ripresa dell'importazione interrotta:", "Continuar la importació interrompuda:"},
    {"Protokoll der VTD-Dateien", "Log of the VTD files", "Protocolo de los ficheros VTD", "Protocollo dei file VTD", "Protocol dels fitxers VTD"},
    {"Protokoll der Stammdaten-Dateien", "Log of the master-data files", "Protocolo de los ficheros de datos maestros", "Protocollo dei file dei dati anagrafici", "Protocol dels fitxers de dades mestres"},
    {"Protokoll der ZIP-Archive", "Log of the ZIP archives", "Protocolo de los archivos ZIP", "Protocollo degli archivi ZIP", "Protocol dels arxius ZIP"},
    {"%1 weitere Zeilen nicht aufgeführt", "%1 more lines not listed", "%1 líneas más no mostradas", "altre %1 righe non elencate", "%1 línies més no mostrades"},
    {"Verknüpfungen", "Links", "Enlaces", "Collegamenti", "Enllaços"},
    {"%1 ist eine Verknüpfung.", "%1 is a link.", "%1 es un enlace.", "%1 è un collegamento.", "%1 és un enllaç."},
    {"%1 kann nicht geleert werden.", "%1 cannot be emptied.", "%1 no se puede vaciar.", "%1 non può essere svuotato.", "%1 no es pot buidar."},
    {"%1 ist keine gewöhnliche Datei (Verknüpfung) und wurde nicht importiert.", "%1 is not a regular file (link) and was not imported.", "%1 no es un fichero normal (enlace) y no se ha importado.", "%1 non è un file normale (collegamento) e non è stato importato.", "%1 no és un fitxer normal (enllaç) i no s'ha importat."},
    {"Fehler beim Datei verschieben", "Error moving the file", "Error al mover el fichero", "Errore nello spostamento del file", "Error en moure el fitxer"},
    {"%1 Duplikat war vorhanden und wurde nicht importiert!", "%1 duplicate existed and was not imported!", "¡Había %1 duplicado y no se ha importado!", "%1 duplicato era presente e non è stato importato!", "Hi havia %1 duplicat i no s'ha importat!"},
    {"%1 Duplikate waren vorhanden und wurden nicht importiert!", "%1 duplicates existed and were not imported!", "¡Había %1 duplicados y no se han importado!", "%1 duplicati erano presenti e non sono stati importati!", "Hi havia %1 duplicats i no s'han importat!"},
    {"%1 Eintrag war vorhanden und wurde um die Endzeit ergänzt!", "%1 entry existed and was completed with its end time!", "¡Había %1 registro y se ha completado con la hora de fin!", "%1 voce era presente ed è stata completata con l'ora di fine!", "Hi havia %1 registre i s'ha completat amb l'hora de final!"},
    {"%1 Einträge waren vorhanden und wurden um die Endzeit ergänzt!", "%1 entries existed and were completed with their end time!", "¡Había %1 registros y se han completado con la hora de fin!", "%1 voci erano presenti e sono state completate con l'ora di fine!", "Hi havia %1 registres i s'han completat amb l'hora de final!"},
    {"%1 Ort wurde importiert!", "%1 site was imported!", "¡Se ha importado %1 campo!", "%1 sito è stato importato!", "S'ha importat %1 camp!"},
    {"%1 Orte wurden importiert!", "%1 sites were imported!", "¡Se han importado %1 campos!", "%1 siti sono stati importati!", "S'han importat %1 camps!"},
    {"%1 Pilot wurde importiert!", "%1 pilot was imported!", "¡Se ha importado %1 piloto!", "%1 pilota è stato importato!", "S'ha importat %1 pilot!"},
    {"%1 Piloten wurden importiert!", "%1 pilots were imported!", "¡Se han importado %1 pilotos!", "%1 piloti sono stati importati!", "S'han importat %1 pilots!"},
    {"%1 Modell wurde importiert!", "%1 model was imported!", "¡Se ha importado %1 modelo!", "%1 modello è stato importato!", "S'ha importat %1 model!"},
    {"%1 Modelle wurden importiert!", "%1 models were imported!", "¡Se han importado %1 modelos!", "%1 modelli sono stati importati!", "S'han importat %1 models!"},

    // What the readers of exchange files and archives say about a file.
    {"ist keine lesbare Vantrelodatei", "is not a readable Vantrelo file", "no es un fichero Vantrelo legible", "non è un file Vantrelo leggibile", "no és un fitxer Vantrelo llegible"},
    {"Zeile", "line", "línea", "riga", "línia"},
    {"Spalte", "column", "columna", "colonna", "columna"},
    {"Eintrag %1 (Zeile %2) übersprungen:", "Entry %1 (line %2) skipped:", "Registro %1 (línea %2) omitido:", "Voce %1 (riga %2) saltata:", "Registre %1 (línia %2) omès:"},
    {"Eintrag ohne lesbaren Beginn übersprungen", "Entry without a readable start skipped", "Registro sin inicio legible omitido", "Voce senza inizio leggibile saltata", "Registre sense inici llegible omès"},
    {"Eintrag übersprungen, Feld zu lang", "Entry skipped, field too long", "Registro omitido, campo demasiado largo", "Voce saltata, campo troppo lungo", "Registre omès, camp massa llarg"},
    {"Eintrag übersprungen, Unterschrift zu groß", "Entry skipped, signature too large", "Registro omitido, firma demasiado grande", "Voce saltata, firma troppo grande", "Registre omès, signatura massa gran"},
    {"%1 ist länger als %2 Zeichen", "%1 is longer than %2 characters", "%1 tiene más de %2 caracteres", "%1 è più lungo di %2 caratteri", "%1 té més de %2 caràcters"},
    {"Unterschrift größer als %1 Bytes", "Signature larger than %1 bytes", "Firma de más de %1 bytes", "Firma più grande di %1 byte", "Signatura de més de %1 bytes"},
    {"Datei größer als %1 MB", "File larger than %1 MB", "Fichero de más de %1 MB", "File più grande di %1 MB", "Fitxer de més de %1 MB"},
    {"Entitäten erweitern sich auf mehr als %1 Zeichen", "Entities expand to more than %1 characters", "Las entidades se expanden a más de %1 caracteres", "Le entità si espandono a più di %1 caratteri", "Les entitats s'expandeixen a més de %1 caràcters"},
    {"Verschachtelung tiefer als %1 Ebenen", "Nesting deeper than %1 levels", "Anidamiento de más de %1 niveles", "Annidamento più profondo di %1 livelli", "Imbricació de més de %1 nivells"},
    {"Text, Kommentar oder Element länger als %1 MB", "Text, comment or element longer than %1 MB", "Texto, comentario o elemento de más de %1 MB", "Testo, commento o elemento più lungo di %1 MB", "Text, comentari o element de més de %1 MB"},
    {"Zeile %1 übersprungen:", "Line %1 skipped:", "Línea %1 omitida:", "Riga %1 saltata:", "Línia %1 omesa:"},
    {"Zeile übersprungen, Wert zu lang", "Line skipped, value too long", "Línea omitida, valor demasiado largo", "Riga saltata, valore troppo lungo", "Línia omesa, valor massa llarg"},
    {"Zeile übersprungen, Steuerzeichen im Wert", "Line skipped, control character in the value", "Línea omitida, carácter de control en el valor", "Riga saltata, carattere di controllo nel valore", "Línia omesa, caràcter de control en el valor"},
    {"Kopfzeile nennt andere Spalten als: %1; die Datei wurde nicht importiert.", "Header names other columns than: %1; the file was not imported.", "La cabecera nombra otras columnas que: %1; el fichero no se ha importado.", "L'intestazione indica colonne diverse da: %1; il file non è stato importato.", "La capçalera anomena altres columnes que: %1; el fitxer no s'ha importat."},
    {"Eintrag übersprungen, Ende unlesbar", "Entry skipped, end unreadable", "Registro omitido, fin ilegible", "Voce saltata, fine illeggibile", "Registre omès, final il·legible"},
    {"Eintrag übersprungen, Ende vor Beginn", "Entry skipped, end before start", "Registro omitido, fin antes del inicio", "Voce saltata, fine prima dell'inizio", "Registre omès, final abans de l'inici"},
    {"Ende \"%1\" ist kein lesbares Datum", "End \"%1\" is no readable date", "El fin \"%1\" no es una fecha legible", "La fine \"%1\" non è una data leggibile", "El final \"%1\" no és una data llegible"},
    {"Ende %1 liegt vor dem Beginn %2", "End %1 lies before the start %2", "El fin %1 es anterior al inicio %2", "La fine %1 è precedente all'inizio %2", "El final %1 és anterior a l'inici %2"},
    {"%1 steht mehrmals im Archiv; nur der erste Eintrag dieses Namens wurde entpackt.", "%1 is in the archive more than once; only the first entry of this name was unpacked.", "%1 figura varias veces en el archivo; solo se ha descomprimido la primera entrada con este nombre.", "%1 compare più volte nell'archivio; è stata estratta solo la prima voce con questo nome.", "%1 figura diverses vegades a l'arxiu; només s'ha descomprimit la primera entrada amb aquest nom."},
    {"Einträge, die ein Name schon vor ihnen trägt", "Entries whose name an earlier entry bears", "Entradas cuyo nombre ya lleva una entrada anterior", "Voci il cui nome è già di una voce precedente", "Entrades el nom de les quals ja porta una entrada anterior"},
    {"%1: Archive in einem ZIP-Archiv werden nicht entpackt: %2", "%1: archives inside a ZIP archive are not unpacked: %2", "%1: los archivos dentro de un archivo ZIP no se descomprimen: %2", "%1: gli archivi all'interno di un archivio ZIP non vengono estratti: %2", "%1: els arxius dins d'un arxiu ZIP no es descomprimeixen: %2"},
    {"%1 Dateien, darunter %2: %3", "%1 files, among them %2: %3", "%1 ficheros, entre ellos %2: %3", "%1 file, tra cui %2: %3", "%1 fitxers, entre ells %2: %3"},
    {"Ein Abruf holt höchstens %1 Dateien; %2 weitere folgen beim nächsten Abruf.", "A download fetches at most %1 files; %2 more follow with the next download.", "Una descarga trae como máximo %1 ficheros; %2 más siguen en la próxima descarga.", "Un download preleva al massimo %1 file; altri %2 seguono con il prossimo download.", "Una baixada porta com a màxim %1 fitxers; %2 més segueixen en la propera baixada."},
    {"Ein Abruf holt höchstens %1 Dateien; %2 weitere des gelesenen Teils der gekürzten Liste folgen beim nächsten Abruf, danach die, die sie nicht enthielt.", "A download fetches at most %1 files; %2 more of the part read of the cut listing follow with the next download, then those it did not hold.", "Una descarga trae como máximo %1 ficheros; %2 más de la parte leída de la lista recortada siguen en la próxima descarga, y después los que no contenía.", "Un download preleva al massimo %1 file; altri %2 della parte letta dell'elenco troncato seguono con il prossimo download, poi quelli che non conteneva.", "Una baixada porta com a màxim %1 fitxers; %2 més de la part llegida de la llista retallada segueixen en la propera baixada, i després els que no contenia."},
    {"Wert %1 ist länger als %2 Zeichen", "Value %1 is longer than %2 characters", "El valor %1 tiene más de %2 caracteres", "Il valore %1 è più lungo di %2 caratteri", "El valor %1 té més de %2 caràcters"},
    {"Wert %1 enthält Steuerzeichen", "Value %1 contains control characters", "El valor %1 contiene caracteres de control", "Il valore %1 contiene caratteri di controllo", "El valor %1 conté caràcters de control"},
    {"Datei endet in dieser Zeile nach %1 von %2 Werten, sie ist abgeschnitten", "File ends in this line after %1 of %2 values, it is cut off", "El fichero termina en esta línea tras %1 de %2 valores, está cortado", "Il file termina in questa riga dopo %1 di %2 valori, è troncato", "El fitxer acaba en aquesta línia després de %1 de %2 valors, està tallat"},
    {"Datei endet ab Zeile %1 in einem offenen Wert; dieser Teil wurde nicht importiert.", "File ends in an open value from line %1 on; this part was not imported.", "El fichero termina en un valor abierto a partir de la línea %1; esta parte no se ha importado.", "Il file termina in un valore aperto dalla riga %1; questa parte non è stata importata.", "El fitxer acaba en un valor obert a partir de la línia %1; aquesta part no s'ha importat."},
    {"Archiv hat mehr als %1 Einträge", "Archive has more than %1 entries", "El archivo tiene más de %1 entradas", "L'archivio ha più di %1 voci", "L'arxiu té més de %1 entrades"},
    {"Archiv entpackt sich auf mehr als %1 MB", "Archive unpacks to more than %1 MB", "El archivo se descomprime en más de %1 MB", "L'archivio si decomprime in più di %1 MB", "L'arxiu es descomprimeix en més de %1 MB"},
    {"Eintrag %1 ist größer als %2 MB", "Entry %1 is larger than %2 MB", "La entrada %1 es de más de %2 MB", "La voce %1 è più grande di %2 MB", "L'entrada %1 és de més de %2 MB"},
    {"Eintrag %1 ist stärker als %2:1 gepackt", "Entry %1 is packed more than %2:1", "La entrada %1 está comprimida más de %2:1", "La voce %1 è compressa più di %2:1", "L'entrada %1 està comprimida més de %2:1"},
    {"Unzulässige Einträge im ZIP-Archiv nicht entpackt", "Inadmissible entries in the ZIP archive not unpacked", "Entradas no admitidas del archivo ZIP no descomprimidas", "Voci non ammesse dell'archivio ZIP non decompresse", "Entrades no admeses de l'arxiu ZIP no descomprimides"},
    {"Unzulässiger Eintrag im ZIP-Archiv nicht entpackt:", "Inadmissible entry in the ZIP archive not unpacked:", "Entrada no admitida del archivo ZIP no descomprimida:", "Voce non ammessa dell'archivio ZIP non decompressa:", "Entrada no admesa de l'arxiu ZIP no descomprimida:"},
    {"Datei nicht gefunden", "File not found", "Fichero no encontrado", "File non trovato", "Fitxer no trobat"},
    {"Ordner nicht anlegbar", "Folder cannot be made", "No se puede crear la carpeta", "Impossibile creare la cartella", "No es pot crear la carpeta"},

    // The command line: the help, the batch runs' words about their arguments.
    {"Aufruf:", "Usage:", "Uso:", "Uso:", "Ús:"},
    {"DATUM", "DATE", "FECHA", "DATA", "DATA"},
    {"exportiert die Einträge des Zeitraums als PDF-Bericht nach Pdf/", "exports the period's lines as a PDF report into Pdf/", "exporta los registros del período como informe PDF a Pdf/", "esporta le voci del periodo come rapporto PDF in Pdf/", "exporta els registres del període com a informe PDF a Pdf/"},
    {"exportiert die Einträge des Zeitraums als CSV-Tabelle nach Export/", "exports the period's lines as a CSV table into Export/", "exporta los registros del período como tabla CSV a Export/", "esporta le voci del periodo come tabella CSV in Export/", "exporta els registres del període com a taula CSV a Export/"},
    {"exportiert die Einträge des Zeitraums als Austauschdatei (VTD) nach Export/", "exports the period's lines as an exchange file (VTD) into Export/", "exporta los registros del período como archivo de intercambio (VTD) a Export/", "esporta le voci del periodo come file di scambio (VTD) in Export/", "exporta els registres del període com a fitxer d'intercanvi (VTD) a Export/"},
    {"holt die Dateien des Zeitraums vom Server und importiert, was in Import/ wartet", "fetches the period's files from the server and imports what waits in Import/", "descarga los archivos del período del servidor e importa lo que espera en Import/", "scarica i file del periodo dal server e importa ciò che attende in Import/", "descarrega els fitxers del període del servidor i importa el que espera a Import/"},
    {"schreibt die Statistik des Zeitraums aller Fluggelände als PDF-Bericht nach Pdf/ und ihre Tabellen nach Export/", "writes the period's statistics of every flying site as a PDF report into Pdf/ and its tables into Export/", "escribe la estadística del período de todos los campos de vuelo como informe PDF en Pdf/ y sus tablas en Export/", "scrive la statistica del periodo di tutti i campi di volo come rapporto PDF in Pdf/ e le sue tabelle in Export/", "escriu l'estadística del període de tots els camps de vol com a informe PDF a Pdf/ i les seves taules a Export/"},
    {"arbeitet mit den Dateien im Datenordner des Benutzers, wie der Start aus dem Menü; vor oder nach jedem anderen Schalter", "works with the files in the user's data folder, as the start from the menu does; before or after any other switch", "trabaja con los archivos de la carpeta de datos del usuario, como el inicio desde el menú; antes o después de cualquier otra opción", "lavora con i file nella cartella dati dell'utente, come l'avvio dal menu; prima o dopo qualsiasi altra opzione", "treballa amb els fitxers de la carpeta de dades de l'usuari, com l'inici des del menú; abans o després de qualsevol altra opció"},
    {"nur der Bericht (PDF) der Statistik", "only the statistics report (PDF)", "solo el informe de la estadística (PDF)", "solo il rapporto della statistica (PDF)", "només l'informe de l'estadística (PDF)"},
    {"nur die Tabelle der Piloten der Statistik (CSV)", "only the statistics table per pilot (CSV)", "solo la tabla de pilotos de la estadística (CSV)", "solo la tabella dei piloti della statistica (CSV)", "només la taula de pilots de l'estadística (CSV)"},
    {"nur die Tabelle der Monate der Statistik (CSV)", "only the statistics table per month (CSV)", "solo la tabla de meses de la estadística (CSV)", "solo la tabella dei mesi della statistica (CSV)", "només la taula de mesos de l'estadística (CSV)"},
    {"nur die Tabelle der Modelle je Pilot der Statistik (CSV)", "only the statistics table per model and pilot (CSV)", "solo la tabla de modelos por piloto de la estadística (CSV)", "solo la tabella dei modelli per pilota della statistica (CSV)", "només la taula de models per pilot de l'estadística (CSV)"},
    {"nur die Tabelle der Fluggelände der Statistik (CSV)", "only the statistics table per flying site (CSV)", "solo la tabla de campos de vuelo de la estadística (CSV)", "solo la tabella dei campi di volo della statistica (CSV)", "només la taula de camps de vol de l'estadística (CSV)"},
    {"das laufende Jahr", "the current year", "el año en curso", "l'anno corrente", "l'any en curs"},
    {"der laufende Monat; ohne Zeitraum heute", "the current month; without a period, today", "el mes en curso; sin período, hoy", "il mese corrente; senza periodo, oggi", "el mes en curs; sense període, avui"},
    {"TT.MM.JJJJ oder TT.MM.JJ; zwei Daten: von, bis", "DD.MM.YYYY or DD.MM.YY; two dates: from, to", "DD.MM.AAAA o DD.MM.AA; dos fechas: desde, hasta", "GG.MM.AAAA o GG.MM.AA; due date: da, a", "DD.MM.AAAA o DD.MM.AA; dues dates: des de, fins a"},
    {"zeigt diese Hilfe", "shows this help", "muestra esta ayuda", "mostra questo aiuto", "mostra aquesta ajuda"},
    {"zeigt die Version", "shows the version", "muestra la versión", "mostra la versione", "mostra la versió"},
    {"Ohne Schalter öffnet sich das Fenster; die Dateien liegen im aktuellen Verzeichnis, mit --user-data im Datenordner des Benutzers.", "Without a switch the window opens; the files are kept in the current directory, with --user-data in the user's data folder.", "Sin opción se abre la ventana; los archivos se guardan en el directorio actual, con --user-data en la carpeta de datos del usuario.", "Senza opzione si apre la finestra; i file sono nella directory corrente, con --user-data nella cartella dati dell'utente.", "Sense opció s'obre la finestra; els fitxers es desen al directori actual, amb --user-data a la carpeta de dades de l'usuari."},
    {"Rückgabewert: 0 erledigt, 1 nichts getan, 2 abgelehnt (eine andere Instanz läuft, die Datenbank ist nicht nutzbar oder ein Datum ist keines).", "Exit status: 0 done, 1 nothing done, 2 refused (another instance runs, the database cannot be used or a date is none).", "Estado de salida: 0 hecho, 1 nada hecho, 2 rechazado (otra instancia en marcha, la base de datos no se puede usar o una fecha no es válida).", "Stato di uscita: 0 fatto, 1 niente fatto, 2 rifiutato (un'altra istanza è in esecuzione, il database non è utilizzabile o una data non è valida).", "Estat de sortida: 0 fet, 1 res fet, 2 refusat (una altra instància s'executa, la base de dades no es pot fer servir o una data no és vàlida)."},
    {"„%1“ ist kein Datum (TT.MM.JJJJ oder TT.MM.JJ).", "\"%1\" is no date (DD.MM.YYYY or DD.MM.YY).", "«%1» no es una fecha (DD.MM.AAAA o DD.MM.AA).", "«%1» non è una data (GG.MM.AAAA o GG.MM.AA).", "«%1» no és una data (DD.MM.AAAA o DD.MM.AA)."},
    {"Zeitraum: %1 bis %2", "Period: %1 to %2", "Período: %1 a %2", "Periodo: dal %1 al %2", "Període: %1 a %2"},
    // The statistics page and its report.
    {"Statistik", "Statistics", "Estadística", "Statistiche", "Estadística"},
    {"Dieser Monat", "This month", "Este mes", "Questo mese", "Aquest mes"},
    {"Letzter Monat", "Last month", "Mes pasado", "Mese scorso", "Mes passat"},
    {"Dieses Jahr", "This year", "Este año", "Quest'anno", "Aquest any"},
    {"Letztes Jahr", "Last year", "Año pasado", "Anno scorso", "Any passat"},
    {"Flüge insgesamt", "All flights", "Todos los vuelos", "Tutti i voli", "Tots els vols"},
    {"Flugleiterzeit je Monat (Stunden)", "Flight director time per month (hours)", "Tiempo de jefe del campo por mes (horas)", "Tempo di direttore di volo per mese (ore)", "Temps de cap del camp per mes (hores)"},
    {"Je Modell und Pilot", "Per model and pilot", "Por modelo y piloto", "Per modello e pilota", "Per model i pilot"},
    {"Registriernummer", "Registration number", "Número de registro", "Numero di registrazione", "Número de registre"},
    {"Je Monat gegen das Vorjahr", "Per month against the year before", "Por mes frente al año anterior", "Per mese rispetto all'anno precedente", "Per mes davant l'any anterior"},
    {"Flugzeit je Monat gegen das Vorjahr (Stunden)", "Flight time per month against the year before (hours)", "Tiempo de vuelo por mes frente al año anterior (horas)", "Tempo di volo per mese rispetto all'anno precedente (ore)", "Temps de vol per mes davant l'any anterior (hores)"},
    {"Flugtage und aktive Piloten", "Flying days and active pilots", "Días de vuelo y pilotos activos", "Giorni di volo e piloti attivi", "Dies de vol i pilots actius"},
    {"Flugtage", "Flying days", "Días de vuelo", "Giorni di volo", "Dies de vol"},
    {"Offene Einträge", "Open entries", "Registros abiertos", "Voci aperte", "Registres oberts"},
    {"seit", "since", "desde", "da", "des de"},
    {"Auswertung:", "Evaluation:", "Evaluación:", "Valutazione:", "Avaluació:"},
    {"Exportieren", "Export", "Exportar", "Esporta", "Exportar"},
    {"Die Statistik konnte nicht gelesen werden:", "The statistics could not be read:", "No se han podido leer las estadísticas:", "Non è stato possibile leggere le statistiche:", "No s'han pogut llegir les estadístiques:"},
    {"Flugstatistik vom", "Flight statistics from", "Estadística de vuelos del", "Statistica dei voli dal", "Estadística de vols del"},
    {"alle Fluggelände", "all flying sites", "todos los campos de vuelo", "tutti i campi di volo", "tots els camps de vol"},
    {"Flüge", "Flights", "Vuelos", "Voli", "Vols"},
    {"Flugzeit", "Flight time", "Tiempo de vuelo", "Tempo di volo", "Temps de vol"},
    {"Flugleiterdienste", "Flight director duties", "Servicios de jefe del campo", "Servizi di direttore di volo", "Serveis de cap del camp"},
    {"Flugleiterzeit", "Flight director time", "Tiempo de jefe del campo", "Tempo di direttore di volo", "Temps de cap del camp"},
    {"Offene Einträge (nicht in den Zeiten)", "Open entries (not in the times)", "Registros abiertos (no incluidos en los tiempos)", "Voci aperte (non comprese nei tempi)", "Registres oberts (no inclosos en els temps)"},
    {"Flugzeit je Monat (Stunden)", "Flight time per month (hours)", "Tiempo de vuelo por mes (horas)", "Tempo di volo per mese (ore)", "Temps de vol per mes (hores)"},
    {"Flüge je Wochentag", "Flights per weekday", "Vuelos por día de la semana", "Voli per giorno della settimana", "Vols per dia de la setmana"},
    {"Flüge je Stunde des Starts", "Flights per hour of take-off", "Vuelos por hora de despegue", "Voli per ora di decollo", "Vols per hora d'enlairament"},
    {"Piloten mit der längsten Flugzeit (Stunden)", "Pilots with the most flight time (hours)", "Pilotos con más tiempo de vuelo (horas)", "Piloti con più tempo di volo (ore)", "Pilots amb més temps de vol (hores)"},
    {"Fluggelände mit der längsten Flugzeit (Stunden)", "Flying sites with the most flight time (hours)", "Campos de vuelo con más tiempo de vuelo (horas)", "Campi di volo con più tempo di volo (ore)", "Camps de vol amb més temps de vol (hores)"},
    {"Je Monat", "Per month", "Por mes", "Per mese", "Per mes"},
    {"Je Wochentag", "Per weekday", "Por día de la semana", "Per giorno della settimana", "Per dia de la setmana"},
    {"Je Stunde des Starts", "Per hour of take-off", "Por hora de despegue", "Per ora di decollo", "Per hora d'enlairament"},
    {"Je Pilot", "Per pilot", "Por piloto", "Per pilota", "Per pilot"},
    {"Je Modell", "Per model", "Por modelo", "Per modello", "Per model"},
    {"Je Modelltyp", "Per model type", "Por tipo de modelo", "Per tipo di modello", "Per tipus de model"},
    {"Je Fluggelände", "Per flying site", "Por campo de vuelo", "Per campo di volo", "Per camp de vol"},
    {"Monat", "Month", "Mes", "Mese", "Mes"},
    {"Wochentag", "Weekday", "Día de la semana", "Giorno della settimana", "Dia de la setmana"},
    {"Stunde", "Hour", "Hora", "Ora", "Hora"},
    {"Modelltyp", "Model type", "Tipo de modelo", "Tipo di modello", "Tipus de model"},
    {"Montag", "Monday", "Lunes", "Lunedì", "Dilluns"},
    {"Dienstag", "Tuesday", "Martes", "Martedì", "Dimarts"},
    {"Mittwoch", "Wednesday", "Miércoles", "Mercoledì", "Dimecres"},
    {"Donnerstag", "Thursday", "Jueves", "Giovedì", "Dijous"},
    {"Freitag", "Friday", "Viernes", "Venerdì", "Divendres"},
    {"Samstag", "Saturday", "Sábado", "Sabato", "Dissabte"},
    {"Sonntag", "Sunday", "Domingo", "Domenica", "Diumenge"},
    {"Mo", "Mon", "Lu", "Lun", "Dl"},
    {"Di", "Tue", "Ma", "Mar", "Dt"},
    {"Mi", "Wed", "Mi", "Mer", "Dc"},
    {"Do", "Thu", "Ju", "Gio", "Dj"},
    {"Fr", "Fri", "Vi", "Ven", "Dv"},
    {"Sa", "Sat", "Sá", "Sab", "Ds"},
    {"So", "Sun", "Do", "Dom", "Dg"},
    {"Summe", "Total", "Total", "Totale", "Total"},
    {"Seite %1 von %2", "Page %1 of %2", "Página %1 de %2", "Pagina %1 di %2", "Pàgina %1 de %2"},
    {"erstellt am %1", "made on %1", "creado el %1", "creato il %1", "creat el %1"},
    {"Ordner öffnen", "Open folder", "Abrir la carpeta", "Apri la cartella", "Obrir la carpeta"},
    // The safety copy and its restore.
    {"ORDNER", "FOLDER", "CARPETA", "CARTELLA", "CARPETA"},
    {"DATEI", "FILE", "ARCHIVO", "FILE", "FITXER"},
    {"schreibt eine Datensicherung nach Sicherung/ oder in ORDNER, auch während das Fenster offen ist", "writes a data backup into Sicherung/ or into FOLDER, also while the window is open", "escribe una copia de seguridad en Sicherung/ o en CARPETA, también con la ventana abierta", "scrive un backup dei dati in Sicherung/ o in CARTELLA, anche mentre la finestra è aperta", "escriu una còpia de seguretat a Sicherung/ o a CARPETA, també amb la finestra oberta"},
    {"stellt die Datensicherung DATEI ohne Rückfrage wieder her; die Daten davor werden nach Sicherung/ gesichert", "restores the data backup FILE without asking; the data before it is backed up into Sicherung/", "restaura la copia de seguridad ARCHIVO sin preguntar; los datos anteriores se guardan en Sicherung/", "ripristina il backup FILE senza chiedere; i dati precedenti vengono salvati in Sicherung/", "restaura la còpia de seguretat FITXER sense preguntar; les dades anteriors es desen a Sicherung/"},
    {"Datensicherung", "Data backup", "Copia de seguridad", "Backup dei dati", "Còpia de seguretat"},
    {"Sicherung wiederherstellen", "Restore a backup", "Restaurar una copia de seguridad", "Ripristina un backup", "Restaurar una còpia de seguretat"},
    {"Vantrelo-Sicherung", "Vantrelo backup", "Copia de seguridad de Vantrelo", "Backup di Vantrelo", "Còpia de seguretat de Vantrelo"},
    {"Sicherung gespeichert: %1", "Backup saved: %1", "Copia de seguridad guardada: %1", "Backup salvato: %1", "Còpia de seguretat desada: %1"},
    {"Fehler bei der Datensicherung:", "Error in the data backup:", "Error en la copia de seguridad:", "Errore nel backup dei dati:", "Error en la còpia de seguretat:"},
    {"Sicherung vom %1: %2 Einträge, %3 Piloten, %4 Fluggelände, %5 Flugmodelle", "Backup of %1: %2 entries, %3 pilots, %4 flying sites, %5 models", "Copia de seguridad del %1: %2 registros, %3 pilotos, %4 campos de vuelo, %5 modelos", "Backup del %1: %2 voci, %3 piloti, %4 campi di volo, %5 modelli", "Còpia de seguretat del %1: %2 registres, %3 pilots, %4 camps de vol, %5 models"},
    {"Diese Sicherung wiederherstellen? Die jetzigen Daten werden zuerst gesichert und dann ersetzt; das Programm startet danach neu.", "Restore this backup? The current data is backed up first and then replaced; the program then starts again.", "¿Restaurar esta copia de seguridad? Los datos actuales se guardan primero y luego se sustituyen; después el programa se reinicia.", "Ripristinare questo backup? I dati attuali vengono prima salvati e poi sostituiti; poi il programma si riavvia.", "Restaurar aquesta còpia de seguretat? Les dades actuals es desen primer i després se substitueixen; després el programa es reinicia."},
    {"Die Sicherung kann nicht wiederhergestellt werden:", "The backup cannot be restored:", "La copia de seguridad no se puede restaurar:", "Il backup non può essere ripristinato:", "La còpia de seguretat no es pot restaurar:"},
    {"Es wurde nichts geändert.", "Nothing was changed.", "No se ha cambiado nada.", "Non è stato modificato nulla.", "No s'ha canviat res."},
    {"Die Sicherung vom %1 ist wiederhergestellt. Die Daten davor sind gesichert in %2.", "The backup of %1 is restored. The data before it is backed up in %2.", "La copia de seguridad del %1 está restaurada. Los datos anteriores están guardados en %2.", "Il backup del %1 è stato ripristinato. I dati precedenti sono salvati in %2.", "La còpia de seguretat del %1 està restaurada. Les dades anteriors estan desades a %2."},
    {"Die Wiederherstellung konnte nicht abgeschlossen werden:", "The restore could not be completed:", "La restauración no se ha podido completar:", "Il ripristino non è stato completato:", "La restauració no s'ha pogut completar:"},
    {"Eine Wiederherstellung ist nicht abgeschlossen; bitte das Programm neu starten.", "A restore is not completed; please start the program again.", "Una restauración no se ha completado; reinicie el programa.", "Un ripristino non è completato; riavviare il programma.", "Una restauració no s'ha completat; reinicieu el programa."},
    {"Die Datei ist keine Vantrelo-Sicherung.", "The file is not a Vantrelo backup.", "El archivo no es una copia de seguridad de Vantrelo.", "Il file non è un backup di Vantrelo.", "El fitxer no és una còpia de seguretat de Vantrelo."},
    {"Die Sicherung ist beschädigt:", "The backup is damaged:", "La copia de seguridad está dañada:", "Il backup è danneggiato:", "La còpia de seguretat està malmesa:"},
    {"Die Sicherung stammt von einer neueren Programmversion.", "The backup comes from a newer version of the program.", "La copia de seguridad procede de una versión más reciente del programa.", "Il backup proviene da una versione più recente del programma.", "La còpia de seguretat prové d'una versió més nova del programa."},
    {"Die Einstellungsdatenbank der Sicherung lässt sich nicht öffnen: beschädigt, oder mit einem anderen Schlüssel verschlüsselt.", "The backup's settings database cannot be opened: damaged, or encrypted with another key.", "La base de datos de ajustes de la copia de seguridad no se puede abrir: dañada o cifrada con otra clave.", "Il database delle impostazioni del backup non può essere aperto: danneggiato o cifrato con un'altra chiave.", "La base de dades de configuració de la còpia de seguretat no es pot obrir: malmesa o xifrada amb una altra clau."},
};
// clang-format on

}  // namespace

// Builds the list of added texts for one language by walking kRows once and taking the chosen
// column of each row. For each language handled by the switch, entry i of the result comes from
// row i. So the German list and, say, the English list line up by position: index 0 of both is
// "Kanal %1 / %2 ist belegt: …" and its English form. Moving a row changes its index in every
// language's list at once, so the pairing holds.
QStringList AddedTexts(TAppLanguage language) {
    QStringList texts;
    // std::size(kRows) is the row count, known at compile time, so the list is sized once up
    // front. Adding a row needs no change here.
    texts.reserve(qsizetype(std::size(kRows)));
    // Rows are visited in array order, and that order is what keeps the lists of different
    // languages aligned by index. Filtering or sorting inside this loop for one language only
    // would break the pairing.
    for (const TAddedText& row : kRows) {
        // The language is chosen again for each row rather than once outside the loop. Every case
        // appends exactly one string, so each listed language gives one text per row.
        switch (language) {
            case TAppLanguage::en:
                // fromUtf8 turns the literal's bytes into a QString. For the row {"Menü", "Menu",
                // "Menú", "Menu", "Menú"}, en appends "Menu". The German "Menü" becomes four
                // characters, because the two UTF-8 bytes of ü become one QChar.
                texts.append(QString::fromUtf8(row.en));
                break;
            case TAppLanguage::es:
                // Spanish column. For the same "Menü" row this appends "Menú", four characters
                // after decoding.
                texts.append(QString::fromUtf8(row.es));
                break;
            case TAppLanguage::it:
                // Italian column. For the "Seite %1 von %2" row this appends "Pagina %1 di %2",
                // with the placeholders left in for the caller to fill.
                texts.append(QString::fromUtf8(row.it));
                break;
            case TAppLanguage::ca:
                // Catalan column. For the "Sonntag" short form row "So", this appends "Dg".
                texts.append(QString::fromUtf8(row.ca));
                break;
            // de and custom share one branch. Both get the German column, so for custom the list
            // holds the German texts themselves, the same strings as the de list.
            case TAppLanguage::de:
            case TAppLanguage::custom:
                texts.append(QString::fromUtf8(row.de));
                break;
        }
    }
    // For each language the switch handles, the list has exactly as many entries as kRows has
    // rows, in row order.
    return texts;
}
