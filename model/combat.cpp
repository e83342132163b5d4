#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/battle.h"
#include "model/battlerandom.h"
#include "model/checkedalloc.h"
#include "model/combatobserver.h"
#include "model/shipmath.h"
#include "model/statistics.h"

// One battle. The rules fix every random draw and its order, so the work that does
// not depend on the draws (who may shoot at whom, who can hurt whom, the kill odds of
// every pair) is done once per battle, and a shot costs its draws and a few lookups in
// small tables.

namespace {

constexpr int kExponentSpan = 20000;
constexpr int kDrawSpan = 32768;
// Up to this many participants the facts of every pair are worked out in advance
// (4 bytes a pair); beyond it they are worked out shot by shot.
constexpr int kPairTableLimit = 512;

// 4.0 raised to every exponent that RandomExponent can give, indexed by the draw mod
// 20000. The powers rise with the index, so a shot with a given ratio kills exactly
// when the draw mod 20000 is below the number of powers under that ratio.
class CKillPowers {
public:
    CKillPowers()
    {
        for (int k = 0; k < kExponentSpan; ++k)
            power_[k] = std::pow(kKillBase, ExponentOf(k));
        for (int k = 1; k < kExponentSpan; ++k)
            increasing_ = increasing_ && power_[k - 1] < power_[k];
    }
    // The kill threshold below is exact only when the powers strictly increase.
    bool Increasing() const { return increasing_; }
    double Power(int draw) const { return power_[draw % kExponentSpan]; }
    // How many powers lie below the ratio (none for a ratio that is not a number).
    int CountBelow(double ratio) const
    {
        return static_cast<int>(std::lower_bound(power_, power_ + kExponentSpan, ratio) - power_);
    }

private:
    double power_[kExponentSpan];
    bool increasing_ = true;
};

const CKillPowers& KillPowers()
{
    static const CKillPowers powers;
    return powers;
}

__extension__ using Wide = unsigned __int128;

// n mod total for a total beyond the reach of one draw: n is combined from as many
// draws as it takes to cover the total (n = n × 32768 + draw), so that every entry of
// the walk can be reached.
std::int64_t CombinedDrawBelow(std::uint32_t& state, std::int64_t total)
{
    Wide n = 0;
    Wide cover = 1;
    do {
        n = n * kDrawSpan + static_cast<unsigned>(CBattleRandom::Step(state));
        cover *= kDrawSpan;
    } while (cover < static_cast<Wide>(total));
    return static_cast<std::int64_t>(n % static_cast<Wide>(total));
}

// Counts laid end to end in table order, as the walks of the rules see them: each entry
// holds the sum of the counts up to and including its own. The entry that a number r
// below the total falls into is the first whose sum exceeds r, that is the number of
// sums not above r: counted without the unpredictable branches of a walk. A total of
// ships changes far less often than it is drawn from, so n mod total is a multiplication
// by its reciprocal, worked out whenever the total changes (exact for every draw and
// every total up to 32768, which has been checked for all of them).
class CRunningSums {
public:
    void Attach(std::int64_t* sums, int count)
    {
        sums_ = sums;
        count_ = count;
    }
    void Fill(const int* counts)
    {
        std::int64_t sum = 0;
        for (int i = 0; i < count_; ++i)
            sums_[i] = sum += counts[i];
        TotalChanged();
    }
    std::int64_t Total() const { return sums_[count_ - 1]; }
    // Draws as the rules do (one draw while it reaches every entry) and returns the
    // entry that the number falls into.
    int Draw(std::uint32_t& state) const
    {
        const std::int64_t total = Total();
        if (total > kDrawSpan)
            return Find(CombinedDrawBelow(state, total));
        const std::uint32_t scaled = reciprocal_ * static_cast<std::uint32_t>(CBattleRandom::Step(state));
        return Find(static_cast<std::int64_t>((std::uint64_t{scaled} * divisor_) >> 32));
    }
    // One less in the count of the entry.
    void Take(int entry)
    {
        for (int i = entry; i < count_; ++i)
            --sums_[i];
        TotalChanged();
    }

private:
    int Find(std::int64_t r) const
    {
        int entry = 0;
        for (int i = 0; i < count_; ++i)
            entry += sums_[i] <= r;
        return entry;
    }
    void TotalChanged()
    {
        const std::int64_t total = Total();
        if (total <= 0 || total > kDrawSpan)
            return;
        divisor_ = static_cast<std::uint32_t>(total);
        reciprocal_ = ~std::uint32_t{0} / divisor_ + 1;
    }

