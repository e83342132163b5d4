/*
 * Checks how a ship list file becomes the designs of a battle. Each case is written to a file and
 * read by ImportShipData into the fixture's battle; the tests then compare the designs, printed as
 * short strings, and the messages caught by the sink. A design carries its race as text only, so
 * an import needs no race to exist.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "random/battlerandom.h"
#include "tests/recordingsink.h"
#include "tests/testutil.h"
#include "textio/import.h"
#include "textio/scanning.h"

namespace {

class Import : public ::testing::Test {
protected:
    // The system's reason when the import failed, otherwise 0.
    int ImportText(const std::string& contents)
    {
        return ErrorOf(ImportShipData(battle, WriteTestFile("ships.txt", contents), sink));
    }

    // "race/design D A W S C" for every design in the order of the collection.
    std::vector<std::string> Designs() const
    {
        std::vector<std::string> designs;
        for (const CShipType& t : battle.ShipTypes()) {
            char values[128];
            std::snprintf(values, sizeof values, " %g %d %g %g %g", t.drive, t.attacks, t.weapons, t.shields,
                          t.cargo);
            designs.push_back(t.race + "/" + t.name + values);
        }
        return designs;
    }

    CRecordingMessageSink sink;
    CBattleRandom random;
    // Declared after random because members are built in declaration order and the battle is
    // constructed from it.
    CBattle battle{random};
};

TEST_F(Import, EveryLineIsADesignAndNoRaceIsAdded)
{
    // Zorg Drone comes twice: the later numbers replace the earlier ones and the design keeps its
    // first place. In "Drone 1 0 0 0 0" the first two words are race Drone and design 1, which
    // leaves four numbers, and the missing fifth becomes 0. A word that is no number, such as
    // Drive, gives 0 as well.
    EXPECT_EQ(ImportText("Zorg Drone 1 0 0 0 0\n"
                         "Zorg Fighter 2.5 1 1.2 1 0 ignored 7\n"
                         "Xan Drone 3 0 0 0 0\r\n"
                         "Drone 1 0 0 0 0\n"
                         "\n"
                         "Zorg Drone 4 1 1 1 1\n"
                         "Race Design Drive"),
              0);
    EXPECT_EQ(Designs(),
              (std::vector<std::string>{"Zorg/Drone 4 1 1 1 1", "Zorg/Fighter 2.5 1 1.2 1 0",
                                        "Xan/Drone 3 0 0 0 0", "Drone/1 0 0 0 0 0", "Race/Design 0 0 0 0 0"}))
        << "a blank line has no design to import";
    EXPECT_EQ(battle.Races().raceCount, 0);
    EXPECT_TRUE(sink.messages.empty());
}

// A long line is one design; numbers that the writer could not write back are read as 0
// and reported with the line.
TEST_F(Import, LongLinesAndNumbersBeyondTheFile)
{
    // The second design starts at offset 178 of the same line (20 characters and 158 spaces), so
    // it must be passed over as surplus text.
    const std::string line = "Zorg Drone 1 0 0 0 0" + std::string(158, ' ') + "Xan Scout 2 0 0 0 0\n";
    EXPECT_EQ(ImportText(line + "Xan Probe 1e300 2 3 inf 4\n"), 0);
    EXPECT_EQ(Designs(), (std::vector<std::string>{"Zorg/Drone 1 0 0 0 0", "Xan/Probe 0 2 3 0 4"}));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"File " + (TestDir() / "ships.txt").string() +
                                                      ", line 2: " + kUnwritableNumbers +
                                                      "\nLine: Xan Probe 1e300 2 3 inf 4"});
}

TEST_F(Import, MissingFileImportsNothing)
{
    ExpectUnreadableFilesFail([this](const std::string& path) { return ImportShipData(battle, path, sink); });
    EXPECT_TRUE(battle.ShipTypes().empty());
    EXPECT_TRUE(sink.messages.empty());
}

// The designs wait for their race: once it exists, groups can use them.
TEST_F(Import, ExampleShipList)
{
    // ASSERT ends the test on failure, since the lines below dereference what the import has to
    // provide.
    ASSERT_TRUE(ImportShipData(battle, SKIRMA_EXAMPLES "/ships.txt", sink));
    EXPECT_EQ(battle.ShipTypes().size(), 12u);
    const int vorn = *battle.AddRace("Vorn", sink);
    EXPECT_EQ(battle.CreateGroup(vorn, {3, "Carrier", 1, 1, 1, 1, std::nullopt, 0}, sink), 0);
    const CShipType& carrier = *battle.Races().races[vorn]->groups[0]->type;
    EXPECT_EQ(carrier.attacks, 6);
    EXPECT_EQ(carrier.cargo, 10);
}

} // namespace
