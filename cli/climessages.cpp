/*
 * Flattens a message into one line that names its battle file and writes it to standard error; a
 * question is written too and answered at once, without waiting for input.
 */
#include "cli/climessages.h"

#include <cstdio>

#include "textio/messagetext.h"

std::string CCliMessageSink::Line(const std::string& battleFile, const std::string& text)
{
    std::string body = text;
    // One line end goes; an earlier one becomes a space, so "a\n\n" gives "a ".
    if (!body.empty() && body.back() == '\n')
        body.pop_back();
    for (char& c : body)
        if (c == '\n')
            c = ' ';
    return "skirma-cli: " + battleFile + ": " + body;
}

void CCliMessageSink::ShowMessage(const CMessage& message)
{
    std::fprintf(stderr, "%s\n", Line(battleFile_, MessageText(message)).c_str());
}

bool CCliMessageSink::AskYesNo(const CMessage& question)
{
    std::fprintf(stderr, "%s (No)\n", Line(battleFile_, MessageText(question)).c_str());
    return false;
}
