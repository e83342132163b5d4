#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/choicetable.h"
#include "engine/drawreduction.h"
#include "engine/enginemodes.h"
#include "random/strideddraws.h"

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
//
// A table of no more than a row of 8 entries is its one leaf with no tree above it, held
// through a round in registers rather than in memory: a number is placed by comparing
// it with the 8 sums at once, and the sums above it, exactly those that hold its entry,
// each lose one in the same step. A choice costs little beyond its draws, which is what
// battles of a few participants and very many ships, whose rounds are long runs of
// choices that fire nothing, are made of.

// The running sums of a row of 8 entries as values, in two vectors of four lanes or one
// by one: what the loop of a round keeps in registers.
class CSumRow {
public:
    static constexpr int kEntries = 8;
    CSumRow() = default;
    CSumRow(const std::int32_t* sums, bool vectors) : vectors_(vectors)
    {
#if defined(__SSE2__)
        if (vectors_) {
            low_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
            high_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4));
            return;
        }
#endif
        for (int e = 0; e < kEntries; ++e)
            sums_[e] = sums[e];
    }
    // The entry of the first sum above r (some sum must be); every sum above r, exactly
    // those that hold that entry, loses one.
    template <bool kVectors> [[gnu::always_inline]] int Place(std::int32_t r)
    {
#if defined(__SSE2__)
        if constexpr (kVectors) {
            const __m128i number = _mm_set1_epi32(r);
            const __m128i lowAbove = _mm_cmpgt_epi32(low_, number);
            const __m128i highAbove = _mm_cmpgt_epi32(high_, number);
            low_ = _mm_add_epi32(low_, lowAbove);
            high_ = _mm_add_epi32(high_, highAbove);
            const int above = _mm_movemask_ps(_mm_castsi128_ps(lowAbove)) |
                              _mm_movemask_ps(_mm_castsi128_ps(highAbove)) << 4;
            return __builtin_ctz(static_cast<unsigned>(above));
        }
#endif
        int entry = 0;
        for (int e = 0; e < kEntries; ++e) {
            const bool above = sums_[e] > r;
            entry += !above;
            sums_[e] -= above;
        }
        return entry;
    }
    // One less in the count of the entry: in its sum and every one after it.
    [[gnu::always_inline]] void Take(int entry)
    {
#if defined(__SSE2__)
        if (vectors_) {
            const __m128i before = _mm_set1_epi32(entry - 1);
            low_ = _mm_add_epi32(low_, _mm_cmpgt_epi32(_mm_setr_epi32(0, 1, 2, 3), before));
            high_ = _mm_add_epi32(high_, _mm_cmpgt_epi32(_mm_setr_epi32(4, 5, 6, 7), before));
            return;
        }
#endif
        for (int e = 0; e < kEntries; ++e)
            sums_[e] -= e >= entry;
    }
    // The running sums at the end of every entry.
    void Sums(std::int32_t* sums) const
    {
#if defined(__SSE2__)
        if (vectors_) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), low_);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4), high_);
            return;
        }
#endif
        for (int e = 0; e < kEntries; ++e)
            sums[e] = sums_[e];
    }

private:
    bool vectors_ = false;
#if defined(__SSE2__)
    __m128i low_ = _mm_setzero_si128();
    __m128i high_ = _mm_setzero_si128();
#endif
    std::int32_t sums_[kEntries] = {};
};

#if defined(__SSE2__)
// A row whose total is at most kReach, its sums less 32 768 so that they fit signed
// 16-bit lanes: one vector of 8, half the work of a choice. The numbers placed, below
// the total, are less 32 768 too; a padding lane of the row, above every number,
// saturates to the largest lane, 32 767, and loses one at every choice, as the total
// does, so that it stays above every number until the row is widened again.
class CShortSumRow {
public:
    static constexpr std::int64_t kReach = 65535;
    explicit CShortSumRow(const CSumRow& row)
    {
        std::int32_t sums[CSumRow::kEntries];
        row.Sums(sums);
        const __m128i offset = _mm_set1_epi32(kOffset);
        const auto at = [&](int e) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + e)); };
        sums_ = _mm_packs_epi32(_mm_sub_epi32(at(0), offset), _mm_sub_epi32(at(4), offset));
    }
    template <bool> [[gnu::always_inline]] int Place(std::int32_t r)
    {
        const __m128i above = _mm_cmpgt_epi16(sums_, _mm_set1_epi16(static_cast<std::int16_t>(r - kOffset)));
        sums_ = _mm_add_epi16(sums_, above);
        return __builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(above))) >> 1;
    }
    CSumRow Widened() const
    {
        const __m128i offset = _mm_set1_epi32(kOffset);
        std::int32_t sums[CSumRow::kEntries];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums),
                         _mm_add_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(sums_, sums_), 16), offset));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4),
                         _mm_add_epi32(_mm_srai_epi32(_mm_unpackhi_epi16(sums_, sums_), 16), offset));
        return CSumRow(sums, true);
    }

