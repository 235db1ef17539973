#pragma once
// The two web pages the program opens in the browser: the national
// drone-map portal (from the menu) and the privacy statement (from the
// menu and the licence page).

#include <QString>

#include "lang/SprachenBasisLib.h"

// The portal that fits the language: the Spanish one for Spanish and
// Catalan, else the German one, in German only for German.
QString DroneMapLink(TAppLanguage language);
QString DatenschutzLink();
