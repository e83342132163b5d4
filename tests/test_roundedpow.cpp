// The rules' powers against MPFR's correctly rounded ones, and where the C library's
// pow rounds the other way.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <random>
#include <vector>

#include "base/roundedpow.h"
#include "engine/killpowers.h"
#include "forces/shipmath.h"

namespace {

// Both arguments are doubles and fit 53 bits, so setting them is exact. For a result in the normal
// range the one rounding is then the one in mpfr_pow, to nearest with ties to even, which is what
// correctly rounded means in the tests below.
double MpfrPow(double x, double y)
{
    mpfr_t base;
    mpfr_t exponent;
    mpfr_t power;
    // The argument lists of mpfr_inits2 and mpfr_clears end at a null mpfr_ptr; the cast gives the
    // variadic argument that type.
    mpfr_inits2(53, base, exponent, power, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(base, x, MPFR_RNDN);
    mpfr_set_d(exponent, y, MPFR_RNDN);
    const int inexact = mpfr_pow(power, base, exponent, MPFR_RNDN);
    mpfr_subnormalize(power, inexact, MPFR_RNDN);
    const double result = mpfr_get_d(power, MPFR_RNDN);
    mpfr_clears(base, exponent, power, static_cast<mpfr_ptr>(nullptr));
    return result;
}

// The %a form shows every bit, so two doubles that differ only in the last place print
// differently; 0.5 prints as 0x1p-1.
std::string Hex(double d)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", d);
    return text;
}

// Masses as designs and cargo make them (sums of tenths and quarters), and over every
// binade that a double holds.
std::vector<double> Masses(int count)
{
    // A fixed seed, so that a failing mass comes up again in the next run.
    std::mt19937_64 random(22);
    std::vector<double> masses;
    masses.reserve(count);
    std::uniform_real_distribution<double> logarithm(-1000, 1000);
    while (static_cast<int>(masses.size()) < count) {
        // The number of masses kept so far picks the kind. A rejected mass leaves that number as
        // it was, so the same kind is drawn again and the three stay in turn.
        switch (masses.size() % 3) {
        case 0:
            // Fortieths below 10000 plus 0 to 9 tenths: draws of 101 and 3 give 2.525 + 0.3 =
            // 2.825.
            masses.push_back(static_cast<double>(random() % 400000) / 40 +
                             static_cast<double>(random() % 10) / 10);
            break;
        case 1:
            // The shift leaves 53 bits, which a double holds exactly; scaled by 2^-53 they lie in
            // [0, 1), and the mass below 1000.
            masses.push_back(std::ldexp(static_cast<double>(random() >> 11), -53) * 1000);
            break;
        default:
            // Drawing the exponent evenly gives tiny and huge masses the same share; drawing the
            // mass itself would crowd nearly all of them at the top.
            masses.push_back(std::exp2(logarithm(random)));
        }
        // The first two kinds can come out as 0, which is no mass to test.
        if (!(masses.back() > 0))
            masses.pop_back();
    }
    return masses;
}

// Where the C library's pow differs from the correctly rounded one, to show in the log.
struct CLibraryMisses {
    int count = 0;
    void Note(const std::string& what, double x, double y, double correct)
    {
        const double library = std::pow(x, y);
        if (library == correct)
            return;
        // Every miss is counted, but only the first 20 are printed.
        if (++count <= 20)
            std::cout << "C library rounds " << what << ": " << Hex(x) << '^' << Hex(y) << " to "
                      << Hex(library) << ", correctly rounded " << Hex(correct) << '\n';
    }
};

// What the engine computes, power for power.
TEST(RoundedPow, TheKillPowersAreFourToEveryExponentCorrectlyRounded)
{
    CLibraryMisses library;
    const CKillPowers& powers = KillPowers();
    for (int k = 0; k < CKillPowers::kSpan; ++k) {
        const double exponent = ExponentOf(k);
        const double correct = MpfrPow(kKillBase, exponent);
        // EXPECT_EQ on doubles allows no tolerance: one wrong last bit fails.
        EXPECT_EQ(powers.Power(k), correct) << k;
        library.Note("draw " + std::to_string(k), kKillBase, exponent, correct);
    }
    EXPECT_TRUE(powers.Increasing());
    std::cout << "The C library misrounds " << library.count << " of the " << CKillPowers::kSpan
              << " powers\n";
}

TEST(RoundedPow, AMillionMassesToBothCubeRootExponents)
{
    CLibraryMisses library;
    int wrong = 0;
    for (const double mass : Masses(1000000))
        for (const double exponent : {kCombatExponent, kCubeRootExponent}) {
            const double correct = MpfrPow(mass, exponent);
            // The count goes up only on a mismatch, and only the first 10 are reported one by one;
            // the check after the loop gives the total.
            if (RoundedPow(mass, exponent) != correct && ++wrong <= 10)
                ADD_FAILURE() << Hex(mass) << '^' << Hex(exponent);
            library.Note("mass", mass, exponent, correct);
        }
    EXPECT_EQ(wrong, 0);
    std::cout << "The C library misrounds " << library.count << " of 2000000 cube roots\n";
}

// The slow path decides only what the fast one cannot, so it is checked on its own.
TEST(RoundedPow, SlowPathAlone)
{
    const std::vector<double> masses = Masses(3000);
    for (std::size_t i = 0; i < masses.size(); ++i) {
        // Even places raise a mass to the combat exponent, odd ones the kill base to the exponent
        // of every 14th draw: 7, 21, 35 and so on.
        const double exponent = i % 2 == 0 ? kCombatExponent : ExponentOf(static_cast<int>(i * 7));
        const double base = i % 2 == 0 ? masses[i] : kKillBase;
        EXPECT_EQ(AccuratePow(base, exponent), MpfrPow(base, exponent)) << Hex(base) << '^' << Hex(exponent);
    }
    for (const double y : {-2.5, -1.0, 0.5, 2.0, 3.0, 7.25, 1e-300, 300.0})
        for (const double x : {1e-300, 0.999999999, 1.0000000001, 3.0, 1e10, 1e300}) {
            // Keeps the result between e^-700 and e^700, inside the normal doubles: 3^300 (about
            // 330) is tested, 1e300^2 (about 1382) is left out.
            if (std::fabs(y * std::log(x)) < 700) {
                EXPECT_EQ(AccuratePow(x, y), MpfrPow(x, y)) << x << '^' << y;
            }
        }
}

// Exact results and results exactly halfway between two doubles (rounded to even).
TEST(RoundedPow, ExactAndHalfwayResults)
{
    const double oddRoot = 94906267; // its square is odd and 54 bits long
    // IEEE 754 rounds products, quotients and square roots correctly, so these expected values
    // need no MPFR. The squares lie above 2^53, where doubles are 2 apart, so an odd one is
    // exactly halfway.
    const struct {
        double x, y, expected;
    } cases[] = {
        {kKillBase, 0.5, 2},
        {kKillBase, -0.5, 0.5},
        {oddRoot, 2, oddRoot * oddRoot},
        {oddRoot + 2, 2, (oddRoot + 2) * (oddRoot + 2)},
        {2, 0.5, std::sqrt(2.0)},
        {1e300, 0.5, std::sqrt(1e300)},
        {3, -1, 1.0 / 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundedPow(c.x, c.y), c.expected) << c.x << '^' << c.y;
        EXPECT_EQ(AccuratePow(c.x, c.y), c.expected) << c.x << '^' << c.y;
    }
}

// A NaN equals nothing, itself included, hence isnan. A negative base has a real power only for a
// whole exponent: an odd one keeps the sign, an even one drops it, so (-3)^-2 is compared with
// 3^-2.
TEST(RoundedPow, ZeroInfiniteAndNegativeBasesAsTheCLibrary)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(RoundedPow(0, kCombatExponent), 0);
    EXPECT_EQ(RoundedPow(0, -1), inf);
    EXPECT_EQ(RoundedPow(inf, kCombatExponent), inf);
    EXPECT_EQ(RoundedPow(nan, 0), 1);
    EXPECT_EQ(RoundedPow(1, nan), 1);
    EXPECT_TRUE(std::isnan(RoundedPow(nan, kCombatExponent)));
    EXPECT_TRUE(std::isnan(RoundedPow(-8, kCombatExponent)));
    EXPECT_EQ(RoundedPow(-2, 3), -8);
    EXPECT_EQ(RoundedPow(-3, -2), MpfrPow(3, -2));
    EXPECT_EQ(RoundedPow(2, 2000), inf);
    EXPECT_EQ(RoundedPow(1e-300, kCombatExponent), MpfrPow(1e-300, kCombatExponent));
    EXPECT_EQ(RoundedPow(std::numeric_limits<double>::denorm_min(), kCubeRootExponent),
              MpfrPow(std::numeric_limits<double>::denorm_min(), kCubeRootExponent));
}

} // namespace
