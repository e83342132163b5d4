#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "battle/battle.h"
#include "bench/benchbattles.h"
#include "bench/plainfight.h"
#include "forces/shiptype.h"
#include "random/battlerandom.h"
#include "tests/battle_suite.h"
#include "tests/recordingsink.h"

// The plain fight is what the engine's speed is measured against: it must fight the
// engine's battles, or the bench compares different work.

namespace {

// The battle suite's signature, of the plain fight recording its outcome as the engine does.
TEST(PlainFight, GivesTheSignatureOfTheBattleSuite)
{
    const auto engine = [](CBattle& battle) { battle.Fight(); };
    const auto plain = [](CBattle& battle) {
        const CCombatSetup& setup = battle.CombatSetup();
        bench::CPlainFight fight(setup, battle.Races());
        CClassicStream stream{battle.Random().state};
        const CBattleOutcome& outcome = fight.Fight(stream);
        battle.Random().state = stream.state;
        battle.RecordBattle(setup.groupSlots, outcome.length, outcome.left.data(), outcome.counts.data());
    };
    EXPECT_EQ(suite::SuiteSignature(SKIRMA_EXAMPLES "/skirmish.txt", plain),
              suite::SuiteSignature(SKIRMA_EXAMPLES "/skirmish.txt", engine));
}

// Two races, one design each, one group each of the ships given (Zorg's armed at
// weapons technology 1, Xan's at the technology given).
void TwoCrowds(CBattle& b, const CShipDesign& zorgDesign, int zorgShips, const CShipDesign& xanDesign,
               int xanShips, double xanWeaponsTech)
{
    const int zorg = *b.AddRace("Zorg", Quiet());
    const int xan = *b.AddRace("Xan", Quiet());
    b.AddShipType(zorgDesign);
    b.AddShipType(xanDesign);
    b.CreateGroup(zorg, {zorgShips, zorgDesign.name, 1, 1, 1, 1, std::nullopt, 0}, Quiet());
    b.CreateGroup(xan, {xanShips, xanDesign.name, 1, xanWeaponsTech, 1, 1, std::nullopt, 0}, Quiet());
}

// Battle after battle from one generator state, the bench's shapes and the battles that
// reach the rules' corners: totals of one, two and three draws, classes as many as
// groups, rounds whose choices are all passed over.
TEST(PlainFight, FightsTheEnginesBattlesDrawForDraw)
{
    struct Case {
        std::string name;
        std::function<void(CBattle&)> build;
        int battles;
    };
    std::vector<Case> cases;
    for (const bench::CShape& shape : bench::Shapes())
        if (!shape.Slow())
            cases.push_back({shape.name, shape.build, 4});
    cases.push_back(
        {"three and four races of 180 groups", [](CBattle& b) { suite::BuildRandom(b, 14, 180); }, 2});
    cases.push_back({"groups that all differ",
                     [](CBattle& b) {
                         for (const char* race : {"Zorg", "Xan"}) {
                             const int index = *b.AddRace(race, Quiet());
                             b.AddShipType({"Gun", race, 1, 2, 1, 1, 0});
                             for (int g = 0; g < 300; ++g)
                                 b.CreateGroup(index,
                                               {1 + g % 3, "Gun", 1, 0.5 + g * 0.001, 0.4 + g * 0.001, 1,
                                                std::nullopt, 0},
                                               Quiet());
                         }
                     },
                     2});
    // Firing ships and targets beyond one draw, the first chosen ship one of 32 768 or
    // of 32 769.
    for (const int guns : {32768, 32769})
        cases.push_back(
            {std::to_string(guns) + " guns and a box",
             [guns](CBattle& b) {
                 TwoCrowds(b, {"Gun", "Zorg", 1, 1, 1, 0, 0}, guns, {"Box", "Xan", 1, 0, 0, 0, 0}, 1, 0);
             },
             3});
    cases.push_back(
        {"40 000 against 40 000",
         [](CBattle& b) {
             TwoCrowds(b, {"Gun", "Zorg", 1, 1, 1, 0, 0}, 40000, {"Gun", "Xan", 1, 1, 1, 0, 0}, 40000, 1);
         },
         1});
    // Armed ships without weapons: every choice of the round, of totals up to beyond
    // 2^31, passed over.
    cases.push_back({"crowds that fire nothing",
                     [](CBattle& b) {
                         TwoCrowds(b, {"Dud", "Zorg", 1, 1, 0, 0, 0}, 2000000000,
                                   {"Dud", "Xan", 1, 1, 0, 0, 0}, 2000000000, 1);
                     },
                     2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBattleRandom random;
        CBattle battle(random);
        c.build(battle);
        EXPECT_TRUE(bench::FightsAsTheEngine(battle.CombatSetup(), battle.Races(), 12345, c.battles));
    }
}

} // namespace
