#include "base/roundedpow.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// ---- Double-double arithmetic: a value as the unevaluated sum hi + lo, |lo| <= ulp(hi)/2.

struct DD {
    double hi;
    double lo;
};

DD FastTwoSum(double a, double b) // |a| >= |b|
{
    const double s = a + b;
    return {s, b - (s - a)};
}

DD TwoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DD Split(double a)
{
    const double c = 134217729.0 * a; // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

DD TwoProduct(double a, double b)
{
    const double p = a * b;
    const DD x = Split(a);
    const DD y = Split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

DD Add(DD a, DD b)
{
    DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    s = FastTwoSum(s.hi, s.lo + t.hi);
    return FastTwoSum(s.hi, s.lo + t.lo);
}

DD Negated(DD a)
{
    return {-a.hi, -a.lo};
}

DD Mul(DD a, DD b)
{
    const DD p = TwoProduct(a.hi, b.hi);
    return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DD Mul(DD a, double b)
{
    const DD p = TwoProduct(a.hi, b);
    return FastTwoSum(p.hi, p.lo + a.lo * b);
}

DD Div(DD a, DD b)
{
    const double q1 = a.hi / b.hi;
    DD r = Add(a, Negated(Mul(b, q1)));
    const double q2 = r.hi / b.hi;
    r = Add(r, Negated(Mul(b, q2)));
    const double q3 = r.hi / b.hi;
    return Add(FastTwoSum(q1, q2), DD{q3, 0});
}

// ln 2 to 107 bits.
constexpr DD kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// Terms of the series that ln and exp sum in double-double; the rest in doubles.
constexpr int kAtanhTerms = 22; // z^k / (2k + 1) for k < 22: z <= 0.0295 makes the rest < 2^-110
constexpr int kAtanhDoubleTerms = 10;
constexpr int kExpTerms = 11; // r^n / n! for n <= 11 with |r| <= 2^-9: the rest < 2^-120
constexpr int kExpHalvings = 8;

struct SeriesCoefficients {
    std::array<DD, kAtanhDoubleTerms> oddReciprocal; // 1 / (2k + 1)
    std::array<DD, kExpTerms + 1> inverseFactorial;  // 1 / n!

    SeriesCoefficients()
    {
        for (int k = 0; k < kAtanhDoubleTerms; ++k)
            oddReciprocal[k] = Div(DD{1, 0}, DD{2.0 * k + 1, 0});
        inverseFactorial[0] = DD{1, 0};
        for (int n = 1; n <= kExpTerms; ++n)
            inverseFactorial[n] = Div(inverseFactorial[n - 1], DD{static_cast<double>(n), 0});
    }
};

const SeriesCoefficients& Coefficients()
{
    static const SeriesCoefficients coefficients;
    return coefficients;
}

// x = m 2^e with m in [sqrt(1/2), sqrt(2)), for a positive finite x.
double SplitBase(double x, int& e)
{
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752) {
        m *= 2;
        --e;
    }
    return m;
}

// ln x as e ln 2 + 2 atanh((m - 1) / (m + 1)), relative error below 2^-100: slow, for
// the tables of the fast path.
DD SeriesLn(double x)
{
    int e = 0;
    const double m = SplitBase(x, e);
    const DD s = Div(DD{m - 1, 0}, TwoSum(m, 1)); // m - 1 is exact
    const DD z = Mul(s, s);
    const SeriesCoefficients& c = Coefficients();
    double tail = 1.0 / (2 * kAtanhTerms - 1);
    for (int k = kAtanhTerms - 2; k >= kAtanhDoubleTerms; --k)
        tail = tail * z.hi + 1.0 / (2 * k + 1);
    DD sum{tail, 0};
    for (int k = kAtanhDoubleTerms - 1; k >= 0; --k)
        sum = Add(c.oddReciprocal[k], Mul(sum, z));
    const DD lnM = Mul(Mul(s, sum), 2.0);
    const DD eLn2 = Add(TwoProduct(e, kLn2.hi), TwoProduct(e, kLn2.lo));
    return Add(eLn2, lnM);
}

// exp t = 2^k exp(r), exp(r) = (exp(r / 2^8))^(2^8), kept as exp(...) - 1 while it is
// squared so that its small part keeps its bits: slow, for the tables of the fast path.
DD SeriesExp(DD t, int& k)
{
    k = static_cast<int>(std::floor(t.hi / kLn2.hi + 0.5));
    DD r = Add(t, Negated(TwoProduct(k, kLn2.hi)));
    r = Add(r, Negated(TwoProduct(k, kLn2.lo)));
    r = {std::ldexp(r.hi, -kExpHalvings), std::ldexp(r.lo, -kExpHalvings)};
    const SeriesCoefficients& c = Coefficients();
    DD sum = c.inverseFactorial[kExpTerms];
    for (int n = kExpTerms - 1; n >= 1; --n)
        sum = Add(c.inverseFactorial[n], Mul(sum, r));
    DD expm1 = Mul(sum, r);
    for (int i = 0; i < kExpHalvings; ++i)
        expm1 = Add(Mul(expm1, 2.0), Mul(expm1, expm1));
    return Add(DD{1, 0}, expm1);
}

// The fast path's tables. ln: m = (1 + i/256) (1 + r) with c_i, a 14-bit double near
// 1 / (1 + i/256) (exactly 1 for i = 0, so that ln x keeps its relative precision near
// 1), r = m c_i - 1 exact and |r| < 2^-8.4, and -ln c_i. exp: 2^(j/256).
constexpr int kLnSteps = 256;
constexpr int kLowestLnStep = -76;  // sqrt(1/2) = 1 - 75.0/256
constexpr int kHighestLnStep = 107; // sqrt(2) = 1 + 106.0/256
constexpr int kExpSteps = 256;

struct PathTables {
    std::array<double, kHighestLnStep - kLowestLnStep + 1> lnFactor;
    std::array<DD, kHighestLnStep - kLowestLnStep + 1> minusLnFactor;
    std::array<DD, kExpSteps> exp2Step;

    PathTables()
    {
        for (int i = kLowestLnStep; i <= kHighestLnStep; ++i) {
            const double c = std::round(8192 / (1 + i / static_cast<double>(kLnSteps))) / 8192;
            lnFactor[i - kLowestLnStep] = c;
            minusLnFactor[i - kLowestLnStep] = c == 1 ? DD{0, 0} : Negated(SeriesLn(c));
        }
        for (int j = 0; j < kExpSteps; ++j) {
            int k = 0;
            const DD e = SeriesExp(Mul(kLn2, j / static_cast<double>(kExpSteps)), k);
            exp2Step[j] = {std::ldexp(e.hi, k), std::ldexp(e.lo, k)};
        }
    }
};

const PathTables& Tables()
{
    static const PathTables tables;
    return tables;
}

// ln x = e ln 2 - ln c_i + 2 atanh(r / (2 + r)); measured against MPFR, relative error
// below 2^-100.
DD Ln(double x)
{
    int e = 0;
    const double m = SplitBase(x, e);
    const int i = static_cast<int>(std::floor((m - 1) * kLnSteps + 0.5));
    const PathTables& tables = Tables();
    const DD p = TwoProduct(m, tables.lnFactor[i - kLowestLnStep]); // exact
    const DD r = TwoSum(p.hi - 1, p.lo);                            // p.hi - 1 is exact
    const DD s = Div(r, Add(DD{2, 0}, r));                          // |s| < 2^-9.4
    const DD z = Mul(s, s);
    // z^k / (2k + 1) for k <= 5 makes the rest below 2^-110; from k = 3 on doubles suffice.
    const double tail = (1.0 / 7 + z.hi * (1.0 / 9 + z.hi * (1.0 / 11))) * z.hi;
    const SeriesCoefficients& c = Coefficients();
    DD sum = Add(c.oddReciprocal[2], DD{tail, 0});
    for (int k = 1; k >= 0; --k)
        sum = Add(c.oddReciprocal[k], Mul(sum, z));
    const DD lnM = Add(tables.minusLnFactor[i - kLowestLnStep], Mul(Mul(s, sum), 2.0));
    const DD eLn2 = Add(TwoProduct(e, kLn2.hi), TwoProduct(e, kLn2.lo));
    return Add(eLn2, lnM);
}

// exp t = 2^k 2^(j/256) exp(r), |r| <= ln 2 / 512, exp(r) - 1 by its series.
DD Exp(DD t, int& k)
{
    const DD step{kLn2.hi / kExpSteps, kLn2.lo / kExpSteps}; // exact scalings
    const int n = static_cast<int>(std::floor(t.hi / step.hi + 0.5));
    const int j = ((n % kExpSteps) + kExpSteps) % kExpSteps;
    k = (n - j) / kExpSteps;
    DD r = Add(t, Negated(TwoProduct(n, step.hi)));
    r = Add(r, Negated(TwoProduct(n, step.lo)));
    // r^n / n! for n <= 10 makes the rest below 2^-116 of exp(r) - 1; from n = 7 on
    // doubles suffice.
    const SeriesCoefficients& c = Coefficients();
    double tail = c.inverseFactorial[10].hi;
    for (int m = 9; m >= 7; --m)
        tail = c.inverseFactorial[m].hi + tail * r.hi;
    DD sum{tail, 0};
    for (int m = 6; m >= 1; --m)
        sum = Add(c.inverseFactorial[m], Mul(sum, r));
    const DD expm1 = Mul(sum, r);
    const DD& power = Tables().exp2Step[j];
    return Add(power, Mul(power, expm1));
}

// The double nearest to v if the interval v ± bound v holds no middle between two
// doubles, else 0.
double RoundedIfClear(DD v, double bound)
{
    const double error = bound * v.hi;
    const double above = std::nextafter(v.hi, std::numeric_limits<double>::infinity()) - v.hi;
    const double below = v.hi - std::nextafter(v.hi, 0.0);
    if (2 * (v.lo + error) < above && 2 * (v.lo - error) > -below)
        return v.hi;
    return 0;
}

// ---- Fixed point: a sign and a magnitude of kLimbs 32-bit limbs, the lowest kFraction
// of them below the point. Every operation truncates, by at most one unit of 2^-224.

constexpr int kLimbs = 10;
constexpr int kFractionLimbs = 7;
constexpr int kFractionBits = 32 * kFractionLimbs;

struct Fixed {
    bool negative = false;
    std::array<std::uint32_t, kLimbs> limb{};
};

bool IsZero(const Fixed& a)
{
    for (const std::uint32_t l : a.limb)
        if (l != 0)
            return false;
    return true;
}

int CompareMagnitude(const Fixed& a, const Fixed& b)
{
    for (int i = kLimbs - 1; i >= 0; --i)
        if (a.limb[i] != b.limb[i])
            return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

Fixed Add(const Fixed& a, const Fixed& b)
{
    if (a.negative == b.negative) {
        Fixed sum;
        sum.negative = a.negative;
        std::uint64_t carry = 0;
        for (int i = 0; i < kLimbs; ++i) {
            carry += static_cast<std::uint64_t>(a.limb[i]) + b.limb[i];
            sum.limb[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        return sum;
    }
    const bool aLarger = CompareMagnitude(a, b) >= 0;
    const Fixed& large = aLarger ? a : b;
    const Fixed& small = aLarger ? b : a;
    Fixed difference;
    difference.negative = large.negative;
    std::int64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        std::int64_t d = static_cast<std::int64_t>(large.limb[i]) - small.limb[i] - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0)
            d += std::int64_t{1} << 32;
        difference.limb[i] = static_cast<std::uint32_t>(d);
    }
    return difference;
}

Fixed Negated(Fixed a)
{
    a.negative = !a.negative;
    return a;
}

Fixed Mul(const Fixed& a, const Fixed& b)
{
    std::array<std::uint32_t, 2 * kLimbs> product{};
    for (int i = 0; i < kLimbs; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < kLimbs; ++j) {
            carry += static_cast<std::uint64_t>(a.limb[i]) * b.limb[j] + product[i + j];
            product[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product[i + kLimbs] = static_cast<std::uint32_t>(carry);
    }
    Fixed result;
    result.negative = a.negative != b.negative;
    for (int i = 0; i < kLimbs; ++i)
        result.limb[i] = product[i + kFractionLimbs];
    return result;
}

Fixed Mul(Fixed a, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& l : a.limb) {
        carry += static_cast<std::uint64_t>(l) * factor;
        l = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    return a;
}

Fixed Div(Fixed a, std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const std::uint64_t current = (remainder << 32) | a.limb[i];
        a.limb[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    return a;
}

void SetBit(Fixed& a, int bit)
{
    a.limb[bit / 32] |= std::uint32_t{1} << (bit % 32);
}

bool Bit(const Fixed& a, int bit)
{
    return (a.limb[bit / 32] >> (bit % 32) & 1) != 0;
}

int HighestBit(const Fixed& a) // -1 for zero
{
    for (int bit = 32 * kLimbs - 1; bit >= 0; --bit)
        if (Bit(a, bit))
            return bit;
    return -1;
}

// numerator / denominator for 0 <= numerator < denominator < 2^62, bit by bit.
Fixed Ratio(std::uint64_t numerator, std::uint64_t denominator)
{
    Fixed q;
    std::uint64_t remainder = numerator;
    for (int bit = kFractionBits - 1; bit >= 0; --bit) {
        remainder <<= 1;
        if (remainder >= denominator) {
            remainder -= denominator;
            SetBit(q, bit);
        }
    }
    return q;
}

// A double exactly, but for bits below 2^-224.
Fixed FromDouble(double d)
{
    Fixed f;
    f.negative = d < 0;
    int e = 0;
    const double m = std::frexp(std::fabs(d), &e); // |d| = m 2^e, m in [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 53));
    for (int i = 0; i < 53; ++i) {
        const int bit = i + e - 53 + kFractionBits;
        if ((mantissa >> i & 1) != 0 && bit >= 0 && bit < 32 * kLimbs)
            SetBit(f, bit);
    }
    return f;
}

// 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...) for |s| <= 1/3.
Fixed TwiceAtanh(const Fixed& s)
{
    const Fixed z = Mul(s, s);
    Fixed power = s;
    Fixed sum;
    for (std::uint32_t k = 0; !IsZero(power); ++k) {
        sum = Add(sum, Div(power, 2 * k + 1));
        power = Mul(power, z);
    }
    return Mul(sum, 2u);
}

const Fixed& FixedLn2()
{
    static const Fixed ln2 = TwiceAtanh(Ratio(1, 3));
    return ln2;
}

// ln x, absolute error below 2^-205: e ln 2 + 2 atanh((M - 2^p) / (M + 2^p)) with the
// mantissa m = M / 2^p.
Fixed FixedLn(double x)
{
    int e = 0;
    const double m = SplitBase(x, e);
    const int p = m < 1 ? 53 : 52;
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, p));
    const std::uint64_t one = std::uint64_t{1} << p;
    Fixed s = mantissa >= one ? Ratio(mantissa - one, mantissa + one) : Ratio(one - mantissa, mantissa + one);
    s.negative = mantissa < one;
    Fixed eLn2 = Mul(FixedLn2(), static_cast<std::uint32_t>(e < 0 ? -e : e));
    eLn2.negative = e < 0;
    return Add(eLn2, TwiceAtanh(s));
}

// exp r = 1 + r + r^2/2 + ... for |r| < 1.
Fixed FixedExp(const Fixed& r)
{
    Fixed one;
    one.limb[kFractionLimbs] = 1;
    Fixed term = one;
    Fixed sum = one;
    for (std::uint32_t n = 1; !IsZero(term); ++n) {
        term = Div(Mul(term, r), n);
        sum = Add(sum, term);
    }
    return sum;
}

// The magnitude of a shifted right by count bits, and whether the bits shifted out, less
// half of their last unit, lie within 2^(uncertainBits) units of zero.
struct Shifted {
    std::uint64_t mantissa;
    int belowHalf; // -1 below the middle, 1 above, 0 too close to tell
};

Shifted RoundingBits(const Fixed& a, int count, int uncertainBits)
{
    std::uint64_t mantissa = 0;
    for (int bit = 32 * kLimbs - 1; bit >= count; --bit)
        mantissa = mantissa << 1 | (Bit(a, bit) ? 1 : 0);
    Fixed rest = a;
    rest.negative = false;
    for (int bit = count; bit < 32 * kLimbs; ++bit)
        rest.limb[bit / 32] &= ~(std::uint32_t{1} << (bit % 32));
    Fixed half;
    SetBit(half, count - 1);
    const Fixed distance = Add(rest, Negated(half));
    if (HighestBit(distance) < uncertainBits)
        return {mantissa, 0};
    return {mantissa, distance.negative ? -1 : 1};
}

// The literal rules ask for the same few powers at every shot (the defence of each
// target): the last ones asked on this thread, by their bits.
class CPowerMemo {
public:
    double* Find(double x, double y)
    {
        Entry& entry = entries_[Slot(x, y)];
        return entry.x == x && entry.y == y ? &entry.value : nullptr;
    }
    double Keep(double x, double y, double value)
    {
        entries_[Slot(x, y)] = {x, y, value};
        return value;
    }

private:
    struct Entry {
        double x = 0; // RoundedPow never asks for a base of 0
        double y = 0;
        double value = 0;
    };
    static std::size_t Slot(double x, double y)
    {
        std::uint64_t xBits = 0;
        std::uint64_t yBits = 0;
        std::memcpy(&xBits, &x, sizeof x);
        std::memcpy(&yBits, &y, sizeof y);
        return static_cast<std::size_t>(((xBits * 0x9e3779b97f4a7c15ull) ^ yBits) * 0x9e3779b97f4a7c15ull >>
                                        58);
    }
    std::array<Entry, 64> entries_{};
};

double UnmemoisedPow(double x, double y)
{
    const DD t = Mul(Ln(x), y);
    if (!(std::fabs(t.hi) < 708))
        return std::pow(x, y);
    // Measured against MPFR, the double-double result is within 2^-95 of x^y for |t| up
    // to 708 (2^-97 for the cube roots of every binade, 2^-104 for the kill powers);
    // its error grows with |t|, and the bound leaves a margin of 2^5 and more.
    int k = 0;
    const double rounded = RoundedIfClear(Exp(t, k), 0x1p-90 * (1 + std::fabs(t.hi) / 128));
    if (rounded == 0)
        return AccuratePow(x, y);
    return std::ldexp(rounded, k);
}

} // namespace

double AccuratePow(double x, double y)
{
    const Fixed t = Mul(FromDouble(y), FixedLn(x));
    const int k = static_cast<int>(std::floor(Mul(Ln(x), y).hi / kLn2.hi + 0.5));
    Fixed kLn2Fixed = Mul(FixedLn2(), static_cast<std::uint32_t>(k < 0 ? -k : k));
    kLn2Fixed.negative = k < 0;
    const Fixed e = FixedExp(Add(t, Negated(kLn2Fixed)));
    // The error of t - k ln 2 grows with y, and (|y| + 2) 2^-204 bounds that of e: in
    // units of 2^-224, below 2^(22 + ilogb(|y| + 2)).
    const int uncertainBits = 22 + std::ilogb(std::fabs(y) + 2);
    const int count = HighestBit(e) - 52;
    const Shifted bits = RoundingBits(e, count, uncertainBits);
    std::uint64_t mantissa = bits.mantissa;
    if (bits.belowHalf > 0 || (bits.belowHalf == 0 && (mantissa & 1) != 0))
        ++mantissa;
    return std::ldexp(static_cast<double>(mantissa), count - kFractionBits + k);
}

double RoundedPow(double x, double y)
{
    if (y == 0 || x == 1)
        return 1;
    if (!(x > 0) || !std::isfinite(x) || !std::isfinite(y)) {
        if (x < 0 && std::isfinite(x) && std::isfinite(y) && y == std::floor(y)) {
            const double magnitude = RoundedPow(-x, y);
            return std::fmod(y, 2.0) != 0 ? -magnitude : magnitude;
        }
        return std::pow(x, y);
    }
    thread_local CPowerMemo memo;
    if (const double* known = memo.Find(x, y))
        return *known;
    return memo.Keep(x, y, UnmemoisedPow(x, y));
}
