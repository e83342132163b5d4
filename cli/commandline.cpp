#include "cli/commandline.h"

#include <charconv>

const char* const kUsage =
    "Usage: skirma-cli BATTLE_FILE [COMMAND ...]\n"
    "Reads the battle file and runs the commands on it from left to right.\n"
    "  --fight N        fight N battles without a log (N from 1 up)\n"
    "  --detailed LOG   fight one battle writing the detailed combat log to LOG\n"
    "  --clear          Clear Statistics\n"
    "  --save OUT       write the battle file with its results to OUT (\"-\": standard output)\n"
    "  --report OUT     write the results and their distributions as JSON to OUT (\"-\": standard output)\n"
    "  --report-csv OUT write the figures of every group as CSV to OUT (\"-\": standard output)\n"
    "  --import SHIPS   import ship designs from the file SHIPS\n"
    "  --sweep RACE/GROUP/FIELD=FROM..TO[:STEP]\n"
    "                   run the commands once for each value of the field of the group (its\n"
    "                   number from 1, or its design), each time on a fresh copy of the battle;\n"
    "                   FIELD is ships, drive, weapons, shields or cargo, STEP 1 unless given.\n"
    "                   --report and --report-csv then write every value, after the last one\n"
    "  --help           show this text\n"
    "Without commands it runs --fight 1000 --save - (with --sweep: --fight 1000 --report -).\n"
    "Options, for every battle of the run, wherever they stand after the battle file:\n"
    "  --seed S         seeded battles: battle k since Clear Statistics draws from a stream\n"
    "                   of its own made from S and k (S from 0 to 18446744073709551615,\n"
    "                   1 when only --threads is given); the same S gives the same results\n"
    "  --threads N      fight seeded battles on N threads (0, the default: one per core);\n"
    "                   the results do not depend on N\n"
    "Without them every battle draws from the one generator of the run, which starts at 1;\n"
    "a sweep's battles are always seeded (--seed 1 unless given).\n"
    "Exit status: 0 done, 1 a file could not be opened, read or written, 2 usage error.\n";

namespace {

struct CCommandName {
    const char* name;
    CCliCommand::Kind kind;
    bool takesValue;
};

constexpr CCommandName kCommands[] = {
    {"--fight", CCliCommand::Fight, true},          {"--detailed", CCliCommand::Detailed, true},
    {"--clear", CCliCommand::Clear, false},         {"--save", CCliCommand::Save, true},
    {"--import", CCliCommand::Import, true},        {"--report", CCliCommand::Report, true},
    {"--report-csv", CCliCommand::ReportCsv, true},
};

constexpr const char* kSweep = "--sweep";

const CCommandName* FindCommand(const std::string& word)
{
    for (const CCommandName& command : kCommands)
        if (word == command.name)
            return &command;
    return nullptr;
}

template <class Integer> bool ParseInteger(const std::string& text, Integer& number)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end;
}

bool ParseCount(const std::string& text, int& count)
{
    return ParseInteger(text, count) && count >= 1;
}

// The most threads a batch is asked to run on.
constexpr int kMostThreads = 4096;

bool IsSeedOption(const std::string& word)
{
    return word == "--seed" || word == "--threads";
}

// Reads --seed or --threads and its value at arguments[i]; false when arguments[i] is
// neither.
bool ParseSeedOption(const std::vector<std::string>& arguments, std::size_t& i, CCommandLine& line)
{
    const std::string& option = arguments[i];
    if (!IsSeedOption(option))
        return false;
    if (i + 1 == arguments.size()) {
        line.error = option + " needs a value";
        return true;
    }
    const std::string& value = arguments[++i];
    CSeededDraws& draws = line.draws.has_value() ? *line.draws : line.draws.emplace();
    if (option == "--seed") {
        if (value.empty() || value[0] == '-' || !ParseInteger(value, draws.seed))
            line.error = "--seed needs a number from 0 to 18446744073709551615, not '" + value + "'";
    } else if (!ParseInteger(value, draws.threads) || draws.threads < 0 || draws.threads > kMostThreads) {
        line.error = "--threads needs a number of threads from 0 to " + std::to_string(kMostThreads) +
                     ", not '" + value + "'";
    }
    return true;
}

bool ParseNumber(const std::string& text, double& number)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc() && stop == end;
}

