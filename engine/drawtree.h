#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/choicetable.h"
#include "engine/drawreduction.h"

// The counts of the firing ships and their running sums as a tree: the choice of a
// firing ship is always followed by one less in its count, and one descent does both.
//
// The entries lie in leaves of 16 (8 for a table of no more), each holding the running
// sums of its entries from the leaf's start (padding lanes above every total, as in the
// choice tables). Above them a binary tree of the leaves' totals: node i (0 < i < size,
// a power of two) holds the total of leaves i − lowbit(i) to i − 1; the total of all,
// the root, is kept aside. A number r falls into the first entry whose running sum
// exceeds it: going down from the halves to single leaves, each node is the total of
// the leaves just after those already passed, and the number passes it when it is not
// below it; in its leaf, its entry is the count of sums not above it. The nodes and the
// sums that the number does not pass are exactly those that hold its entry, so the
// descent takes one from each as it goes. One less in another entry takes one from its
// leaf's sums after it and from the nodes above the leaf. Padding leaves hold nothing,
// so no number reaches them. Of two or three entries the sums that end the first two
// are kept as values and compared, as the few runs of the choice tables are.

// The storage, kept from one battle to the next.
class CDrawTreeSums {
public:
    // Entries of counts whose total fits 32 bits when narrow (their sums are then 32-bit
    // and counted in vector lanes when vectors; two or three are compared as values when
    // fewRuns).
    void Attach(int entries, bool narrow, bool vectors, bool fewRuns);
    // The count of entry e is counts[order[e]].
    void Fill(const int* counts, const int* order);

private:
    friend class CDrawTree;
    int entries_ = 0;
    int size_ = 1;  // leaves, a power of two
    int width_ = 8; // entries of a leaf, whole vector lanes
    bool narrow_ = true;
    bool vectors_ = true;
    bool few_ = false;
    std::vector<std::int32_t> narrowNodes_;
    std::vector<std::int32_t> narrowLeaves_;
    std::vector<std::int64_t> wideNodes_;
    std::vector<std::int64_t> wideLeaves_;
    std::int64_t total_ = 0;
};

// The tree at work: meant to be a local object of the loop that draws, which the
// compiler keeps in registers; the sums it changes are those of the storage.
class CDrawTree {
public:
    explicit CDrawTree(CDrawTreeSums& storage)
        : narrowNodes_(storage.narrowNodes_.data()), narrowLeaves_(storage.narrowLeaves_.data()),
          wideNodes_(storage.wideNodes_.data()), wideLeaves_(storage.wideLeaves_.data()),
          entries_(storage.entries_), size_(storage.size_), width_(storage.width_), narrow_(storage.narrow_),
          vectors_(storage.vectors_), few_(storage.few_)
    {
        Refilled(storage);
    }
    // After the storage was filled anew.
    void Refilled(const CDrawTreeSums& storage)
    {
        total_ = storage.total_;
        if (few_) {
            first_ = narrowLeaves_[0];
            second_ = narrowLeaves_[1];
        }
        TotalChanged();
    }
    std::int64_t Total() const { return total_; }

    // A number below the total drawn as the rules draw it (one draw while that reaches
    // every entry, combined draws beyond); the entry it falls into, which loses one.
    template <class Stream> [[gnu::always_inline]] int DrawAndTake(Stream& stream)
    {
        const std::int64_t r = DrawNumber(stream);
        int entry;
        if (few_) {
            const auto narrow = static_cast<std::int32_t>(r);
            entry = (first_ <= narrow) + (second_ <= narrow);
            TakeFew(entry);
        } else {
            entry = narrow_ ? Descend(narrowNodes_, narrowLeaves_, static_cast<std::int32_t>(r))
                            : Descend(wideNodes_, wideLeaves_, r);
        }
        --total_;
        TotalChanged();
        return entry;
    }
    // One less in the count of the entry.
    [[gnu::always_inline]] void Take(int entry)
    {
        if (few_)
            TakeFew(entry);
        else if (narrow_)
            TakeFrom(narrowNodes_, narrowLeaves_, entry);
        else
            TakeFrom(wideNodes_, wideLeaves_, entry);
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
    template <class Sum> [[gnu::always_inline]] int Descend(Sum* nodes, Sum* leaves, Sum r) const
    {
        // Whether a number passes a node is a coin toss: no branch. The leaf passed is a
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
        Sum* sums = leaves + passed * width_;
        const int slot = CountNotAbove(sums, r);
        TakeFromSlot(sums, slot);
        return static_cast<int>(passed) * width_ + slot;
    }
    template <class Sum> [[gnu::always_inline]] void TakeFrom(Sum* nodes, Sum* leaves, int entry) const
    {
        const int leaf = entry / width_;
        TakeFromSlot(leaves + static_cast<std::ptrdiff_t>(leaf) * width_, entry % width_);
        for (int node = leaf + 1; node < size_; node += node & -node)
            --nodes[node];
    }
    template <class Sum> [[gnu::always_inline]] int CountNotAbove(const Sum* sums, Sum r) const
    {
        if constexpr (sizeof(Sum) == sizeof(std::int32_t))
            return choice::CountNotAbove(sums, width_, r, vectors_);
        else
            return choice::CountNotAboveScalar(sums, width_, r);
    }
    template <class Sum> [[gnu::always_inline]] void TakeFromSlot(Sum* sums, int slot) const
    {
        if constexpr (sizeof(Sum) == sizeof(std::int32_t))
            choice::TakeFrom(sums, width_, slot, vectors_);
        else
            choice::TakeFromScalar(sums, width_, slot);
    }
    [[gnu::always_inline]] void TakeFew(int entry)
    {
        first_ -= entry < 1;
        second_ -= entry < 2;
    }
    template <class Sum>
    bool SumsHold(const Sum* nodes, const Sum* leaves, const int* counts, const int* order) const;
    void TotalChanged()
    {
        if (total_ <= kDrawSpan)
            reciprocal_ = kReciprocals.Of(static_cast<int>(total_));
        else
            inverse_ = 1.0 / static_cast<double>(total_);
    }

    std::int32_t* narrowNodes_;
    std::int32_t* narrowLeaves_;
    std::int64_t* wideNodes_;
    std::int64_t* wideLeaves_;
    int entries_;
    int size_;
    int width_;
    bool narrow_;
    bool vectors_;
    bool few_;
    // Of few entries: the running sums at the end of the first and the second (above
    // every number when there are two).
    std::int32_t first_ = 0;
    std::int32_t second_ = 0;
    std::int64_t total_ = 0;
    std::uint32_t reciprocal_ = 0; // of a total within one draw
    double inverse_ = 0;           // of a total beyond one draw
};
