#include "analysis/exactodds.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>

#include "analysis/statemap.h"
#include "battle/battle.h"
#include "engine/combatsetup.h"
#include "engine/drawreduction.h"
#include "engine/killpowers.h"

namespace {

using Count = CStateMap::Count;

// Of the draws n from 0 to 32767, how many give n mod total a remainder from first to
// first + count - 1. The remainders below 32768 mod total come once more often than
// the others: the bias of the modulo, which the odds keep.
std::int64_t DrawsInto(std::int64_t first, std::int64_t count, std::int64_t total)
{
    const std::int64_t each = kDrawSpan / total;
    const std::int64_t oftener = kDrawSpan % total;
    return count * each + std::clamp<std::int64_t>(oftener - first, 0, count);
}

// The draws (of 32768) with which a shot of the attacker class kills a ship of the
// target class: those whose power of the kill base lies below the ratio.
int KillingDraws(const CCombatSetup& setup, int attacker, int target)
{
    const CCombatSetup::CAttacker& a = setup.attackers[attacker];
    const CCombatSetup::CTarget& t = setup.targets[target];
    if (!a.hasGuns)
        return 0;
    if (t.killDefence == 0)
        return kDrawSpan;
    const double ratio = a.attack / t.killDefence;
    const CKillPowers& powers = KillPowers();
    // A draw n gives the power of n mod 20000: the first 32768 - 20000 come twice.
    constexpr int kTwice = kDrawSpan - CKillPowers::kSpan;
    if (powers.Increasing()) {
        const int below = powers.CountBelow(ratio);
        return below + std::min(below, kTwice);
    }
    int draws = 0;
    for (int k = 0; k < CKillPowers::kSpan; ++k)
        if (powers.Power(k) < ratio)
            draws += k < kTwice ? 2 : 1;
    return draws;
}

constexpr double kDraw = 1.0 / kDrawSpan; // the probability of one draw

// The chain of one battle's states. A state holds the ships left of every participant
// and then the ships not fired yet in this round of every armed one. A round carries
// the mass of the states it starts with through its shots: states are kept by their
// total of unfired ships, which every firing ship lowers, so a state is expanded once
// all the mass that can reach it has arrived.
class CChain {
public:
    CChain(const CCombatSetup& setup, const CExactBudget& budget, CExactOdds& odds);
    void Run();

    // The outcomes: the probability of each number of ships left by participant and
    // by race (from 0), of survival by race, of each length (from 0); the expected
    // shots by participant.
    std::vector<std::vector<double>> left;
    std::vector<std::vector<double>> kept;
    std::vector<double> survival;
    std::vector<double> lengths;
    std::vector<CExactGroupOdds> shots;

private:
    bool Stopped() const { return odds_.stop != ExactStop::None; }
    void Stop(ExactStop why) { odds_.stop = why; }
    void Held(bool added);
    void Released(CStateMap& map);
    void FightRound(long round, CStateMap& states);
    void Expand(const Count* state, double mass, int unfired);
    void Volley(int a, std::vector<Count>& state, double mass);
    template <class Sink> void Shoot(int a, const Count* state, double mass, Sink&& sink);
    void Settle(const Count* state, double mass);
    bool Pruned(double mass);
    void Absorb(const Count* state, double mass, long length);
    bool Threatens(int a, const Count* state) const;
    bool GoesOn(const Count* state) const;
    int Unfired(const Count* state) const;

