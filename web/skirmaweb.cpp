// The core as the web page calls it: one battle in memory, read from text, fought in
// seeded batches, written back as text, reports and tables. Every function returns a
// text that stays valid until the next call.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/batchrunner.h"
#include "model/battle.h"
#include "model/forcestable.h"
#include "model/messages.h"
#include "model/resultstable.h"
#include "textio/reader.h"
#include "textio/report.h"
#include "textio/writer.h"

namespace {

// The messages of the last call, one a line, for the page to show.
class CCollectedMessages : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override { text_ += text + "\n"; }
    bool AskYesNo(const std::string& text) override
    {
        text_ += text + "\n";
        return false;
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

CCollectedMessages messages;
std::unique_ptr<CBattle> battle;
std::string answer;

// The file the page's text passes through: the reader and writers work on files.
const char* const kScratch = "/battle.txt";

const char* Answer(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

std::string ReadBack(const char* path)
{
    std::string text;
    if (std::FILE* file = std::fopen(path, "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

template <class Write> std::string Written(Write write)
{
    const char* const path = "/written.txt";
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return {};
    const bool written = write(file);
    std::fclose(file);
    return written ? ReadBack(path) : std::string();
}

} // namespace

extern "C" {

// Reads a battle from the text of a battle file or of tables pasted from a turn report;
// the messages it gave, empty when none.
const char* SkirmaLoad(const char* text)
{
    if (std::FILE* file = std::fopen(kScratch, "wb")) {
        std::fputs(text, file);
        std::fclose(file);
    }
    battle = std::make_unique<CBattle>();
    battle->messages = &messages;
    if (ReadBattleFile(*battle, kScratch) == kNoBattle && messages.Take().empty())
        messages.ShowMessage("No battle in the text.");
    return Answer(messages.Take());
}

// Fights battles with the seed: battle k since the battle was read (or cleared) draws
// from the stream of the seed and k, so batches in pieces give what one batch gives.
int SkirmaFight(int count, double seed)
{
    if (!battle || count < 1)
        return 0;
    CBatchRunner runner(*battle, count, static_cast<std::uint64_t>(seed), 1);
    runner.Run();
    return runner.Fought();
}

void SkirmaClear()
{
    if (battle)
        battle->ClearStatistics();
}

const char* SkirmaBattleFile()
{
    return Answer(battle ? BattleText(*battle).value_or("") : "");
}

const char* SkirmaReport()
{
    return Answer(battle ? Written([](std::FILE* f) { return WriteReport(*battle, f); }) : "");
}

const char* SkirmaForcesTable()
{
    return Answer(battle ? CForcesTable(*battle).TabSeparatedText() : "");
}

const char* SkirmaResultsTable()
{
    return Answer(battle ? CResultsTable(*battle).TabSeparatedText() : "");
}
}
