#pragma once

#include <string>
#include <vector>

#include "battle/messages.h"
#include "textio/messagetext.h"

// Keeps the text of every message and question in order; questions get the queued
// answers, then No.
class CRecordingMessageSink : public CMessageSink {
public:
    void ShowMessage(const CMessage& message) override { messages.push_back(MessageText(message)); }
    bool AskYesNo(const CMessage& question) override
    {
        const bool answer = questions.size() < answers.size() && answers[questions.size()];
        questions.push_back(MessageText(question));
        return answer;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<bool> answers;
};

// Where the messages go that no test reads: of battles built to fight, whose building
// reports nothing. Questions are answered No.
class CQuietMessageSink : public CMessageSink {
public:
    void ShowMessage(const CMessage&) override {}
    bool AskYesNo(const CMessage&) override { return false; }
};

inline CMessageSink& Quiet()
{
    static CQuietMessageSink sink;
    return sink;
}
