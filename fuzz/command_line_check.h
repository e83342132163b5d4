#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The body of the command-line and report fuzzer, also run over its seed corpus by the
// test suite. The bytes are skirma-cli's arguments, one a line, then a line "====" and a
// battle file. Anything that goes wrong ends the program with a message; the checks:
// - the command line is parsed or refused with a reason, and what is accepted is one
//   of its forms (help, version, merge, goal search, commands) and keeps its bounds:
//   battles from 1, shares within the seed's sequence, sweep values in the field's
//   range, rising, at most kMaxSweepValues of them;
// - every word of the arguments read as a number gives one that a battle file holds;
// - the battle read from the file, fought a few times when it is small, and the first
//   values of the sweep, give JSON reports that parse and CSV reports of one row per
//   group in UTF-8, naming every race as the JSON does.
// Files are written into the given folder.
void CheckCommandLine(const std::uint8_t* data, std::size_t size, const std::string& folder);
