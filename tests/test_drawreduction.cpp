// The reductions of draws that the engine makes without dividing, each over the whole
// range it claims, against the remainder of a division.

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "engine/choicetable.h"
#include "engine/drawreduction.h"
#include "random/battlerandom.h"
#include "random/seededstream.h"
#include "random/strideddraws.h"

namespace {

// Every draw reduced by every count from 1 to 32 768: 2^30 pairs.
TEST(DrawReduction, ReciprocalsOfEveryCountReduceEveryDraw)
{
    std::int64_t wrong = 0;
    int firstCount = 0;
    int firstDraw = 0;
    for (int d = 1; d <= kDrawSpan; ++d) {
        const std::uint32_t reciprocal = kReciprocals.Of(d);
        for (int n = 0; n < kDrawSpan; ++n) {
            if (ModByReciprocal(n, static_cast<std::uint32_t>(d), reciprocal) != n % d && wrong++ == 0) {
                firstCount = d;
                firstDraw = n;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first: " << firstDraw << " mod " << firstCount;
}

TEST(DrawReduction, CountsBeyondTheDrawsLeaveTheDrawAsItIs)
{
    for (const int d : {1, 2, 20000, 32767, 32768, 32769, 1 << 20, 2147483647})
        for (const int n : {0, 1, 12345, 32766, 32767})
            EXPECT_EQ(DrawMod(n, d), n % d) << n << " mod " << d;
}

// The numbers of two draws (below 2^30) by totals up to 2^30, and the 64-bit reciprocal
// up to 2^32: every count near a power of two and a spread between, each with the
// numbers at and around its multiples, where a quotient off by one would show.
std::vector<std::uint32_t> Totals(std::uint64_t highest)
{
    std::vector<std::uint32_t> totals;
    for (std::uint64_t power = 1; power <= highest; power *= 2)
        for (const std::int64_t step : {-2, -1, 0, 1, 2})
            if (static_cast<std::int64_t>(power) + step >= 1 &&
                static_cast<std::uint64_t>(static_cast<std::int64_t>(power) + step) <= highest)
                totals.push_back(static_cast<std::uint32_t>(power + step));
    for (std::uint64_t d = 32769; d <= highest; d = d * 1009 / 1000 + 7)
        totals.push_back(static_cast<std::uint32_t>(d));
    return totals;
}

template <class Reduce>
std::int64_t WrongNearMultiples(std::uint64_t highestNumber, std::uint64_t highestTotal, Reduce reduce)
{
    std::int64_t wrong = 0;
    for (const std::uint32_t d : Totals(highestTotal)) {
        std::vector<std::uint64_t> numbers = {0, 1, highestNumber - 1, highestNumber};
        for (std::uint64_t k = 1; k * d <= highestNumber; k = k * 3 + 1)
            for (const std::int64_t step : {-1, 0, 1})
                numbers.push_back(k * d + step);
        for (const std::uint64_t n : numbers)
            if (n <= highestNumber && reduce(static_cast<std::uint32_t>(n), d) != n % d)
                ++wrong;
    }
    return wrong;
}

TEST(DrawReduction, TheInverseOfATotalReducesNumbersOfTwoDraws)
{
    const std::uint64_t highest = std::uint64_t{1} << 31;
    EXPECT_EQ(WrongNearMultiples(highest - 1, highest - 1,
                                 [](std::uint32_t n, std::uint32_t d) {
                                     return ModByInverse(n, d, 1.0 / static_cast<double>(d));
                                 }),
              0);
}

TEST(DrawReduction, TheWideReciprocalReducesEveryThirtyTwoBitNumber)
{
    const std::uint64_t highest = (std::uint64_t{1} << 32) - 1;
    EXPECT_EQ(WrongNearMultiples(highest, highest,
                                 [](std::uint32_t n, std::uint32_t d) {
                                     return ModByWideReciprocal(n, d, WideReciprocal(d));
                                 }),
              0);
}

// A number falls into the first entry whose running sum exceeds it, as the walk of the
// rules finds it, and into that entry's run (an entry of its own in a flat table, its
// key here otherwise): checked at every bound and beside it, in tables whose bounds fit 32
// bits and in tables whose total does not, laid out flat and in runs, before and after a
// ship is taken from each entry.
TEST(Choices, NumbersAtTheBoundsFallIntoTheEntryTheWalkFinds)
{
    const int big = 1 << 30;
    struct Case {
        std::vector<int> keys;
        std::vector<int> counts;
    } cases[] = {
        {{0, 0, 1, 2, 2}, {5, 1, 7, 3, 1}},
        {{0, 0, 1, 2, 2}, {big, 1, big + 5, 7, big}}, // a total beyond 32 bits
    };
    for (const Case& c : cases) {
        for (const int flatEntries : {0, 8}) {
            CEngineModes modes;
            modes.flatEntries = flatEntries;
            const int entries = static_cast<int>(c.counts.size());
            std::vector<int> counts = c.counts;
            const CChoiceLayout layout(c.keys.data(), counts.data(), entries, modes);
            CChoiceSums storage;
            storage.Attach(layout);
            storage.Fill(counts.data());
            CChoiceTable table(storage);
            for (int taken = -1; taken < entries; ++taken) {
                if (taken >= 0) {
                    table.Take(taken);
                    --counts[taken];
                }
                std::vector<std::int64_t> numbers;
                std::int64_t bound = 0;
                for (const int count : counts) {
                    numbers.insert(numbers.end(), {bound - 1, bound, bound + 1});
                    bound += count;
                }
                numbers.push_back(bound - 1);
                ASSERT_EQ(table.Total(), bound);
                for (const std::int64_t r : numbers) {
                    if (r < 0 || r >= bound)
                        continue;
                    int walked = 0;
                    for (std::int64_t left = r; left >= counts[walked];)
                        left -= counts[walked++];
                    const int run = table.RunOf(r);
                    EXPECT_EQ(run, flatEntries > 0 ? walked : c.keys[walked]) << r << " of " << bound;
                    EXPECT_EQ(table.EntryIn(run, r), walked)
                        << r << " of " << bound << ", flat up to " << flatEntries << ", taken " << taken;
                }
            }
        }
    }
}

// A stream of fixed draws, the same for both sides of a comparison.
struct CFixedStream {
    std::uint32_t state;
    int Next() { return CBattleRandom::Step(state); }
};

// Combined draws take as many draws as the total needs (two up to 2^30, three up to
// 2^45, ...) and reduce the number they make exactly.
TEST(DrawReduction, CombinedDrawsCoverEveryTotal)
{
    __extension__ using Wide = unsigned __int128;
    for (const std::int64_t total :
         {std::int64_t{32769}, std::int64_t{1} << 30, (std::int64_t{1} << 30) + 1, std::int64_t{3} << 40,
          std::int64_t{1} << 45, (std::int64_t{1} << 45) + 1, std::int64_t{1} << 60,
          (std::int64_t{1} << 60) + 1, INT64_MAX}) {
        for (std::uint32_t seed = 1; seed < 200; ++seed) {
            CFixedStream engine{seed * 2654435761u};
            CFixedStream literal = engine;
            const std::int64_t r = CombinedDrawBelow(engine, total);
            Wide n = static_cast<unsigned>(literal.Next());
            for (Wide cover = 32768; cover < static_cast<Wide>(total); cover *= 32768)
                n = n * 32768 + static_cast<unsigned>(literal.Next());
            ASSERT_EQ(r, static_cast<std::int64_t>(n % static_cast<Wide>(total))) << total;
            ASSERT_EQ(engine.state, literal.state) << total;
        }
    }
}

// Strided draws are the stream's draws in its order, and leave it where making them one
// by one does: an odd and an even number of them, of both generators.
TEST(DrawReduction, StridedDrawsAreTheDrawsOneByOne)
{
    for (const int draws : {0, 1, 2, 7, 1000}) {
        CClassicStream classic{12345}, classicStrided{12345};
        CSeededStream seeded(7, 3), seededStrided(7, 3);
        CStridedDraws<CClassicStream> classicDraws(classicStrided);
        CStridedDraws<CSeededStream> seededDraws(seededStrided);
        for (int i = 0; i < draws; ++i) {
            ASSERT_EQ(classicDraws.Next(), classic.Next()) << i << " of " << draws;
            ASSERT_EQ(seededDraws.Next(), seeded.Next()) << i << " of " << draws;
        }
        classicDraws.End();
        seededDraws.End();
        EXPECT_EQ(classicStrided.state, classic.state) << draws;
        EXPECT_EQ(seededStrided.state, seeded.state) << draws;
        EXPECT_EQ(seededStrided.Next(), seeded.Next()) << draws;
    }
}

// Draws passed over leave both generators where making them one by one does, from
// none to more than a 32-bit count of them.
TEST(DrawReduction, SkippedDrawsLeaveTheStateThatMakingThemLeaves)
{
    for (const std::uint64_t draws : {0ull, 1ull, 2ull, 3ull, 255ull, 256ull, 32769ull, 1000003ull}) {
        CClassicStream classic{12345}, classicSkipped{12345};
        CSeededStream seeded(7, 3), seededSkipped(7, 3);
        for (std::uint64_t i = 0; i < draws; ++i) {
            classic.Next();
            seeded.Next();
        }
        classicSkipped.Skip(draws);
        seededSkipped.Skip(draws);
        EXPECT_EQ(classicSkipped.state, classic.state) << draws;
        EXPECT_EQ(seededSkipped.state, seeded.state) << draws;
        EXPECT_EQ(seededSkipped.Next(), seeded.Next()) << draws;
    }
    // A whole period of the classic generator comes back to the start.
    CClassicStream period{99};
    period.Skip(std::uint64_t{1} << 32);
    EXPECT_EQ(period.state, 99u);
    CClassicStream beyond{99}, within{99};
    beyond.Skip((std::uint64_t{1} << 32) + 5);
    within.Skip(5);
    EXPECT_EQ(beyond.state, within.state);
}

// The draws of a countdown from a total are those of one number below each total down to
// 1: from one total to the next, as many as the number below the higher takes.
TEST(DrawReduction, ACountdownTakesTheDrawsOfEveryNumberInIt)
{
    struct CCountingStream {
        std::uint32_t state = 1;
        std::int64_t draws = 0;
        int Next()
        {
            ++draws;
            return CBattleRandom::Step(state);
        }
    };
    EXPECT_EQ(DrawsCountingDown(0), 0);
    EXPECT_EQ(DrawsCountingDown(32768), 32768);
    for (const std::int64_t total :
         {std::int64_t{1}, std::int64_t{2}, std::int64_t{32768}, std::int64_t{32769}, std::int64_t{1} << 30,
          (std::int64_t{1} << 30) + 1, std::int64_t{1} << 45, (std::int64_t{1} << 45) + 1,
          std::int64_t{3} << 50}) {
        CCountingStream stream;
        if (total > 32768)
            CombinedDrawBelow(stream, total);
        else
            stream.Next();
        EXPECT_EQ(DrawsCountingDown(total) - DrawsCountingDown(total - 1), stream.draws) << total;
    }
}

} // namespace
