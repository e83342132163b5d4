#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The body of the battle file fuzzer, also run over the seed corpus by the test suite.
// The bytes are read as a battle file, written, read back and written again; a small
// battle is fought with the engine and with the literal rules side by side. Anything
// that goes wrong ends the program with a message: a crash, a hang or a sanitizer
// report are found by the sanitizers and the fuzzer's timeout, and these checks:
// - reading and writing succeed;
// - once written (which rounds the numbers as the file shows them), a battle that
//   survives its file (names of single words without the texts that the reader treats
//   specially, finite numbers, lines shorter than a read) is written again byte for
//   byte after being read back;
// - the engine and the literal rules leave the same statistics, generator state,
//   combat log and battle file.
// Files are written into the given folder.
void CheckBattleFile(const std::uint8_t* data, std::size_t size, const std::string& folder);
