#pragma once

#include <atomic>
#include <vector>

#include "engine/battlepace.h"
#include "engine/choicetable.h"
#include "engine/combatsetup.h"
#include "engine/drawtree.h"
#include "forces/group.h"
#include "results/statistics.h"

class CCombatObserver;
struct CRaceTable;

struct CBattleOutcome {
    long length = 1; // rounds fought plus 1
    std::vector<int> left;
    std::vector<CShotCounts> counts;
};

// Fights battles of a set-up. It holds the working memory of a battle, kept from one
// battle to the next so that battles of the same forces allocate nothing; one engine
// per thread that fights.
class CCombatEngine {
public:
    // Fights one battle drawing from the stream. The observer, when given, follows every
    // round and shot and reads the groups of the forces, whose left the engine brings up
    // to date after every round.
    template <class Stream>
    const CBattleOutcome& Fight(const CCombatSetup& setup, Stream& stream,
                                CCombatObserver* observer = nullptr, const CRaceTable* forces = nullptr);
    // Where the battles fought publish how far they have come, so that another thread
    // can show that a long battle goes on (none: nowhere).
    void ShowPaceTo(CBattlePace* pace) { paceShown_ = pace; }
    // A battle fought while the flag is set ends at once, unfinished: its outcome is not
    // a battle's to record.
    void StopWhen(const std::atomic<bool>* halted) { halted_ = halted; }

private:
    template <class Pairs, class Stream, class Observer>
    long FightRounds(const CCombatSetup& setup, const Pairs& pairs, Stream& stream, Observer& observer);
    // What a destruction did to the ships ready to fire: those of the classes it left
    // without a target, and whether it left any.
    struct CIdling {
        long ready = 0;
        bool any = false;
        void Add(long lost)
        {
            ready += lost;
            any = true;
        }
    };
    CIdling Destroyed(const CCombatSetup& setup, int t, const int* unfired);
    long Idled(const CCombatSetup& setup, int attackerClass, const int* unfired);
    bool GoesOn() const;
    bool ThreatsHold(const CCombatSetup& setup) const;
    long Ready(const CCombatSetup& setup, const int* unfired) const;
    long MarkReady(const CCombatSetup& setup, const int* unfired);

    CBattleOutcome outcome_;
    CCombatSetup::CArray<int> unfired_; // per participant: ships that have not fired in this round
    int unfiredSize_ = 0;
    CChoiceSums ships_;         // left of every participant
    CDrawTreeSums unfiredSums_; // unfired of every armed participant
    std::vector<int> threats_;             // per attacker class: live targets it can damage, when counted
    std::vector<CThreatCover> cover_;      // the same as threat ranges, when not counted
    std::vector<int> classReady_;      // per attacker class: whether it has a target it can damage
    std::vector<int> liveAttackers_;
    // Per entry of the table of firing ships: whether its class has a target it can damage.
    std::vector<std::uint8_t> readyArmed_;
    CBattlePace* paceShown_ = nullptr;
    const std::atomic<bool>* halted_ = nullptr;
};
