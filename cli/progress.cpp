/*
 * Draws a progress line from a second thread, which wakes at intervals and reads atomic counters
 * that the battles update. The mutex guards only ended_; the destructor sets it, wakes the thread
 * and joins it, so the line is gone before the object is.
 */
#include "cli/progress.h"

#include "base/portability.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kFirstShown(500);
constexpr std::chrono::milliseconds kRefresh(200);
// A battle that has lasted this long shows its round.
constexpr std::chrono::seconds kLongBattle(1);

} // namespace

CProgress::CProgress(int total) : total_(total)
{
    if (!portable::kThreads || isatty(STDERR_FILENO) != 1)
        return;
    try {
        thread_ = std::thread([this] { Show(); });
    } catch (const std::system_error&) {
        // No thread to be had: the batch runs without an indicator.
    }
}

CProgress::~CProgress()
{
    if (!thread_.joinable())
        return;
    {
        // Set under the mutex, so that the change cannot fall between Show's test of ended_ and
        // its wait, where the notification would be lost.
        const std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
    ending_.notify_one();
    thread_.join();
}

void CProgress::Show()
{
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start + kFirstShown;
    Clock::time_point lastDone = start;
    int seenDone = 0;
    bool shown = false;
    std::unique_lock<std::mutex> lock(mutex_);
    // False means the time ran out with ended_ still unset, so a line is drawn; a spurious wakeup
    // just waits on.
    while (!ending_.wait_until(lock, next, [this] { return ended_; })) {
        const Clock::time_point now = Clock::now();
        next = now + kRefresh;
        const int done = done_.load(std::memory_order_relaxed);
        if (done != seenDone) {
            seenDone = done;
            lastDone = now;
        }
        const double seconds = std::chrono::duration<double>(now - start).count();
        // At least 500 ms have passed by the first drawing, so the rate never divides by zero.
        std::fprintf(stderr, "\rskirma-cli: %d of %d battles, %.0f battles/s", done, total_, done / seconds);
        // Counted from the drawing that first saw the new count, or from the start: with drawings
        // at about 500, 700, 900 and 1100 ms, the first battle shows its round at 1100.
        if (now - lastDone >= kLongBattle)
            std::fprintf(stderr, ", battle %d at round %ld, shot %ld", done + 1,
                         pace_.round.load(std::memory_order_relaxed),
                         pace_.shots.load(std::memory_order_relaxed));
        std::fputs("\033[K", stderr);
        std::fflush(stderr);
        shown = true;
    }
    if (shown)
        std::fputs("\r\033[K", stderr);
}
