/*
 * Turns a table of races and their groups into the starting state of a battle, which the engine
 * copies and counts down. Participants are chosen first; they are then sorted into attacker and
 * target classes, so that kill thresholds and threats are worked out once per pair of classes, not
 * per pair of groups. The later steps index what the earlier ones fill (races, targetRaces,
 * fighters, armed, startLeft), so the constructor's order of calls matters. Without participants
 * only groupSlots and targetRaces are filled, and Fight returns before it reads the rest.
 */
#include "engine/combatsetup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/checkedalloc.h"
#include "base/portability.h"
#include "engine/killpowers.h"
#include "forces/shipmath.h"
#include "forces/shiptype.h"

namespace {

// Doubles are keyed by their bits, so only identical values share a class. 0.0 and -0.0 become two
// classes, which costs an entry but changes no result.
std::uint64_t Bits(double value)
{
    return portable::BitCast<std::uint64_t>(value);
}

std::uint64_t Bits(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

template <std::size_t N> struct CKeyHash {
    std::size_t operator()(const std::array<std::uint64_t, N>& key) const
    {
        std::uint64_t hash = 0x9e3779b97f4a7c15ull;
        for (const std::uint64_t word : key)
            hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        // Multiplying carries differences only upwards, and a double such as 1.0 differs from
        // others mainly in its high bits. Folding the high half down lets the low bits tell such
        // keys apart too.
        return static_cast<std::size_t>(hash ^ (hash >> 32));
    }
};

// Numbers the distinct keys in the order they are first met.
template <std::size_t N> class CClasses {
public:
    int Of(const std::array<std::uint64_t, N>& key, bool& added)
    {
        // The size is read before the insertion, so a new key gets the next number from 0 and a
        // known key keeps its own. Numbers without gaps let Classify use them as indices into
        // attackers and targets, provided it appends exactly when added is set.
        const auto [at, inserted] = index_.emplace(key, static_cast<int>(index_.size()));
        added = inserted;
        return at->second;
    }

private:
    std::unordered_map<std::array<std::uint64_t, N>, int, CKeyHash<N>> index_;
};

} // namespace

CCombatSetup::CCombatSetup(const CRaceTable& forces, const CEngineModes& modes) : modes(modes)
{
    ChooseParticipants(forces);
    if (count == 0)
        return;
    Classify();
    PreparePairs(modes);
    PrepareThreats(modes);
    PrepareTables(modes);
}

// Groups g and h are partners when g is armed and g's race is at war with h's, or h is
// armed and h's race is at war with g's. Every group with a partner takes part, then
// every other group of a race that takes part, as a target.
void CCombatSetup::ChooseParticipants(const CRaceTable& table)
{
    const int raceCount = table.raceCount;
    bool hasGroups[MAX_RACE] = {};
    bool hasArmed[MAX_RACE] = {};
    for (int i = 0; i < raceCount; ++i) {
        hasGroups[i] = !table.races[i]->groups.empty();
        for (const auto& group : table.races[i]->groups)
            hasArmed[i] = hasArmed[i] || group->weaponsTech > 0;
    }
    bool unarmedHasPartner[MAX_RACE] = {};
    bool armedHasPartner[MAX_RACE] = {};
    for (int i = 0; i < raceCount; ++i) {
        for (int k = 0; k < raceCount; ++k) {
            const bool war = table.AtWar(i, k);
            const bool warBack = table.AtWar(k, i);
            // Example: race 0 is at war with race 1 but not the other way round, and only race 0
            // is armed. Its armed groups and all groups of race 1 are partners; the unarmed groups
            // of race 0 are not, and join only as further targets.
            unarmedHasPartner[i] = unarmedHasPartner[i] || (warBack && hasArmed[k]);
            armedHasPartner[i] = armedHasPartner[i] || (warBack && hasArmed[k]) || (war && hasGroups[k]);
            // Being attacked is enough to shoot back: race k is also a target when it is at war
            // with i and has an armed group. Bit k of a 32-bit word stands for race k, so race
            // numbers must stay below 32.
            if (war || (warBack && hasArmed[k]))
                targetRaces[i] |= std::uint32_t{1} << k;
        }
    }

    int partners[MAX_RACE] = {};
    int others[MAX_RACE] = {};
    for (int i = 0; i < raceCount; ++i) {
        for (const auto& group : table.races[i]->groups) {
            const bool partner = group->weaponsTech > 0 ? armedHasPartner[i] : unarmedHasPartner[i];
            ++(partner ? partners[i] : others[i]);
        }
        count += partners[i];
        if (partners[i] > 0)
            count += others[i];
    }
    // One slot for each group of every race, also of those that stay out, race by race: the order
    // in which an observer gets its counts. A slot keeps participant -1 unless the passes below
    // place its group.
    for (int i = 0; i < raceCount; ++i)
        for (const auto& group : table.races[i]->groups)
            groupSlots.push_back({-1, std::max(group->ships, 0)}); // fewer than 0 ships count as none
    if (count == 0)
        return;

    participants.reset(static_cast<const CGroup**>(
        CheckedZeroAlloc(count, sizeof(const CGroup*), alloc_site::kBattle, alloc_site::kParticipants)));
    races.reset(
        static_cast<int*>(CheckedZeroAlloc(count, sizeof(int), alloc_site::kBattle, alloc_site::kRaces)));
    int p = 0;
    // The first pass places the partners of all races, the second the other groups. With groups A
    // (partner) and B (other) in race 0 and C (partner) in race 1, the order is A, C, B. Random
    // numbers choose ships through tables in this order, so changing it changes battles.
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t slot = 0;
        for (int i = 0; i < raceCount; ++i) {
            const std::size_t first = slot;
            // Moved on before a race may be skipped, so that later races still find their own
            // slots.
            slot += table.races[i]->groups.size();
            if (partners[i] == 0)
                continue;
            std::size_t at = first;
            for (const auto& group : table.races[i]->groups) {
                const bool partner = group->weaponsTech > 0 ? armedHasPartner[i] : unarmedHasPartner[i];
                if (partner == (pass == 0)) {
                    // Only the pointer is kept: the groups must outlive the set-up's use.
                    participants[p] = group.get();
                    races[p] = i;
                    groupSlots[at].participant = p;
                    ++p;
                }
                ++at;
            }
        }
    }
}

