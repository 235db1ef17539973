#pragma once
// How a failing check prints Qt's values and our enums: as what they mean,
// not as a dump of their bytes ("8-byte object <CD-8E ...>"). Every test
// file gets this header first (the test targets include it with -include),
// so each check prints them alike.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <ostream>
#include <type_traits>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            *out << ", ";
        PrintTo(texts.at(i), out);
    }
    *out << '}';
}

// The ISO forms ("2024-12-31", "23:59:30.500"), which sort as they read.
inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(no date)"));
}

inline void PrintTo(const QTime& time, std::ostream* out) {
    *out << (time.isValid() ? time.toString(Qt::ISODateWithMs).toStdString() : std::string("(no time)"));
}

// With its offset or zone, as two readings of one wall clock differ there.
inline void PrintTo(const QDateTime& moment, std::ostream* out) {
    *out << (moment.isValid() ? moment.toString(Qt::ISODateWithMs).toStdString() +
                                    (moment.timeSpec() == Qt::LocalTime ? " local" : "")
                              : std::string("(no date and time)"));
}

// Our enums (the global ones: language, batch kind, master-data kind, the
// statistics' groupings, ...) by their number, also the scoped ones, which
// GoogleTest would dump as bytes. Qt's own stay with GoogleTest.
template <typename E>
requires std::is_enum_v<E>
void PrintTo(const E& value, std::ostream* out) {
    *out << static_cast<long long>(value);
}
