#pragma once

#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/drawreduction.h"
#include "engine/enginemodes.h"

// Choices by count as the walks of the rules make them: entries in table order, each
// with a count, and a number r below the total falls into the first entry whose running
// sum exceeds r.
//
// The entries are grouped in runs (neighbours that share a key: the race, for targets)
// and each run in blocks of a fixed width. A number is placed in its run first, so that
// a caller can refuse a whole run with one comparison, then in a block of the run and in
// an entry of the block. Each step counts the running sums not above the number over a
// short stretch of 32-bit sums, without a branch; a run of one entry needs no count.
// Padding lanes hold a sum that no number reaches; taking one from a count takes one
// from the padding after it too, which keeps it out of reach, since the padding starts
// above every total and loses no more than the total holds.

namespace choice {

// Sums are counted eight at a time, two vector registers of 32-bit lanes.
inline constexpr int kLanes = 8;
inline constexpr std::int32_t kUnreached = 0x7fffffff;

// How many of the sums (a whole number of lanes) are not above r, one by one.
template <class Sum> int CountNotAboveScalar(const Sum* sums, int count, Sum r)
{
    int found = 0;
    for (int i = 0; i < count; ++i)
        found += sums[i] <= r;
    return found;
}

// One less in every sum from the first on, one by one.
template <class Sum> void TakeFromScalar(Sum* sums, int count, int first)
{
    for (int i = first; i < count; ++i)
        --sums[i];
}

#if defined(__SSE2__)

inline int CountNotAboveVector(const std::int32_t* sums, int count, std::int32_t r)
{
    const __m128i above = _mm_set1_epi32(r + 1);
    __m128i found = _mm_setzero_si128();
    for (int i = 0; i < count; i += kLanes) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i + 4));
        found =
            _mm_add_epi32(found, _mm_add_epi32(_mm_cmpgt_epi32(above, low), _mm_cmpgt_epi32(above, high)));
    }
    found = _mm_add_epi32(found, _mm_shuffle_epi32(found, 0x4e));
    found = _mm_add_epi32(found, _mm_shuffle_epi32(found, 0xb1));
    return -_mm_cvtsi128_si32(found);
}

inline void TakeFromVector(std::int32_t* sums, int count, int first)
{
    const __m128i before = _mm_set1_epi32(first - 1);
    __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i four = _mm_set1_epi32(4);
    for (int i = 0; i < count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(sums + i);
        _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), _mm_cmpgt_epi32(lane, before)));
        lane = _mm_add_epi32(lane, four);
    }
}

#endif

// How many of the sums (a whole number of lanes) are not above r (r below kUnreached).
inline int CountNotAbove(const std::int32_t* sums, int count, std::int32_t r, [[maybe_unused]] bool vectors)
{
#if defined(__SSE2__)
    if (vectors)
        return CountNotAboveVector(sums, count, r);
#endif
    return CountNotAboveScalar(sums, count, r);
}

// One less in every sum (a whole number of lanes) from the first on.
inline void TakeFrom(std::int32_t* sums, int count, int first, [[maybe_unused]] bool vectors)
{
#if defined(__SSE2__)
    if (vectors) {
        TakeFromVector(sums, count, first);
        return;
    }
#endif
    TakeFromScalar(sums, count, first);
}

} // namespace choice

// Where the entries lie: fixed for a battle.
class CChoiceLayout {
public:
    CChoiceLayout() = default;
    // Keys and the largest counts that the entries will ever hold. A run is cut where its
    // total would pass what a 32-bit sum holds.
    CChoiceLayout(const int* keys, const int* counts, int entries, const CEngineModes& modes);

