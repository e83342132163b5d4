#pragma once

#include <cstdint>

// The battle random generator: one 32-bit linear congruential state for the whole
// program, set to 1 at start and never reseeded, so that every battle of a run
// can be reproduced from the file and the commands given.
struct CBattleRandom {
    static inline std::uint32_t state = 1;

    // The next value from 0 to 32767: bits 16 to 30 of the new state.
    static int Draw() { return Step(state); }

    // One step of the generator on a copy of the state, for loops that keep it in a register.
    static int Step(std::uint32_t& s)
    {
        s = s * 214013u + 2531011u;
        return static_cast<int>((s >> 16) & 0x7fffu);
    }
};

// The generator's sequence as a value that a battle draws from, continuing from a state.
struct CClassicStream {
    std::uint32_t state;
    int Next() { return CBattleRandom::Step(state); }
};
