#pragma once
// The texts of the statistics report in German with their English,
// Spanish, Italian and Catalan translations: a table of our own beside the
// built-in one, whose rows custom language files translate by position and
// which therefore never grows. Not yet read by the translator: until it is,
// these texts show in German in every language.

#include <span>

struct TStatisticsTextRow {
    const char* Deutsch;
    const char* Englisch;
    const char* Spanisch;
    const char* Italienisch;
    const char* Katalanisch;
};

std::span<const TStatisticsTextRow> StatisticsTexts();
