/*
 * Gathers battle results into running sums, extremes and counts per value, and works out a
 * standard deviation from such sums without rounding on the way. Start shapes the statistics after
 * the forces, Record adds one battle, and Merge adds statistics gathered separately, matching
 * races and groups by position. Restart blanks them for another run while keeping grown storage.
 * ExactDeviation does its sums in CBigUnsigned and uses floating point only for a first estimate,
 * which whole-number comparisons then correct.
 */
#include "results/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "forces/race.h"

void CGroupStatistics::Start(int ships)
{
    *this = CGroupStatistics();
    left = ships;
    // The first battle sets both extremes as long as it leaves no more than ships: of 10 ships
    // with 7 left, the lowest becomes min(10, 7) = 7 and the highest max(0, 7) = 7.
    minLeft = ships;
}

void CGroupStatistics::Restart(const CGroupStatistics& blank)
{
    // Moved out before the reset, which would otherwise replace the grown storage with an empty
    // one; the counts are cleared and moved back below.
    CValueCounts counts = std::move(leftCounts);
    *this = CGroupStatistics();
    left = blank.left;
    minLeft = blank.minLeft;
    maxLeft = blank.maxLeft;
    counts.Clear();
    leftCounts = std::move(counts);
}

void CGroupStatistics::Record(int shipsLeft)
{
    left = shipsLeft;
    ++battles;
    sumLeft += static_cast<Counter>(shipsLeft);
    const auto value = static_cast<std::uint64_t>(shipsLeft);
    // Squared in 64 bits, where the square of an int fits; the running sum of squares may need
    // more, hence the wide count.
    sumSquares.Add(value * value);
    minLeft = std::min(minLeft, shipsLeft);
    maxLeft = std::max(maxLeft, shipsLeft);
    leftCounts.Add(shipsLeft);
}

void CGroupStatistics::Record(const CShotCounts& counts)
{
    shotsFired += counts.shotsFired;
    kills += counts.kills;
    shotsTaken += counts.shotsTaken;
    shieldsHeld += counts.shieldsHeld;
}

void CGroupStatistics::Merge(const CGroupStatistics& later)
{
    // Without battles, later.left is only a starting value and must not replace the result of the
    // last battle fought.
    if (later.battles == 0)
        return;
    left = later.left;
    minLeft = std::min(minLeft, later.minLeft);
    maxLeft = std::max(maxLeft, later.maxLeft);
    battles += later.battles;
    sumLeft += later.sumLeft;
    sumSquares.Add(later.sumSquares);
    // This overload adds shots only and leaves battles alone, so the battles added above are not
    // counted twice.
    Record(CShotCounts{later.shotsFired, later.kills, later.shotsTaken, later.shieldsHeld});
    leftCounts.Merge(later.leftCounts);
}

void CRaceStatistics::Merge(const CRaceStatistics& later)
{
    battles += later.battles;
    survivedBattles += later.survivedBattles;
    keptCounts.Merge(later.keptCounts);
    for (std::size_t g = 0; g < groups.size() && g < later.groups.size(); ++g)
        groups[g].Merge(later.groups[g]);
}

void CBattleStatistics::Start(const CRaceTable& forces)
{
    *this = CBattleStatistics();
    races.resize(forces.races.size());
    for (std::size_t r = 0; r < races.size(); ++r) {
        const auto& groups = forces.races[r]->groups;
        races[r].groups.resize(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g)
            races[r].groups[g].Start(groups[g]->ships);
    }
}

void CBattleStatistics::Record(const std::vector<CGroupSlot>& slots, long length, const int* left,
                               const CShotCounts* counts)
{
    // The slots are one flat list walked in step with the groups of all races, so there must be
    // exactly one per group, in the same order. left and counts are indexed by participant
    // instead.
    const CGroupSlot* slot = slots.data();
    for (CRaceStatistics& race : races) {
        std::int64_t kept = 0;
        for (CGroupStatistics& group : race.groups) {
            // A group that takes no part still has the battle recorded, with its resting ships and
            // no shots. Those ships also count as kept, so they can make the race a survivor.
            int shipsLeft = slot->restingLeft;
            if (slot->participant >= 0) {
                shipsLeft = left[slot->participant];
                group.Record(counts[slot->participant]);
            }
            group.Record(shipsLeft);
            kept += shipsLeft;
            ++slot;
        }
        ++race.battles;
        if (kept > 0)
            ++race.survivedBattles;
        race.keptCounts.Add(kept);
    }
    ++battleCount;
    lengthSum += length;
    shortestBattle = std::min(shortestBattle, length);
    longestBattle = std::max(longestBattle, length);
    lengthCounts.Add(length);
}

