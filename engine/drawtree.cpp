/*
 * Lays out and fills the running sums that firing ships are chosen from, and checks them against
 * the counts. Attach fixes the shape and must come before Fill, which writes nodes, leaves and
 * total in 32 or 64 bits. A CDrawTree keeps pointers into these vectors, so it is built after
 * Attach and told of a later Fill through Refilled.
 */
#include "engine/drawtree.h"

#include <algorithm>
#include <limits>

namespace {

// Above every total, and above it still after every ship of the leaf is taken.
template <class Sum> constexpr Sum kPadding = std::numeric_limits<Sum>::max();

template <class Sum>
std::int64_t FillSums(std::vector<Sum>& nodes, std::vector<Sum>& leaves, int size, int width,
                      const int* counts, const int* order, int entries)
{
    std::fill(nodes.begin(), nodes.end(), Sum{0});
    std::int64_t total = 0;
    for (int leaf = 0; leaf < size; ++leaf) {
        Sum sum = 0;
        for (int slot = 0; slot < width; ++slot) {
            const int e = leaf * width + slot;
            if (e < entries)
                sum += counts[order[e]];
            leaves[static_cast<std::size_t>(e)] = e < entries ? sum : kPadding<Sum>;
        }
        total += sum;
        // The last leaf goes into no node, only into the total: with 4 leaves, node 1 ends up with
        // leaf 0, node 2 with leaves 0 and 1, node 3 with leaf 2.
        if (leaf + 1 < size)
            nodes[leaf + 1] = sum;
    }
    // Each node adds itself to the next node that holds its leaves.
    for (int node = 1; node < size; ++node)
        if (const int up = node + (node & -node); up < size)
            nodes[up] += nodes[node];
    return total;
}

} // namespace

void CDrawTreeSums::Attach(int entries, bool narrow, const CEngineModes& modes)
{
    entries_ = entries;
    width_ = entries <= CSumRow::kEntries ? CSumRow::kEntries : 16; // a row is the one leaf
    size_ = 1;
    // 40 entries in leaves of 16 take 4 leaves, since 2 hold only 32; the fourth is all padding.
    while (size_ * width_ < entries)
        size_ *= 2;
    narrow_ = narrow;
    vectors_ = modes.vectors;
    row_ = narrow && entries <= std::min(modes.firingRow, CSumRow::kEntries);
    // Can be true together with row_. The leaf is filled all the same, because Refilled takes the
    // first two sums from it.
    few_ = modes.fewRuns && narrow && entries >= 2 && entries <= 3;
    const std::size_t leaves = static_cast<std::size_t>(size_) * width_;
    narrowNodes_.assign(narrow ? size_ : 0, 0);
    narrowLeaves_.assign(narrow ? leaves : 0, 0);
    wideNodes_.assign(narrow ? 0 : size_, 0);
    wideLeaves_.assign(narrow ? 0 : leaves, 0);
}

void CDrawTreeSums::Fill(const int* counts, const int* order)
{
    total_ = narrow_ ? FillSums(narrowNodes_, narrowLeaves_, size_, width_, counts, order, entries_)
                     : FillSums(wideNodes_, wideLeaves_, size_, width_, counts, order, entries_);
}

template <class Sum>
bool CDrawTree::SumsHold(const Sum* nodes, const Sum* leaves, const int* counts, const int* order) const
{
    // Without allocating: the check runs after every choice of a debug build.
    const auto leafTotal = [&](int leaf) -> std::int64_t {
        // The last real entry, never a padding lane; in a leaf of padding alone it falls before
        // the leaf's start, which gives 0.
        const int last = std::min(entries_, (leaf + 1) * width_) - 1;
        return last >= leaf * width_ ? leaves[last] : 0;
    };
    std::int64_t total = 0;
    for (int leaf = 0; leaf < size_; ++leaf) {
        std::int64_t sum = 0;
        for (int e = leaf * width_; e < std::min(entries_, (leaf + 1) * width_); ++e)
            if (leaves[e] != (sum += counts[order[e]]))
                return false;
        total += sum;
    }
    for (int node = 1; node < size_; ++node) {
        std::int64_t sum = 0;
        for (int leaf = node - (node & -node); leaf < node; ++leaf)
            sum += leafTotal(leaf);
        if (nodes[node] != sum)
            return false;
    }
    return total == total_;
}

bool CDrawTree::Holds(const int* counts, const int* order) const
{
    // Choices change only the values kept in the tree here, so the stored leaf falls behind after
    // the first one and is not compared.
    if (few_) {
        const std::int64_t second = counts[order[0]] + std::int64_t{counts[order[1]]};
        return first_ == counts[order[0]] && second_ == second &&
               total_ == second + (entries_ == 3 ? counts[order[2]] : 0);
    }
    return narrow_ ? SumsHold(narrowNodes_, narrowLeaves_, counts, order)
                   : SumsHold(wideNodes_, wideLeaves_, counts, order);
}
