#pragma once

#include <cstddef>

// Memory that the program cannot go on without: when the allocator fails, the
// report "Out of memory at <source>, <line>" goes to standard error and the
// program ends with exit status 1.
void* CheckedZeroAlloc(std::size_t count, std::size_t size, const char* source, int line);
void* CheckedAlloc(std::size_t size, const char* source, int line);

// The source names and line numbers that the report gives for each allocation. They
// are fixed identifiers of the allocation sites, not positions in these files, so that
// a report names the same site whatever file the code has moved to.
namespace alloc_site {
inline constexpr const char* kBattle = "cbattle";
inline constexpr int kParticipants = 933; // the groups taking part in a battle
inline constexpr int kUnfired = 934;      // their ships that have not fired this round
inline constexpr int kRaces = 935;        // the race of each of them
} // namespace alloc_site