    const CCombatSetup& setup_;
    const CExactBudget& budget_;
    CExactOdds& odds_;
    int count_;
    int width_;
    std::vector<int> armed_;        // the participant of each unfired count
    std::vector<int> killingDraws_; // by attacker class × target class
    std::vector<bool> threat_;
    std::vector<CStateMap> buckets_; // the states of a round by their total unfired
    CStateMap volleys_[2];           // the states between the guns of one ship
    std::vector<Count> scratch_;
    std::vector<Count> fired_;
    std::size_t held_ = 0; // states held in the buckets and between rounds
    double pruned_ = 0;
    double pruneBelow_;
    double pruneShare_;
};

CChain::CChain(const CCombatSetup& setup, const CExactBudget& budget, CExactOdds& odds)
    : setup_(setup), budget_(budget), odds_(odds), count_(setup.count), pruneBelow_(budget.errorBound * 1e-6),
      pruneShare_(budget.errorBound / 2)
{
    left.resize(count_);
    shots.resize(count_);
    kept.resize(MAX_RACE);
    survival.assign(MAX_RACE, 0);
    std::vector<int> raceShips(MAX_RACE, 0);
    for (int p = 0; p < count_; ++p) {
        left[p].assign(static_cast<std::size_t>(setup.startLeft[p]) + 1, 0);
        raceShips[setup.races[p]] += setup.startLeft[p];
    }
    for (int r = 0; r < MAX_RACE; ++r)
        kept[r].assign(static_cast<std::size_t>(raceShips[r]) + 1, 0);
    armed_ = setup.armed;
    width_ = count_ + static_cast<int>(armed_.size());
    const std::size_t targets = setup.targets.size();
    killingDraws_.resize(setup.attackers.size() * targets);
    threat_.resize(killingDraws_.size());
    for (std::size_t a = 0; a < setup.attackers.size(); ++a)
        for (std::size_t t = 0; t < targets; ++t) {
            killingDraws_[a * targets + t] = KillingDraws(setup, static_cast<int>(a), static_cast<int>(t));
            threat_[a * targets + t] = setup.Threat(static_cast<int>(a), static_cast<int>(t));
        }
    int mostUnfired = 0;
    for (const int p : armed_)
        mostUnfired += setup.startLeft[p];
    buckets_.assign(static_cast<std::size_t>(mostUnfired) + 1, CStateMap(width_));
    volleys_[0] = CStateMap(width_);
    volleys_[1] = CStateMap(width_);
    scratch_.resize(width_);
    fired_.resize(width_);
}

void CChain::Held(bool added)
{
    if (!added)
        return;
    ++held_;
    odds_.peakStates = std::max(odds_.peakStates, held_);
}

void CChain::Released(CStateMap& map)
{
    held_ -= map.Size();
    map.Release();
}

void CChain::Run()
{
    CStateMap states(width_);
    std::vector<Count> start(width_, 0);
    for (int p = 0; p < count_; ++p)
        start[p] = static_cast<Count>(setup_.startLeft[p]);
    Held(states.Add(start.data(), 1.0));
    for (long round = 1; !states.Empty() && !Stopped(); ++round) {
        if (round > budget_.rounds) {
            Stop(ExactStop::Rounds);
            return;
        }
        FightRound(round, states);
        // Once the battles still going on weigh no more than the error left to spend,
        // they are left out: the rest of the odds is decided.
        double going = 0;
        for (std::size_t i = 0; i < states.Size(); ++i)
            going += states.Mass(i);
        if (!states.Empty() && going <= budget_.errorBound - pruned_) {
            pruned_ += going;
            Released(states);
        }
    }
    odds_.errorBound = pruned_;
}

int CChain::Unfired(const Count* state) const
{
    int total = 0;
    for (std::size_t j = 0; j < armed_.size(); ++j)
        total += state[count_ + j];
    return total;
}

// Armed participants fire as many ships as they have left; a round ends when every
// ship has fired.
void CChain::FightRound(long round, CStateMap& states)
{
    for (std::size_t i = 0; i < states.Size(); ++i) {
        std::copy_n(states.State(i), width_, scratch_.begin());
        for (std::size_t j = 0; j < armed_.size(); ++j)
            scratch_[count_ + j] = scratch_[armed_[j]];
        Held(buckets_[Unfired(scratch_.data())].Add(scratch_.data(), states.Mass(i)));
    }
    Released(states);
    for (std::size_t unfired = buckets_.size() - 1; unfired > 0 && !Stopped(); --unfired) {
        CStateMap bucket = std::move(buckets_[unfired]);
        buckets_[unfired] = CStateMap(width_);
        for (std::size_t i = 0; i < bucket.Size() && !Stopped(); ++i)
            Expand(bucket.State(i), bucket.Mass(i), static_cast<int>(unfired));
        Released(bucket);
    }
    CStateMap& ended = buckets_[0];
    for (std::size_t i = 0; i < ended.Size() && !Stopped(); ++i) {
        if (GoesOn(ended.State(i)))
            Held(states.Add(ended.State(i), ended.Mass(i)));
        else
            Absorb(ended.State(i), ended.Mass(i), round + 1);
    }
    Released(ended);
}

// The choice of the firing ship: a draw mod the total unfired, walked through the
// armed participants in table order.
void CChain::Expand(const Count* state, double mass, int unfired)
{
    if (++odds_.work > budget_.work) {
        Stop(ExactStop::Work);
        return;
    }
    if (budget_.cancel != nullptr && budget_.cancel->load(std::memory_order_relaxed)) {
        Stop(ExactStop::Cancelled);
        return;
    }
    if (held_ > budget_.states) {
        Stop(ExactStop::States);
        return;
    }
    if (held_ * BytesPerState(width_) > budget_.memoryBytes) {
        Stop(ExactStop::Memory);
        return;
    }
    if (Pruned(mass))
        return;
    std::vector<Count>& fired = fired_;
    std::copy_n(state, width_, fired.begin());
    std::int64_t first = 0;
    for (std::size_t j = 0; j < armed_.size(); ++j) {
        const int ships = state[count_ + j];
        if (ships == 0)
            continue;
        const std::int64_t draws = DrawsInto(first, ships, unfired);
        first += ships;
        --fired[count_ + j];
        Volley(armed_[j], fired, mass * static_cast<double>(draws) * kDraw);
        ++fired[count_ + j];
    }
}

// The guns of one ship, one after the other, while it has a target it can damage.
void CChain::Volley(int a, std::vector<Count>& state, double mass)
{
    const int guns = setup_.fighters[a].guns;
    if (guns <= 0 || !Threatens(a, state.data())) {
        Settle(state.data(), mass);
        return;
    }
    const auto settle = [this](const Count* s, double m) { Settle(s, m); };
    if (guns == 1) {
        Shoot(a, state.data(), mass, settle);
        return;
    }
    CStateMap* now = &volleys_[0];
    CStateMap* next = &volleys_[1];
    now->Add(state.data(), mass);
    for (int gun = 0; gun < guns && !now->Empty(); ++gun) {
        // A ship of very many guns is a long volley: the budget holds within it too.
        if (odds_.work > budget_.work) {
            Stop(ExactStop::Work);
            break;
        }
        if (held_ + now->Size() > budget_.states) {
            Stop(ExactStop::States);
            break;
        }
        const bool last = gun + 1 == guns;
        for (std::size_t i = 0; i < now->Size(); ++i) {
            const Count* s = now->State(i);
            if (Pruned(now->Mass(i)))
                continue;
            if (!Threatens(a, s))
                Settle(s, now->Mass(i));
            else if (last)
                Shoot(a, s, now->Mass(i), settle);
            else
                Shoot(a, s, now->Mass(i), [next](const Count* after, double m) { next->Add(after, m); });
        }
        now->Clear();
        std::swap(now, next);
    }
    for (std::size_t i = 0; i < now->Size(); ++i)
        Settle(now->State(i), now->Mass(i));
    now->Clear();
}

// Mass too small to follow is left out while the share of the error bound for it lasts.
bool CChain::Pruned(double mass)
{
    if (mass >= pruneBelow_ || pruned_ + mass > pruneShare_)
        return false;
    pruned_ += mass;
    return true;
}

// One gun: the target by a draw mod the total ships, drawn again while it falls on a
// participant that may not be shot at; the kill test; after a kill, whether the ship
// destroyed had fired yet.
template <class Sink> void CChain::Shoot(int a, const Count* state, double mass, Sink&& sink)
{
    ++odds_.work;
    std::int64_t total = 0;
    for (int t = 0; t < count_; ++t)
        total += state[t];
    const CCombatSetup::CFighter& attacker = setup_.fighters[a];
    const std::uint32_t targetRaces = setup_.targetRaces[setup_.races[a]];
    std::int64_t accepted = 0;
    std::int64_t first = 0;
    for (int t = 0; t < count_; ++t) {
        if (state[t] > 0 && (targetRaces >> setup_.races[t] & 1) != 0)
            accepted += DrawsInto(first, state[t], total);
        first += state[t];
    }
    const std::size_t targetClasses = setup_.targets.size();
    std::vector<Count>& after = scratch_;
    double heldByAll = 0; // the shots the shields hold leave the state as it is: added once
    first = 0;
    for (int t = 0; t < count_; ++t) {
        const int ships = state[t];
        if (ships == 0)
            continue;
        const std::int64_t draws = DrawsInto(first, ships, total);
        first += ships;
        if ((targetRaces >> setup_.races[t] & 1) == 0)
            continue;
        const CCombatSetup::CFighter& target = setup_.fighters[t];
        const double shot = mass * static_cast<double>(draws) / static_cast<double>(accepted);
        shots[a].shotsFired += shot;
        shots[t].shotsTaken += shot;
        const int killing = killingDraws_[static_cast<std::size_t>(attacker.attackerClass) * targetClasses +
                                          target.targetClass];
        const double held = shot * (kDrawSpan - killing) * kDraw;
        const double killed = shot * killing * kDraw;
        shots[t].shieldsHeld += held;
        heldByAll += held;
        if (killing == 0)
            continue;
        shots[a].kills += killed;
        const int unfired = target.armedIndex >= 0 ? state[count_ + target.armedIndex] : 0;
        const std::int64_t notFired = DrawsInto(0, unfired, ships);
        std::copy_n(state, width_, after.begin());
        --after[t];
        if (notFired < kDrawSpan)
            sink(after.data(), killed * static_cast<double>(kDrawSpan - notFired) * kDraw);
        if (notFired > 0) {
            --after[count_ + target.armedIndex];
            sink(after.data(), killed * static_cast<double>(notFired) * kDraw);
        }
    }
    if (heldByAll > 0)
        sink(state, heldByAll);
}

void CChain::Settle(const Count* state, double mass)
{
    Held(buckets_[Unfired(state)].Add(state, mass));
}

void CChain::Absorb(const Count* state, double mass, long length)
{
    int raceShips[MAX_RACE] = {};
    bool takesPart[MAX_RACE] = {};
    for (int p = 0; p < count_; ++p) {
        left[p][state[p]] += mass;
        raceShips[setup_.races[p]] += state[p];
        takesPart[setup_.races[p]] = true;
    }
    for (int r = 0; r < MAX_RACE; ++r) {
        if (!takesPart[r])
            continue;
        kept[r][raceShips[r]] += mass;
        if (raceShips[r] > 0)
            survival[r] += mass;
    }
    if (lengths.size() <= static_cast<std::size_t>(length))
        lengths.resize(static_cast<std::size_t>(length) + 1, 0);
    lengths[length] += mass;
}

bool CChain::Threatens(int a, const Count* state) const
{
    const std::size_t row =
        static_cast<std::size_t>(setup_.fighters[a].attackerClass) * setup_.targets.size();
    for (int t = 0; t < count_; ++t)
        if (state[t] > 0 && threat_[row + setup_.fighters[t].targetClass])
            return true;
    return false;
}

// Whether an armed participant with ships left can damage a live one it may shoot at.
bool CChain::GoesOn(const Count* state) const
{
    for (const int a : armed_)
        if (state[a] > 0 && Threatens(a, state))
            return true;
    return false;
}

} // namespace

