#pragma once

#include <string>

#include "battle/messages.h"

// The English text of a message: "File NAME, line N: " before it and the line's text
// after it when the message is about a line of a file.
std::string MessageText(const CMessage& message);

// Every message goes to standard error as its English text, every question is answered No.
class CStderrMessageSink : public CMessageSink {
public:
    void ShowMessage(const CMessage& message) override;
    bool AskYesNo(const CMessage& question) override;
    static CStderrMessageSink& Instance();
};