void CBattleStatistics::Restart(const CBattleStatistics& blank)
{
    // With another number of races there is no pairing by position, so the whole blank is copied
    // and the grown room is given up.
    if (races.size() != blank.races.size()) {
        *this = blank;
        return;
    }
    battleCount = 0;
    lengthSum = 0;
    shortestBattle = blank.shortestBattle;
    longestBattle = blank.longestBattle;
    lengthCounts.Clear();
    for (std::size_t r = 0; r < races.size(); ++r) {
        CRaceStatistics& race = races[r];
        race.battles = 0;
        race.survivedBattles = 0;
        race.keptCounts.Clear();
        // The number of groups may differ from the blank's; resizing first gives each blank group
        // a partner to restart.
        race.groups.resize(blank.races[r].groups.size());
        for (std::size_t g = 0; g < race.groups.size(); ++g)
            race.groups[g].Restart(blank.races[r].groups[g]);
    }
}

void CBattleStatistics::Merge(const CBattleStatistics& later)
{
    if (later.battleCount == 0)
        return;
    // Every count per value first: when memory runs out, these stay as they were.
    lengthCounts.MakeRoomFor(later.lengthCounts);
    for (std::size_t r = 0; r < races.size() && r < later.races.size(); ++r) {
        CRaceStatistics& race = races[r];
        const CRaceStatistics& laterRace = later.races[r];
        race.keptCounts.MakeRoomFor(laterRace.keptCounts);
        // The same pairs as in the merge below, with the same skip of groups without battles, so
        // that each counter the merge will touch exists beforehand.
        for (std::size_t g = 0; g < race.groups.size() && g < laterRace.groups.size(); ++g)
            if (laterRace.groups[g].battles != 0)
                race.groups[g].leftCounts.MakeRoomFor(laterRace.groups[g].leftCounts);
    }
    // From here each value has its counter, so the merges below only find and add to existing
    // ones. Moving these additions above the loop could leave a battle half added when an
    // allocation fails.
    battleCount += later.battleCount;
    lengthSum += later.lengthSum;
    shortestBattle = std::min(shortestBattle, later.shortestBattle);
    longestBattle = std::max(longestBattle, later.longestBattle);
    lengthCounts.Merge(later.lengthCounts);
    for (std::size_t r = 0; r < races.size() && r < later.races.size(); ++r)
        races[r].Merge(later.races[r]);
}

namespace {

// An unsigned integer of any width, just what the exact deviation needs: products,
// shifts, a difference and comparisons.
class CBigUnsigned {
public:
    explicit CBigUnsigned(std::uint64_t value = 0)
        : limbs_{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)}
    {
        Trim();
    }
    explicit CBigUnsigned(const CWideCount& value) : CBigUnsigned(value.high)
    {
        *this = Shifted(64);
        // A high half of 0 shifts to no limbs at all, so room for the low half is made before it
        // is written.
        limbs_.resize(std::max<std::size_t>(limbs_.size(), 2), 0);
        limbs_[0] = static_cast<std::uint32_t>(value.low);
        limbs_[1] = static_cast<std::uint32_t>(value.low >> 32);
        Trim();
    }

    CBigUnsigned operator*(const CBigUnsigned& other) const
    {
        CBigUnsigned product;
        product.limbs_.assign(limbs_.size() + other.limbs_.size(), 0);
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
                // This cannot overflow: with M = 2^32 − 1, the largest sum is M × M + M + M = 2^64
                // − 1.
                const std::uint64_t sum =
                    std::uint64_t{limbs_[i]} * other.limbs_[j] + product.limbs_[i + j] + carry;
                product.limbs_[i + j] = static_cast<std::uint32_t>(sum);
                carry = sum >> 32;
            }
            // Plain assignment is enough, as no earlier row has reached this limb.
            product.limbs_[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
        }
        product.Trim();
        return product;
    }
    // this - other, for other not above this.
    CBigUnsigned operator-(const CBigUnsigned& other) const
    {
        CBigUnsigned difference = *this;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < difference.limbs_.size(); ++i) {
            // A negative value borrows 2^32 from the next limb. For 2^32 − 1 the lowest limb gives
            // 0 − 1 = −1, stored as 2^32 − 1 with a borrow, and the next gives 1 − 1 = 0, which is
            // trimmed.
            std::int64_t value = std::int64_t{difference.limbs_[i]} - borrow -
                                 (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            borrow = value < 0 ? 1 : 0;
            difference.limbs_[i] = static_cast<std::uint32_t>(value + (borrow << 32));
        }
        difference.Trim();
        return difference;
    }
    CBigUnsigned Shifted(int bits) const
    {
        CBigUnsigned shifted;
        const std::size_t words = static_cast<std::size_t>(bits / 32);
        const int rest = bits % 32;
        shifted.limbs_.assign(limbs_.size() + words + 1, 0);
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            // Widened to 64 bits so that the bits pushed out of a limb land in the next one: 1
            // shifted by 33 has words 1 and rest 1, giving limbs 0, 2. bits must not be negative.
            const std::uint64_t moved = std::uint64_t{limbs_[i]} << rest;
            shifted.limbs_[i + words] |= static_cast<std::uint32_t>(moved);
            shifted.limbs_[i + words + 1] |= static_cast<std::uint32_t>(moved >> 32);
        }
        shifted.Trim();
        return shifted;
    }
    int Compare(const CBigUnsigned& other) const
    {
        // More limbs means a larger number only because results are trimmed of leading zeros.
        if (limbs_.size() != other.limbs_.size())
            return limbs_.size() < other.limbs_.size() ? -1 : 1;
        for (std::size_t i = limbs_.size(); i-- > 0;)
            if (limbs_[i] != other.limbs_[i])
                return limbs_[i] < other.limbs_[i] ? -1 : 1;
        return 0;
    }
    bool IsZero() const { return limbs_.empty(); }
    double ToDouble() const
    {
        // Each step may round, so the result serves as an estimate and not for deciding between
        // neighbouring doubles.
        double value = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;)
            value = value * 0x1p32 + limbs_[i];
        return value;
    }

