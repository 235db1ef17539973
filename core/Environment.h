#pragma once
// Everything the program takes from its environment is read here and
// nowhere else, so this file and the README's table are the whole list.
// Each returns what is set, empty or none when the variable is unset (or,
// for a number, not one); the callers keep their own defaults and limits.

#include <QByteArray>
#include <QString>
#include <optional>

namespace Environment {

// VANTRELO_QR_KEY: the scrambling key of server-access codes.
std::optional<int> QrKey();
// VANTRELO_SETTINGS_KEY: the key of the settings database.
QByteArray SettingsKey();
// VANTRELO_CA_FILE: a CA or certificate file for a club server.
QString CaFile();
// VANTRELO_LOW_SPEED_TIME: seconds a transfer may crawl before it is given up.
std::optional<int> LowSpeedSeconds();
// VANTRELO_XDG_EMAIL: the program the mail hand-off starts.
QString MailProgram();
// VANTRELO_LOCK_DIR: the folder of the single-instance lock.
QString LockFolder();
// XDG_RUNTIME_DIR: the user's runtime folder, where the lock goes by default.
QString RuntimeFolder();
// VANTRELO_QUIT_WHEN_IDLE: the window's start ends once the window stands
// idle (the start-up benchmark's end point).
bool QuitWhenIdle();
// QT_QPA_PLATFORM: whether Qt's platform was chosen (a PDF batch run takes
// "offscreen" otherwise).
bool QtPlatformChosen();

}  // namespace Environment
