#pragma once

#include <cstddef>
#include <string>

#include "base/outcome.h"
#include "textio/linereader.h"
#include "textio/scanning.h"

class CBattle;
class CMessageSink;

// The limits of a battle file, which the reader and the writer agree on: whatever the
// reader accepts, the file written from it reads back. A battle holds at most
// kMaxBattleRows designs and groups together; a row that the writer writes is at most
// kMaxRowBytes long (a group's row with its results, every name kMaxNameLength bytes,
// every number as wide as its type allows), so the largest battle's file, with the
// relations, headings and results of MAX_RACE races beside its rows, stays within the
// kMaxFileSize bytes that the reader reads. Reading a file of that size takes well
// under 1 GiB of memory.
inline constexpr int kMaxBattleRows = 500000;
inline constexpr std::size_t kMaxRowBytes = 512;
inline constexpr std::size_t kMaxFixedBytes = 256 * 1024; // relations, headings, race results
static_assert(kMaxBattleRows * kMaxRowBytes + kMaxFixedBytes <=
              static_cast<std::size_t>(CLineReader::kMaxFileSize));
static_assert(2 * kMaxNameLength + 64 < kMaxRowBytes, "a relation row");

// The number of designs and groups of the battle, which kMaxBattleRows bounds.
std::size_t BattleRows(const CBattle& battle);
// How a row beyond the limit is reported, once a file.
inline constexpr const char* kTooManyRows =
    "a battle holds at most 500000 designs and groups; the designs and groups from here on are passed over";

// How a reading of a battle file ended.
enum class ReadResult {
    Read,
    // The file was read but holds no battle: no race, design or group was found in it
    // (a picture, say). It is reported to the messages.
    NoBattle,
};

// Reads a battle file into the battle: relations, designs and groups, passing over
// the tables of a turn report that a battle does not use, and the designs and groups
// beyond kMaxBattleRows. Problems in the content are reported to messages and the
// reading goes on; numbers that the writer could not write back are read as 0. The
// failure, with the system's reason, when the file cannot be opened or read to its end;
// what was read stays.
COutcome<ReadResult> ReadBattleFile(CBattle& battle, const std::string& path, CMessageSink& messages);

// The same for text held in memory (tables copied from a turn report); the messages
// name it by name.
COutcome<ReadResult> ReadBattleText(CBattle& battle, const std::string& text, const std::string& name,
                                    CMessageSink& messages);
