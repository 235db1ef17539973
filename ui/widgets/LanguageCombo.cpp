/*
 * Builds the language combo with each language named in its own language.
 */
#include "ui/widgets/LanguageCombo.h"

#include <QComboBox>

#include "lang/SprachenLib.h"

QComboBox* LanguageCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cbLanguage"));
    combo->setProperty(kKeepTextsProperty, true);
    // Item order is the language ordinal, so items must stay in this order.
    combo->addItems({QStringLiteral("DE (Deutsch)"), QStringLiteral("EN (English)"), QString::fromUtf8("ES (Español)"),
                     QStringLiteral("IT (Italiano)"), QString::fromUtf8("CA (Català)"),
                     QStringLiteral("Custom (Extern Language)")});
    return combo;
}
