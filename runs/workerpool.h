#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// The threads that fight the battles of batches, kept for the life of the program: a
// sweep, a search or a window fights many short batches, and starting and ending a
// thread for each would cost more than the battles of a short one.
//
// A crew is the work of one batch given to threads of the pool; threads that have
// nothing to do take a place in a crew, and more are started when too few are idle,
// so that batches run at the same time never wait for each other's threads.
class CWorkerPool {
public:
    // The pool of the program. It is never destroyed: its idle threads wait until the
    // program ends, and no thread is left to join when it does.
    static CWorkerPool& Shared();

    class CCrew {
    public:
        // Threads of the pool that run the work, each once, as many as asked for unless
        // the system gives no more; Size() says how many were found.
        CCrew(CWorkerPool& pool, int threads, std::function<void()> work);
        // Waits until every thread of the crew has returned from the work; places not
        // yet taken are given up.
        ~CCrew();
        CCrew(const CCrew&) = delete;
        CCrew& operator=(const CCrew&) = delete;

        int Size() const { return size_; }

    private:
        friend class CWorkerPool;
        CWorkerPool& pool_;
        std::function<void()> work_;
        int open_ = 0;    // places that no thread has taken yet
        int running_ = 0; // threads in the work
        int size_ = 0;
        std::condition_variable left_; // a thread of the crew returned from the work
    };

    CWorkerPool() = default;
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

private:
    void Serve();
    CCrew* Open() const;

    std::mutex mutex_;
    std::condition_variable work_; // a crew has an open place
    std::vector<CCrew*> crews_;    // that have open places or threads at work
    int idle_ = 0;                 // threads waiting for a place
};