void CCombatSetup::Classify()
{
    CClasses<3> attackerClasses;
    CClasses<5> targetClasses;
    startLeft.resize(count);
    fighters.resize(count);
    for (int p = 0; p < count; ++p) {
        const CGroup& group = *participants[p];
        const CShipType& type = *group.type;
        const auto race = static_cast<std::uint64_t>(races[p]);
        CFighter& fighter = fighters[p];
        startLeft[p] = std::max(group.ships, 0); // fewer than 0 ships fight as none
        fighter.guns = type.attacks;
        fighter.attackerClass = -1;
        fighter.armedIndex = -1;
        bool added = false;
        if (group.weaponsTech > 0) {
            fighter.armedIndex = static_cast<int>(armed.size());
            armed.push_back(p);
            const bool hasGuns = HasGuns(type);
            // Without guns the other two words are 0, so all such groups of a race share one
            // class. Its attack is that of the first group met, which is harmless because hasGuns
            // is tested before an attack is used.
            fighter.attackerClass = attackerClasses.Of(
                {race, hasGuns ? Bits(type.weapons) : 0, hasGuns ? Bits(group.weaponsTech) : 0}, added);
            if (added)
                attackers.push_back(CAttacker{races[p], hasGuns, Attack(group.weaponsTech, type.weapons)});
        }
        // The defences of the first group met stand for the whole class, so the key must cover
        // everything about a group that KillDefence and DamageDefence depend on.
        fighter.targetClass = targetClasses.Of(
            {race, Bits(&type), Bits(group.shieldsTech), Bits(group.cargoTech), Bits(group.cargoQuantity)},
            added);
        if (added)
            targets.push_back(CTarget{races[p], KillDefence(group), DamageDefence(group)});
        fighter.killDefence = targets[fighter.targetClass].killDefence;
    }
}

// PrepareThreatRanges tests the same conditions in parts, and the engine's ThreatsHold compares
// its counts with this answer, so the two must change together.
bool CCombatSetup::Threat(int attacker, int target) const
{
    const CAttacker& a = attackers[attacker];
    const CTarget& t = targets[target];
    return (targetRaces[a.race] >> t.race & 1) != 0 && a.hasGuns &&
           CanDamageWith(a.attack, t.killDefence, t.damageDefence);
}

// The threshold is how many of the lowest draws kill: with 30, draws 0 to 29 do. The two special
// values are negative and cost no draw, whereas a threshold of 0 would miss but use one up and
// shift every later draw. Guns are tested before the defence, as in CRulePairs, so a gunless
// attacker misses even a target of defence 0.
int CCombatSetup::KillThreshold(int attacker, int target) const
{
    const CAttacker& a = attackers[attacker];
    const CTarget& t = targets[target];
    if (!a.hasGuns)
        return kMissesWithoutDraw;
    if (t.killDefence == 0)
        return kKillsWithoutDraw;
    return KillPowers().CountBelow(a.attack / t.killDefence);
}

