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

bool ParseCount(const std::string& text, int& count)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    return error == std::errc() && stop == end && count >= 1;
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
    if (arguments.empty() || FindCommand(arguments[0]) != nullptr) {
        line.error = "no battle file given";
        return line;
    }
    line.battleFile = arguments[0];
    for (std::size_t i = 1; i < arguments.size(); ++i) {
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
