#pragma once

#include <cstdint>
#include <vector>

#include "model/drawreduction.h"

// Choices by count as the walks of the rules make them: entries in table order, each
// with a count, and a number r below the total falls into the first entry whose running
// sum exceeds r.
//
// The entries are grouped in runs (neighbours that share a key: the race, for targets)
// and each run in blocks of a fixed width. A number is placed in its run first, so that
// a caller can refuse a whole run with one comparison, then in a block of the run and in
// an entry of the block. Each step counts the running sums not above the number over a
// short stretch of 32-bit sums, without a branch; a run of one entry needs no count.

namespace choice {

// Sums are counted eight at a time, two vector registers of 32-bit lanes; padding lanes
// hold a sum that no number reaches.
inline constexpr int kLanes = 8;
inline constexpr std::int32_t kUnreached = 0x7fffffff;

// One less in every sum of a block from the slot on, padding included: padding lanes
// start out of reach and lose no more than the block holds, so they stay out of reach.
inline void TakeFrom(std::int32_t* sums, int width, int slot)
{
    for (int i = 0; i < width; i += kLanes)
        for (int lane = 0; lane < kLanes; ++lane)
            sums[i + lane] -= i + lane >= slot;
}

// How many of the sums (a whole number of lanes) are not above r.
inline int CountNotAbove(const std::int32_t* sums, int count, std::int32_t r)
{
    int found = 0;
    for (int i = 0; i < count; i += kLanes)
        for (int lane = 0; lane < kLanes; ++lane)
            found += sums[i + lane] <= r;
    return found;
}

} // namespace choice

// Where the entries lie: fixed for a battle.
class CChoiceLayout {
public:
    CChoiceLayout() = default;
    // Keys and the largest counts that the entries will ever hold. A run is cut where its
    // total would pass what a 32-bit sum holds.
    CChoiceLayout(const int* keys, const int* counts, int entries);

    int Entries() const { return static_cast<int>(places_.size()); }
    int Runs() const { return static_cast<int>(runs_.size()); }
    int RunKey(int run) const { return runs_[run].key; }

private:
    friend class CChoiceTable;
    struct CRun {
        int firstEntry;
        int entries;
        int firstSum;     // where the sums of the run's first block lie
        int blocks;
        int startsBase;   // where the starts of the run's blocks lie
        int startsSearch; // starts to count through: blocks - 1, padded to whole lanes
        int key;
    };
    // What taking one from the entry's count changes: the sums from its own to the end of
    // its block, the starts of the later blocks of its run, the bounds of the later runs.
    struct CPlace {
        int block; // where the sums of the entry's block lie
        int slot;
        int startsBegin;
        int startsEnd;
        int run;
    };
    int width_ = 0; // sums per block, whole lanes
    std::vector<CRun> runs_;
    std::vector<CPlace> places_;
    int sumsSize_ = 0;
    int startsSize_ = 0;
};

// The counts of a layout's entries and their running sums.
class CChoiceTable {
public:
    void Attach(const CChoiceLayout& layout);
    // The count of entry e is counts[e], or counts[order[e]] when an order is given.
    void Fill(const int* counts, const int* order = nullptr);
    std::int64_t Total() const { return total_; }

    // One less in the count of the entry.
    void Take(int entry)
    {
        const CChoiceLayout::CPlace& place = places_[entry];
        if (!flat_) {
            choice::TakeFrom(sums_.data() + place.block, width_, place.slot);
            std::int32_t* starts = starts_.data();
            for (int i = place.startsBegin; i < place.startsEnd; ++i)
                --starts[i];
        }
        std::int64_t* bounds = runBounds_.data();
        for (int i = place.run + 1; i <= runs_; ++i)
            --bounds[i];
        --total_;
        TotalChanged();
    }

    // A number below the total, drawn as the rules draw it: one draw while that reaches
    // every entry, combined draws beyond.
    template <class Stream> std::int64_t DrawNumber(Stream& stream) const
    {
        const std::int64_t total = Total();
        if (total > kDrawSpan)
            return CombinedDrawBelow(stream, total);
        return ModByReciprocal(stream.Next(), static_cast<std::uint32_t>(total), reciprocal_);
    }
    int RunOf(std::int64_t r) const
    {
        const std::int64_t* bounds = runBounds_.data() + 1;
        int run = 0;
        for (int i = 0; i + 1 < runs_; ++i)
            run += bounds[i] <= r;
        return run;
    }
    int EntryIn(int run, std::int64_t r) const
    {
        if (flat_)
            return run;
        const CChoiceLayout::CRun& info = runInfo_[run];
        if (info.entries == 1)
            return info.firstEntry;
        std::int32_t local = static_cast<std::int32_t>(r - runBounds_[run]);
        int block = 0;
        if (info.blocks > 1) {
            const std::int32_t* starts = starts_.data() + info.startsBase;
            block = choice::CountNotAbove(starts + 1, info.startsSearch, local);
            local -= starts[block];
        }
        const int offset = block * width_;
        return info.firstEntry + offset + choice::CountNotAbove(sums_.data() + info.firstSum + offset, width_, local);
    }
    template <class Stream> int Draw(Stream& stream) const
    {
        const std::int64_t r = DrawNumber(stream);
        return EntryIn(RunOf(r), r);
    }

private:
    void TotalChanged()
    {
        if (total_ <= kDrawSpan)
            reciprocal_ = kReciprocals.Of(static_cast<int>(total_));
    }

    // The layout's tables.
    const CChoiceLayout::CRun* runInfo_ = nullptr;
    const CChoiceLayout::CPlace* places_ = nullptr;
    int runs_ = 0;
    int width_ = 0;
    bool flat_ = false;    // every entry a run of its own
    std::int64_t total_ = 0;

    std::vector<std::int64_t> runBounds_; // 0, then the running sum at the end of each run
    std::vector<std::int32_t> starts_;    // per run: 0, then where each further block starts
    std::vector<std::int32_t> sums_;      // per block: running sums from the block's start
    std::uint32_t reciprocal_ = 0;
};
