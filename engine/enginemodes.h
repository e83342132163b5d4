#pragma once

#include <cstddef>

// Where the engine changes how it keeps its tables. Every mode draws exactly what the
// literal rules draw; the defaults pick the fastest for each size, and the tests force
// each mode on every battle of the differential suite.
struct CEngineModes {
    // Tables of up to this many entries give every entry a run of its own: placing a
    // number among a few runs is a comparison or two, and a run of one entry needs no count.
    int flatEntries = 8;
    // Runs of up to this many entries are one block; longer runs are cut into about the
    // square root of their length blocks of as many entries, so that both counts stay short.
    int singleBlock = 128;
    // Up to this many runs of ships (at most 64), the runs a race may shoot at are a bit
    // mask; beyond, each attempt looks up the race of its run.
    int maskRuns = 64;
    // Up to this many pairs of classes the kill threshold of every pair is worked out in
    // advance (2 bytes a pair); beyond it the kill test divides shot by shot. A threshold
    // costs the set-up a logarithm and saves a shot a division: beyond some ten thousand
    // pairs the set-up costs more than a battle.
    std::size_t pairTableLimit = std::size_t{1} << 16;
    // Up to this many attacker classes, a destroyed participant takes one from the count
    // of every class that could damage it; beyond, the classes of a race stand in the
    // order of their attacks, where what a target can be damaged by is a stretch, and a
    // tree of the stretches finds the classes a destruction leaves without a target.
    std::size_t countedThreatClasses = 16;
    // Two or three runs are told apart by two comparisons, without a loop.
    bool fewRuns = true;
    // Tables of firing ships of up to this many entries (at most 8) are one row of
    // running sums held in registers through a round, compared and taken from at once;
    // more entries are a tree, whose descent pays from a few dozen on.
    int firingRow = 8;
    // Of a row: while no more than one in this many (1 to kRowLoopShareLimit) of the
    // ships not yet fired in the round is ready to fire (judged at the round's start and
    // when a class idles), the choices up to the next that fires are drawn in a loop of
    // their own, which pays for its entry and exit once the choices between are a few;
    // otherwise choice by choice, as the tree's. One in two was measured to lose a
    // quarter on four groups whose rounds start with a third of their ships ready.
    static constexpr int kRowLoopShareLimit = 1 << 20;
    int rowLoopShare = 8;
    // Firing ships whose total fits 32 bits have 32-bit sums: half the memory a descent
    // goes through.
    bool narrowFiringSums = true;
    // Counts are compared in vector lanes (where the processor has them), not one by one.
    bool vectors = true;
};
