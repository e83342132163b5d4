#include "cli/progress.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kFirstShown(500);
constexpr std::chrono::milliseconds kRefresh(200);

} // namespace

CProgress::CProgress(int total)
    : enabled_(isatty(STDERR_FILENO) == 1), total_(total), start_(Clock::now()), next_(start_ + kFirstShown)
{
}

CProgress::~CProgress()
{
    if (shown_)
        std::fputs("\r\033[K", stderr);
}

void CProgress::Done(int battles)
{
    if (!enabled_)
        return;
    const Clock::time_point now = Clock::now();
    if (now < next_)
        return;
    next_ = now + kRefresh;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stderr, "\rskirma-cli: %d of %d battles, %.0f battles/s\033[K", battles, total_,
                 battles / seconds);
    std::fflush(stderr);
    shown_ = true;
}
