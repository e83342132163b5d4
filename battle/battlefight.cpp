#include <memory>

#include "battle/battle.h"
#include "engine/combatengine.h"
#include "engine/combatsetup.h"
#include "random/battlerandom.h"
#include "random/seededstream.h"

// The battle's side of fighting: the set-up it keeps for its forces, the stream a
// battle draws from and the statistics its outcome goes to; the engine fights.

const CCombatSetup& CBattle::CombatSetup()
{
    if (combatSetup_ == nullptr || setupRevision_ != forcesRevision_) {
        combatSetup_ = std::make_shared<const CCombatSetup>(forces_.raceTable);
        setupRevision_ = forcesRevision_;
    }
    return *combatSetup_;
}

template <class Stream>
void CBattle::FightWith(const CCombatSetup& setup, Stream& stream, CCombatObserver* observer,
                        CBattlePace* pace)
{
    // One engine per thread: its working memory serves every battle the thread fights.
    thread_local CCombatEngine engine;
    engine.ShowPaceTo(pace);
    const CBattleOutcome& outcome = engine.Fight(setup, stream, observer, &forces_.raceTable);
    RecordBattle(setup.groupSlots, outcome.length, outcome.left.data(), outcome.counts.data());
}

template void CBattle::FightWith(const CCombatSetup&, CClassicStream&, CCombatObserver*, CBattlePace*);
template void CBattle::FightWith(const CCombatSetup&, CSeededStream&, CCombatObserver*, CBattlePace*);

void CBattle::Fight(CCombatObserver* observer, CBattlePace* pace)
{
    CClassicStream stream{random_.state};
    FightWith(CombatSetup(), stream, observer, pace);
    random_.state = stream.state;
}

void CBattle::FightSeeded(std::uint64_t seed, std::uint64_t firstBattle, CCombatObserver* observer,
                          CBattlePace* pace)
{
    CSeededStream stream(seed, firstBattle + static_cast<std::uint64_t>(statistics_.battleCount));
    FightWith(CombatSetup(), stream, observer, pace);
}
