/*
 * Builds the tree's nodes from the counts in linear time and checks them against sums worked out
 * afresh. Attach comes before Fill; a CDrawTree copies pointers and total, so it needs Refilled
 * after Fill and making anew after Attach.
 */
#include "model/drawtree.h"

#include <algorithm>

namespace {

template <class Sum>
std::int64_t FillNodes(std::vector<Sum>& nodes, int size, const int* counts, const int* order, int entries)
{
    std::fill(nodes.begin(), nodes.end(), Sum{0});
    std::int64_t total = 0;
    for (int e = 0; e < entries; ++e) {
        const int count = counts[order[e]];
        total += count;
        // The last entry of a full tree has no node and counts only in the total: counts 3, 1, 4,
        // 2 give nodes 3, 4, 4 and total 10.
        if (e + 1 < size)
            nodes[e + 1] = count;
    }
    // Each node adds itself to the next node that holds its entries.
    for (int node = 1; node < size; ++node)
        if (const int up = node + (node & -node); up < size)
            nodes[up] += nodes[node];
    return total;
}

} // namespace

void CDrawTreeSums::Attach(int entries, bool narrow)
{
    entries_ = entries;
    size_ = 1;
    while (size_ < entries)
        size_ *= 2;
    narrow_ = narrow;
    // Only the vector of the chosen width gets nodes; the other is emptied.
    narrowNodes_.assign(narrow ? size_ : 0, 0);
    wideNodes_.assign(narrow ? 0 : size_, 0);
}

void CDrawTreeSums::Fill(const int* counts, const int* order)
{
    total_ = narrow_ ? FillNodes(narrowNodes_, size_, counts, order, entries_)
                     : FillNodes(wideNodes_, size_, counts, order, entries_);
}

template <class Sum> bool CDrawTree::NodesHold(const Sum* nodes, const int* counts, const int* order) const
{
    std::vector<std::int64_t> before(size_ + 1, 0); // before[e]: the sum of the entries before e
    for (int e = 0; e < size_; ++e)
        before[e + 1] = before[e] + (e < entries_ ? counts[order[e]] : 0);
    for (int node = 1; node < size_; ++node)
        if (nodes[node] != before[node] - before[node - (node & -node)])
            return false;
    // Catches a wrong count in the last entry, which no node covers.
    return before[size_] == total_;
}

bool CDrawTree::Holds(const int* counts, const int* order) const
{
    return narrow_ ? NodesHold(narrowNodes_, counts, order) : NodesHold(wideNodes_, counts, order);
}
