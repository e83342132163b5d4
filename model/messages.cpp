/*
 * Takes messages and yes/no questions without waiting for a user: one sink prints them to stderr,
 * the other records them.
 */
#include "messages.h"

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

void CRecordingMessageSink::ShowMessage(const std::string& text)
{
    messages.push_back(text);
}

bool CRecordingMessageSink::AskYesNo(const std::string& text)
{
    // The number of questions asked so far picks the answer, so this must precede the push; past
    // the last answer it is no.
    const bool answer = questions.size() < answers.size() && answers[questions.size()];
    questions.push_back(text);
    return answer;
}
