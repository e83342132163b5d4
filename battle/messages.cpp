/*
 * Writes messages to standard error and answers No to each question, through one shared sink made
 * on first use.
 */
#include "battle/messages.h"

#include <cstdio>

void CStderrMessageSink::ShowMessage(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool CStderrMessageSink::AskYesNo(const std::string& text)
{
    std::fprintf(stderr, "%s (No)\n", text.c_str());
    return false;
}

CStderrMessageSink& CStderrMessageSink::Instance()
{
    static CStderrMessageSink sink;
    return sink;
}
