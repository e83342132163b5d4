#pragma once

#include <cstdint>

// Reducing draws modulo the counts of a battle without dividing. A draw lies in 0–32767;
// the counts it is reduced by change all the time (one less with every ship fired or
// destroyed), and a division on each change would sit on the path of every shot.

inline constexpr int kDrawSpan = 32768;

// ceil(2^32 / d) for every d from 1 to 32768 (0 for d = 1, where every remainder is 0).
// n mod d is then ((reciprocal × n mod 2^32) × d) >> 32, exact for every n and d below
// 2^16.
class CReciprocals {
public:
    constexpr CReciprocals() : table_()
    {
        for (int d = 1; d <= kDrawSpan; ++d)
            table_[d] = ~std::uint32_t{0} / static_cast<std::uint32_t>(d) + 1;
    }
    std::uint32_t Of(int d) const { return table_[d]; }

private:
    std::uint32_t table_[kDrawSpan + 1];
};

// Worked out by the compiler.
extern const CReciprocals kReciprocals;

// n mod d for n in 0–32767 and d from 1 to 32768, given the reciprocal of d.
inline int ModByReciprocal(int n, std::uint32_t d, std::uint32_t reciprocal)
{
    const std::uint32_t scaled = reciprocal * static_cast<std::uint32_t>(n);
    return static_cast<int>((std::uint64_t{scaled} * d) >> 32);
}

// n mod d for a draw n and any d of at least 1: a d beyond the draws leaves n as it is.
inline int DrawMod(int n, int d)
{
    if (d >= kDrawSpan)
        return n;
    return ModByReciprocal(n, static_cast<std::uint32_t>(d), kReciprocals.Of(d));
}

// Totals up to this many are reached by two draws, whose number fits 32 bits.
inline constexpr std::int64_t kTwoDrawSpan = std::int64_t{kDrawSpan} * kDrawSpan;

// ceil(2^64 / d) for d from 1 to 2^32 (0 for d = 1). n mod d is then the high half of
// (reciprocal × n mod 2^64) × d, exact for every n and d below 2^32: a total that stays
// the same over many draws is reduced without dividing.
inline std::uint64_t WideReciprocal(std::uint64_t d)
{
    return ~std::uint64_t{0} / d + 1;
}

inline std::uint32_t ModByWideReciprocal(std::uint32_t n, std::uint32_t d, std::uint64_t reciprocal)
{
    __extension__ using Wide = unsigned __int128;
    return static_cast<std::uint32_t>((static_cast<Wide>(reciprocal * n) * d) >> 64);
}

// n mod d for n and d below 2^31, given the double nearest 1 / d. The quotient that n
// times it truncates to is off by at most one either way (its error is below 2^-21), and
// one comparison each way mends the remainder. A total that changes with every draw thus
// costs a division of doubles, which does not wait for the draw, instead of an integer
// division after it.
inline std::uint32_t ModByInverse(std::uint32_t n, std::uint32_t d, double inverse)
{
    const auto quotient = static_cast<std::int64_t>(static_cast<double>(n) * inverse);
    std::int64_t r = std::int64_t{n} - quotient * d;
    r += r < 0 ? std::int64_t{d} : 0;
    r -= r >= std::int64_t{d} ? std::int64_t{d} : 0;
    return static_cast<std::uint32_t>(r);
}

// The number that two draws make: the first draw times 32768 plus the second.
template <class Stream> std::uint32_t TwoDraws(Stream& stream)
{
    const auto high = static_cast<std::uint32_t>(stream.Next());
    return high * kDrawSpan + static_cast<std::uint32_t>(stream.Next());
}

// n mod total for a total beyond the reach of one draw: n is combined from as many
// draws as it takes to cover the total (n = n × 32768 + draw), so that every entry of
// a walk can be reached. The number is reduced in the narrowest arithmetic it fits.
// Always inline: a stream whose address reaches a call is kept in memory by the caller's
// loop, which puts a load and a store on the path of every draw.
template <class Stream>
[[gnu::always_inline]] inline std::int64_t CombinedDrawBelow(Stream& stream, std::int64_t total)
{
    if (total <= kTwoDrawSpan)
        return TwoDraws(stream) % static_cast<std::uint32_t>(total);
    __extension__ using Wide = unsigned __int128;
    Wide n = TwoDraws(stream);
    Wide cover = kTwoDrawSpan;
    do {
        n = n * kDrawSpan + static_cast<unsigned>(stream.Next());
        cover *= kDrawSpan;
    } while (cover < static_cast<Wide>(total));
    if (n <= ~std::uint64_t{0})
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(n) % static_cast<std::uint64_t>(total));
    return static_cast<std::int64_t>(n % static_cast<Wide>(total));
}

// The draws that numbers below total, total − 1, ..., 1 take, one number each, drawn as
// above: one draw each up to 32768, two up to 2^30, and one more for every factor of 32768
// beyond.
inline std::int64_t DrawsCountingDown(std::int64_t total)
{
    __extension__ using Wide = unsigned __int128;
    std::int64_t draws = 0;
    std::int64_t below = 0; // the totals up to below are counted
    Wide cover = kDrawSpan;
    for (int each = 1; below < total; ++each, cover *= kDrawSpan) {
        const std::int64_t reached =
            cover < static_cast<Wide>(total) ? static_cast<std::int64_t>(cover) : total;
        draws += (reached - below) * each;
        below = reached;
    }
    return draws;
}
