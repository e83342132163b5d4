/*
 * Fights a battle by simulating it shot by shot, and answers whether one group can ever destroy a
 * ship of another. The free functions work out attack, defence and the kill test from the designs;
 * CLiteralBattle picks the participants, then plays rounds in which ships are drawn at random to
 * fire until no armed group has a target it can damage. The result goes to the battle through
 * RecordBattle. Since each choice consumes numbers from one stream, the order and number of draws
 * are part of the result.
 */
#include "rules/literalrules.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/roundedpow.h"
#include "battle/battle.h"
#include "engine/combatobserver.h"
#include "random/battlerandom.h"
#include "random/seededstream.h"
#include "results/statistics.h"

namespace rules {

namespace {

constexpr double kShieldFactor = 3.107232505954;
constexpr double kCombatExponent = 0.333333333333333;
// Just above 0.25, the lowest power of kKillBase that RandomExponent can lead to.
constexpr double kDamageThreshold = 0.251;
constexpr double kKillBase = 4.0;

// A design fires when it has attacks and weapons; fewer than no attacks are none.
bool Armed(const CShipType& type)
{
    return type.attacks > 0 && type.weapons != 0;
}

// The first attack weighs the full weapons and each further one half: 3 attacks with weapons 10
// give 10 + 2 * 10 / 2 = 20. A negative number of attacks still weighs the weapons once, although
// Armed counts it as none.
double WeaponsMass(const CShipType& type)
{
    if (type.attacks == 0)
        return 0;
    double mass = type.weapons;
    if (type.attacks > 1)
        mass = type.weapons + (type.attacks - 1) * type.weapons / 2.0;
    return mass;
}

// The target's shields by the cube root of its loaded mass; CanDamage adds the shields
// before the cargo, ShotKills the cargo before the shields.
double Defence(const CGroup& target, bool shieldsBeforeCargo)
{
    const CShipType& type = *target.type;
    double mass = shieldsBeforeCargo ? WeaponsMass(type) + type.shields + type.cargo + type.drive
                                     : WeaponsMass(type) + type.cargo + type.shields + type.drive;
    // Cargo weighs less with better cargo technology; the test also keeps a technology of 0 out of
    // the division.
    if (target.cargoTech > 0)
        mass = mass + target.cargoQuantity / target.cargoTech;
    if (mass == 0)
        return 0;
    return target.shieldsTech * type.shields * kShieldFactor / RoundedPow(mass, kCombatExponent);
}

double Attack(const CGroup& attacker)
{
    return attacker.weaponsTech * attacker.type->weapons;
}

// Maps a draw to -1 up to 0.9999 in steps of 0.0001: 0 gives -1, 25000 gives (5000 - 10000) *
// 0.0001 = -0.5.
double RandomExponent(int draw)
{
    return static_cast<double>(draw % 20000 - 10000) * 0.0001;
}

// Unarmed attackers and targets without defence are settled without a draw. Otherwise one draw
// decides: attack 1 against defence 2 gives the ratio 0.5, so the exponent must lie below -0.5.
template <class Stream> bool ShotKills(const CGroup& attacker, const CGroup& target, Stream& stream)
{
    if (!Armed(*attacker.type))
        return false;
    const double defence = Defence(target, false);
    if (defence == 0)
        return true;
    const double ratio = Attack(attacker) / defence;
    return RoundedPow(kKillBase, RandomExponent(stream.Next())) < ratio;
}

// n mod total, with n made of as many draws as it takes to reach every entry.
template <class Stream> std::int64_t DrawBelow(Stream& stream, std::int64_t total)
{
    __extension__ using Wide = unsigned __int128;
    Wide n = static_cast<unsigned>(stream.Next());
    // A total up to 32768 takes one draw; 40000 takes two, n being first * 32768 + second. The
    // total must be above 0, which both calls in Fight ensure.
    for (Wide cover = 32768; cover < static_cast<Wide>(total); cover *= 32768)
        n = n * 32768 + static_cast<unsigned>(stream.Next());
    return static_cast<std::int64_t>(n % static_cast<Wide>(total));
}

// Picks an entry with a chance in proportion to its count; r must be below the sum of the counts,
// or the walk runs off the end. Empty entries are passed over: with counts 3, 0, 2 and r = 3 the
// result is 2.
int Walk(const std::vector<std::int64_t>& counts, std::int64_t r)
{
    int i = 0;
    while (r >= counts[i])
        r -= counts[i++];
    return i;
}

// Serves for one battle only, as ChooseParticipants appends to groups_ and races_ without clearing
// them.
template <class Stream> class CLiteralBattle {
public:
    CLiteralBattle(CBattle& battle, Stream& stream, CCombatObserver* observer)
        : battle_(battle), stream_(stream), observer_(observer)
    {
    }

    void Fight()
    {
        // Raised after each round, so what is recorded is one more than the rounds fought: 2 after
        // a single round, 1 when nobody takes part.
        long round = 1;
        ChooseParticipants();
        left_.assign(groups_.size(), 0);
        counts_.assign(groups_.size(), CShotCounts());
        for (std::size_t p = 0; p < groups_.size(); ++p)
            left_[p] = std::max(groups_[p]->ships, 0);
        if (!groups_.empty()) {
            unfired_.assign(groups_.size(), 0);
            std::int64_t totalShips = 0;
            for (const std::int64_t left : left_)
                totalShips += left;
            bool goOn;
            do {
                if (observer_ != nullptr)
                    observer_->RoundStarted(round);
                std::int64_t totalUnfired = 0;
                for (std::size_t p = 0; p < groups_.size(); ++p) {
                    unfired_[p] = groups_[p]->weaponsTech > 0 ? left_[p] : 0;
                    totalUnfired += unfired_[p];
                }
                while (totalUnfired > 0) {
                    const int a = Walk(unfired_, DrawBelow(stream_, totalUnfired));
                    // The ship leaves the pool before it shoots, so it fires once a round whatever
                    // its guns achieve.
                    --unfired_[a];
                    --totalUnfired;
                    const CGroup& attacker = *groups_[a];
                    for (int gun = 0; gun < attacker.type->attacks; ++gun) {
                        // Asked again for every gun, since the last kill may have removed the only
                        // target. It also guarantees that the drawing loop below can end.
                        if (!HasTarget(a))
                            break;
                        int t;
                        // Redraws until the race is a valid enemy. CanDamage is not asked here, so
                        // shots can be spent on ships that they cannot hurt.
                        do
                            t = Walk(left_, DrawBelow(stream_, totalShips));
                        while (!Valid(a, t));
                        const CGroup& target = *groups_[t];
                        if (observer_ != nullptr)
                            observer_->Shot(Race(a), attacker, Race(t), target);
                        ++counts_[a].shotsFired;
                        ++counts_[t].shotsTaken;
                        const bool destroyed = ShotKills(attacker, target, stream_);
                        if (destroyed) {
                            // Decides whether the lost ship was one still waiting to fire: with 5
                            // left and 2 unfired, remainders 0 and 1 say yes. It must come before
                            // left_ is lowered, and it draws only after a kill.
                            if (stream_.Next() % left_[t] < unfired_[t]) {
                                --unfired_[t];
                                --totalUnfired;
                            }
                            ++counts_[a].kills;
                            --left_[t];
                            --totalShips;
                        } else {
                            ++counts_[t].shieldsHeld;
                        }
                        if (observer_ != nullptr)
                            observer_->ShotEnded(destroyed);
                    }
                }
                goOn = false;
                for (std::size_t a = 0; a < groups_.size(); ++a)
                    if (groups_[a]->weaponsTech > 0 && left_[a] > 0 && HasTarget(static_cast<int>(a)))
                        goOn = true;
                if (observer_ != nullptr)
                    observer_->RoundEnded(battle_.Races(), GroupsLeft());
                ++round;
            } while (goOn);
        }
        // Narrowing to int loses nothing, as no entry exceeds the int number of ships that it
        // started from.
        const std::vector<int> left(left_.begin(), left_.end());
        battle_.RecordBattle(Slots(), round, left.data(), counts_.data());
    }

private:
    // War can be declared by one side only, so both directions are asked, each needing weapons
    // technology on the side that declared it.
    bool Partners(int i, const CGroup& g, int k, const CGroup& h) const
    {
        return (g.weaponsTech > 0 && battle_.AtWar(i, k) != 0) ||
               (h.weaponsTech > 0 && battle_.AtWar(k, i) != 0);
    }

    // Groups with a partner come first, race by race, then the remaining groups of the races
    // already taking part. Walk turns a draw into a position in this order, so changing it changes
    // who fires and who is hit.
    void ChooseParticipants()
    {
        const auto& races = battle_.Races().races;
        std::vector<const CGroup*> others; // groups without a partner
        for (int i = 0; i < battle_.Races().raceCount; ++i) {
            for (const auto& g : races[i]->groups) {
                bool partner = false;
                for (int k = 0; k < battle_.Races().raceCount; ++k)
                    for (const auto& h : races[k]->groups)
                        partner = partner || Partners(i, *g, k, *h);
                if (partner) {
                    groups_.push_back(g.get());
                    races_.push_back(i);
                } else {
                    others.push_back(g.get());
                }
            }
        }
        for (int i = 0; i < battle_.Races().raceCount; ++i) {
            if (std::find(races_.begin(), races_.end(), i) == races_.end())
                continue;
            for (const auto& g : races[i]->groups) {
                if (std::find(others.begin(), others.end(), g.get()) != others.end()) {
                    groups_.push_back(g.get());
                    races_.push_back(i);
                }
            }
        }
        // Whether some participant of a race is armed does not change during the battle.
        armedRace_.assign(battle_.Races().raceCount, false);
        for (std::size_t p = 0; p < groups_.size(); ++p)
            if (groups_[p]->weaponsTech > 0)
                armedRace_[races_[p]] = true;
    }

    // A race may shoot at those it is at war with, and may also return fire at a race at war with
    // it, provided that race brought weapons technology.
    bool Valid(int a, int t) const
    {
        if (battle_.AtWar(races_[a], races_[t]) != 0)
            return true;
        return battle_.AtWar(races_[t], races_[a]) != 0 && armedRace_[races_[t]];
    }

    bool HasTarget(int a) const
    {
        for (std::size_t t = 0; t < groups_.size(); ++t)
            if (left_[t] > 0 && CanDamage(*groups_[a], *groups_[t]) && Valid(a, static_cast<int>(t)))
                return true;
        return false;
    }

    // Where each group of the forces, race by race, is among the participants.
    std::vector<CGroupSlot> Slots() const
    {
        std::vector<CGroupSlot> slots;
        for (const auto& race : battle_.Races().races)
            for (const auto& group : race->groups) {
                const auto at = std::find(groups_.begin(), groups_.end(), group.get());
                // A participant of -1 marks a group that stays out; GroupsLeft then reports its
                // resting ships.
                slots.push_back({at == groups_.end() ? -1 : static_cast<int>(at - groups_.begin()),
                                 std::max(group->ships, 0)});
            }
        return slots;
    }

    // The ships alive of every group of the forces, race by race.
    std::vector<int> GroupsLeft() const
    {
        std::vector<int> left;
        for (const CGroupSlot& slot : Slots())
            left.push_back(slot.participant >= 0 ? static_cast<int>(left_[slot.participant])
                                                 : slot.restingLeft);
        return left;
    }

    const CRace& Race(int p) const { return *battle_.Races().races[races_[p]]; }

    CBattle& battle_;
    Stream& stream_;
    CCombatObserver* observer_;
    // Indexed by participant, in step with races_, unfired_, left_ and counts_; the groups
    // themselves belong to the races.
    std::vector<const CGroup*> groups_;
    std::vector<int> races_;
    // Indexed by race, not by participant.
    std::vector<bool> armedRace_;
    std::vector<std::int64_t> unfired_;
    std::vector<std::int64_t> left_;
    std::vector<CShotCounts> counts_;
};

} // namespace

bool CanDamage(const CGroup& attacker, const CGroup& target)
{
    if (!Armed(*attacker.type))
        return false;
    const double attack = Attack(attacker);
    // The two mass orders can disagree (a sum that overflows, or cancels to 0): a target
    // that no draw of ShotKills can kill is not damageable, or the battle would not end.
    const double killDefence = Defence(target, false);
    // Draw 0 gives the lowest power, 4 to the -1 = 0.25. The negated comparison also refuses a
    // ratio that is not a number.
    if (killDefence != 0 && !(attack / killDefence > RoundedPow(kKillBase, RandomExponent(0))))
        return false;
    const double defence = Defence(target, true);
    if (defence == 0)
        return true;
    // Stricter than the kill test: a ratio of 0.2505 is refused here, though draw 0 would kill
    // with it.
    return attack / defence > kDamageThreshold;
}

template <class Stream> void Fight(CBattle& battle, Stream& stream, CCombatObserver* observer)
{
    CLiteralBattle<Stream>(battle, stream, observer).Fight();
}

// The template's body is visible only here, so each stream type that callers use needs its
// instantiation.
template void Fight(CBattle&, CClassicStream&, CCombatObserver*);
template void Fight(CBattle&, CSeededStream&, CCombatObserver*);

void Fight(CBattle& battle, CCombatObserver* observer)
{
    CClassicStream stream{battle.Random().state};
    Fight(battle, stream, observer);
    // The stream works on its own copy of the state; without this the next battle would repeat the
    // same draws.
    battle.Random().state = stream.state;
}

} // namespace rules