// RACE/GROUP/FIELD=FROM..TO[:STEP]. The race ends at the first slash and the field
// begins after the last, so a design name may hold a slash. Empty, or what is wrong.
std::string ParseSweep(const std::string& text, CSweepOption& sweep)
{
    const std::string form = "--sweep needs RACE/GROUP/FIELD=FROM..TO[:STEP], not '" + text + "'";
    const std::size_t equals = text.rfind('=');
    if (equals == std::string::npos)
        return form;
    const std::string target = text.substr(0, equals);
    const std::size_t first = target.find('/');
    const std::size_t last = target.rfind('/');
    if (first == std::string::npos || first == last)
        return form;
    sweep.race = target.substr(0, first);
    sweep.group = target.substr(first + 1, last - first - 1);
    const std::string field = target.substr(last + 1);
    if (sweep.race.empty() || sweep.group.empty())
        return form;
    if (!FindSweepField(field, sweep.field))
        return "--sweep: no field '" + field + "'; the fields are ships, drive, weapons, shields and cargo";

    const std::string range = text.substr(equals + 1);
    const std::size_t dots = range.find("..");
    if (dots == std::string::npos)
        return form;
    const std::size_t colon = range.find(':', dots);
    const std::string parts[] = {
        range.substr(0, dots), range.substr(dots + 2, colon == std::string::npos ? colon : colon - dots - 2),
        colon == std::string::npos ? "1" : range.substr(colon + 1)};
    double numbers[3];
    for (int i = 0; i < 3; ++i)
        if (!ParseNumber(parts[i], numbers[i]))
            return "--sweep: '" + parts[i] + "' in '" + range + "' is not a number";
    const std::string refused = SweepValues(sweep.field, numbers[0], numbers[1], numbers[2], sweep.values);
    return refused.empty() ? refused : "--sweep: " + refused;
}

bool IsOption(const std::string& word)
{
    return FindCommand(word) != nullptr || word == kSweep || IsSeedOption(word);
}

// A sweep runs the commands once per value: the checks that need the whole list.
std::string CheckSweepCommands(const std::vector<CCliCommand>& commands)
{
    bool reported = false;
    for (const CCliCommand& command : commands) {
        if (command.kind == CCliCommand::Save || command.kind == CCliCommand::Detailed)
            return std::string(command.kind == CCliCommand::Save ? "--save" : "--detailed") +
                   " cannot be used with --sweep: each value would write over the same file; "
                   "--report and --report-csv write them all";
        reported = reported || command.kind == CCliCommand::Report || command.kind == CCliCommand::ReportCsv;
    }
    return reported ? std::string()
                    : "--sweep writes its results with --report or --report-csv; neither is given";
}

} // namespace

CCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CCommandLine line;
    for (const std::string& argument : arguments)
        if (argument == "--help")
            line.help = true;
    if (line.help)
        return line;
    if (arguments.empty() || IsOption(arguments[0])) {
        line.error = "no battle file given";
        return line;
    }
    line.battleFile = arguments[0];
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (ParseSeedOption(arguments, i, line)) {
            if (!line.error.empty())
                return line;
            continue;
        }
        const bool sweep = arguments[i] == kSweep;
        const CCommandName* name = FindCommand(arguments[i]);
        if (name == nullptr && !sweep) {
            line.error = "unknown command '" + arguments[i] + "'";
            return line;
        }
        const bool takesValue = sweep || name->takesValue;
        if (takesValue && i + 1 == arguments.size()) {
            line.error = arguments[i] + " needs a value";
            return line;
        }
        if (sweep) {
            if (line.sweep) {
                line.error = "--sweep is given twice; a run sweeps one field";
                return line;
            }
            line.error = ParseSweep(arguments[++i], line.sweep.emplace());
            if (!line.error.empty())
                return line;
            continue;
        }
        CCliCommand command{name->kind, 0, ""};
        if (takesValue) {
            command.path = arguments[++i];
            if (command.kind == CCliCommand::Fight && !ParseCount(command.path, command.count)) {
                line.error =
                    "--fight needs a number of battles from 1 to 2147483647, not '" + command.path + "'";
                return line;
            }
        }
        line.commands.push_back(command);
    }
    if (line.commands.empty()) {
        line.commands.push_back({CCliCommand::Fight, 1000, ""});
        line.commands.push_back({line.sweep ? CCliCommand::Report : CCliCommand::Save, 0, "-"});
    }
    if (line.sweep)
        line.error = CheckSweepCommands(line.commands);
    return line;
}