namespace {

// The bound on the states of the set-up: the ships left of every participant that can
// lose ships, from 0 to its number, and the unfired of every armed one, up to its left.
// Infinity as soon as it passes the limit, so that a battle of very many groups is
// judged after a few of them.
double StateBound(const CCombatSetup& setup, double limit = std::numeric_limits<double>::infinity())
{
    std::vector<bool> attackerPresent(setup.attackers.size(), false);
    for (int p = 0; p < setup.count; ++p)
        if (setup.fighters[p].attackerClass >= 0 && setup.startLeft[p] > 0)
            attackerPresent[setup.fighters[p].attackerClass] = true;
    std::vector<signed char> damageable(setup.targets.size(), -1); // by target class, once known
    double within = 1;                                             // within a round
    double between = 1;
    for (int p = 0; p < setup.count; ++p) {
        const CCombatSetup::CFighter& fighter = setup.fighters[p];
        signed char& known = damageable[fighter.targetClass];
        if (known < 0) {
            known = 0;
            for (std::size_t a = 0; a < setup.attackers.size() && known == 0; ++a)
                known = attackerPresent[a] && setup.Threat(static_cast<int>(a), fighter.targetClass);
        }
        const double ships = setup.startLeft[p];
        const bool armed = fighter.armedIndex >= 0;
        if (known != 0) {
            between *= ships + 1;
            within *= armed ? (ships + 1) * (ships + 2) / 2 : ships + 1;
        } else if (armed) {
            within *= ships + 1;
        }
        if (within + between > limit)
            return std::numeric_limits<double>::infinity();
    }
    return within + between;
}

// A battle whose bound is this many times the budget's states is refused at once. The
// bound lies far above the states a battle holds (under a hundredth of it for two
// groups of a hundred ships, where most of the mass is pruned), but it grows with the
// same ships and groups: beyond this, filling the budget would take minutes.
constexpr double kBeyondHope = 64;

} // namespace

