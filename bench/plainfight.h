#pragma once

// The rules written plainly but competently for the participants of a battle: the
// engine's speed is measured against it. Counts per participant in flat arrays, every
// choice a walk over them, per participant the number of live targets it may shoot at
// and can damage (counted down when a participant loses its last ship), and the draws of
// a round's remaining choices passed over once no ship left to fire can damage anything.
// No table of classes or pairs, no running sums, no modes: what a battle costs when
// nothing stands between the rules and their draws but the arithmetic of the shot.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/roundedpow.h"
#include "engine/combatengine.h"
#include "engine/combatsetup.h"
#include "forces/race.h"
#include "forces/shipmath.h"
#include "forces/shiptype.h"
#include "results/statistics.h"

namespace bench {

class CPlainFight {
public:
    // The participants, their order and their races as the set-up found them; everything
    // else from the groups and the relations of the forces.
    CPlainFight(const CCombatSetup& setup, const CRaceTable& forces) : count_(setup.count)
    {
        bool armedRace[MAX_RACE] = {};
        for (int p = 0; p < count_; ++p)
            armedRace[setup.races[p]] = armedRace[setup.races[p]] || setup.participants[p]->weaponsTech > 0;
        for (int i = 0; i < forces.raceCount; ++i)
            for (int k = 0; k < forces.raceCount; ++k)
                mayShoot_[i][k] = forces.AtWar(i, k) || (forces.AtWar(k, i) && armedRace[k]);
        for (int p = 0; p < count_; ++p) {
            const CGroup& group = *setup.participants[p];
            participants_.push_back({setup.races[p], group.type->attacks, group.weaponsTech > 0,
                                     HasGuns(*group.type), Attack(group.weaponsTech, group.type->weapons),
                                     KillDefence(group), DamageDefence(group)});
            startLeft_.push_back(setup.startLeft[p]);
        }
        for (int a = 0; a < count_; ++a) {
            int threats = 0;
            for (int t = 0; t < count_; ++t)
                threats += startLeft_[t] > 0 && Damages(a, t);
            startThreats_.push_back(threats);
        }
    }

    // One battle drawn from the stream: the rounds fought plus 1, and the ships left and
    // the shots counted of every participant.
    template <class Stream> const CBattleOutcome& Fight(Stream& stream)
    {
        outcome_.length = 1;
        outcome_.left = startLeft_;
        outcome_.counts.assign(count_, CShotCounts());
        if (count_ == 0)
            return outcome_;
        threats_ = startThreats_;
        unfired_.resize(count_);
        int* left = outcome_.left.data();
        int* unfired = unfired_.data();
        CShotCounts* counts = outcome_.counts.data();
        std::int64_t totalShips = 0;
        for (int p = 0; p < count_; ++p)
            totalShips += left[p];
        long round = 1;
        bool goOn = true;
        while (goOn) {
            std::int64_t totalUnfired = 0;
            std::int64_t ready = 0; // ships not yet fired that can damage something
            for (int p = 0; p < count_; ++p) {
                unfired[p] = participants_[p].armed ? left[p] : 0;
                totalUnfired += unfired[p];
                ready += threats_[p] > 0 ? unfired[p] : 0;
            }
            while (ready > 0) {
                const int a = Walk(unfired, Below(stream, totalUnfired));
                --unfired[a];
                --totalUnfired;
                if (threats_[a] == 0)
                    continue;
                --ready;
                const CParticipant& attacker = participants_[a];
                for (int gun = 0; gun < attacker.guns && threats_[a] > 0; ++gun) {
                    int t;
                    do
                        t = Walk(left, Below(stream, totalShips));
                    while (!mayShoot_[attacker.race][participants_[t].race]);
                    ++counts[a].shotsFired;
                    ++counts[t].shotsTaken;
                    if (!Kills(attacker, participants_[t], stream)) {
                        ++counts[t].shieldsHeld;
                        continue;
                    }
                    if (stream.Next() % left[t] < unfired[t]) {
                        --unfired[t];
                        --totalUnfired;
                        ready -= threats_[t] > 0;
                    }
                    ++counts[a].kills;
                    --totalShips;
                    if (--left[t] == 0)
                        ready -= LastShipLost(t);
                }
            }
            stream.Skip(DrawsChoosingDown(totalUnfired));
            goOn = false;
            for (int p = 0; p < count_ && !goOn; ++p)
                goOn = participants_[p].armed && left[p] > 0 && threats_[p] > 0;
            ++round;
        }
        outcome_.length = round;
        return outcome_;
    }

private:
    struct CParticipant {
        int race;
        int guns; // fewer than none fire none
        bool armed;
        bool hasGuns;
        double attack;
        double killDefence;
        double damageDefence;
    };
    static constexpr int kKillSpan = 20000;         // the kill test's exponents, by the draw mod this
    static constexpr std::int64_t kOneDraw = 32768; // the numbers one draw gives

