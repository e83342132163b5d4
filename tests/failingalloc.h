#pragma once

// Allocations that fail on request, for the tests of what running out of memory leaves:
// the global operator new and delete of a test program, of which one source includes
// this header (those of alignments beyond the default stay the library's, which pairs
// them itself). Armed, the allocation so many allocations on (from 0) throws bad_alloc,
// on any thread or only on threads other than the one that armed it; the others go on.

#include <atomic>
#include <cstdlib>
#include <new>

namespace failing_alloc {

inline std::atomic<long> countdown{-1}; // allocations before the one that fails; -1: none
inline std::atomic<bool> otherThreadsOnly{false};
inline thread_local bool arming = false; // the thread that armed it

inline void Arm(long allocations, bool onOtherThreadsOnly)
{
    arming = true;
    otherThreadsOnly = onOtherThreadsOnly;
    countdown = allocations;
}
inline void Disarm()
{
    countdown = -1;
}
inline bool Fails()
{
    if (countdown.load(std::memory_order_relaxed) < 0 || (otherThreadsOnly && arming))
        return false;
    long left = countdown.load();
    while (left >= 0 && !countdown.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
}

} // namespace failing_alloc

// The replacements pair malloc with free, which the compiler cannot see through them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (failing_alloc::Fails())
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (failing_alloc::Fails())
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return operator new(size, nothrow);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
