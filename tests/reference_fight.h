/*
 * Fights one battle between the forces of a CBattle with that battle's own generator and records
 * the outcome in it. A fight first chooses the participants, then works on vectors that share one
 * index, the participant's number. In each round the ships of armed groups fire in a drawn order.
 * A drawn number becomes a participant by walking the ship counts, so the order of the
 * participants decides what a draw means. Rounds follow one another until no armed group left has
 * a target it can damage.
 */
#pragma once

// The rules of a battle exactly as written, without any of the engine's shortcuts:
// every check walks the participants and asks the model. Slow on purpose; the engine
// is compared with it draw for draw and timed against it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/battle.h"
#include "model/battlerandom.h"
#include "textio/combatlog.h"

namespace reference {

// n mod total, with n made of as many draws as it takes to reach every entry.
inline std::int64_t DrawBelow(CBattleRandom& random, std::int64_t total)
{
    // For totals above 2^60 five draws are joined, up to 75 bits, which a 64-bit n could not hold.
    __extension__ using Wide = unsigned __int128;
    Wide n = random.Draw();
    // A total of 32768 needs one draw, 40000 needs two: draws of 1 and 2 give 1 * 32768 + 2 =
    // 32770. The total must be above 0, which both callers ensure.
    for (Wide cover = 32768; cover < static_cast<Wide>(total); cover *= 32768)
        n = n * 32768 + random.Draw();
    return static_cast<std::int64_t>(n % static_cast<Wide>(total));
}

// Finds the entry that item r falls in when the counts are laid end to end. With counts 3, 0, 2
// and r = 3 the result is 2, as empty entries are passed over. r must lie from 0 to below the sum,
// or the walk leaves the vector.
inline int Walk(const std::vector<std::int64_t>& counts, std::int64_t r)
{
    int i = 0;
    while (r >= counts[i])
        r -= counts[i++];
    return i;
}

class Battle {
public:
    explicit Battle(CBattle& battle) : battle_(battle) {}

    // Returns -1 when the log cannot be opened, before anything is drawn or recorded, and 0
    // otherwise.
    int Fight(int detailed, const std::string& logPath)
    {
        std::FILE* log = nullptr;
        if (detailed != 0) {
            log = std::fopen(logPath.c_str(), "w");
            if (log == nullptr)
                return -1;
        }
        // Counts up after each round, so the number recorded is one more than the rounds fought: 2
        // after a single round, 1 when there are no participants.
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
                if (log != nullptr)
                    std::fprintf(log, "\nCombat Round : %li\n", round);
                std::int64_t totalUnfired = 0;
                for (std::size_t p = 0; p < groups_.size(); ++p) {
                    unfired_[p] = groups_[p]->weaponsTech > 0 ? left_[p] : 0;
                    totalUnfired += unfired_[p];
                }
                while (totalUnfired > 0) {
                    // Each ship yet to fire is one entry, so a group's chance to be next grows
                    // with its unfired ships. The turn is used up before firing, even if no target
                    // is found.
                    const int a = Walk(unfired_, DrawBelow(battle_.Random(), totalUnfired));
                    --unfired_[a];
                    --totalUnfired;
                    const CGroup& attacker = *groups_[a];
                    for (int gun = 0; gun < attacker.type->attacks; ++gun) {
                        // Asked again before every gun, since the previous shot may have destroyed
                        // the last target.
                        if (!HasTarget(a))
                            break;
                        int t;
                        // The draw covers all ships left, the attacker's own side included, and is
                        // repeated until the target is valid. The rejected draws count too when
                        // engines are compared draw for draw. A valid target that cannot be
                        // damaged may still be hit, and the shot is then spent.
                        do
                            t = Walk(left_, DrawBelow(battle_.Random(), totalShips));
                        while (!Valid(a, t));
                        const CGroup& target = *groups_[t];
                        if (log != nullptr)
                            std::fprintf(log, "%s %s fires on %s %s : ", RaceName(a),
                                         attacker.typeName.c_str(), RaceName(t), target.typeName.c_str());
                        ++counts_[a].shotsFired;
                        ++counts_[t].shotsTaken;
                        if (battle_.ShotKills(attacker, target)) {
                            // Decides whether the destroyed ship still had its turn to come: with
                            // 5 ships left and 2 unfired, remainders 0 and 1 take a turn away.
                            // This must precede the decrement of left_[t], which would make the
                            // divisor 0 for a last ship.
                            if (battle_.Random().Draw() % left_[t] < unfired_[t]) {
                                --unfired_[t];
                                --totalUnfired;
                            }
                            ++counts_[a].kills;
                            --left_[t];
                            --totalShips;
                            if (log != nullptr)
                                std::fputs("Destroyed\n", log);
                        } else {
                            ++counts_[t].shieldsHeld;
                            if (log != nullptr)
                                std::fputs("Shields\n", log);
                        }
                    }
                }
                goOn = false;
                for (std::size_t a = 0; a < groups_.size(); ++a)
                    if (groups_[a]->weaponsTech > 0 && left_[a] > 0 && HasTarget(static_cast<int>(a)))
                        goOn = true;
                if (log != nullptr)
                    PrintGroups(battle_, GroupsLeft(), log);
                ++round;
            } while (goOn);
        }
        std::vector<int> left(left_.begin(), left_.end());
        battle_.RecordBattle(Slots(), round, left.data(), counts_.data());
        if (log != nullptr)
            std::fclose(log);
        return 0;
    }

