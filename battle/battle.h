#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/battlechanges.h"
#include "battle/messages.h"
#include "engine/battlepace.h"
#include "forces/battleforces.h"
#include "results/statistics.h"

class CCombatObserver;
class CCombatSetup;
struct CBattleRandom;
struct CBattleFigures;

// The battle: the forces (races, relations, designs, groups) and beside them the
// statistics of the battles fought with them. A document holds one for its whole
// life. Reading and writing files is textio's; drawing the tables is the tables'.
//
// The forces change only through the operations below. Each that changes anything
// raises the revision, and so does every battle recorded and every Clear Statistics
// that clears anything: whoever keeps something made from the battle compares
// revisions to know whether it still holds. An operation that changes a group (or
// the design of groups) clears those groups' statistics, so that every figure stays
// true of the battles it describes. While a recorder (below) records, every change
// of the forces and every Clear Statistics is kept in it as what it changed, so that
// it can be taken back and made again. Its owner hands it the classic generator it
// draws from, which outlives it.
class CBattle {
public:
    explicit CBattle(CBattleRandom& random);
    ~CBattle();
    CBattle(const CBattle&) = delete;
    CBattle& operator=(const CBattle&) = delete;

    const CBattleForces& Forces() const { return forces_; }
    const CRaceTable& Races() const { return forces_.raceTable; }
    const CShipTypeMap& ShipTypes() const { return forces_.shipTypes; }
    const CBattleStatistics& Statistics() const { return statistics_; }
    std::uint64_t Revision() const { return revision_; }
    // Raised by the changes of the forces alone.
    std::uint64_t ForcesRevision() const { return forcesRevision_; }

    // Races, relations, designs and groups.
    void Clear();
    // Makes this battle hold what from holds: the same forces and statistics.
    void CopyFrom(const CBattle& from);
    // Index of the race, or none when the battle already holds MAX_RACE races (which is
    // reported to messages, as a race named "Your" is).
    std::optional<int> AddRace(const std::string& name, CMessageSink& messages);
    std::optional<int> FindRace(const std::string& name) const;
    // The index the race had, or none when there is no such race.
    std::optional<int> DeleteRace(const std::string& name);
    bool AtWar(int a, int b) const; // a toward b; no race is at war with itself
    void SetAtWar(int a, int b, bool atWar);
    // Stores the design, replacing the race's design of that name; true when it is new.
    bool AddShipType(const CShipDesign& design);
    const CShipType* FindShipType(const std::string& name, const std::string& race) const;
    // Index of the new group within its race; none (and no group) when the race or the design
    // is missing, which is reported to messages (MissingShipType).
    std::optional<int> CreateGroup(int race, const CGroupValues& values, CMessageSink& messages);
    // Gives the group new values and the defence the editor worked out for them; false
    // (and nothing changed) when they are the values it has, or the design is missing.
    bool SetGroup(int race, int group, const CGroupValues& values, double defence);
    void DeleteGroup(int race, int group);

    // The classic generator of the battle, shared with every battle of its owner.
    CBattleRandom& Random() const { return random_; }

    // Fights one battle drawing from the battle's generator and adds its outcome to the
    // statistics; the observer, when given, follows every round and shot, and the battle
    // publishes how far it has come to the pace, when given, so that another thread can
    // show that a long battle goes on.
    void Fight(CCombatObserver* observer = nullptr, CBattlePace* pace = nullptr);
    // The same with the draws of a seeded batch: battle k since Clear Statistics, number
    // firstBattle + k of the seed's sequence, draws from its own stream made from the
    // seed and that number, and the generator stays as it is.
    void FightSeeded(std::uint64_t seed, std::uint64_t firstBattle = 0, CCombatObserver* observer = nullptr,
                     CBattlePace* pace = nullptr);
    // Fights one battle of a set-up made from these forces (with modes of its own, say)
    // drawing from the stream, and adds its outcome to the statistics.
    template <class Stream>
    void FightWith(const CCombatSetup& setup, Stream& stream, CCombatObserver* observer = nullptr,
                   CBattlePace* pace = nullptr);
    // Adds one battle fought with the forces as they are (its length, and the left and
    // counts of each participant), or the statistics of battles fought apart, after
    // the battles already recorded.
    void RecordBattle(const std::vector<CGroupSlot>& slots, long length, const int* left,
                      const CShotCounts* counts);
    void AddStatistics(const CBattleStatistics& later);
    void ClearStatistics();
    // Takes the changes back, the last first, on the battle as they left it.
    void Undo(CBattleChanges& changes);
    // Makes the changes again, the first first, on the battle as Undo left it.
    void Redo(CBattleChanges& changes);

    // What the engine works out from the forces before it fights: kept from one battle
    // to the next and made anew when the forces have changed.
    const CCombatSetup& CombatSetup();

private:
    friend class CBattleRecorder;

    // Makes the change, and keeps it in the recording, if any.
    void Make(std::unique_ptr<CBattleChanges::CChange> change);
    void Changed(bool forces)
    {
        forcesRevision_ += forces ? 1 : 0;
        ++revision_;
    }

    CBattleForces forces_;
    CBattleStatistics statistics_;
    CBattleRandom& random_;
    std::uint64_t revision_ = 0;
    std::uint64_t forcesRevision_ = 0;
    std::shared_ptr<const CCombatSetup> combatSetup_; // made at setupRevision_ of the forces
    std::uint64_t setupRevision_ = 0;
    CBattleChanges* recording_ = nullptr;
};

// Keeps every change of the battle's forces and every Clear Statistics made while it
// records (battles fought are not kept: whoever fights them keeps the statistics
// before). A recorder made while another records is within it: what it has not taken
// back or finished with goes to the other when it ends.
class CBattleRecorder {
public:
    explicit CBattleRecorder(CBattle& battle);
    ~CBattleRecorder();
    CBattleRecorder(const CBattleRecorder&) = delete;
    CBattleRecorder& operator=(const CBattleRecorder&) = delete;

    // Takes back every change recorded so far and forgets it; the recording goes on.
    void TakeBack();
    // Stops recording; the changes recorded, which the recorder it was within does not get.
    CBattleChanges Finish();

private:
    CBattle& battle_;
    CBattleChanges* outer_;
    CBattleChanges changes_;
    bool recording_ = true;
};

// Everything shown of the battles fought since the last Clear Statistics
// (results/figures.h), from the battle's statistics and the sizes of its groups.
CBattleFigures BattleFigures(const CBattle& battle);
