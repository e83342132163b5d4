#pragma once

#include <gtest/gtest.h>
#include <string>

#include "battle/battle.h"
#include "random/battlerandom.h"
#include "tests/recordingsink.h"
#include "textio/reader.h"

// A battle read from its file, as the programs open it, its messages recorded and a
// generator of its own at its start, as at the start of a program.
struct CBattleFile {
    explicit CBattleFile(const std::string& path)
    {
        battle.Clear();
        EXPECT_EQ(ReadBattleFile(battle, path, sink), ReadResult::Read) << path;
    }

    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
};
