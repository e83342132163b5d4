#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What skirma-cli is asked to do: a battle file and commands run on it from left to right.
struct CCliCommand {
    enum Kind { Fight, Detailed, Clear, Save, Import };
    Kind kind;
    int count = 0;    // battles, for Fight
    std::string path; // the log, the output or the ship data file
};

struct CCommandLine {
    bool help = false;
    std::string error; // a usage error; nothing is run
    std::string battleFile;
    std::vector<CCliCommand> commands;
    // --seed or --threads: every battle of the run draws from a stream of its own.
    bool seeded = false;
    std::uint64_t seed = 1;
    int threads = 0; // 0: one per processor core
};

// Without commands the battle is fought 1000 times and written to standard output. The
// options --seed and --threads may stand anywhere after the battle file.
CCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;
