#pragma once
// Runs a test under another local time zone (TZ) and restores the old one:
// stored times are wall-clock texts and must read and print the same in
// every zone, also inside a daylight-saving gap.

#include <QByteArray>
#include <ctime>

class TScopedTimeZone {
public:
    explicit TScopedTimeZone(const char* zone) : fHadOld(qEnvironmentVariableIsSet("TZ")), fOld(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TScopedTimeZone() {
        if (fHadOld)
            qputenv("TZ", fOld);
        else
            qunsetenv("TZ");
        tzset();
    }
    TScopedTimeZone(const TScopedTimeZone&) = delete;
    TScopedTimeZone& operator=(const TScopedTimeZone&) = delete;

private:
    bool fHadOld;
    QByteArray fOld;
};
