#pragma once

#include <cstdint>

// An unsigned sum of 128 bits: the sums of ships left and of their squares over any
// number of battles fit, so that figures made from them are exact.
struct CWideCount {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    void Add(std::uint64_t value)
    {
        low += value;
        high += low < value ? 1 : 0;
    }
    void Add(const CWideCount& other)
    {
        Add(other.low);
        high += other.high;
    }
    // a × b, in full.
    static CWideCount Product(std::uint64_t a, std::uint64_t b)
    {
        const std::uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
        const std::uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
        const std::uint64_t low = aLow * bLow;
        const std::uint64_t middle1 = aHigh * bLow;
        const std::uint64_t middle2 = aLow * bHigh;
        const std::uint64_t carry = ((low >> 32) + (middle1 & 0xffffffffu) + (middle2 & 0xffffffffu)) >> 32;
        CWideCount product;
        product.low = a * b;
        product.high = aHigh * bHigh + (middle1 >> 32) + (middle2 >> 32) + carry;
        return product;
    }
    double ToDouble() const { return static_cast<double>(high) * 0x1p64 + static_cast<double>(low); }
    bool operator==(const CWideCount&) const = default;
};
