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

// n mod total for a total beyond the reach of one draw: n is combined from as many
// draws as it takes to cover the total (n = n × 32768 + draw), so that every entry of
// a walk can be reached.
template <class Stream> std::int64_t CombinedDrawBelow(Stream& stream, std::int64_t total)
{
    __extension__ using Wide = unsigned __int128;
    Wide n = 0;
    Wide cover = 1;
    do {
        n = n * kDrawSpan + static_cast<unsigned>(stream.Next());
        cover *= kDrawSpan;
    } while (cover < static_cast<Wide>(total));
    return static_cast<std::int64_t>(n % static_cast<Wide>(total));
}
