#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/drawreduction.h"

// The counts of the firing ships and their running sums as a binary tree: the choice of
// a firing ship is always followed by one less in its count, and one descent does both.
//
// Node i (1 to size − 1, size a power of two) holds the sum of the counts of entries
// i − lowbit(i) to i − 1; the total, the root, is kept aside. A number r falls into the
// first entry whose running sum exceeds it: going down from the halves to the single
// entries, each node is the sum of the entries just after those already passed, and the
// number passes it when it is not below it. The nodes that the number does not pass are
// exactly those that hold its entry, so the descent takes one from each as it goes. Both
// the descent and one less in another entry cost log2(size) steps, whatever the counts,
// without a branch. Padding entries hold nothing, so no number reaches them.

// The storage, kept from one battle to the next.
class CDrawTreeSums {
public:
    // Entries of counts whose total fits 32 bits when narrow (their sums are then 32-bit).
    void Attach(int entries, bool narrow);
    // The count of entry e is counts[order[e]].
    void Fill(const int* counts, const int* order);

private:
    friend class CDrawTree;
    int entries_ = 0;
    int size_ = 1;
    bool narrow_ = true;
    std::vector<std::int32_t> narrowNodes_;
    std::vector<std::int64_t> wideNodes_;
    std::int64_t total_ = 0;
};

// The tree at work: meant to be a local object of the loop that draws, which the
// compiler keeps in registers; the nodes it changes are those of the storage.
class CDrawTree {
public:
    explicit CDrawTree(CDrawTreeSums& storage)
        : narrowNodes_(storage.narrowNodes_.data()), wideNodes_(storage.wideNodes_.data()),
          entries_(storage.entries_), size_(storage.size_), narrow_(storage.narrow_)
    {
        Refilled(storage);
    }
    // After the storage was filled anew.
    void Refilled(const CDrawTreeSums& storage)
    {
        total_ = storage.total_;
        TotalChanged();
    }
    std::int64_t Total() const { return total_; }

    // A number below the total drawn as the rules draw it (one draw while that reaches
    // every entry, combined draws beyond); the entry it falls into, which loses one.
    template <class Stream> [[gnu::always_inline]] int DrawAndTake(Stream& stream)
    {
        const std::int64_t r = DrawNumber(stream);
        const int entry =
            narrow_ ? Descend(narrowNodes_, static_cast<std::int32_t>(r)) : Descend(wideNodes_, r);
        --total_;
        TotalChanged();
        return entry;
    }
    // One less in the count of the entry.
    [[gnu::always_inline]] void Take(int entry)
    {
        if (narrow_)
            TakeFrom(narrowNodes_, entry);
        else
            TakeFrom(wideNodes_, entry);
        --total_;
        TotalChanged();
    }
    // Whether the tree holds exactly the sums of the counts (counts[order[e]] for entry e):
    // the self-check of debug builds.
    bool Holds(const int* counts, const int* order) const;

private:
    template <class Stream> [[gnu::always_inline]] std::int64_t DrawNumber(Stream& stream) const
    {
        if (total_ > kTwoDrawSpan)
            return CombinedDrawBelow(stream, total_);
        if (total_ > kDrawSpan)
            return ModByInverse(TwoDraws(stream), static_cast<std::uint32_t>(total_), inverse_);
        return ModByReciprocal(stream.Next(), static_cast<std::uint32_t>(total_), reciprocal_);
    }
    template <class Sum> [[gnu::always_inline]] int Descend(Sum* nodes, Sum r) const
    {
        // Whether a number passes a node is a coin toss: no branch. The entry passed is a
        // selection, which keeps the load of the next node two steps after this one's;
        // the number left is a mask, off that path.
        std::ptrdiff_t passed = 0;
        for (std::ptrdiff_t step = size_ >> 1; step > 0; step >>= 1) {
            const std::ptrdiff_t node = passed + step;
            const Sum sum = nodes[node];
            const bool passes = sum <= r;
            nodes[node] = sum - !passes; // one less where the entry lies
            r -= sum & -static_cast<Sum>(passes);
            passed = passes ? node : passed;
        }
        return static_cast<int>(passed);
    }
    template <class Sum> [[gnu::always_inline]] void TakeFrom(Sum* nodes, int entry) const
    {
        for (int node = entry + 1; node < size_; node += node & -node)
            --nodes[node];
    }
    template <class Sum> bool NodesHold(const Sum* nodes, const int* counts, const int* order) const;
    void TotalChanged()
    {
        if (total_ <= kDrawSpan)
            reciprocal_ = kReciprocals.Of(static_cast<int>(total_));
        else
            inverse_ = 1.0 / static_cast<double>(total_);
    }

    std::int32_t* narrowNodes_;
    std::int64_t* wideNodes_;
    int entries_;
    int size_;
    bool narrow_;
    std::int64_t total_ = 0;
    std::uint32_t reciprocal_ = 0; // of a total within one draw
    double inverse_ = 0;           // of a total beyond one draw
};
