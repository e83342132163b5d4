#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "cli/commandline.h"

class CBattle;
class CMessageSink;

// A file that could not be opened, read or written: one line on standard error naming
// it, the reason and, when error is not 0, the system's word for it. Returns 1, the
// exit status.
int FileError(const std::string& path, const char* what, int error);

// Writes through write to the path as a save does, or to standard output for "-".
// 0, or the exit status after the error has been shown.
int WriteOutput(const std::string& path, const char* what, const std::function<bool(std::FILE*)>& write);

// Runs one command on the battle, its battles drawing as the options say: 0 when it
// was carried out, otherwise the exit status. The draws are the battle's own: --battles
// and --clear set where its battles begin in the seed's sequence. What the import
// reports goes to messages.
int RunCommand(CBattle& battle, const CCliCommand& command, std::optional<CSeededDraws>& draws,
               CMessageSink& messages);
