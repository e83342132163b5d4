#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CBattle;

// The body of the battle file fuzzer, also run over the seed corpus by the test suite.
// The bytes are read as a battle file and the battle goes through CheckRoundTrip; a
// small battle is fought with the engine and with the literal rules side by side.
// Anything that goes wrong ends the program with a message: a crash, a hang or a
// sanitizer report are found by the sanitizers and the fuzzer's timeout, and these
// checks:
// - reading and writing succeed, and the reader gives no number that the writer
//   cannot write back;
// - the round trip below holds;
// - the engine and the literal rules leave the same statistics, generator state,
//   combat log and battle file.
// Files are written into the given folder.
void CheckBattleFile(const std::uint8_t* data, std::size_t size, const std::string& folder);

// The round trip of a battle through its file: written, read, written, read, written.
// The first file reads back without a message (but for a race called Your, and the
// file of a battle without races, which holds no battle). Once
// written, the numbers are rounded as the file shows them; from then on every battle
// comes back the same, since the reader takes no name that the writer cannot write back: the second and third
// files are byte for byte the same, and so are the forces of the battles read from the first and second.
// Returns the forces read from the first file.
std::string CheckRoundTrip(const CBattle& battle, const std::string& folder);

// Every race with its relations toward the others, its designs and its groups, numbers
// exact: what a battle file holds of a battle, in the order in which it holds them.
std::string ForcesText(const CBattle& battle);