double EstimateExactStates(const CBattle& battle)
{
    return StateBound(CCombatSetup(battle.Races()));
}

CExactOdds ComputeExactOdds(const CBattle& battle, const CExactBudget& budget)
{
    CExactOdds odds;
    const CCombatSetup setup(battle.Races());
    std::int64_t ships = 0;
    for (int p = 0; p < setup.count; ++p)
        ships += setup.startLeft[p];
    if (ships > kExactMostShips) {
        odds.stop = ExactStop::TooManyShips;
        return odds;
    }
    const double hopeless = kBeyondHope * static_cast<double>(budget.states);
    if (StateBound(setup, hopeless) > hopeless) {
        odds.stop = ExactStop::Estimate;
        return odds;
    }
    std::unordered_map<const CGroup*, int> participant;
    for (int p = 0; p < setup.count; ++p)
        participant.emplace(setup.participants[p], p);
    try {
        CChain chain(setup, budget, odds);
        if (setup.count > 0)
            chain.Run();
        if (!odds.Complete())
            return odds;
        odds.lengths = setup.count > 0 ? COddsDistribution(0, chain.lengths) : COddsDistribution::Certain(1);
        const CRaceTable& table = battle.Races();
        for (int r = 0; r < table.raceCount; ++r) {
            const CRace& race = *table.races[r];
            CExactRaceOdds& raceOdds = odds.races.emplace_back();
            std::int64_t bystanders = 0; // ships of a race that does not take part
            bool takesPart = false;
            for (const auto& group : race.groups) {
                CExactGroupOdds& groupOdds = raceOdds.groups.emplace_back();
                const auto at = participant.find(group.get());
                if (at == participant.end()) {
                    groupOdds.left = COddsDistribution::Certain(std::max(group->ships, 0));
                    bystanders += std::max(group->ships, 0);
                    continue;
                }
                takesPart = true;
                groupOdds = chain.shots[at->second];
                groupOdds.left = COddsDistribution(0, chain.left[at->second]);
            }
            if (takesPart) {
                raceOdds.kept = COddsDistribution(0, chain.kept[r]);
                raceOdds.survival = chain.survival[r];
            } else {
                raceOdds.kept = COddsDistribution::Certain(bystanders);
                raceOdds.survival = bystanders > 0 ? 1 : 0;
            }
        }
    } catch (const std::bad_alloc&) {
        odds = CExactOdds();
        odds.stop = ExactStop::SystemMemory;
    }
    return odds;
}
