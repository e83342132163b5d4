#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "base/roundedpow.h"
#include "engine/killpowers.h"
#include "forces/group.h"
#include "forces/shipmath.h"
#include "forces/shiptype.h"
#include "random/battlerandom.h"
#include "tests/exactratio.h"
#include "tests/killformulas.h"

namespace {

std::string Fixed3(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// A group on its own design, as the kill test sees it.
struct Fixture {
    CShipType type;
    CGroup group;
    Fixture(double drive, int attacks, double weapons, double shields, double cargo, double weaponsTech = 1,
            double shieldsTech = 1, double cargoTech = 1, double quantity = 0)
        : type(CShipDesign{"T", "R", drive, attacks, weapons, shields, cargo})
    {
        group.type = &type;
        group.weaponsTech = weaponsTech;
        group.shieldsTech = shieldsTech;
        group.cargoTech = cargoTech;
        group.cargoQuantity = quantity;
    }
};

// How many of the 32768 draws make a shot kill: all of them against a target of
// defence 0, which needs no draw.
int KillingDraws(const CGroup& attacker, const CGroup& target)
{
    if (KillDefence(target) == 0)
        return 32768;
    int kills = 0;
    for (int n = 0; n < 32768; ++n)
        kills += KillsWithDraw(attacker, target, n);
    return kills;
}

TEST(RandomGenerator, StartsAtOneAndFollowsTheSequence)
{
    CBattleRandom fresh;
    EXPECT_EQ(fresh.Draw(), 41);
    EXPECT_EQ(fresh.state, 1u * 214013u + 2531011u);
    EXPECT_EQ(fresh.Draw(), 18467);
    EXPECT_EQ(fresh.Draw(), 6334);
    EXPECT_DOUBLE_EQ(ExponentOf(41), -0.9959);
    // The state wraps modulo 2^32 and only bits 16 to 30 are returned.
    CBattleRandom last{0xFFFFFFFFu};
    EXPECT_EQ(last.Draw(), static_cast<int>(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 0x7FFF));
}

TEST(RandomGenerator, ExponentCoversMinusOneToJustBelowOne)
{
    double low = 1, high = -1;
    CBattleRandom random{12345};
    for (int i = 0; i < 100000; ++i) {
        const double r = ExponentOf(random.Draw());
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_DOUBLE_EQ(low, -1.0);
    EXPECT_DOUBLE_EQ(high, 0.9999);
}

TEST(ShipArithmetic, WeaponsMassByBothRules)
{
    struct Case {
        int attacks;
        double weapons;
        double model;
        double editors;
    } cases[] = {{1, 5, 5, 5}, {3, 2, 4, 4}, {0, 5, 0, 5}, {2, 5, 7.5, 7.5}, {-1, 5, 5, 5}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ModelWeaponsMass(c.attacks, c.weapons), c.model) << c.attacks << " x " << c.weapons;
        EXPECT_DOUBLE_EQ(EditorWeaponsMass(c.attacks, c.weapons), c.editors)
            << c.attacks << " x " << c.weapons;
    }
}

TEST(ShipArithmetic, MassesCapacityAndSpeed)
{
    const CShipType small(CShipDesign{"Drone", "Zorg", 1, 1, 1, 1, 0});
    EXPECT_DOUBLE_EQ(EmptyMass(small), 3);
    EXPECT_DOUBLE_EQ(LoadedMass(small, 2, 10), 8);
    EXPECT_DOUBLE_EQ(LoadedMass(small, 0, 10), 3);
    EXPECT_DOUBLE_EQ(LoadedMass(small, -1, 10), 3);

    const CShipType hold(CShipDesign{"Hauler", "Zorg", 1, 1, 1, 1, 10});
    EXPECT_DOUBLE_EQ(CargoCapacity(hold.cargo), 20);
    EXPECT_DOUBLE_EQ(EmptyMass(hold) + CargoCapacity(hold.cargo), 33);

    EXPECT_EQ(Fixed3(Speed(1, 10, 32.5)), "6.154");
    EXPECT_EQ(Speed(1, 10, 0), 0);
    EXPECT_DOUBLE_EQ(Attack(1.5, 4), 6);
}

TEST(ShipArithmetic, DefenceWithEitherExponent)
{
    EXPECT_EQ(Fixed3(Defence(1, 10, 30, kCubeRootExponent)), "10.000");
    EXPECT_EQ(Fixed3(Defence(1, 10, 30, kCombatExponent)), "10.000");
    EXPECT_EQ(Defence(1, 10, 0, kCombatExponent), 0);
    EXPECT_EQ(CubeRoot(27), std::pow(27.0, 0.3333333333333));
    EXPECT_NE(CubeRoot(27), std::pow(27.0, 0.333333333333333));
}

TEST(KillTest, UnshieldedTargetDiesToEveryShotWithoutADraw)
{
    const Fixture attacker(1, 1, 1, 0, 0);
    const Fixture unshielded(1, 0, 0, 0, 0);
    const Fixture noShieldTech(1, 0, 0, 5, 0, 0, 0);
    const Fixture weightless(0, 0, 0, 0, 0);
    for (const Fixture* target : {&unshielded, &noShieldTech, &weightless}) {
        EXPECT_TRUE(CanDamage(attacker.group, target->group));
        EXPECT_EQ(KillDefence(target->group), 0) << "every shot kills without a draw";
    }
}

TEST(KillTest, DesignsWithoutGunsNeverDamage)
{
    const Fixture target(1, 0, 0, 0, 0);
    for (const Fixture& attacker :
         {Fixture(1, 0, 5, 0, 0), Fixture(1, 3, 0, 0, 0), Fixture(1, -2, 5, 0, 0)}) {
        EXPECT_FALSE(HasGuns(attacker.type));
        EXPECT_FALSE(CanDamage(attacker.group, target.group));
    }
}

// The engine finds the attackers that can damage a target by cutting the attacks, in
// rising order, where each of the two checks starts or stops holding: each holds on a
// stretch that starts at the weakest attack or ends at the strongest, whatever the sign
// of the defence, and CanDamageWith is both.
TEST(KillTest, EachCheckOfDamageHoldsOnOneEndOfTheAttacks)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> attacks = {-inf, -1e300, -4, -1, -1e-300, -0.0, 0, 1e-300, 0.5, 1, 4, 1e300, inf};
    for (const double near : {0.25, kDamageThreshold, 1.0, 2.0})
        for (const double sign : {-1.0, 1.0})
            for (const double at : {std::nextafter(near, 0.0), near, std::nextafter(near, 5.0)})
                attacks.push_back(sign * at * 2);
    std::sort(attacks.begin(), attacks.end());
    const double defences[] = {-inf, -2, -0.0, 0, 2, 1e-300, inf, std::nan("")};
    const auto holdsOnAnEnd = [&](auto check) {
        std::size_t from = 0;
        while (from < attacks.size() && !check(attacks[from]))
            ++from;
        std::size_t to = from;
        while (to < attacks.size() && check(attacks[to]))
            ++to;
        const bool stretch = std::none_of(attacks.begin() + static_cast<std::ptrdiff_t>(to), attacks.end(), check);
        return stretch && (from == 0 || to == attacks.size() || from == to);
    };
    for (const double defence : defences) {
        SCOPED_TRACE("defence " + std::to_string(defence));
        EXPECT_TRUE(holdsOnAnEnd([&](double x) { return SomeKillDrawWith(x, defence); }));
        EXPECT_TRUE(holdsOnAnEnd([&](double x) { return PassesDamageThresholdWith(x, defence); }));
        for (const double other : defences)
            for (const double x : attacks)
                EXPECT_EQ(CanDamageWith(x, defence, other),
                          SomeKillDrawWith(x, defence) && PassesDamageThresholdWith(x, other));
    }
}

// Every ratio here is the ratio the kill test divides out, bit for bit: the thresholds
// themselves, the last double below or above them, and the largest power of the kill
// base, above which every shot kills.
TEST(KillTest, RatioDecidesBetweenNeverSometimesAndAlways)
{
    // Mass 27, its shields technology set for a defence of 8: every ratio has an attack.
    const double defence = 8;
    const Fixture target(19, 0, 0, 8, 0, 1, ShieldsTechForDefence({"T", "R", 19, 0, 0, 8, 0}, defence));
    const double largestPower = KillPowers().Power(CKillPowers::kSpan - 1);
    struct Case {
        double ratio;
        bool canDamage;
        int kills; // of all 32768 draws; -1: some
    } cases[] = {
        {0.25, false, 0},
        {std::nextafter(0.25, 1.0), false, 2}, // draws 0 and 20000, yet CanDamage says no
        {0.2505, false, -1},                   // above 0.25 but not above 0.251
        {kDamageThreshold, false, -1},
        {std::nextafter(kDamageThreshold, 1.0), true, -1},
        {1, true, 20000},
        {largestPower, true, 32767}, // every draw but 19999
        {std::nextafter(largestPower, 5.0), true, 32768},
        {4, true, 32768},
    };
    for (const Case& c : cases) {
        const Fixture attacker(1, 1, AttackForRatio(c.ratio, defence), 0, 0);
        ASSERT_EQ(attacker.type.weapons / KillDefence(target.group), c.ratio);
        ASSERT_EQ(attacker.type.weapons / DamageDefence(target.group), c.ratio);
        EXPECT_EQ(CanDamage(attacker.group, target.group), c.canDamage) << c.ratio;
        const int kills = KillingDraws(attacker.group, target.group);
        if (c.kills >= 0)
            EXPECT_EQ(kills, c.kills) << c.ratio;
        else
            EXPECT_GT(kills, 0) << c.ratio;
    }
}

// The two mass orders disagree where one sum overflows to infinity (defence 0) and the
// other does not. Shields before cargo overflow: no shot can ever kill, so the target
// must not count as damageable, whatever the sign of its shields technology. Cargo
// before shields overflow: every shot would kill, but the damage ratio is negative. A
// shields technology of 0.1 keeps the defence of the sum that does not overflow finite.
TEST(KillTest, NoDamageWhereTheTwoMassOrdersDisagree)
{
    const Fixture attacker(1, 1, 1, 0, 0);
    struct Case {
        Fixture target;
        bool shotKills;
    } cases[] = {
        {Fixture(0, 1, 1e308, 1e308, -1e308), false},
        {Fixture(0, 1, 1e308, 1e308, -1e308, 1, -0.1), false},
        {Fixture(0, 1, 1e308, -1e308, 1e308, 1, 0.1), true},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CanDamage(attacker.group, c.target.group)) << c.target.group.shieldsTech;
        EXPECT_EQ(KillingDraws(attacker.group, c.target.group), c.shotKills ? 32768 : 0)
            << c.target.group.shieldsTech;
    }
}

// The engine's kill test: a shot kills when its draw mod 20000 is below the number of
// powers under the ratio, which is the rules' test (the power of the draw's exponent
// below the ratio) for every draw, as long as the powers rise. Ratios at, just above and
// just below powers, and those outside them.
TEST(KillPowers, TheCountOfPowersBelowARatioDecidesEveryDrawAsThePowerDoes)
{
    const CKillPowers& powers = KillPowers();
    ASSERT_TRUE(powers.Increasing());
    std::vector<double> ratios = {0, -1,     0.2499,   0.25,      1,           3.9999,
                                  4, 4.0001, HUGE_VAL, -HUGE_VAL, std::nan("")};
    for (int k = 0; k < CKillPowers::kSpan; k += 97)
        for (const double power : {powers.Power(k), powers.Power(CKillPowers::kSpan - 1 - k)})
            ratios.insert(ratios.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL)});
    for (const double ratio : ratios) {
        const int threshold = powers.CountBelow(ratio);
        for (int n = 0; n < 32768; ++n)
            ASSERT_EQ(n % CKillPowers::kSpan < threshold, powers.Power(n) < ratio) << ratio << " draw " << n;
    }
}

} // namespace