private:
    void Trim()
    {
        // Zero ends up with no limbs, which IsZero tests for.
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_; // least significant first
};

// How target compares with the square of the midpoint of the adjacent doubles a < b,
// times scale: target against ((a + b) / 2)² × scale.
int CompareWithMidpointSquare(const CBigUnsigned& target, const CBigUnsigned& scale, double a, double b)
{
    // a = ma × 2^ea and b = mb × 2^eb with whole ma and mb, so the midpoint is c × 2^e.
    int ea = 0;
    int eb = 0;
    const double fa = std::frexp(a, &ea);
    const double fb = std::frexp(b, &eb);
    // frexp gives a fraction from 0.5 to below 1, so 53 more bits make any double a whole number.
    const auto ma = static_cast<std::uint64_t>(std::ldexp(fa, 53));
    const auto mb = static_cast<std::uint64_t>(std::ldexp(fb, 53));
    ea -= 53;
    eb -= 53;
    // Zero has no exponent of its own to bring to the common one, so b's is used.
    const int low = a == 0 ? eb : std::min(ea, eb);
    // c is the sum of both; halving it is left to the exponent e. For a = 1 and b = 1 + 2^−52, low
    // is −52, c is 2^52 + 2^52 + 1 = 2^53 + 1 and e is −53, so the midpoint is 1 + 2^−53.
    const std::uint64_t c = (a == 0 ? 0 : ma << (ea - low)) + (mb << (eb - low));
    const int e = low - 1;
    const CBigUnsigned square = CBigUnsigned(c) * CBigUnsigned(c) * scale;
    // The power of two goes to whichever side keeps both numbers whole.
    return e >= 0 ? target.Compare(square.Shifted(2 * e)) : target.Shifted(-2 * e).Compare(square);
}

// Ties go to the double whose last bit is 0.
bool OddLastBit(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 1) != 0;
}

} // namespace

double ExactDeviation(std::int64_t count, const CWideCount& sum, const CWideCount& sumSquares)
{
    if (count <= 0)
        return 0;
    // The variance is D / n² with D = n × Σx² − (Σx)², a whole number; the deviation is
    // the double y nearest to √D / n, found by comparing D with the squares of the
    // midpoints around an estimate, times n².
    const CBigUnsigned n(static_cast<std::uint64_t>(count));
    const CBigUnsigned s(sum);
    // Not negative for the sums of one set of count values, as the subtraction requires. For 2 and
    // 4 it is 2 × 20 − 6 × 6 = 4, and the deviation is √4 / 2 = 1.
    const CBigUnsigned d = n * CBigUnsigned(sumSquares) - s * s;
    if (d.IsZero())
        return 0;
    const CBigUnsigned nSquared = n * n;
    double y = std::sqrt(d.ToDouble()) / static_cast<double>(count);
    // Moves y one double at a time until √D / n lies between the midpoints on either side of it.
    // On an exact midpoint only an odd y moves, so a tie cannot send it back and forth.
    for (;;) {
        const double up = std::nextafter(y, HUGE_VAL);
        const int above = CompareWithMidpointSquare(d, nSquared, y, up);
        if (above > 0 || (above == 0 && OddLastBit(y))) {
            y = up;
            continue;
        }
        const double down = std::nextafter(y, 0.0);
        const int below = CompareWithMidpointSquare(d, nSquared, down, y);
        if (below < 0 || (below == 0 && OddLastBit(y))) {
            y = down;
            continue;
        }
        return y;
    }
}