private:
    static constexpr std::int32_t kOffset = 32768;
    __m128i sums_;
};
#endif

// The storage, kept from one battle to the next.
class CDrawTreeSums {
public:
    // Entries of counts whose total fits 32 bits when narrow (their sums are then 32-bit
    // and counted in vector lanes when vectors; a row when no more than the modes'
    // firingRow, else two or three compared as values when fewRuns).
    void Attach(int entries, bool narrow, const CEngineModes& modes);
    // The count of entry e is counts[order[e]].
    void Fill(const int* counts, const int* order);

private:
    friend class CDrawTree;
    int entries_ = 0;
    int size_ = 1;  // leaves, a power of two
    int width_ = 8; // entries of a leaf, whole vector lanes
    bool narrow_ = true;
    bool vectors_ = true;
    bool row_ = false;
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
          vectors_(storage.vectors_), isRow_(storage.row_), few_(storage.few_)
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
    // Whether the table is a row, whose choices are made by DrawReadyFromRow.
    bool IsRow() const { return isRow_; }
    int Entries() const { return entries_; }
    // Of a row: choices as DrawAndTake makes them, and the counts of the entries
    // (counts[order[e]] for entry e) brought up to date after them, until one falls into an entry whose bit is set in ready (which must hold a
    // count); that entry, or -1 once stopped() says so before a choice. The sums and the
    // total stay in registers throughout: the choices that fire nothing, most of those of
    // a battle of a few participants with long rounds, cost their draws and a few
    // instructions.
    template <class Stream, class Stopped>
    [[gnu::always_inline]] int DrawReadyFromRow(Stream& stream, std::uint32_t ready, int* counts,
                                                const int* order, Stopped stopped)
    {
        return vectors_ ? ChooseInRow<true>(stream, ready, counts, order, stopped)
                        : ChooseInRow<false>(stream, ready, counts, order, stopped);
    }
    // Whether the tree holds exactly the sums of the counts (counts[order[e]] for entry e):
    // the self-check of debug builds.
    bool Holds(const int* counts, const int* order) const;

private:
    // A function of its own, whose few values all fit in registers; a loop for each
    // reach of the draws, so that none asks at every choice which reach it is in, since
    // totals only fall. Totals beyond two draws, which divide by a call that every value
    // in a vector register is saved across, are chosen from in a function of their own.
    template <bool kVectors, class Stream, class Stopped>
    [[gnu::noinline]] int ChooseInRow(Stream& battleStream, std::uint32_t ready, int* counts, const int* order,
                                      Stopped stopped)
    {
        // The row from where the choices one by one keep the sums, and back: of few
        // entries, the two sums kept as values and the total, else the one leaf.
        std::int32_t sums[CSumRow::kEntries];
        for (int e = 0; e < CSumRow::kEntries; ++e)
            sums[e] = !few_ ? narrowLeaves_[e] : e == 0 ? first_ : e == 1 ? second_ : choice::kUnreached;
        if (few_ && entries_ == 3)
            sums[2] = static_cast<std::int32_t>(total_);
        CSumRow row(sums, kVectors);
        const int entry = ChooseInRowFrom<kVectors>(battleStream, row, ready, stopped);
        row.Sums(sums);
        if (few_) {
            first_ = sums[0];
            second_ = sums[1];
        } else {
            std::copy(sums, sums + CSumRow::kEntries, narrowLeaves_);
        }
        // The counts of the choices made, from the sums: a count taken from at every
        // choice would make each wait for the store of the one before.
        for (int e = 0; e < entries_; ++e)
            counts[order[e]] = sums[e] - (e > 0 ? sums[e - 1] : 0);
        return entry;
    }
    template <bool kVectors, class Stream, class Stopped>
    [[gnu::always_inline]] int ChooseInRowFrom(Stream& battleStream, CSumRow& row, std::uint32_t ready,
                                               Stopped stopped)
    {
        const auto beyondTwoDraws = [](auto& stream, std::int64_t total) { return CombinedDrawBelow(stream, total); };
        const auto twoDraws = [](auto& stream, std::int64_t total) {
            return ModByInverse(TwoDraws(stream), static_cast<std::uint32_t>(total), 1.0 / static_cast<double>(total));
        };
        const auto oneDraw = [](auto& stream, std::int64_t total) {
            return ModByReciprocal(stream.Next(), static_cast<std::uint32_t>(total),
                                   kReciprocals.Of(static_cast<int>(total)));
        };
        if (total_ > kTwoDrawSpan)
            if (const int entry = ChooseInRowWhile<kVectors>(battleStream, row, ready, stopped, kTwoDrawSpan,
                                                             beyondTwoDraws);
                entry != kBelowReach)
                return entry;
#if defined(__SSE2__)
        if constexpr (kVectors) {
            if (total_ > CShortSumRow::kReach)
                if (const int entry = ChooseInRowWhile<kVectors>(battleStream, row, ready, stopped,
                                                                 CShortSumRow::kReach, twoDraws);
                    entry != kBelowReach)
                    return entry;
            // From here every sum fits 16 bits: the row is one vector of 8 lanes.
            CShortSumRow shortRow(row);
            int entry = kBelowReach;
            if (total_ > kDrawSpan)
                entry = ChooseInRowWhile<kVectors>(battleStream, shortRow, ready, stopped, kDrawSpan, twoDraws);
            if (entry == kBelowReach)
                entry = ChooseInRowWhile<kVectors>(battleStream, shortRow, ready, stopped, 0, oneDraw);
            row = shortRow.Widened();
            return entry;
        }
#endif
        if (total_ > kDrawSpan)
            if (const int entry = ChooseInRowWhile<kVectors>(battleStream, row, ready, stopped, kDrawSpan,
                                                             twoDraws);
                entry != kBelowReach)
                return entry;
        return ChooseInRowWhile<kVectors>(battleStream, row, ready, stopped, 0, oneDraw);
    }
    // What ChooseInRowWhile gives when the total fell to its reach with no ready entry chosen.
    static constexpr int kBelowReach = -2;
    // The choices of ChooseInRow while the total is above reach, each from a number
    // drawBelow(stream, total) gives.
    template <bool kVectors, class Stream, class Row, class Stopped, class DrawBelow>
    [[gnu::always_inline]] int ChooseInRowWhile(Stream& battleStream, Row& rowKept, std::uint32_t ready,
                                                Stopped stopped, std::int64_t reach, DrawBelow drawBelow)
    {
        // The draws of a choice wait for nothing but each other: the two states of
        // strided draws halve that wait.
        Stream copy = battleStream;
        CStridedDraws<Stream> stream(copy);
        std::int64_t total = total_;
        Row row = rowKept;
        int entry = kBelowReach;
        while (total > reach) {
            if (stopped()) {
                entry = -1;
                break;
            }
            const int chosen = row.template Place<kVectors>(static_cast<std::int32_t>(drawBelow(stream, total)));
            --total;
            if ((ready >> chosen & 1) != 0) {
                entry = chosen;
                break;
            }
        }
        stream.End();
        battleStream = copy;
        rowKept = row;
        total_ = total;
        TotalChanged();
        return entry;
    }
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
    bool isRow_;
    bool few_;
    // Of few entries: the running sums at the end of the first and the second (above
    // every number when there are two).
    std::int32_t first_ = 0;
    std::int32_t second_ = 0;
    std::int64_t total_ = 0;
    std::uint32_t reciprocal_ = 0; // of a total within one draw
    double inverse_ = 0;           // of a total beyond one draw
};
