#pragma once
// A compact JSON object writer with a fixed form: members in the order they
// are added, no blanks, and pure ASCII text (every code unit from 128 up and
// every control character as an upper-case \uXXXX escape). Files written
// with it are the same byte for byte on every platform.

#include <QString>

class TJsonObjectWriter {
public:
    void Add(const QString& key, int value);
    void Add(const QString& key, bool value);
    void Add(const QString& key, const QString& value);
    // The whole object, "{...}".
    QString Text() const { return QLatin1Char('{') + fMembers + QLatin1Char('}'); }

    // A JSON string literal, quotes included.
    static QString Quote(const QString& text);

private:
    void addRaw(const QString& key, const QString& jsonValue);
    QString fMembers;
};
