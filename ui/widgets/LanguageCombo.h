#pragma once
// The language combo (cbLanguage): each language under its own name, never
// translated, its item index the language's ordinal (TAppLanguage). The
// settings page shows one, the first-run wizard a copy of its own.

class QComboBox;
class QWidget;

QComboBox* LanguageCombo(QWidget* parent);
