#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/checkedalloc.h"
#include "engine/combatengine.h"
#include "engine/combatobserver.h"
#include "engine/killpowers.h"
#include "random/battlerandom.h"
#include "random/seededstream.h"
#include "results/statistics.h"

// One battle. The rules fix every random draw and its order; the set-up holds what does
// not depend on the draws, so a shot costs its draws, a few lookups in small tables and
// short counts through running sums. Why every shortcut draws exactly what the rules
// draw, and which test guards each point: docs/engine.md.

namespace {

// The kill test of a shot read from the set-up's table of pairs of classes.
class CTablePairs {
public:
    explicit CTablePairs(const CCombatSetup& setup)
        : thresholds_(setup.killThresholds.data()), targets_(static_cast<int>(setup.targets.size()))
    {
    }
    template <class Stream>
    bool Kills(const CCombatSetup::CFighter& attacker, const CCombatSetup::CFighter& target, Stream& stream) const
    {
        const int threshold =
            thresholds_[static_cast<std::size_t>(attacker.attackerClass) * targets_ + target.targetClass];
        if (threshold < 0)
            return threshold == CCombatSetup::kKillsWithoutDraw;
        // A draw is below twice the span: one subtraction is its remainder, off the
        // division's longer path to the branch that a kill takes.
        static_assert(kDrawSpan <= 2 * CKillPowers::kSpan);
        const int draw = stream.Next();
        return (draw >= CKillPowers::kSpan ? draw - CKillPowers::kSpan : draw) < threshold;
    }

private:
    const std::int16_t* thresholds_;
    int targets_;
};

// The kill test worked out shot by shot, for battles of too many classes to tabulate.
class CRulePairs {
public:
    explicit CRulePairs(const CCombatSetup& setup) : setup_(setup), powers_(KillPowers()) {}
    template <class Stream>
    bool Kills(const CCombatSetup::CFighter& attacker, const CCombatSetup::CFighter& target, Stream& stream) const
    {
        const CCombatSetup::CAttacker& a = setup_.attackers[attacker.attackerClass];
        if (!a.hasGuns)
            return false;
        if (target.killDefence == 0)
            return true;
        return powers_.Power(stream.Next()) < a.attack / target.killDefence;
    }

private:
    const CCombatSetup& setup_;
    const CKillPowers& powers_;
};

// A battle that nobody follows: every call compiles to nothing but the pace shown and
// the stop asked for.
struct CUnobserved {
    CBattlePace* pace;
    const std::atomic<bool>* halted;
    long shots = 0;
    void RoundStarted(long round)
    {
        if (pace == nullptr)
            return;
        shots = 0;
        pace->shots.store(0, std::memory_order_relaxed);
        pace->round.store(round, std::memory_order_relaxed);
    }
    bool Halted() const { return halted != nullptr && halted->load(std::memory_order_relaxed); }
    void Shot(int, int)
    {
        if (pace != nullptr)
            pace->shots.store(++shots, std::memory_order_relaxed);
    }
    void ShotEnded(bool) {}
    void RoundEnded(const int*) {}
};

// A battle followed by an observer, which reads the groups of the forces and, after
// every round, the ships alive of each.
class CObserved {
public:
    CObserved(CCombatObserver& observer, const CCombatSetup& setup, const CRaceTable& forces)
        : observer_(observer), setup_(setup), forces_(forces)
    {
        for (const CGroupSlot& slot : setup_.groupSlots)
            groupsLeft_.push_back(slot.restingLeft);
    }
    void RoundStarted(long round) { observer_.RoundStarted(round); }
    static bool Halted() { return false; }
    void Shot(int a, int t)
    {
        const auto& races = forces_.races;
        observer_.Shot(*races[setup_.races[a]], *setup_.participants[a], *races[setup_.races[t]],
                       *setup_.participants[t]);
    }
    void ShotEnded(bool destroyed) { observer_.ShotEnded(destroyed); }
    void RoundEnded(const int* left)
    {
        for (std::size_t g = 0; g < groupsLeft_.size(); ++g)
            if (const int p = setup_.groupSlots[g].participant; p >= 0)
                groupsLeft_[g] = left[p];
        observer_.RoundEnded(forces_, groupsLeft_);
    }

private:
    CCombatObserver& observer_;
    const CCombatSetup& setup_;
    const CRaceTable& forces_;
    std::vector<int> groupsLeft_;
};

// Debug builds recount the tables after every change and stop at the first that does
// not hold what the counts say, where the fault is made rather than where it shows.
// A recount walks every participant, so battles of more than a few thousand are
// recounted after every round instead: after every change, a battle of the largest
// file would take days.
#if defined(NDEBUG)
constexpr bool kSelfCheck = false;
#else
constexpr bool kSelfCheck = true;
#endif
constexpr int kCheckedAfterEveryChange = 4096; // participants

// Of a table of firing ships that is a row: bit e set when entry e is marked.
std::uint32_t RowMarks(const std::uint8_t* marks, const CDrawTree& table)
{
    std::uint32_t bits = 0;
    if (table.IsRow())
        for (int e = 0; e < table.Entries(); ++e)
            bits |= std::uint32_t{marks[e]} << e;
    return bits;
}

void SelfCheck(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "combat engine self-check failed: %s\n", what);
        std::abort();
    }
}

} // namespace

