/*
 * Lays out, fills and checks the running sums from which entries are drawn by count. The layout is
 * worked out once from keys and largest counts; Attach then sizes the storage for it, and Fill
 * writes the sums and may be repeated with new counts. A CChoiceTable points into that storage but
 * copies the total, so it needs Refilled after each later Fill.
 */
#include "engine/choicetable.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds up to a multiple of 8: 8 stays 8 and 9 gives 16. Both 0 and -1 give 0, which covers a
// layout without runs.
int WholeLanes(int n)
{
    return (n + choice::kLanes - 1) / choice::kLanes * choice::kLanes;
}

} // namespace

CChoiceLayout::CChoiceLayout(const int* keys, const int* counts, int entries, const CEngineModes& modes)
    : fewRuns_(modes.fewRuns), vectors_(modes.vectors)
{
    flat_ = entries <= modes.flatEntries;
    int longest = 0;
    std::int64_t tableTotal = 0;
    for (int e = 0; e < entries;) {
        const int first = e;
        std::int64_t total = 0;
        // Ends a run at a new key, before its total would pass 32 bits, or after one entry when
        // flat. Two neighbours of one key with counts 2000000000 and 200000000 thus become two
        // runs of that key. An int count fits by itself, so each run takes at least one entry and
        // the loop moves on.
        while (e < entries && keys[e] == keys[first] && total + counts[e] <= choice::kUnreached &&
               (e == first || !flat_))
            total += counts[e++];
        runs_.push_back(CRun{first, e - first, 0, 0, 0});
        keys_.push_back(keys[first]);
        longest = std::max(longest, e - first);
        tableTotal += total;
    }
    narrow_ = tableTotal <= choice::kUnreached;
    boundsWidth_ = narrow_ ? WholeLanes(Runs() - 1) : 0;
    // Near the square root, finding the block and finding the entry cost about the same. If 100
    // entries are too many for one block, the root 10 rounds up to 16 lanes, giving 7 blocks.
    width_ = longest <= modes.singleBlock ? WholeLanes(longest)
                                          : WholeLanes(static_cast<int>(std::ceil(std::sqrt(longest))));
    width_ = std::max(width_, choice::kLanes);
    int mostBlocks = 0;
    for (CRun& run : runs_) {
        run.blocks = (run.entries + width_ - 1) / width_;
        mostBlocks = std::max(mostBlocks, run.blocks);
    }
    startsWidth_ = WholeLanes(mostBlocks - 1);
    places_.resize(entries);
    int sums = 0;
    int starts = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        CRun& run = runs_[r];
        run.firstSum = sums;
        run.starts = starts;
        sums += run.blocks * width_;
        // A run of one block has no starts and takes no room for them.
        if (run.blocks > 1)
            starts += startsWidth_;
        // The blocks of a run lie next to each other: entry i of the run has its sum at
        // firstSum + i.
        for (int i = 0; i < run.entries; ++i)
            places_[run.firstEntry + i] =
                CPlace{run.firstSum + i / width_ * width_, i % width_, static_cast<int>(r), i / width_};
    }
}

// Must come before Fill. The layout is kept by pointer and has to outlive the storage; tables made
// earlier must be made again, as the vectors may move.
void CChoiceSums::Attach(const CChoiceLayout& layout)
{
    layout_ = &layout;
    const int runs = layout.Runs();
    narrowBounds_.assign(layout.narrow_ ? 1 + layout.boundsWidth_ : 0, choice::kUnreached);
    wideBounds_.assign(layout.narrow_ ? 0 : std::max(runs, 1), 0);
    if (layout.narrow_)
        narrowBounds_[0] = 0;
    const CChoiceLayout::CRun* last = runs > 0 ? &layout.runs_.back() : nullptr;
    starts_.assign(last != nullptr ? last->starts + layout.startsWidth_ : 0, choice::kUnreached);
    sums_.assign(last != nullptr ? last->firstSum + last->blocks * layout.width_ : 0, choice::kUnreached);
}

// No count may exceed the one given to the layout, or the 32-bit sums could overflow. Counts 3, 0,
// 2 give the sums 3, 3, 5: the number 3 has two sums not above it and falls to entry 2, so an
// empty entry is never drawn.
void CChoiceSums::Fill(const int* counts, const int* order)
{
    const CChoiceLayout& layout = *layout_;
    const int width = layout.width_;
    const auto count = [&](int entry) { return counts[order != nullptr ? order[entry] : entry]; };
    std::int64_t total = 0;
    for (std::size_t r = 0; r < layout.runs_.size(); ++r) {
        const CChoiceLayout::CRun& run = layout.runs_[r];
        std::int32_t runTotal = 0;
        if (layout.flat_) {
            // A run of one entry: its bound is all that is drawn from.
            runTotal = count(run.firstEntry);
        } else {
            std::int32_t* sums = sums_.data() + run.firstSum;
            for (int b = 0; b < run.blocks; ++b) {
                // Starts count from the beginning of the run, sums from that of their block, so a
                // Take changes one block and the later starts only.
                if (b > 0)
                    starts_[run.starts + b - 1] = runTotal;
                const int end = std::min((b + 1) * width, run.entries);
                std::int32_t sum = 0;
                for (int i = b * width; i < end; ++i)
                    sums[i] = sum += count(run.firstEntry + i);
                // Take lowers the padding too, so each fill sets it back.
                std::fill(sums + end, sums + (b + 1) * width, choice::kUnreached);
                runTotal += sum;
            }
            if (run.blocks > 1)
                std::fill(starts_.begin() + run.starts + run.blocks - 1,
                          starts_.begin() + run.starts + layout.startsWidth_, choice::kUnreached);
        }
        total += runTotal;
        if (r + 1 < layout.runs_.size()) {
            if (layout.narrow_)
                narrowBounds_[r + 1] = static_cast<std::int32_t>(total);
            else
                wideBounds_[r + 1] = total;
        }
    }
    // The first bound stays 0 even without runs, hence the 1.
    if (layout.narrow_)
        std::fill(narrowBounds_.begin() + std::max<std::ptrdiff_t>(1, std::ssize(layout.runs_)),
                  narrowBounds_.end(), choice::kUnreached);
    total_ = total;
}

// Recounts everything from the counts and stops at the first difference; padding is not compared.
bool CChoiceTable::Holds(const int* counts, const int* order) const
{
    const auto count = [&](int entry) { return counts[order != nullptr ? order[entry] : entry]; };
    std::int64_t total = 0;
    for (int run = 0; run < runCount_; ++run) {
        // RunStart reads the copies in the table when there are few runs, as Take lowers only
        // those.
        if (RunStart(run) != total)
            return false;
        const CChoiceLayout::CRun& info = runs_[run];
        if (flat_) {
            total += count(info.firstEntry);
            continue;
        }
        std::int64_t block = 0;
        std::int64_t runTotal = 0;
        for (int i = 0; i < info.entries; ++i) {
            if (i % width_ == 0) {
                if (i > 0 && starts_[info.starts + i / width_ - 1] != runTotal)
                    return false;
                block = 0;
            }
            block += count(info.firstEntry + i);
            runTotal += count(info.firstEntry + i);
            if (sums_[info.firstSum + i] != block)
                return false;
        }
        total += runTotal;
    }
    return total == total_;
}
