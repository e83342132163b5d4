#pragma once

#include <vector>

#include "model/choicetable.h"
#include "model/combatsetup.h"
#include "model/group.h"

class CBattle;
class CCombatObserver;

// What one battle did to each participant of its set-up.
struct CShotCounts {
    Counter shotsFired = 0;
    Counter kills = 0;
    Counter shotsTaken = 0;
    Counter shieldsHeld = 0;
};

struct CBattleOutcome {
    long length = 1; // rounds fought plus 1
    std::vector<int> left;
    std::vector<CShotCounts> counts;
};

// Stores the outcome of a battle of the set-up in the battle's groups (every group's
// left, the participants' counters; left and counts per participant) and adds it to
// the statistics.
void RecordOutcome(CBattle& battle, const CCombatSetup& setup, long length, const int* left,
                   const CShotCounts* counts);

// Fights one battle of the set-up (made from the battle's forces) drawing from the
// stream, and stores and adds its outcome as RecordOutcome does; CBattle::Fight with
// the battle's own set-up.
template <class Stream>
void FightWith(CBattle& battle, const CCombatSetup& setup, Stream& stream,
               CCombatObserver* observer = nullptr);

// Sets every group's left to its ships, as a battle starts (fewer than 0 fight as none).
void ResetLeft(CBattle& battle);

// Fights battles of a set-up. It holds the working memory of a battle, kept from one
// battle to the next so that battles of the same forces allocate nothing; one engine
// per thread that fights.
class CCombatEngine {
public:
    // Fights one battle drawing from the stream. The observer, when given, follows every
    // round and shot and reads the groups of the battle, whose left the engine brings up
    // to date after every round.
    template <class Stream>
    const CBattleOutcome& Fight(const CCombatSetup& setup, Stream& stream,
                                CCombatObserver* observer = nullptr, const CBattle* battle = nullptr);

private:
    template <class Pairs, class Stream, class Observer>
    long FightRounds(const CCombatSetup& setup, const Pairs& pairs, Stream& stream, Observer& observer);
    template <class Pairs> void Destroyed(const CCombatSetup& setup, const Pairs& pairs, int t);
    bool GoesOn() const;
    template <class Pairs> bool ThreatsHold(const CCombatSetup& setup, const Pairs& pairs) const;

    CBattleOutcome outcome_;
    CCombatSetup::CArray<int> unfired_; // per participant: ships that have not fired in this round
    int unfiredSize_ = 0;
    CChoiceSums ships_;        // left of every participant
    CChoiceSums unfiredSums_;  // unfired of every participant
    std::vector<int> threats_; // per attacker class: live targets it can damage
    std::vector<int> liveAttackers_;
};