private:
    // War is declared in one direction, so it is enough that either group is armed and its race is
    // at war with the other's.
    bool Partners(int i, const CGroup& g, int k, const CGroup& h) const
    {
        return (g.weaponsTech > 0 && battle_.AtWar(i, k) != 0) ||
               (h.weaponsTech > 0 && battle_.AtWar(k, i) != 0);
    }

    // Groups with a partner come first, race by race, then the remaining groups of races that
    // already take part. If x and y belong to race 0, z to race 1, and y alone has no partner, the
    // order is x, z, y.
    void ChooseParticipants()
    {
        const auto& races = battle_.Races().races;
        groups_.clear();
        races_.clear();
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

    // A race that has not declared war may still fire on one that has, provided that race has an
    // armed participant.
    bool Valid(int a, int t) const
    {
        if (battle_.AtWar(races_[a], races_[t]) != 0)
            return true;
        return battle_.AtWar(races_[t], races_[a]) != 0 && armedRace_[races_[t]];
    }

    bool HasTarget(int a) const
    {
        for (std::size_t t = 0; t < groups_.size(); ++t)
            if (left_[t] > 0 && CBattle::CanDamage(*groups_[a], *groups_[t]) && Valid(a, static_cast<int>(t)))
                return true;
        return false;
    }

    // Where each group of the forces, race by race, is among the participants.
    std::vector<CGroupSlot> Slots() const
    {
        // A group that takes no part gets -1 and keeps its ships, with negative counts taken as 0.
        std::vector<CGroupSlot> slots;
        for (const auto& race : battle_.Races().races)
            for (const auto& group : race->groups) {
                const auto at = std::find(groups_.begin(), groups_.end(), group.get());
                slots.push_back({at == groups_.end() ? -1 : static_cast<int>(at - groups_.begin()),
                                 std::max(group->ships, 0)});
            }
        return slots;
    }

    std::vector<int> GroupsLeft() const
    {
        std::vector<int> left;
        for (const CGroupSlot& slot : Slots())
            left.push_back(slot.participant >= 0 ? static_cast<int>(left_[slot.participant])
                                                 : slot.restingLeft);
        return left;
    }

    const char* RaceName(int p) const { return battle_.Races().races[races_[p]]->name.c_str(); }

    CBattle& battle_;
    // Points into the races of the battle without owning the groups, so these must stay in place
    // during the fight.
    std::vector<const CGroup*> groups_;
    std::vector<int> races_;
    std::vector<bool> armedRace_;
    // Ships that have not yet fired in the current round; no entry exceeds the one in left_.
    std::vector<std::int64_t> unfired_;
    std::vector<std::int64_t> left_;
    std::vector<CShotCounts> counts_;
};

inline int Fight(CBattle& battle, int detailed = 0, const std::string& logPath = "")
{
    return Battle(battle).Fight(detailed, logPath);
}

} // namespace reference
