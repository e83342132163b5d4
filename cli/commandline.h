#pragma once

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
};

// Without commands the battle is fought 1000 times and written to standard output.
CCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;
