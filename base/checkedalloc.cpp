/*
 * Wraps calloc and malloc so that a caller gets a block or the program ends.
 */
#include "base/checkedalloc.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void OutOfMemory(const char* source, int line)
{
    std::fprintf(stderr, "Out of memory at %s, %d\n", source, line);
    std::exit(1);
}

} // namespace

void* CheckedZeroAlloc(std::size_t count, std::size_t size, const char* source, int line)
{
    // An empty request is raised to one byte, since calloc may answer it with null, which would
    // pass for exhausted memory.
    void* block = std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
    if (block == nullptr)
        OutOfMemory(source, line);
    return block;
}

void* CheckedAlloc(std::size_t size, const char* source, int line)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        OutOfMemory(source, line);
    return block;
}
