#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/choicetable.h"
#include "engine/enginemodes.h"
#include "engine/threatcover.h"
#include "forces/race.h"
#include "results/statistics.h"

struct CGroup;

// Everything a battle of the forces needs that no draw changes: who takes part and in
// which order, who may shoot at whom, who can hurt whom and the kill odds of every
// pair, and the tables the choices are made from. It depends only on the forces, so a
// batch works it out once and every battle of the batch, on any thread, reads it.
//
// Participants that share a race, a design and the technology that matters fall into
// one class as attackers and one as targets; the facts of pairs are kept per pair of
// classes, so that battles of very many groups of a few designs do not pay for the
// square of their groups.
class CCombatSetup {
public:
    explicit CCombatSetup(const CRaceTable& forces, const CEngineModes& modes = CEngineModes());
    CCombatSetup(const CCombatSetup&) = delete;
    CCombatSetup& operator=(const CCombatSetup&) = delete;

    struct CFreeArray {
        void operator()(void* block) const { std::free(block); }
    };
    template <class T> using CArray = std::unique_ptr<T[], CFreeArray>;

    struct CFighter {
        int guns;          // attacks of the design; a negative number fires none
        int attackerClass; // -1 for a participant that is not armed
        int targetClass;
        int armedIndex; // entry in the table of firing ships, -1 when not armed
        // The defence of its target class as ShotKills sees it, beside what a shot at it
        // reads anyway: with too many classes to tabulate, the kill test divides by it.
        double killDefence;
    };
    struct CAttacker {
        int race;
        bool hasGuns;
        double attack;
    };
    struct CTarget {
        int race;
        double killDefence;   // as ShotKills sees it
        double damageDefence; // as CanDamage sees it
    };
    // The outcome of a shot without a draw, or the number of draws (mod 20000) that kill.
    static constexpr int kKillsWithoutDraw = -1;
    static constexpr int kMissesWithoutDraw = -2;

    int count = 0; // participants
    CArray<const CGroup*> participants;
    CArray<int> races;
    std::vector<CGroupSlot> groupSlots; // where each group's outcome is
    std::vector<int> startLeft;         // ships at the start
    std::vector<CFighter> fighters;
    std::vector<int> armed;                   // the participant of each entry of the table of firing ships
    std::uint32_t targetRaces[MAX_RACE] = {}; // bit k of entry i: race i may shoot at race k
    std::vector<CAttacker> attackers;
    std::vector<CTarget> targets;
    // The kill threshold of every pair of classes (attacker × targets + target), when the
    // classes are few enough to keep them; otherwise the engine works it out shot by shot.
    std::vector<std::int16_t> killThresholds;
    bool pairTable = false;
    std::vector<int> startLiveAttackers; // per attacker class: its participants with ships
    std::vector<int> startReady; // per attacker class: whether it has a live target it can damage
    // The entries of the table of firing ships of each attacker class: those of class a
    // from classEntries[classEntryStart[a]] on.
    std::vector<int> classEntryStart;
    std::vector<int> classEntries;
    // The live targets each attacker class can damage, either counted per class (few
    // classes) or as threat ranges (many): then the classes of a race with guns stand
    // in the order of their attacks (rangeClasses, one cover per race), and the classes
    // that can damage a target class are a stretch of that order for every race that
    // may shoot at it.
    bool threatRanges = false;
    std::vector<int> startThreats; // per attacker class, when counted
    struct CThreatRange {
        int cover;
        int first;
        int end;
    };
    std::vector<int> rangeStart; // per target class: its ranges from ranges[rangeStart[t]] on
    std::vector<CThreatRange> ranges;
    std::vector<std::vector<int>> rangeClasses; // per cover: the attacker class of each leaf
    std::vector<CThreatCover> startCover;       // per cover: the live targets over each leaf
    CChoiceLayout shipsLayout;           // runs by race
    // Bit r of entry i: race i may shoot at run r of the ships, when there are no more
    // runs than bits (the runs of a race are cut only where a count passes 32 bits).
    bool runsInMask = false;
    std::uint64_t targetRuns[MAX_RACE] = {};
    CChoiceSums startShips;
    bool narrowFiring = true; // the sums of the armed ships fit 32 bits
    CEngineModes modes;       // those the set-up was made in

    // Whether the attacker may shoot at the target and can damage it.
    bool Threat(int attacker, int target) const;
    int KillThreshold(int attacker, int target) const;

private:
    void ChooseParticipants(const CRaceTable& table);
    void Classify();
    void PreparePairs(const CEngineModes& modes);
    void PrepareThreats(const CEngineModes& modes);
    void PrepareThreatRanges(const std::vector<int>& liveTargets);
    void PrepareTables(const CEngineModes& modes);
};
