#pragma once

#include <memory>
#include <vector>

class CBattleStatistics;
struct CBattleForces;

// Changes made to a battle, kept so that they can be taken back and made again: what
// each operation changed (a group added, a group's old values, a race deleted with its
// groups, designs and relations, the statistics before a Clear Statistics, ...), never
// the whole battle.
class CBattleChanges {
public:
    // One change. It holds the other side of what it changed: exchanging that with the
    // battle makes the change, takes it back and makes it again.
    class CChange {
    public:
        virtual ~CChange() = default;
        virtual void Exchange(CBattleForces& forces, CBattleStatistics& statistics) = 0;
        // False when it changes the statistics alone.
        virtual bool OfForces() const { return true; }
    };

    CBattleChanges();
    ~CBattleChanges();
    CBattleChanges(CBattleChanges&&) noexcept;
    CBattleChanges& operator=(CBattleChanges&&) noexcept;

    bool empty() const { return changes_.empty(); }
    void Add(std::unique_ptr<CChange> change);
    void Append(CBattleChanges&& later);
    // Exchanges every change with the forces and statistics of a battle (battle/battle.h
    // takes them back and makes them again): backward, the last first, on the battle as
    // the changes left it, or forward, the first first. Whether any changed the forces.
    enum class Direction { Backward, Forward };
    bool Exchange(CBattleForces& forces, CBattleStatistics& statistics, Direction direction);

private:
    std::vector<std::unique_ptr<CChange>> changes_;
};
