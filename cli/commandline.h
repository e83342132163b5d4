#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/goalsearch.h"
#include "analysis/sweep.h"
#include "runs/batchrunner.h"

// What skirma-cli is asked to do: a battle file and commands run on it from left to right.
struct CCliCommand {
    enum Kind { Fight, Battles, Until, Detailed, Clear, Save, Import, Report, ReportCsv, Exact };
    Kind kind;
    int count = 0;                 // battles, for Fight and Battles; the most, for Until
    std::string path;              // the log, the output or the ship data file
    std::uint64_t firstBattle = 0; // for Battles: its battles are firstBattle.. of the seed's sequence
    double width = 0;              // for Until: the half width of the intervals, in percentage points
};

// --sweep RACE/GROUP/FIELD=FROM..TO[:STEP]: the command list runs once for each value,
// on a fresh copy of the battle.
struct CSweepOption {
    std::string race;
    std::string group; // its number within the race, from 1, or its design's name
    SweepField field = SweepField::Ships;
    std::vector<double> values;
};

// --find RACE/GROUP/FIELD[=FROM..TO[:STEP]] --goal GOAL: a goal search instead of
// the commands; --fight N caps the battles of a value, --report and --report-csv write
// every value tried.
struct CFindOption {
    CSweepOption target; // its values are not used
    std::optional<double> from, to;
    double step = 1;
    std::string goalRace;
    std::string goalGroup; // for keeps
    CGoal goal;            // its race and group found in the battle
    bool goalGiven = false;
};

// skirma-cli --merge OUT REPORT...: no battle file, the reports' sum written to OUT.
struct CMergeOption {
    std::string output;
    std::vector<std::string> reports;
};

struct CCommandLine {
    bool help = false;
    bool version = false;
    std::optional<std::string> error; // a usage error; nothing is run
    std::optional<CMergeOption> merge;
    std::string battleFile;
    std::optional<CSweepOption> sweep;
    std::optional<CFindOption> find;
    std::vector<CCliCommand> commands;
    // How the battles of the run draw: from the one generator of the run, or, with
    // --seed or --threads, each from a stream of its own made from the seed and its number.
    std::optional<CSeededDraws> draws;
    bool seedGiven = false, threadsGiven = false; // each option is taken once
};

// Without commands the battle is fought 1000 times and written to standard output
// (in a sweep: the report of the sweep). The options --seed and --threads may stand
// anywhere after the battle file; --battles makes the battles seeded (seed 1 unless
// --seed is given).
CCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;