template <class Stream>
const CBattleOutcome& CCombatEngine::Fight(const CCombatSetup& setup, Stream& stream,
                                           CCombatObserver* observer, const CRaceTable* forces)
{
    outcome_.length = 1;
    outcome_.left.assign(setup.startLeft.begin(), setup.startLeft.end());
    outcome_.counts.assign(setup.count, CShotCounts());
    if (setup.count == 0)
        return outcome_;
    if (unfiredSize_ < setup.count) {
        unfired_.reset(static_cast<int*>(
            CheckedZeroAlloc(setup.count, sizeof(int), alloc_site::kBattle, alloc_site::kUnfired)));
        unfiredSize_ = setup.count;
    }
    ships_ = setup.startShips;
    unfiredSums_.Attach(static_cast<int>(setup.armed.size()), setup.narrowFiring, setup.modes);
    threats_ = setup.startThreats;
    cover_ = setup.startCover;
    classReady_ = setup.startReady;
    liveAttackers_ = setup.startLiveAttackers;
    readyArmed_.resize(setup.armed.size());

    if (observer != nullptr) {
        CObserved observed(*observer, setup, *forces);
        outcome_.length = setup.pairTable ? FightRounds(setup, CTablePairs(setup), stream, observed)
                                          : FightRounds(setup, CRulePairs(setup), stream, observed);
    } else {
        CUnobserved unobserved{paceShown_, halted_};
        outcome_.length = setup.pairTable ? FightRounds(setup, CTablePairs(setup), stream, unobserved)
                                          : FightRounds(setup, CRulePairs(setup), stream, unobserved);
    }
    return outcome_;
}

