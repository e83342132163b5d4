#pragma once

// The JSON library frees a tree through a stack of its nodes that it allocates. When
// memory has run out, that allocation fails in a destructor, which ends the program:
// while a bad_alloc unwinds through the trees being built or read, and when a large
// tree is freed at the last moment memory allowed. The two helpers below keep both from
// happening.

// While one lives, memory is kept in reserve for the trees that an exception frees: an
// allocation that fails during the unwinding gets the reserve back and is tried again,
// one that fails otherwise throws bad_alloc as usual. Enough for the trees of the
// largest battle's reports, or what memory is left when less.
class CJsonMemory {
public:
    CJsonMemory();
    ~CJsonMemory();
    CJsonMemory(const CJsonMemory&) = delete;
    CJsonMemory& operator=(const CJsonMemory&) = delete;
};

// Frees the nodes of the tree from the leaves up, allocating nothing: an empty array or
// object frees without the stack.
template <class Tree> void EmptyTree(Tree& tree) noexcept
{
    if (!tree.is_array() && !tree.is_object())
        return;
    for (auto& child : tree)
        EmptyTree(child);
    tree.clear();
}

// Empties the tree when the scope ends, however it ends.
template <class Tree> class CEmptiedAtEnd {
public:
    explicit CEmptiedAtEnd(Tree& tree) : tree_(tree) {}
    ~CEmptiedAtEnd() { EmptyTree(tree_); }
    CEmptiedAtEnd(const CEmptiedAtEnd&) = delete;
    CEmptiedAtEnd& operator=(const CEmptiedAtEnd&) = delete;

private:
    Tree& tree_;
};
