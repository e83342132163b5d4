#pragma once

#include <atomic>

// How far the battle being fought has come, for another thread to show: a battle of
// millions of ships can last for hours and must not look hung.
struct CBattlePace {
    std::atomic<long> round{0};
    std::atomic<long> shots{0}; // in this round
};