template <class Pairs, class Stream, class Observer>
long CCombatEngine::FightRounds(const CCombatSetup& setup, const Pairs& pairs, Stream& battleStream,
                                Observer& observer)
{
    // Drawn from a copy whose address reaches no call, so that it stays in a register:
    // the stores into the tables could otherwise be writing into it, and every draw
    // would wait for a load.
    Stream stream = battleStream;
    const int count = setup.count;
    const CCombatSetup::CFighter* fighters = setup.fighters.data();
    const int* races = setup.races.get();
    const int* armed = setup.armed.data();
    int* left = outcome_.left.data();
    int* unfired = unfired_.get();
    CShotCounts* counts = outcome_.counts.data();
    const int* classReady = classReady_.data();
    const std::uint8_t* readyArmed = readyArmed_.data();
    CChoiceTable ships(ships_);
    CDrawTree unfiredTable(unfiredSums_);
    const bool runsInMask = setup.runsInMask;
    const std::uint64_t* targetRunsOf = setup.targetRuns;
    const bool checkEveryChange = kSelfCheck && count <= kCheckedAfterEveryChange;
    const std::int64_t loopShare = std::clamp(setup.modes.rowLoopShare, 1, CEngineModes::kRowLoopShareLimit);
    long round = 1;
    bool goOn = true;
    while (goOn) {
        observer.RoundStarted(round);
        // Ships not yet fired in this round whose class has a target it can damage. Once
        // none is left, every choice of the round fires nothing, and the numbers that
        // choose them are drawn and nothing else.
        for (int p = 0; p < count; ++p)
            unfired[p] = fighters[p].armedIndex >= 0 ? left[p] : 0;
        long ready = MarkReady(setup, unfired);
        unfiredSums_.Fill(unfired, armed);
        unfiredTable.Refilled(unfiredSums_);
        // The row's marks of the ready entries, and whether the choices are drawn in the
        // row's loop: made at the start of the round and again when a class idles, the
        // share of ready ships changing slowly otherwise.
        std::uint32_t readyRow = 0;
        bool rowLoop = false;
        const auto markRow = [&] {
            readyRow = RowMarks(readyArmed, unfiredTable);
            rowLoop = unfiredTable.IsRow() && ready * loopShare <= unfiredTable.Total();
        };
        markRow();
        const auto checkChoice = [&](int entry, bool fires) {
            SelfCheck(unfiredTable.Holds(unfired, armed), "firing ships");
            SelfCheck(ready == Ready(setup, unfired), "ships ready to fire");
            SelfCheck(fires == (classReady[fighters[armed[entry]].attackerClass] != 0), "ready firing ships");
        };
        while (ready > 0) {
            // A stop ends the battle here, unfinished, for its caller to pass over: a
            // round of millions of ships lasts too long to wait for.
            if (observer.Halted())
                return round;
            int entry;
            if (rowLoop) [[unlikely]] {
                // The choices up to the next that fires, in a loop of their own.
                entry = unfiredTable.DrawReadyFromRow(stream, readyRow, unfired, armed,
                                                      [&observer] { return observer.Halted(); });
                if (entry < 0)
                    return round;
                --ready;
                if (checkEveryChange)
                    checkChoice(entry, true);
            } else {
                entry = unfiredTable.DrawAndTake(stream);
                const bool fires = readyArmed[entry] != 0;
                ready -= fires;
                --unfired[armed[entry]];
                if (checkEveryChange)
                    checkChoice(entry, fires);
                // A ship whose class has nothing left to damage costs its choice's draws alone.
                if (!fires)
                    continue;
            }
            const int a = armed[entry];
            const CCombatSetup::CFighter& attacker = fighters[a];
            const int race = races[a];
            for (int gun = 0; gun < attacker.guns; ++gun) {
                // A kill of its gun before may have left its class without a target.
                if (gun > 0 && classReady[attacker.attackerClass] == 0)
                    break;
                // The race of the run a number falls into decides whether it is refused.
                int run;
                std::int64_t r;
                if (runsInMask) {
                    const std::uint64_t targetRuns = targetRunsOf[race];
                    r = ships.DrawAccepted(
                        stream, [targetRuns](int n) { return (targetRuns >> n & 1) != 0; }, run);
                } else {
                    const std::uint32_t targetRaces = setup.targetRaces[race];
                    r = ships.DrawAccepted(
                        stream, [&](int n) { return (targetRaces >> setup.shipsLayout.RunKey(n) & 1) != 0; },
                        run);
                }
                const int t = ships.EntryIn(run, r);
                observer.Shot(a, t);
                const CCombatSetup::CFighter& target = fighters[t];
                ++counts[a].shotsFired;
                ++counts[t].shotsTaken;
                if (pairs.Kills(attacker, target, stream)) {
                    // Whether the destroyed ship had not fired yet in this round.
                    if (DrawMod(stream.Next(), left[t]) < unfired[t]) {
                        --unfired[t];
                        ready -= readyArmed[target.armedIndex];
                        unfiredTable.Take(target.armedIndex);
                    }
                    ++counts[a].kills;
                    ships.Take(t);
                    // A class left without a target makes its ships not yet fired not
                    // ready, and the row's marks change with it.
                    if (--left[t] == 0) {
                        if (const CIdling idling = Destroyed(setup, t, unfired); idling.any) {
                            ready -= idling.ready;
                            markRow();
                        }
                    }
                    if (checkEveryChange) {
                        SelfCheck(unfiredTable.Holds(unfired, armed), "firing ships after a kill");
                        SelfCheck(ready == Ready(setup, unfired), "ships ready to fire after a kill");
                        SelfCheck(ships.Holds(left), "ships");
                    }
                    observer.ShotEnded(true);
                } else {
                    ++counts[t].shieldsHeld;
                    observer.ShotEnded(false);
                }
            }
        }
        stream.Skip(static_cast<std::uint64_t>(DrawsCountingDown(unfiredTable.Total())));
        if (kSelfCheck) {
            SelfCheck(unfiredTable.Holds(unfired, armed), "firing ships after the round");
            SelfCheck(ships.Holds(left), "ships after the round");
            SelfCheck(Ready(setup, unfired) == 0, "no ship ready to fire after the round");
            SelfCheck(ThreatsHold(setup), "live attackers and their targets");
        }
        goOn = GoesOn();
        observer.RoundEnded(left);
        ++round;
    }
    battleStream = stream;
    return round;
}

