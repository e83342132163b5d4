#pragma once

#include <cstdint>

#include "random/lcgadvance.h"

// The draws of one battle of a seeded batch: PCG32 (64-bit state, XSH RR output),
// started as its reference seeds a generator of a given stream, pcg32_srandom(seed, k),
// with the batch seed and the battle's number k since Clear Statistics. Every battle has
// a stream of its own, so battles can be fought on any thread in any order and each
// draws what it would draw alone. A draw is the top 15 bits of an output: 0 to 32767,
// the range of the classic generator, so the engine draws exactly as it does from it.
struct CSeededStream {
    std::uint64_t state;
    std::uint64_t increment;

    CSeededStream(std::uint64_t seed, std::uint64_t battle) : state(0), increment(battle << 1 | 1)
    {
        Output();
        state += seed;
        Output();
    }

    // The next 32 bits of the stream.
    std::uint32_t Output()
    {
        const std::uint64_t old = state;
        state = old * kMultiplier + increment;
        return Permuted(old);
    }
    // The 32 bits that a state gives as it is stepped on.
    static std::uint32_t Permuted(std::uint64_t old)
    {
        const auto shifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        const auto rotation = static_cast<unsigned>(old >> 59);
        return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
    }

    int Next() { return static_cast<int>(Output() >> 17); }
    // As many draws as given, made and not looked at: the output depends on the state
    // alone, so they are steps of the state.
    void Skip(std::uint64_t draws) { AdvanceLcg(state, kMultiplier, increment, draws); }

    static constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
};