    int Runs() const { return static_cast<int>(runs_.size()); }
    int RunKey(int run) const { return keys_[run]; }

private:
    friend class CChoiceSums;
    friend class CChoiceTable;
    struct CRun {
        int firstEntry;
        int entries;
        int firstSum; // where the sums of the run's first block lie
        int blocks;
        int starts; // where the starts of the run's blocks after the first lie
    };
    struct CPlace {
        int block; // where the sums of the entry's block lie
        int slot;
        int run;
        int blockInRun;
    };
    int width_ = 0;       // sums per block, whole lanes
    int startsWidth_ = 0; // starts per run, whole lanes
    int boundsWidth_ = 0; // bounds of the runs after the first, whole lanes
    bool flat_ = false;   // every entry a run of its own
    bool narrow_ = false; // the bounds of the runs fit 32 bits
    bool fewRuns_ = true; // two or three runs may be told apart without a loop
    bool vectors_ = true;
    std::vector<int> keys_; // per run
    std::vector<CRun> runs_;
    std::vector<CPlace> places_;
};

// The counts of a layout's entries and their running sums: the storage.
class CChoiceSums {
public:
    void Attach(const CChoiceLayout& layout);
    // The count of entry e is counts[e], or counts[order[e]] when an order is given.
    void Fill(const int* counts, const int* order = nullptr);

private:
    friend class CChoiceTable;
    const CChoiceLayout* layout_ = nullptr;
    // 0, then the running sum at the end of each run but the last (whole lanes when narrow).
    std::vector<std::int32_t> narrowBounds_;
    std::vector<std::int64_t> wideBounds_;
    std::vector<std::int32_t> starts_; // per run: where each block after the first starts
    std::vector<std::int32_t> sums_;   // per block: running sums from the block's start
    std::int64_t total_ = 0;
};

// Choices from sums at work: the layout and the sums as plain pointers and values. It is
// meant to be a local object of the loop that draws, which the compiler keeps in
// registers; the sums it changes are those of the storage it was made from.
class CChoiceTable {
public:
    explicit CChoiceTable(CChoiceSums& storage)
        : runs_(storage.layout_->runs_.data()), places_(storage.layout_->places_.data()),
          narrowBounds_(storage.narrowBounds_.data()), wideBounds_(storage.wideBounds_.data()),
          starts_(storage.starts_.data()), sums_(storage.sums_.data()), runCount_(storage.layout_->Runs()),
          width_(storage.layout_->width_), startsWidth_(storage.layout_->startsWidth_),
          boundsWidth_(storage.layout_->boundsWidth_), flat_(storage.layout_->flat_),
          narrow_(storage.layout_->narrow_),
          fewRuns_(storage.layout_->fewRuns_ && narrow_ && runCount_ >= 2 && runCount_ <= 3),
          vectors_(storage.layout_->vectors_)
    {
        Refilled(storage);
    }
    // After the storage was filled anew.
    void Refilled(const CChoiceSums& storage)
    {
        total_ = storage.total_;
        if (fewRuns_) {
            first_ = narrowBounds_[1];
            second_ = narrowBounds_[2];
        }
        TotalChanged();
    }
    std::int64_t Total() const { return total_; }

    // One less in the count of the entry.
    [[gnu::always_inline]] void Take(int entry)
    {
        // In a flat table an entry is its run: no lookup on the way from one choice to the next.
        const CChoiceLayout::CPlace& place = places_[entry];
        const int run = flat_ ? entry : place.run;
        if (!flat_) {
            choice::TakeFrom(sums_ + place.block, width_, place.slot, vectors_);
            if (runs_[run].blocks > 1)
                choice::TakeFrom(starts_ + runs_[run].starts, startsWidth_, place.blockInRun, vectors_);
        }
        if (fewRuns_) {
            // The next choice compares with these at once: they are kept as values.
            first_ -= run < 1;
            second_ -= run < 2;
        } else if (narrow_) {
            if (runCount_ > 1)
                choice::TakeFrom(narrowBounds_ + 1, boundsWidth_, run, vectors_);
        } else {
            for (int i = run + 1; i < runCount_; ++i)
                --wideBounds_[i];
        }
        --total_;
        TotalChanged();
    }

