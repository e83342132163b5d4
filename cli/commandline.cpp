#include "cli/commandline.h"

#include <charconv>

const char* const kUsage =
    "Usage: skirma-cli BATTLE_FILE [COMMAND ...]\n"
    "Reads the battle file and runs the commands on it from left to right.\n"
    "  --fight N        fight N battles without a log (N from 1 up)\n"
    "  --detailed LOG   fight one battle writing the detailed combat log to LOG\n"
    "  --clear          Clear Statistics\n"
    "  --save OUT       write the battle file with its results to OUT (\"-\": standard output)\n"
    "  --import SHIPS   import ship designs from the file SHIPS\n"
    "  --help           show this text\n"
    "Without commands it runs --fight 1000 --save -.\n"
    "Options, for every battle of the run, wherever they stand after the battle file:\n"
    "  --seed S         seeded battles: battle k since Clear Statistics draws from a stream\n"
    "                   of its own made from S and k (S from 0 to 18446744073709551615,\n"
    "                   1 when only --threads is given); the same S gives the same results\n"
    "  --threads N      fight seeded battles on N threads (0, the default: one per core);\n"
    "                   the results do not depend on N\n"
    "Without them every battle draws from the one generator of the run, which starts at 1.\n"
    "Exit status: 0 done, 1 a file could not be opened, read or written, 2 usage error.\n";

namespace {

struct CCommandName {
    const char* name;
    CCliCommand::Kind kind;
    bool takesValue;
};

constexpr CCommandName kCommands[] = {
    {"--fight", CCliCommand::Fight, true},   {"--detailed", CCliCommand::Detailed, true},
    {"--clear", CCliCommand::Clear, false},  {"--save", CCliCommand::Save, true},
    {"--import", CCliCommand::Import, true},
};

const CCommandName* FindCommand(const std::string& word)
{
    for (const CCommandName& command : kCommands)
        if (word == command.name)
            return &command;
    return nullptr;
}

template <class Number> bool ParseNumber(const std::string& text, Number& number)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end;
}

bool ParseCount(const std::string& text, int& count)
{
    return ParseNumber(text, count) && count >= 1;
}

// The most threads a batch is asked to run on.
constexpr int kMostThreads = 4096;

bool IsOption(const std::string& word)
{
    return word == "--seed" || word == "--threads";
}

// Reads an option and its value at arguments[i]; false when arguments[i] is no option.
bool ParseOption(const std::vector<std::string>& arguments, std::size_t& i, CCommandLine& line)
{
    const std::string& option = arguments[i];
    if (!IsOption(option))
        return false;
    if (i + 1 == arguments.size()) {
        line.error = option + " needs a value";
        return true;
    }
    const std::string& value = arguments[++i];
    line.seeded = true;
    if (option == "--seed") {
        if (value.empty() || value[0] == '-' || !ParseNumber(value, line.seed))
            line.error = "--seed needs a number from 0 to 18446744073709551615, not '" + value + "'";
    } else if (!ParseNumber(value, line.threads) || line.threads < 0 || line.threads > kMostThreads) {
        line.error = "--threads needs a number of threads from 0 to " + std::to_string(kMostThreads) +
                     ", not '" + value + "'";
    }
    return true;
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
    if (arguments.empty() || FindCommand(arguments[0]) != nullptr || IsOption(arguments[0])) {
        line.error = "no battle file given";
        return line;
    }
    line.battleFile = arguments[0];
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (ParseOption(arguments, i, line)) {
            if (!line.error.empty())
                return line;
            continue;
        }
        const CCommandName* name = FindCommand(arguments[i]);
        if (name == nullptr) {
            line.error = "unknown command '" + arguments[i] + "'";
            return line;
        }
        CCliCommand command{name->kind, 0, ""};
        if (name->takesValue) {
            if (i + 1 == arguments.size()) {
                line.error = std::string(name->name) + " needs a value";
                return line;
            }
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
        line.commands.push_back({CCliCommand::Save, 0, "-"});
    }
    return line;
}