    std::int64_t* sums_ = nullptr;
    int count_ = 0;
    std::uint32_t divisor_ = 1;
    std::uint32_t reciprocal_ = 0;
};

// Whether t may be shot at by a, by the races: a's race is at war with t's, or t's race
// is at war with a's and brings an armed group.
struct CRaceRules {
    bool valid[MAX_RACE][MAX_RACE] = {};
};

// What the engine keeps of one participant besides the three tables of the rules.
struct CFighter {
    int guns = 0;       // attacks of the design; a negative number fires none
    bool armed = false; // weaponsTech > 0: gets shots every round
    bool hasGuns = false;
    double attack = 0;
    double killDefence = 0;   // as ShotKills sees it
    double damageDefence = 0; // as CanDamage sees it
    Counter shotsFired = 0;
    Counter kills = 0;
    Counter shotsTaken = 0;
    Counter shieldsHeld = 0;
};

// The outcome of a shot without a draw, or the number of draws (mod 20000) that kill.
constexpr int kKillsWithoutDraw = -1;
constexpr int kMissesWithoutDraw = -2;

int KillThreshold(const CFighter& a, const CFighter& t)
{
    if (!a.hasGuns)
        return kMissesWithoutDraw;
    if (t.killDefence == 0)
        return kKillsWithoutDraw;
    return KillPowers().CountBelow(a.attack / t.killDefence);
}

bool Damages(const CFighter& a, const CFighter& t)
{
    return a.hasGuns && CanDamageWith(a.attack, t.killDefence, t.damageDefence);
}

// Working memory of a battle, kept from one battle to the next so that battles of the
// same size allocate nothing but the three tables.
struct CScratch {
    std::vector<int> left;
    std::vector<std::int64_t> shipSums;
    std::vector<std::int64_t> unfiredSums;
    std::vector<CFighter> fighters;
    std::vector<int> armed; // the armed participants, in table order
    // Pair tables (participant a fires at participant t: entry a × count + t).
    struct CPair {
        std::int16_t killThreshold;
        bool valid;
        bool threat; // valid and damageable
    };
    std::vector<CPair> pairs;
    std::vector<int> threats;
};

CScratch& Scratch()
{
    static CScratch scratch;
    return scratch;
}

class CCombat {
public:
    CCombat(CBattle& battle, CCombatObserver* observer)
        : battle_(battle), observer_(observer), scratch_(Scratch())
    {
    }
    ~CCombat()
    {
        std::free(participants_);
        std::free(unfired_);
        std::free(races_);
    }
    CCombat(const CCombat&) = delete;
    CCombat& operator=(const CCombat&) = delete;

    // Sets up and fights the battle; the length to record.
    long Fight();

private:
    // Pair facts worked out before the battle.
    class CTablePairs {
    public:
        explicit CTablePairs(CCombat& c);
        bool Valid(int a, int t) const { return pairs_[Index(a, t)].valid; }
        bool Threat(int a, int t) const { return pairs_[Index(a, t)].threat; }
        bool Kills(int a, int t, std::uint32_t& state) const
        {
            const int threshold = pairs_[Index(a, t)].killThreshold;
            if (threshold < 0)
                return threshold == kKillsWithoutDraw;
            return CBattleRandom::Step(state) % kExponentSpan < threshold;
        }

    private:
        std::size_t Index(int a, int t) const { return static_cast<std::size_t>(a) * count_ + t; }
        int count_;
        CScratch::CPair* pairs_;
    };

    // Pair facts worked out shot by shot, for battles of very many groups.
    class CRulePairs {
    public:
        explicit CRulePairs(CCombat& c) : c_(c) {}
        bool Valid(int a, int t) const { return c_.rules_.valid[c_.races_[a]][c_.races_[t]]; }
        bool Threat(int a, int t) const { return Valid(a, t) && Damages(c_.fighters_[a], c_.fighters_[t]); }
        bool Kills(int a, int t, std::uint32_t& state) const
        {
            const CFighter& attacker = c_.fighters_[a];
            const CFighter& target = c_.fighters_[t];
            if (!attacker.hasGuns)
                return false;
            if (target.killDefence == 0)
                return true;
            return KillPowers().Power(CBattleRandom::Step(state)) < attacker.attack / target.killDefence;
        }

    private:
        const CCombat& c_;
    };

    void ChooseParticipants();
    void PrepareFighters();
    template <class Pairs> void FightRounds(const Pairs& pairs);
    template <class Pairs> void CountThreats(const Pairs& pairs);
    template <class Pairs> void Destroyed(const Pairs& pairs, int t);
    bool GoesOn() const;
    void StoreLeft() const;
    void StoreOutcome() const;
    void ObserveShot(int a, int t) const;

