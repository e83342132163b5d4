#pragma once

#include <cstdint>

#include "random/lcgadvance.h"

// The battle random generator: a 32-bit linear congruential state, set to 1 when made
// and never reseeded. A program makes one for its whole run and hands it to every
// battle it fights, so that the battles of a run, in every document, continue one
// sequence and can be reproduced from the files and the commands given.
struct CBattleRandom {
    std::uint32_t state = 1;

    // The next value from 0 to 32767: bits 16 to 30 of the new state.
    int Draw() { return Step(state); }

    // One step of the generator on a copy of the state, for loops that keep it in a register.
    static int Step(std::uint32_t& s)
    {
        s = s * kMultiplier + kIncrement;
        return static_cast<int>((s >> 16) & 0x7fffu);
    }
    static constexpr std::uint32_t kMultiplier = 214013u;
    static constexpr std::uint32_t kIncrement = 2531011u;
};

// The generator's sequence as a value that a battle draws from, continuing from a state.
struct CClassicStream {
    std::uint32_t state;
    int Next() { return CBattleRandom::Step(state); }
    // As many draws as given, made and not looked at.
    void Skip(std::uint64_t draws)
    {
        AdvanceLcg(state, CBattleRandom::kMultiplier, CBattleRandom::kIncrement, draws);
    }
};
