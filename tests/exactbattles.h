#pragma once

// Small battles for the exact odds, and the statistics that compare them with battles
// fought: shared by the tests and the benchmarks.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/oddsdistribution.h"
#include "battle/battle.h"
#include "forces/shipmath.h"
#include "random/battlerandom.h"
#include "results/distribution.h"
#include "tests/recordingsink.h"

namespace exact {

// One design for every ship: D 6, A 1 (or more), W 1, S 1, mass 8, so that a defence is
// 3.107232505954 / 8^0.333333333333333 and a weapons technology of 3.107232505954 × k / 2
// gives the ratio k.
inline double TechForRatio(double ratio)
{
    return kShieldFactor * ratio / 2;
}

struct CForce {
    const char* race;
    int ships;
    double weaponsTech; // 0: unarmed
    int attacks = 1;
    double shields = 1; // 0: every shot kills
};

class CForces {
public:
    explicit CForces(const std::vector<CForce>& forces)
    {
        for (const CForce& force : forces) {
            const int race = *battle.AddRace(force.race, sink);
            std::string design = "D";
            design.append(std::to_string(force.attacks)).append("S");
            design.append(std::to_string(static_cast<int>(force.shields)));
            battle.AddShipType(
                {design, force.race, force.shields == 0 ? 7.0 : 6.0, force.attacks, 1, force.shields, 0});
            battle.CreateGroup(race, {force.ships, design, 1, force.weaponsTech, 1, 1, std::nullopt, 0},
                               sink);
        }
    }
    CForces& Peace(const char* from, const char* to)
    {
        battle.SetAtWar(*battle.FindRace(from), *battle.FindRace(to), false);
        return *this;
    }

    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
};

// The chi-square statistic of battles fought against the exact odds, over bins of
// neighbouring values that expect at least 5 battles each; its degrees of freedom.
inline double ChiSquare(const COddsDistribution& exact, const CDistribution& fought, int& freedom)
{
    const double battles = static_cast<double>(fought.Total());
    std::vector<std::int64_t> values;
    for (const auto& entry : exact.Entries())
        values.push_back(entry.value);
    for (const auto& entry : fought.Entries())
        values.push_back(entry.value);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::vector<std::pair<double, double>> bins; // expected, observed
    double expected = 0;
    double observed = 0;
    for (const std::int64_t value : values) {
        expected += exact.ProbabilityOf(value) * battles;
        observed += static_cast<double>(fought.WeightOf(value));
        if (expected >= 5) {
            bins.emplace_back(expected, observed);
            expected = observed = 0;
        }
    }
    if (!bins.empty()) {
        bins.back().first += expected;
        bins.back().second += observed;
    }
    double chi = 0;
    for (const auto& [e, o] : bins)
        chi += (o - e) * (o - e) / e;
    freedom = static_cast<int>(bins.size()) - 1;
    return chi;
}

// Significance 1e-6: the upper quantile of the standard normal, and of chi-square by
// the Wilson-Hilferty approximation.
inline constexpr double kNormalQuantile = 4.7534;
inline constexpr double kTwoSidedNormalQuantile = 4.8916;

inline double ChiSquareQuantile(int freedom)
{
    const double k = freedom;
    const double c = 2 / (9 * k);
    return k * std::pow(1 - c + kNormalQuantile * std::sqrt(c), 3);
}

} // namespace exact
