/*
 * Builds one JSON object as text. Each Add turns its value into a JSON literal, and addRaw appends
 * it after its quoted key to fMembers. Text then wraps the members in braces. Duplicate keys are
 * not checked.
 */
#include "core/JsonWriter.h"

// A comma goes only before the second and later members. jsonValue is inserted unchanged.
void TJsonObjectWriter::addRaw(const QString& key, const QString& jsonValue) {
    if (!fMembers.isEmpty())
        fMembers += QLatin1Char(',');
    fMembers += Quote(key) + QLatin1Char(':') + jsonValue;
}

// QString::number gives plain decimal, with a leading '-' for negatives.
void TJsonObjectWriter::Add(const QString& key, int value) {
    addRaw(key, QString::number(value));
}

void TJsonObjectWriter::Add(const QString& key, bool value) {
    addRaw(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void TJsonObjectWriter::Add(const QString& key, const QString& value) {
    addRaw(key, Quote(value));
}

QString TJsonObjectWriter::Quote(const QString& text) {
    QString out;
    // The reserve is only a lower bound, because escapes lengthen the text.
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
            case u'"':
                out += QStringLiteral("\\\"");
                break;
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u'\b':
                out += QStringLiteral("\\b");
                break;
            case u'\t':
                out += QStringLiteral("\\t");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\f':
                out += QStringLiteral("\\f");
                break;
            case u'\r':
                out += QStringLiteral("\\r");
                break;
            default:
                // Surrogate halves are code units too, so a character outside
                // the basic plane becomes two escapes.
                if (u < 32 || u >= 128)
                    out += QStringLiteral("\\u") + QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
                else
                    out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}
