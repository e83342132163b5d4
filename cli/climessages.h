#pragma once

#include <string>

#include "battle/messages.h"

// The messages of the model as lines on standard error: "skirma-cli: BATTLE_FILE: TEXT",
// a line end at the end of the text dropped and inner line ends made single spaces.
// Questions are shown the same way and answered No.
class CCliMessageSink : public CMessageSink {
public:
    explicit CCliMessageSink(std::string battleFile) : battleFile_(std::move(battleFile)) {}
    void ShowMessage(const CMessage& message) override;
    bool AskYesNo(const CMessage& question) override;

    // The line that a message becomes, without its line end.
    static std::string Line(const std::string& battleFile, const std::string& text);

private:
    std::string battleFile_;
};
