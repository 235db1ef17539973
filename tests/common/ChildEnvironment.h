#pragma once
// The environment of a process a test starts (the program, or this test
// program as a child): this one's, without a D-Bus. A desktop's session
// bus, or the one libdbus would try to autolaunch without it, belongs to
// the machine: whether a child finds one, what an accessibility bus or a
// global menu answers there, and what libdbus keeps of it until the end
// (which the leak check of the sanitizer pass reports) would depend on
// what the machine has installed. So a child meets none: both addresses
// are "disabled:", which libdbus refuses at once, and GTK loads no
// accessibility bridge. A test that needs a bus gives its child one of its
// own (dbus-run-session).

#include <QProcessEnvironment>

inline QProcessEnvironment TestChildEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    return env;
}
