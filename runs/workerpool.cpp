/*
 * Hands the work of crews to detached threads that are used again for later crews. A crew enters
 * the pool's list with its open places, threads in Serve take the places one at a time, and the
 * crew's destructor waits for those still at work. The list and the counts are guarded by the
 * pool's one mutex, which Serve gives up while the work runs.
 */
#include "runs/workerpool.h"

#include <algorithm>
#include <exception>
#include <thread>

CWorkerPool& CWorkerPool::Shared()
{
    static CWorkerPool* const pool = new CWorkerPool;
    return *pool;
}

CWorkerPool::CCrew::CCrew(CWorkerPool& pool, int threads, std::function<void()> work)
    : pool_(pool), work_(std::move(work))
{
    std::unique_lock<std::mutex> lock(pool_.mutex_);
    // Idle threads not yet on their way to a place of another crew.
    int spare = pool_.idle_;
    for (const CCrew* crew : pool_.crews_)
        spare -= crew->open_;
    open_ = threads;
    size_ = threads;
    pool_.crews_.push_back(this);
    // Open places of other crews count against the idle threads: with 3 idle and 2 such places, a
    // crew of 4 has 1 spare and starts 3.
    const int started = std::max(0, threads - std::max(0, spare));
    for (int i = 0; i < started; ++i) {
        try {
            std::thread([&pool = pool_] { pool.Serve(); }).detach();
        } catch (const std::exception&) {
            // No thread to be had (system_error) or no memory for one (bad_alloc): the
            // crew does with the threads it has.
            const int missing = started - i;
            open_ -= missing;
            size_ -= missing;
            break;
        }
    }
    pool_.work_.notify_all();
}

CWorkerPool::CCrew::~CCrew()
{
    std::unique_lock<std::mutex> lock(pool_.mutex_);
    open_ = 0;
    left_.wait(lock, [this] { return running_ == 0; });
    pool_.crews_.erase(std::find(pool_.crews_.begin(), pool_.crews_.end(), this));
}

CWorkerPool::CCrew* CWorkerPool::Open() const
{
    for (CCrew* crew : crews_)
        if (crew->open_ > 0)
            return crew;
    return nullptr;
}

void CWorkerPool::Serve()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        CCrew* crew = Open();
        if (crew == nullptr) {
            ++idle_;
            work_.wait(lock, [this] { return Open() != nullptr; });
            --idle_;
            continue;
        }
        --crew->open_;
        ++crew->running_;
        lock.unlock();
        crew->work_();
        lock.lock();
        // Done under the lock, as the crew may be destroyed once its destructor can take it.
        if (--crew->running_ == 0)
            crew->left_.notify_all();
    }
}