void CCombatSetup::PreparePairs(const CEngineModes& modes)
{
    const std::size_t pairCount = attackers.size() * targets.size();
    // A single threshold describes the killing draws only if the powers rise with the draw.
    // Otherwise, or with too many pairs, pairTable is not set here and Fight works each shot out
    // by CRulePairs.
    if (pairCount <= modes.pairTableLimit && KillPowers().Increasing()) {
        killThresholds.resize(pairCount);
        for (std::size_t a = 0; a < attackers.size(); ++a)
            for (std::size_t t = 0; t < targets.size(); ++t)
                killThresholds[a * targets.size() + t] =
                    static_cast<std::int16_t>(KillThreshold(static_cast<int>(a), static_cast<int>(t)));
        pairTable = true;
    }
}

void CCombatSetup::PrepareThreats(const CEngineModes& modes)
{
    // Counts participants with ships left, not ships: a group of 500 adds 1, because Destroyed
    // takes 1 off when its last ship goes.
    std::vector<int> liveTargets(targets.size(), 0);
    startLiveAttackers.assign(attackers.size(), 0);
    for (int p = 0; p < count; ++p) {
        if (startLeft[p] == 0)
            continue;
        ++liveTargets[fighters[p].targetClass];
        if (fighters[p].attackerClass >= 0)
            ++startLiveAttackers[fighters[p].attackerClass];
    }

    // A counting sort of the armed entries by class. For entries of classes 0, 1, 0 the counts 0,
    // 2, 1 sum to starts 0, 2, 3, and classEntries becomes 0, 2, 1: class 0 owns places 0 and 1,
    // class 1 place 2. Idled walks these stretches.
    classEntryStart.assign(attackers.size() + 1, 0);
    for (const int p : armed)
        ++classEntryStart[fighters[p].attackerClass + 1];
    for (std::size_t a = 0; a < attackers.size(); ++a)
        classEntryStart[a + 1] += classEntryStart[a];
    classEntries.resize(armed.size());
    std::vector<int> placed(classEntryStart.begin(), classEntryStart.end() - 1);
    for (std::size_t e = 0; e < armed.size(); ++e)
        classEntries[placed[fighters[armed[e]].attackerClass]++] = static_cast<int>(e);

    // An attack that is not a number has no place in the order of attacks.
    threatRanges = attackers.size() > modes.countedThreatClasses &&
                   std::none_of(attackers.begin(), attackers.end(),
                                [](const CAttacker& a) { return a.hasGuns && std::isnan(a.attack); });
    startReady.assign(attackers.size(), 0);
    if (threatRanges) {
        PrepareThreatRanges(liveTargets);
        // startThreats stays empty in this mode, so Destroyed has to test threatRanges before it
        // turns to the counts.
        return;
    }
    startThreats.assign(attackers.size(), 0);
    for (std::size_t a = 0; a < attackers.size(); ++a) {
        for (std::size_t t = 0; t < targets.size(); ++t)
            if (liveTargets[t] > 0 && Threat(static_cast<int>(a), static_cast<int>(t)))
                startThreats[a] += liveTargets[t];
        startReady[a] = startThreats[a] > 0;
    }
}

namespace {

// The stretch [first, end) of the attacks, in rising order, for which the check holds: a
// check that rises or falls with the attack holds on a stretch that starts at the
// first attack or ends at the last.
template <class Check> void Narrow(const std::vector<double>& attacks, Check holds, int& first, int& end)
{
    // The attacks must be sorted and not empty. With attacks 1, 3, 5, 9, a check for more than 4
    // fails at the first and holds at the last, giving [2, 4); a check for less than 4 gives [0,
    // 2). One that fails at both ends holds nowhere.
    const bool atFirst = holds(attacks.front());
    const bool atLast = holds(attacks.back());
    const auto size = static_cast<int>(attacks.size());
    if (atFirst && atLast)
        return;
    int from = 0;
    int to = size;
    if (atLast)
        from = static_cast<int>(std::partition_point(attacks.begin(), attacks.end(),
                                                     [&](double x) { return !holds(x); }) -
                                attacks.begin());
    else if (atFirst)
        to = static_cast<int>(std::partition_point(attacks.begin(), attacks.end(), holds) - attacks.begin());
    else
        to = 0;
    // Intersects with the stretch passed in, so calls for several checks can follow one another.
    first = std::max(first, from);
    end = std::min(end, to);
}

} // namespace

