#pragma once

#include <cstdint>
#include <type_traits>

// A linear congruential generator modulo 2^N, state' = multiplier × state + increment,
// moved on by any number of steps at the cost of about two multiplications per bit of
// that number: n steps are one step of multiplier^n and the matching increment, made by
// squaring (unsigned arithmetic wraps, which is the modulus). A round whose remaining
// choices fire nothing passes over thousands of draws this way.
template <class UInt> void AdvanceLcg(UInt& state, UInt multiplier, UInt increment, std::uint64_t steps)
{
    static_assert(std::is_unsigned_v<UInt> && sizeof(UInt) >= sizeof(unsigned));
    UInt totalMultiplier = 1;
    UInt totalIncrement = 0;
    while (steps > 0) {
        if ((steps & 1) != 0) {
            totalMultiplier *= multiplier;
            totalIncrement = totalIncrement * multiplier + increment;
        }
        increment *= multiplier + 1;
        multiplier *= multiplier;
        steps >>= 1;
    }
    state = totalMultiplier * state + totalIncrement;
}