    // Whether a may shoot at t and can damage it.
    bool Damages(int a, int t) const
    {
        const CParticipant& attacker = participants_[a];
        const CParticipant& target = participants_[t];
        return attacker.armed && attacker.hasGuns && mayShoot_[attacker.race][target.race] &&
               CanDamageWith(attacker.attack, target.killDefence, target.damageDefence);
    }

    // t has no ship left: the live attackers that could damage it have a target less.
    // The ships not yet fired of those left without any.
    std::int64_t LastShipLost(int t)
    {
        std::int64_t idled = 0;
        for (int a = 0; a < count_; ++a)
            if (outcome_.left[a] > 0 && Damages(a, t) && --threats_[a] == 0)
                idled += unfired_[a];
        return idled;
    }

    template <class Stream>
    bool Kills(const CParticipant& attacker, const CParticipant& target, Stream& stream) const
    {
        if (!attacker.hasGuns)
            return false;
        if (target.killDefence == 0)
            return true;
        return powers_[stream.Next() % kKillSpan] < attacker.attack / target.killDefence;
    }

    // The kill base raised to the exponent of every draw mod 20000, worked out once.
    static const std::vector<double>& Powers()
    {
        static const std::vector<double> powers = [] {
            std::vector<double> made;
            for (int n = 0; n < kKillSpan; ++n)
                made.push_back(RoundedPow(kKillBase, ExponentOf(n)));
            return made;
        }();
        return powers;
    }

    // A number below the total, of as many draws as it takes to reach every one.
    template <class Stream> static std::int64_t Below(Stream& stream, std::int64_t total)
    {
        if (total <= kOneDraw)
            return stream.Next() % static_cast<int>(total);
        if (total <= kOneDraw * kOneDraw) {
            const auto high = static_cast<std::uint32_t>(stream.Next());
            const std::uint32_t n = high * 32768u + static_cast<std::uint32_t>(stream.Next());
            return n % static_cast<std::uint32_t>(total);
        }
        __extension__ using Wide = unsigned __int128;
        Wide n = static_cast<unsigned>(stream.Next());
        for (Wide cover = kOneDraw; cover < static_cast<Wide>(total); cover *= kOneDraw)
            n = n * kOneDraw + static_cast<unsigned>(stream.Next());
        return static_cast<std::int64_t>(n % static_cast<Wide>(total));
    }

    // The draws of choices among total, total - 1, ..., 1: one each, and one more each
    // for every power of 32 768 a total exceeds.
    static std::uint64_t DrawsChoosingDown(std::int64_t total)
    {
        auto draws = static_cast<std::uint64_t>(total);
        for (int shift = 15; shift < 63 && (std::int64_t{1} << shift) < total; shift += 15)
            draws += static_cast<std::uint64_t>(total - (std::int64_t{1} << shift));
        return draws;
    }

    static int Walk(const int* counts, std::int64_t r)
    {
        int i = 0;
        while (r >= counts[i])
            r -= counts[i++];
        return i;
    }

    int count_;
    bool mayShoot_[MAX_RACE][MAX_RACE] = {};
    std::vector<CParticipant> participants_;
    std::vector<int> startLeft_;
    std::vector<int> startThreats_;
    const double* powers_ = Powers().data();
    CBattleOutcome outcome_;
    std::vector<int> threats_;
    std::vector<int> unfired_;
};

// Whether the plain fight fights the engine's battles of the set-up draw for draw: from
// the generator state given, battle after battle, the same rounds, ships left and shots
// counted, and the same state after each.
inline bool FightsAsTheEngine(const CCombatSetup& setup, const CRaceTable& forces, std::uint32_t start,
                              int battles)
{
    CCombatEngine engine;
    CPlainFight plain(setup, forces);
    CClassicStream engineStream{start};
    CClassicStream plainStream{start};
    const auto same = [](const CShotCounts& a, const CShotCounts& b) {
        return a.shotsFired == b.shotsFired && a.kills == b.kills && a.shotsTaken == b.shotsTaken &&
               a.shieldsHeld == b.shieldsHeld;
    };
    for (int i = 0; i < battles; ++i) {
        const CBattleOutcome& expected = engine.Fight(setup, engineStream);
        const CBattleOutcome& fought = plain.Fight(plainStream);
        if (plainStream.state != engineStream.state || fought.length != expected.length ||
            fought.left != expected.left ||
            !std::equal(fought.counts.begin(), fought.counts.end(), expected.counts.begin(),
                        expected.counts.end(), same))
            return false;
    }
    return true;
}

} // namespace bench