    CBattle& battle_;
    CCombatObserver* observer_; // null for a battle without a log
    CScratch& scratch_;
    CRaceRules rules_;
    int count_ = 0;
    CGroup** participants_ = nullptr;
    int* unfired_ = nullptr;
    int* races_ = nullptr;
    int* left_ = nullptr;
    CFighter* fighters_ = nullptr;
    const int* armedBegin_ = nullptr; // the armed participants
    const int* armedEnd_ = nullptr;
    int* threats_ = nullptr;   // per participant: live participants it may shoot at and can damage
    CRunningSums ships_;       // of left
    CRunningSums unfiredSums_; // of unfired
    long round_ = 1;
};

long CCombat::Fight()
{
    for (const auto& race : battle_.raceTable.races)
        for (const auto& group : race->groups)
            group->left = std::max(group->ships, 0); // fewer than 0 ships fight as none
    ChooseParticipants();
    if (count_ == 0)
        return round_;
    PrepareFighters();
    if (count_ <= kPairTableLimit && KillPowers().Increasing())
        FightRounds(CTablePairs(*this));
    else
        FightRounds(CRulePairs(*this));
    StoreOutcome();
    return round_;
}

// Groups g and h are partners when g is armed and g's race is at war with h's, or h is
// armed and h's race is at war with g's. Every group with a partner takes part, then
// every other group of a race that takes part, as a target.
void CCombat::ChooseParticipants()
{
    const CRaceTable& table = battle_.raceTable;
    const int raceCount = table.raceCount;
    bool hasGroups[MAX_RACE] = {};
    bool hasArmed[MAX_RACE] = {};
    for (int i = 0; i < raceCount; ++i) {
        hasGroups[i] = table.races[i]->groupCount > 0;
        for (const auto& group : table.races[i]->groups)
            hasArmed[i] = hasArmed[i] || group->weaponsTech > 0;
    }
    bool unarmedHasPartner[MAX_RACE] = {};
    bool armedHasPartner[MAX_RACE] = {};
    for (int i = 0; i < raceCount; ++i) {
        for (int k = 0; k < raceCount; ++k) {
            const bool war = battle_.AtWar(i, k) != 0;
            const bool warBack = battle_.AtWar(k, i) != 0;
            unarmedHasPartner[i] = unarmedHasPartner[i] || (warBack && hasArmed[k]);
            armedHasPartner[i] = armedHasPartner[i] || (warBack && hasArmed[k]) || (war && hasGroups[k]);
            rules_.valid[i][k] = war || (warBack && hasArmed[k]);
        }
    }

    int partners[MAX_RACE] = {};
    int others[MAX_RACE] = {};
    for (int i = 0; i < raceCount; ++i) {
        for (const auto& group : table.races[i]->groups) {
            const bool partner = group->weaponsTech > 0 ? armedHasPartner[i] : unarmedHasPartner[i];
            ++(partner ? partners[i] : others[i]);
        }
        count_ += partners[i];
        if (partners[i] > 0)
            count_ += others[i];
    }
    if (count_ == 0)
        return;

    participants_ = static_cast<CGroup**>(
        CheckedZeroAlloc(count_, sizeof(CGroup*), alloc_site::kBattle, alloc_site::kParticipants));
    unfired_ =
        static_cast<int*>(CheckedZeroAlloc(count_, sizeof(int), alloc_site::kBattle, alloc_site::kUnfired));
    races_ =
        static_cast<int*>(CheckedZeroAlloc(count_, sizeof(int), alloc_site::kBattle, alloc_site::kRaces));
    int p = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < raceCount; ++i) {
            if (partners[i] == 0)
                continue;
            for (const auto& group : table.races[i]->groups) {
                const bool partner = group->weaponsTech > 0 ? armedHasPartner[i] : unarmedHasPartner[i];
                if (partner != (pass == 0))
                    continue;
                participants_[p] = group.get();
                races_[p] = i;
                ++p;
            }
        }
    }
}

void CCombat::PrepareFighters()
{
    scratch_.left.assign(count_, 0);
    scratch_.shipSums.resize(count_);
    scratch_.unfiredSums.resize(count_);
    ships_.Attach(scratch_.shipSums.data(), count_);
    unfiredSums_.Attach(scratch_.unfiredSums.data(), count_);
    scratch_.fighters.assign(count_, CFighter());
    scratch_.armed.clear();
    left_ = scratch_.left.data();
    fighters_ = scratch_.fighters.data();
    for (int p = 0; p < count_; ++p) {
        const CGroup& group = *participants_[p];
        CFighter& fighter = fighters_[p];
        left_[p] = group.left;
        fighter.guns = group.type->attacks;
        fighter.armed = group.weaponsTech > 0;
        fighter.hasGuns = HasGuns(*group.type);
        fighter.attack = Attack(group.weaponsTech, group.type->weapons);
        fighter.killDefence = KillDefence(group);
        fighter.damageDefence = DamageDefence(group);
        if (fighter.armed)
            scratch_.armed.push_back(p);
    }
    ships_.Fill(left_);
    armedBegin_ = scratch_.armed.data();
    armedEnd_ = armedBegin_ + scratch_.armed.size();
    scratch_.threats.assign(count_, 0);
    threats_ = scratch_.threats.data();
}

