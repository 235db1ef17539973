#pragma once
// Ordinals read from files and tables that another program or an older
// version may have written: a number outside the enumeration reads as the
// default, never as a member that does not exist.

#include <QtGlobal>

// value as a member of 0..last; anything else gives defaultValue. E is an
// enumeration (scoped or not) or int.
template <typename E>
constexpr E OrdinalOrDefault(qint64 value, E last, E defaultValue) {
    return value >= 0 && value <= static_cast<qint64>(last) ? static_cast<E>(value) : defaultValue;
}
