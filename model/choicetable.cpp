#include "model/choicetable.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs up to this many entries are one block; longer runs are cut into about the square
// root of their length blocks of as many entries, so that both counts stay short.
constexpr int kSingleBlock = 64;
// Tables of up to this many entries give every entry a run of its own: placing a number
// among a few runs is a handful of comparisons and a run of one entry needs no count.
constexpr int kFlat = 4;

// Rounds up to a multiple of kLanes: with 8 lanes, 9 gives 16 and 0 stays 0.
int WholeLanes(int n)
{
    return (n + choice::kLanes - 1) / choice::kLanes * choice::kLanes;
}

} // namespace

CChoiceLayout::CChoiceLayout(const int* keys, const int* counts, int entries)
{
    int longest = 0;
    for (int e = 0; e < entries;) {
        const int first = e;
        std::int64_t total = 0;
        while (e < entries && keys[e] == keys[first] && total + counts[e] <= choice::kUnreached &&
               (e == first || entries > kFlat))
            total += counts[e++];
        runs_.push_back(CRun{first, e - first, 0, 0, 0, 0, keys[first]});
        longest = std::max(longest, e - first);
    }
    width_ = longest <= kSingleBlock ? WholeLanes(longest)
                                     : WholeLanes(static_cast<int>(std::ceil(std::sqrt(longest))));
    width_ = std::max(width_, choice::kLanes);
    places_.resize(entries);
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        CRun& run = runs_[r];
        run.blocks = (run.entries + width_ - 1) / width_;
        run.firstSum = sumsSize_;
        run.startsBase = startsSize_;
        run.startsSearch = WholeLanes(run.blocks - 1);
        sumsSize_ += run.blocks * width_;
        startsSize_ += 1 + run.startsSearch;
        // A block's entries lie next to each other, and so do the run's blocks: entry i
        // of the run has its sum at firstSum + i.
        for (int i = 0; i < run.entries; ++i) {
            const int block = i / width_;
            places_[run.firstEntry + i] = CPlace{run.firstSum + block * width_, i % width_,
                                                 run.startsBase + block + 1, run.startsBase + run.blocks,
                                                 static_cast<int>(r)};
        }
    }
}

void CChoiceTable::Attach(const CChoiceLayout& layout)
{
    runInfo_ = layout.runs_.data();
    places_ = layout.places_.data();
    runs_ = layout.Runs();
    width_ = layout.width_;
    flat_ = layout.Runs() == layout.Entries();
    runBounds_.assign(runs_ + 1, 0);
    starts_.assign(layout.startsSize_, choice::kUnreached);
    sums_.assign(layout.sumsSize_, choice::kUnreached);
}

void CChoiceTable::Fill(const int* counts, const int* order)
{
    std::int64_t total = 0;
    for (int r = 0; r < runs_; ++r) {
        const CChoiceLayout::CRun& run = runInfo_[r];
        std::int32_t* sums = sums_.data() + run.firstSum;
        std::int32_t start = 0;
        for (int b = 0; b < run.blocks; ++b) {
            starts_[run.startsBase + b] = start;
            std::int32_t sum = 0;
            for (int i = b * width_; i < (b + 1) * width_; ++i) {
                const int entry = run.firstEntry + i;
                if (i < run.entries)
                    sum += counts[order != nullptr ? order[entry] : entry];
                sums[i] = i < run.entries ? sum : choice::kUnreached;
            }
            start += sum;
        }
        total += start;
        runBounds_[r + 1] = total;
    }
    total_ = total;
    TotalChanged();
}
