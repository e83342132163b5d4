#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "base/outcome.h"
#include "cli/commandline.h"

class CBattle;
class CMessageSink;

// How a run, or a part of it, ended; main makes the exit status of it. A failure has
// been shown on standard error.
enum class CliEnd {
    Done,
    // A file could not be opened, read or written, or the reports do not merge.
    Failed,
    // A usage error, found before any command ran: nothing was fought or written.
    Refused,
    // The battle is too large for exact odds.
    NoExactOdds,
};

// A file that could not be opened, read or written: one line on standard error naming
// it, the reason and, when error is not 0, the system's word for it. Failed.
CliEnd FileError(const std::string& path, const char* what, int error);
// The same for the failure of an operation on the file it names.
CliEnd FileError(const CFailure& failure, const char* what);

// Writes through write to the path as a save does, or to standard output for "-".
CliEnd WriteOutput(const std::string& path, const char* what, const std::function<bool(std::FILE*)>& write);

// Runs one command on the battle, its battles drawing as the options say. The draws
// are the battle's own: --battles and --clear set where its battles begin in the
// seed's sequence. What the import reports goes to messages.
CliEnd RunCommand(CBattle& battle, const CCliCommand& command, std::optional<CSeededDraws>& draws,
                  CMessageSink& messages);
