#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// Values of an outcome (ships left, battle length) in ascending order, each with a
// weight above 0: the battles that ended with it, or its probability. Weight points to
// the entry's member that holds it. Every sum is taken over the values in ascending
// order, so that it depends on the weights alone.
template <class Entry, auto Weight> class CWeightedValues {
public:
    using WeightType = std::remove_cvref_t<decltype(std::declval<const Entry&>().*Weight)>;

    const std::vector<Entry>& Entries() const { return entries_; }
    std::int64_t Smallest() const { return entries_.front().value; } // not empty
    std::int64_t Largest() const { return entries_.back().value; }   // not empty

    // The weight of the value; 0 for a value that is not among them.
    WeightType WeightOf(std::int64_t value) const
    {
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), value,
                                         [](const Entry& entry, std::int64_t v) { return entry.value < v; });
        return at != entries_.end() && at->value == value ? (*at).*Weight : WeightType{};
    }
    WeightType TotalWeight() const
    {
        WeightType total{};
        for (const Entry& entry : entries_)
            total += entry.*Weight;
        return total;
    }
    // The sum of value × weight.
    double WeightedSum() const
    {
        double sum = 0;
        for (const Entry& entry : entries_)
            sum += static_cast<double>(entry.value) * static_cast<double>(entry.*Weight);
        return sum;
    }
    // The sum of the squared differences of the values from a value, each × its weight.
    double SquaredDeviations(double from) const
    {
        double squares = 0;
        for (const Entry& entry : entries_) {
            const double d = static_cast<double>(entry.value) - from;
            squares += d * d * static_cast<double>(entry.*Weight);
        }
        return squares;
    }

protected:
    CWeightedValues() = default;
    explicit CWeightedValues(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    std::vector<Entry> entries_;
};