void CCombatSetup::PrepareThreatRanges(const std::vector<int>& liveTargets)
{
    int coverOfRace[MAX_RACE];
    std::fill(std::begin(coverOfRace), std::end(coverOfRace), -1);
    std::vector<int> raceOfCover;
    for (std::size_t a = 0; a < attackers.size(); ++a) {
        if (!attackers[a].hasGuns)
            continue;
        // A reference, so the number given below is remembered for the race's later classes. Each
        // race needs a cover of its own because its targets depend on whom it may shoot at.
        int& cover = coverOfRace[attackers[a].race];
        if (cover < 0) {
            cover = static_cast<int>(rangeClasses.size());
            rangeClasses.emplace_back();
            raceOfCover.push_back(attackers[a].race);
        }
        rangeClasses[cover].push_back(static_cast<int>(a));
    }
    std::vector<std::vector<double>> attacks(rangeClasses.size());
    // Per cover, what the live targets add where their stretches start and take where they end.
    std::vector<std::vector<std::int64_t>> steps(rangeClasses.size());
    for (std::size_t c = 0; c < rangeClasses.size(); ++c) {
        std::vector<int>& classes = rangeClasses[c];
        // From here on a leaf is a place in this order, and rangeClasses[c][leaf] leads back to
        // the attacker class.
        std::stable_sort(classes.begin(), classes.end(),
                         [&](int x, int y) { return attackers[x].attack < attackers[y].attack; });
        for (const int a : classes)
            attacks[c].push_back(attackers[a].attack);
        // One element more than there are classes, for stretches that end after the last.
        steps[c].assign(classes.size() + 1, 0);
    }

    rangeStart.assign(targets.size() + 1, 0);
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const CTarget& target = targets[t];
        for (std::size_t c = 0; c < rangeClasses.size(); ++c) {
            if ((targetRaces[raceOfCover[c]] >> target.race & 1) == 0)
                continue;
            int first = 0;
            int end = static_cast<int>(attacks[c].size());
            Narrow(attacks[c], [&](double x) { return SomeKillDrawWith(x, target.killDefence); }, first, end);
            Narrow(attacks[c], [&](double x) { return PassesDamageThresholdWith(x, target.damageDefence); },
                   first, end);
            if (first >= end)
                continue;
            ranges.push_back({static_cast<int>(c), first, end});
            // Example with three classes: 2 live targets over [1, 3) and 1 over [0, 2) leave steps
            // 1, 2, -1, -2. The running sums below give 1, 3, 2 and a closing 0, which is dropped.
            steps[c][first] += liveTargets[t];
            steps[c][end] -= liveTargets[t];
        }
        rangeStart[t + 1] = static_cast<int>(ranges.size());
    }
    for (std::size_t c = 0; c < rangeClasses.size(); ++c) {
        std::vector<std::int64_t>& counts = steps[c];
        for (std::size_t leaf = 1; leaf < counts.size(); ++leaf)
            counts[leaf] += counts[leaf - 1];
        counts.pop_back();
        startCover.emplace_back(counts);
        for (const int a : rangeClasses[c])
            startReady[a] = 1;
        // Takes out the classes without a live target from the start, before the engine copies the
        // cover; Destroyed runs the same loop and should meet only classes that a destruction has
        // just left idle.
        for (int leaf; (leaf = startCover[c].TakeUncovered()) >= 0;)
            startReady[rangeClasses[c][leaf]] = 0;
    }
}

void CCombatSetup::PrepareTables(const CEngineModes& modes)
{
    shipsLayout = CChoiceLayout(races.get(), startLeft.data(), count, modes);
    // Each run needs a bit of a 64-bit mask. With more runs the engine looks up the race of the
    // run at every number drawn instead.
    runsInMask = shipsLayout.Runs() <= std::min(modes.maskRuns, 64);
    for (int run = 0; run < shipsLayout.Runs() && runsInMask; ++run)
        for (int i = 0; i < MAX_RACE; ++i)
            if ((targetRaces[i] >> shipsLayout.RunKey(run) & 1) != 0)
                targetRuns[i] |= std::uint64_t{1} << run;
    startShips.Attach(shipsLayout);
    startShips.Fill(startLeft.data());
    std::int64_t armedShips = 0;
    for (const int p : armed)
        armedShips += startLeft[p];
    // Ships not yet fired never exceed those at the start, so this total bounds every sum of them.
    // Two armed groups of 2,000,000,000 ships each fit an int, but their sum does not and needs
    // the wide sums.
    narrowFiring = modes.narrowFiringSums && armedShips <= std::numeric_limits<std::int32_t>::max();
}
