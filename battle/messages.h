#pragma once

#include <string>

// Where the model reports what it cannot decide on its own. The core never shows
// anything itself: the desktop program shows message boxes, skirma-cli writes to
// standard error and tests record what was said.
class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    // A text shown with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
};

// The sink a battle starts with: every message goes to standard error, every
// question is answered No.
class CStderrMessageSink : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    static CStderrMessageSink& Instance();
};
