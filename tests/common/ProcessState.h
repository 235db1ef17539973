#pragma once
// The state of a process as the kernel shows it, for tests that wait until
// a process has halted itself at a point (tests/kill/stopper).

#include <QFile>
#include <QString>

// The state letter of /proc/<pid>/stat ("T": stopped by a signal); 0 when
// the process is gone.
inline char ProcessState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // "pid (name) state ..." where the name may hold blanks and brackets.
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.size() > close + 2 ? text[close + 2] : 0;
}
