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
    double ToDouble() const { return static_cast<double>(high) * 0x1p64 + static_cast<double>(low); }
    bool operator==(const CWideCount&) const = default;
};
