/*
 * Keeps each member as one bit of a 32-bit word, the bit at the member's ordinal. Union (+),
 * difference (-) and intersection (*) are therefore single bitwise operations, and two sets are
 * equal when their words are.
 */
#pragma once
// A set of the members of a small enumeration (ordinals 0..31), the way the
// logbook keeps model types, motor types, weight classes and frequencies.

#include <cstdint>
#include <initializer_list>

template <typename E>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> members) {
        for (E m : members) include(m);
    }
    // Takes the word as it is, bits above the last member included, so a word from bits() comes
    // back unchanged.
    static constexpr TEnumSet fromBits(std::uint32_t bits) {
        TEnumSet s;
        s.fBits = bits;
        return s;
    }

    constexpr bool contains(E m) const { return (fBits & bit(m)) != 0; }
    constexpr void include(E m) { fBits |= bit(m); }
    constexpr void exclude(E m) { fBits &= ~bit(m); }
    constexpr bool empty() const { return fBits == 0; }
    constexpr void clear() { fBits = 0; }
    constexpr std::uint32_t bits() const { return fBits; }

    constexpr bool operator==(const TEnumSet&) const = default;
    constexpr TEnumSet operator+(const TEnumSet& o) const { return fromBits(fBits | o.fBits); }
    // Members of this set that are not in o; e.g. {0,2} - {2} is 0b101 & ~0b100 = 0b001.
    constexpr TEnumSet operator-(const TEnumSet& o) const { return fromBits(fBits & ~o.fBits); }
    constexpr TEnumSet operator*(const TEnumSet& o) const { return fromBits(fBits & o.fBits); }

private:
    // The ordinal must lie in 0..31 to name a bit of the word; e.g. ordinal 3 gives 0b1000.
    static constexpr std::uint32_t bit(E m) { return std::uint32_t(1) << static_cast<int>(m); }
    std::uint32_t fBits = 0;
};
