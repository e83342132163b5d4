#include "textio/jsonmemory.h"

#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>

namespace {

// The stack that frees a tree holds a node's siblings and those of its ancestors:
// 16 bytes for each of the 500 000 groups of a race at most, and the room it grows by.
constexpr std::size_t kReserve = std::size_t{32} << 20;
constexpr std::size_t kLeastReserve = std::size_t{64} << 10;

std::mutex reserveMutex;
int holders = 0;                   // CJsonMemory alive
void* reserve = nullptr;           // while they are, unless an unwinding took it
std::new_handler before = nullptr; // the handler while none is

void GiveReserveToUnwinding()
{
    {
        const std::lock_guard<std::mutex> lock(reserveMutex);
        if (reserve != nullptr && std::uncaught_exceptions() > 0) {
            std::free(reserve);
            reserve = nullptr;
            return; // the allocation is tried again
        }
    }
    throw std::bad_alloc();
}

} // namespace

CJsonMemory::CJsonMemory()
{
    const std::lock_guard<std::mutex> lock(reserveMutex);
    if (holders == 0) {
        // When memory is that short already, as much of it as there is: a small report
        // needs little.
        for (std::size_t size = kReserve; reserve == nullptr && size >= kLeastReserve; size /= 2)
            reserve = std::malloc(size);
        before = std::set_new_handler(&GiveReserveToUnwinding);
    }
    ++holders;
}

CJsonMemory::~CJsonMemory()
{
    const std::lock_guard<std::mutex> lock(reserveMutex);
    if (--holders > 0)
        return;
    std::set_new_handler(before);
    std::free(reserve);
    reserve = nullptr;
}
