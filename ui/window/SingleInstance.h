#pragma once
// One program at a time: the named lock every start takes.

// The single-instance lock's name.
inline constexpr const char* kVantreloMutexGuid = "{3AA7D430-A778-4D7D-A653-802D9A4694B6}";

// False (after the message "Das Programm ist bereits gestartet.") when
// another instance holds the lock. A window made again in the same process
// is no second instance.
bool CheckSingleInstance();
// The same without a word: whether this process holds the lock now.
bool TakeSingleInstanceLock();
