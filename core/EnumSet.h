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
    static constexpr TEnumSet fromBits(std::uint32_t bits) {
        TEnumSet s;
        s.m_bits = bits;
        return s;
    }

    constexpr bool contains(E m) const { return (m_bits & bit(m)) != 0; }
    constexpr void include(E m) { m_bits |= bit(m); }
    constexpr void exclude(E m) { m_bits &= ~bit(m); }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr void clear() { m_bits = 0; }
    constexpr std::uint32_t bits() const { return m_bits; }

    constexpr bool operator==(const TEnumSet&) const = default;
    constexpr TEnumSet operator+(const TEnumSet& o) const { return fromBits(m_bits | o.m_bits); }
    constexpr TEnumSet operator-(const TEnumSet& o) const { return fromBits(m_bits & ~o.m_bits); }
    constexpr TEnumSet operator*(const TEnumSet& o) const { return fromBits(m_bits & o.m_bits); }

private:
    static constexpr std::uint32_t bit(E m) { return std::uint32_t(1) << static_cast<int>(m); }
    std::uint32_t m_bits = 0;
};