    [[gnu::always_inline]] int RunOf(std::int64_t r) const
    {
        if (runCount_ == 1)
            return 0;
        if (fewRuns_) {
            const auto narrow = static_cast<std::int32_t>(r);
            return (first_ <= narrow) + (second_ <= narrow);
        }
        if (narrow_)
            return choice::CountNotAbove(narrowBounds_ + 1, boundsWidth_, static_cast<std::int32_t>(r),
                                         vectors_);
        int run = 0;
        for (int i = 1; i < runCount_; ++i)
            run += wideBounds_[i] <= r;
        return run;
    }
    [[gnu::always_inline]] int EntryIn(int run, std::int64_t r) const
    {
        if (flat_)
            return run;
        const CChoiceLayout::CRun& info = runs_[run];
        if (info.entries == 1)
            return info.firstEntry;
        auto local = static_cast<std::int32_t>(r - RunStart(run));
        int block = 0;
        if (info.blocks > 1) {
            const std::int32_t* starts = starts_ + info.starts;
            block = choice::CountNotAbove(starts, startsWidth_, local, vectors_);
            if (block > 0)
                local -= starts[block - 1];
        }
        const int offset = block * width_;
        return info.firstEntry + offset +
               choice::CountNotAbove(sums_ + info.firstSum + offset, width_, local, vectors_);
    }
    // Draws numbers until one falls into a run that accepted(run) accepts; the number,
    // and its run in run. Refused numbers are drawn again from the same total, so its
    // reduction is prepared once; with a few runs everything the loop needs stays in
    // registers.
    template <class Stream, class Accepted>
    [[gnu::always_inline]] std::int64_t DrawAccepted(Stream& stream, Accepted accepted, int& run) const
    {
        if (total_ <= kDrawSpan) {
            const auto total = static_cast<std::uint32_t>(total_);
            const std::uint32_t reciprocal = reciprocal_;
            return DrawAcceptedBy([&] { return ModByReciprocal(stream.Next(), total, reciprocal); }, accepted,
                                  run);
        }
        if (total_ <= kTwoDrawSpan) {
            const auto total = static_cast<std::uint32_t>(total_);
            const std::uint64_t reciprocal = WideReciprocal(total);
            return DrawAcceptedBy([&] { return ModByWideReciprocal(TwoDraws(stream), total, reciprocal); },
                                  accepted, run);
        }
        return DrawAcceptedBy([&] { return CombinedDrawBelow(stream, total_); }, accepted, run);
    }
    // Whether the table holds exactly the running sums of the counts (counts[order[e]]
    // for entry e when an order is given): the self-check of debug builds.
    bool Holds(const int* counts, const int* order = nullptr) const;

private:
    template <class DrawBelow, class Accepted>
    [[gnu::always_inline]] std::int64_t DrawAcceptedBy(DrawBelow drawBelow, Accepted accepted, int& run) const
    {
        std::int64_t r;
        if (fewRuns_) {
            const std::int32_t first = first_;
            const std::int32_t second = second_;
            do {
                r = drawBelow();
                const auto narrow = static_cast<std::int32_t>(r);
                run = (first <= narrow) + (second <= narrow);
            } while (!accepted(run));
            return r;
        }
        do {
            r = drawBelow();
            run = RunOf(r);
        } while (!accepted(run));
        return r;
    }
    std::int64_t RunStart(int run) const
    {
        if (fewRuns_)
            return run == 0 ? 0 : run == 1 ? first_ : second_;
        return narrow_ ? narrowBounds_[run] : wideBounds_[run];
    }
    void TotalChanged()
    {
        if (total_ <= kDrawSpan)
            reciprocal_ = kReciprocals.Of(static_cast<int>(total_));
    }

    const CChoiceLayout::CRun* runs_;
    const CChoiceLayout::CPlace* places_;
    std::int32_t* narrowBounds_;
    std::int64_t* wideBounds_;
    std::int32_t* starts_;
    std::int32_t* sums_;
    int runCount_;
    int width_;
    int startsWidth_;
    int boundsWidth_;
    bool flat_;
    bool narrow_;
    bool fewRuns_; // two or three runs: the bounds are counted without a loop
    bool vectors_;
    // The bounds of the second and third run, when there are few runs (the third
    // unreached when there are two).
    std::int32_t first_ = 0;
    std::int32_t second_ = 0;
    std::int64_t total_ = 0;
    std::uint32_t reciprocal_ = 0; // of a total within one draw
};