CCombat::CTablePairs::CTablePairs(CCombat& c) : count_(c.count_)
{
    std::vector<CScratch::CPair>& table = c.scratch_.pairs;
    table.assign(static_cast<std::size_t>(count_) * count_, CScratch::CPair{0, false, false});
    pairs_ = table.data();
    for (const int* a = c.armedBegin_; a != c.armedEnd_; ++a) {
        for (int t = 0; t < count_; ++t) {
            CScratch::CPair& pair = pairs_[Index(*a, t)];
            pair.valid = c.rules_.valid[c.races_[*a]][c.races_[t]];
            if (!pair.valid)
                continue;
            pair.killThreshold = static_cast<std::int16_t>(KillThreshold(c.fighters_[*a], c.fighters_[t]));
            pair.threat = Damages(c.fighters_[*a], c.fighters_[t]);
        }
    }
}

template <class Pairs> void CCombat::CountThreats(const Pairs& pairs)
{
    for (const int* a = armedBegin_; a != armedEnd_; ++a)
        for (int t = 0; t < count_; ++t)
            if (left_[t] > 0 && pairs.Threat(*a, t))
                ++threats_[*a];
}

// The last ship of t is gone: it is no longer a target for anyone.
template <class Pairs> void CCombat::Destroyed(const Pairs& pairs, int t)
{
    for (const int* a = armedBegin_; a != armedEnd_; ++a)
        if (pairs.Threat(*a, t))
            --threats_[*a];
}

template <class Pairs> void CCombat::FightRounds(const Pairs& pairs)
{
    CountThreats(pairs);
    std::uint32_t state = CBattleRandom::state;
    bool goOn = true;
    while (goOn) {
        if (observer_ != nullptr)
            observer_->RoundStarted(round_);
        for (int p = 0; p < count_; ++p)
            unfired_[p] = fighters_[p].armed ? left_[p] : 0;
        unfiredSums_.Fill(unfired_);
        while (unfiredSums_.Total() > 0) {
            const int a = unfiredSums_.Draw(state);
            --unfired_[a];
            unfiredSums_.Take(a);
            CFighter& attacker = fighters_[a];
            for (int gun = 0; gun < attacker.guns && threats_[a] > 0; ++gun) {
                int t;
                do
                    t = ships_.Draw(state);
                while (!pairs.Valid(a, t));
                if (observer_ != nullptr)
                    ObserveShot(a, t);
                CFighter& target = fighters_[t];
                ++attacker.shotsFired;
                ++target.shotsTaken;
                if (pairs.Kills(a, t, state)) {
                    // Whether the destroyed ship had not fired yet in this round.
                    if (CBattleRandom::Step(state) % left_[t] < unfired_[t]) {
                        --unfired_[t];
                        unfiredSums_.Take(t);
                    }
                    ++attacker.kills;
                    ships_.Take(t);
                    if (--left_[t] == 0)
                        Destroyed(pairs, t);
                    if (observer_ != nullptr)
                        observer_->ShotEnded(true);
                } else {
                    ++target.shieldsHeld;
                    if (observer_ != nullptr)
                        observer_->ShotEnded(false);
                }
            }
        }
        goOn = GoesOn();
        if (observer_ != nullptr) {
            StoreLeft();
            observer_->RoundEnded(battle_);
        }
        ++round_;
    }
    CBattleRandom::state = state;
}

// The battle goes on while an armed participant with ships left can damage a live
// participant that it may shoot at.
bool CCombat::GoesOn() const
{
    for (const int* a = armedBegin_; a != armedEnd_; ++a)
        if (left_[*a] > 0 && threats_[*a] > 0)
            return true;
    return false;
}

void CCombat::ObserveShot(int a, int t) const
{
    const auto& races = battle_.raceTable.races;
    observer_->Shot(*races[races_[a]], *participants_[a], *races[races_[t]], *participants_[t]);
}

void CCombat::StoreLeft() const
{
    for (int p = 0; p < count_; ++p)
        participants_[p]->left = left_[p];
}

void CCombat::StoreOutcome() const
{
    StoreLeft();
    for (int p = 0; p < count_; ++p) {
        CGroup& group = *participants_[p];
        const CFighter& fighter = fighters_[p];
        group.shotsFired += fighter.shotsFired;
        group.kills += fighter.kills;
        group.shotsTaken += fighter.shotsTaken;
        group.shieldsHeld += fighter.shieldsHeld;
    }
}

} // namespace

void CBattle::Fight(CCombatObserver* observer)
{
    long length;
    {
        CCombat combat(*this, observer);
        length = combat.Fight();
    }
    RecordBattle(raceTable, length);
}
