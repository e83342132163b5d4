#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/battlechanges.h"
#include "forces/battleforces.h"
#include "results/statistics.h"

// The changes that the operations of the battle make (battle/battle.h), each holding
// the other side of what it changes; an operation makes its change by exchanging it.

// A group at its index within its race, or out of the battle, held here with its
// statistics.
class CGroupPlace : public CBattleChanges::CChange {
public:
    // A group to put in.
    CGroupPlace(int race, int index, std::unique_ptr<CGroup> group, CGroupStatistics statistics);
    // The group there, to take out.
    CGroupPlace(int race, int index);
    void Exchange(CBattleForces& forces, CBattleStatistics& statistics) override;

private:
    int race_;
    int index_;
    std::unique_ptr<CGroup> group_; // null while the group is in the battle
    CGroupStatistics statistics_;
};

// The values of a group, and its statistics, which start again with them.
class CGroupValuesChange : public CBattleChanges::CChange {
public:
    CGroupValuesChange(int race, int index, const CGroup& group, CGroupStatistics statistics);
    void Exchange(CBattleForces& forces, CBattleStatistics& statistics) override;

private:
    int race_;
    int index_;
    CGroup group_;
    CGroupStatistics statistics_;
};

// Whether a race is at war with another.
class CRelationChange : public CBattleChanges::CChange {
public:
    CRelationChange(int race, int toward, bool atWar);
    void Exchange(CBattleForces& forces, CBattleStatistics& statistics) override;

private:
    int race_;
    int toward_;
    bool atWar_;
};

// A race at its index, or out of the battle, held here with its groups, their
// statistics, its designs, and the relations of every race as they were with it.
class CRacePlace : public CBattleChanges::CChange {
public:
    // A new race to put in, with no groups or designs.
    CRacePlace(int index, std::unique_ptr<CRace> race);
    // The race there, to take out.
    explicit CRacePlace(int index);
    void Exchange(CBattleForces& forces, CBattleStatistics& statistics) override;

private:
    int index_;
    std::unique_ptr<CRace> race_; // null while the race is in the battle
    CRaceStatistics statistics_;
    CTakenShipTypes designs_;
    // Of every race, the race itself among them, before it was taken out; none before that.
    std::vector<std::array<bool, MAX_RACE>> relations_;
};

// A design new to the battle, in it or held here.
class CDesignPlace : public CBattleChanges::CChange {
public:
    // The design to put in after every other.
    CDesignPlace(std::string key, std::unique_ptr<CShipType> design, std::size_t place);
    void Exchange(CBattleForces& forces, CBattleStatistics& statistics) override;

private:
    std::string key_;
    CTakenShipTypes held_; // empty while the design is in the battle
};

// The values of a design, and the statistics of its groups, which start again with them.
class CDesignValuesChange : public CBattleChanges::CChange {
public:
    struct CGroupAt {
        int race;
        int group;
        CGroupStatistics statistics;
    };
    CDesignValuesChange(std::string key, const CShipDesign& design, std::vector<CGroupAt> groups);
    void Exchange(CBattleForces& forces, CBattleStatistics& statistics) override;

private:
    std::string key_;
    CShipDesign design_;
    std::vector<CGroupAt> groups_;
};

// The statistics, all of them.
class CStatisticsChange : public CBattleChanges::CChange {
public:
    explicit CStatisticsChange(CBattleStatistics statistics);
    void Exchange(CBattleForces& forces, CBattleStatistics& statistics) override;
    bool OfForces() const override { return false; }

private:
    CBattleStatistics statistics_;
};

// The forces and the statistics, all of them.
class CBattleReplacement : public CBattleChanges::CChange {
public:
    CBattleReplacement(CBattleForces forces, CBattleStatistics statistics);
    void Exchange(CBattleForces& forces, CBattleStatistics& statistics) override;

private:
    CBattleForces forces_;
    CBattleStatistics statistics_;
};

// The battles fought since the statistics were before: the battle holds the statistics
// after them.
CBattleChanges StatisticsChangedFrom(CBattleStatistics before);
