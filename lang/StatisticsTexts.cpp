/*
 * Gives the statistics view a fixed table of captions, day names and weekday abbreviations. Each
 * row holds a German text followed by its English, Spanish, Italian and Catalan forms, the same
 * order as the built-in languages of TAppLanguage. The table has no column for the custom
 * language. The German texts are separate from the 289 rows of the built-in tables, so a caption
 * added here needs no new row there. The short weekday forms are distinct rows from the full
 * names, so a caption can choose either length.
 */
#include "lang/StatisticsTexts.h"

namespace {

// clang-format off
const TStatisticsTextRow kRows[] = {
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
};
// clang-format on

}  // namespace

// Returns a view over the whole static array, not a copy. Its length comes from the array itself,
// so adding a row needs no count changed elsewhere. The array lives for the whole program, so the
// span stays valid after the call.
std::span<const TStatisticsTextRow> StatisticsTexts() {
    return kRows;
}