// The last ship of t is gone: it is no longer a target for anyone, nor an attacker.
// The ships not yet fired that the attacker classes it leaves without a target had ready,
// and whether it left any class so.
CCombatEngine::CIdling CCombatEngine::Destroyed(const CCombatSetup& setup, int t, const int* unfired)
{
    const CCombatSetup::CFighter& fighter = setup.fighters[t];
    if (fighter.attackerClass >= 0)
        --liveAttackers_[fighter.attackerClass];
    CIdling idling;
    if (setup.threatRanges) {
        for (int k = setup.rangeStart[fighter.targetClass]; k < setup.rangeStart[fighter.targetClass + 1]; ++k) {
            const CCombatSetup::CThreatRange& range = setup.ranges[k];
            CThreatCover& cover = cover_[range.cover];
            cover.Add(range.first, range.end, -1);
            for (int leaf; (leaf = cover.TakeUncovered()) >= 0;)
                idling.Add(Idled(setup, setup.rangeClasses[range.cover][leaf], unfired));
        }
        return idling;
    }
    for (std::size_t a = 0; a < threats_.size(); ++a)
        if (setup.Threat(static_cast<int>(a), fighter.targetClass) && --threats_[a] == 0)
            idling.Add(Idled(setup, static_cast<int>(a), unfired));
    return idling;
}

// The attacker class has no target left that it can damage: its entries of the table of
// firing ships are no longer ready. Their ships not yet fired.
long CCombatEngine::Idled(const CCombatSetup& setup, int attackerClass, const int* unfired)
{
    classReady_[attackerClass] = 0;
    long lost = 0;
    for (int k = setup.classEntryStart[attackerClass]; k < setup.classEntryStart[attackerClass + 1]; ++k) {
        const int e = setup.classEntries[k];
        lost += readyArmed_[e] != 0 ? unfired[setup.armed[e]] : 0;
        readyArmed_[e] = 0;
    }
    return lost;
}

// Marks the entries of the table of firing ships whose class has a target it can
// damage; the ships not yet fired among them.
long CCombatEngine::MarkReady(const CCombatSetup& setup, const int* unfired)
{
    long ready = 0;
    for (std::size_t e = 0; e < setup.armed.size(); ++e) {
        const int p = setup.armed[e];
        const bool marked = classReady_[setup.fighters[p].attackerClass] != 0;
        readyArmed_[e] = marked;
        ready += marked ? unfired[p] : 0;
    }
    return ready;
}

// The ships not yet fired in this round whose class has a target it can damage, counted
// participant by participant: the self-check of the marks and of the count kept.
long CCombatEngine::Ready(const CCombatSetup& setup, const int* unfired) const
{
    long ready = 0;
    for (int p = 0; p < setup.count; ++p)
        if (const int c = setup.fighters[p].attackerClass; c >= 0 && classReady_[c] != 0)
            ready += unfired[p];
    return ready;
}

// Whether the counts of live attackers and of the live targets each can damage are those
// that the ships left give.
bool CCombatEngine::ThreatsHold(const CCombatSetup& setup) const
{
    std::vector<int> threats(liveAttackers_.size(), 0);
    std::vector<int> liveAttackers(liveAttackers_.size(), 0);
    for (int p = 0; p < setup.count; ++p) {
        if (outcome_.left[p] == 0)
            continue;
        const CCombatSetup::CFighter& fighter = setup.fighters[p];
        if (fighter.attackerClass >= 0)
            ++liveAttackers[fighter.attackerClass];
        for (std::size_t a = 0; a < threats.size(); ++a)
            threats[a] += setup.Threat(static_cast<int>(a), fighter.targetClass);
    }
    for (std::size_t a = 0; a < threats.size(); ++a)
        if ((threats[a] > 0) != (classReady_[a] != 0))
            return false;
    if (setup.threatRanges) {
        for (std::size_t c = 0; c < cover_.size(); ++c)
            for (int leaf = 0; leaf < cover_[c].Leaves(); ++leaf)
                if (cover_[c].Count(leaf) != threats[setup.rangeClasses[c][leaf]])
                    return false;
    } else if (threats != threats_) {
        return false;
    }
    return liveAttackers == liveAttackers_;
}

// The battle goes on while an armed participant with ships left can damage a live
// participant that it may shoot at.
bool CCombatEngine::GoesOn() const
{
    for (std::size_t a = 0; a < classReady_.size(); ++a)
        if (liveAttackers_[a] > 0 && classReady_[a] != 0)
            return true;
    return false;
}

template const CBattleOutcome& CCombatEngine::Fight(const CCombatSetup&, CClassicStream&, CCombatObserver*,
                                                    const CRaceTable*);
template const CBattleOutcome& CCombatEngine::Fight(const CCombatSetup&, CSeededStream&, CCombatObserver*,
                                                    const CRaceTable*);
