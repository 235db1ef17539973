/*
 * Each function reads its variable through Qt's environment helpers at the moment of the call and
 * caches nothing, so a change to the environment shows on the next call.
 */
#include "core/Environment.h"

#include <QtGlobal>

namespace Environment {
namespace {

// None when the variable is unset or its text is no integer, which qEnvironmentVariableIntValue
// reports through ok; e.g. "30" gives 30, "abc" gives none.
std::optional<int> Number(const char* name) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::optional<int> QrKey() {
    return Number("VANTRELO_QR_KEY");
}

// qgetenv keeps the raw bytes, where the other readers give a QString.
QByteArray SettingsKey() {
    return qgetenv("VANTRELO_SETTINGS_KEY");
}

QString CaFile() {
    return qEnvironmentVariable("VANTRELO_CA_FILE");
}

std::optional<int> LowSpeedSeconds() {
    return Number("VANTRELO_LOW_SPEED_TIME");
}

QString MailProgram() {
    return qEnvironmentVariable("VANTRELO_XDG_EMAIL");
}

QString LockFolder() {
    return qEnvironmentVariable("VANTRELO_LOCK_DIR");
}

QString RuntimeFolder() {
    return qEnvironmentVariable("XDG_RUNTIME_DIR");
}

bool QuitWhenIdle() {
    return qEnvironmentVariableIsSet("VANTRELO_QUIT_WHEN_IDLE");
}

bool QtPlatformChosen() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

}  // namespace Environment
