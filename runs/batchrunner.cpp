#include "runs/batchrunner.h"

#include "base/portability.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "battle/battle.h"
#include "engine/combatengine.h"
#include "engine/combatsetup.h"
#include "random/battlerandom.h"
#include "random/seededstream.h"
#include "runs/workerpool.h"

namespace {

using Clock = std::chrono::steady_clock;

// A worker takes battles in chunks that last about this long: taking them costs little,
// and the results reach the battle soon after they are fought.
constexpr Clock::duration kChunkTime = std::chrono::milliseconds(2);
constexpr int kMostInChunk = 4096;
// Chunks taken by the workers but not yet added to the battle, per worker: enough to
// keep every worker busy while one chunk is late, bounded so that results do not pile up.
constexpr int kOutstandingPerWorker = 4;

// Consecutive battles of a seeded batch, fought by one worker into statistics of
// their own.
struct CChunk {
    int first = 0; // in the batch
    int count = 0;
    CBattleStatistics statistics;
    std::uint32_t classicAfter = 0; // of a classic batch: the generator after the chunk's battles
};

} // namespace

// The worker threads of a batch, and the chunks of outcomes they hand over. A classic
// batch has one, which draws the battles in their order from the battle's generator.
class CBatchRunner::CWorkers {
public:
    CWorkers(CBattle& battle, int battles, const std::optional<CSeededDraws>& draws, int threads,
             CBattlePace* pace, Ready ready)
        : setup_(battle.CombatSetup()), paceShown_(pace), ready_(std::move(ready)), battles_(battles),
          seeded_(draws.has_value()), seed_(draws ? draws->seed : 0),
          firstBattle_(
              draws ? draws->firstBattle + static_cast<std::uint64_t>(battle.Statistics().battleCount) : 0),
          classicStart_(battle.Random().state), mostOutstanding_(threads * kOutstandingPerWorker)
    {
        blank_.Start(battle.Races());
        // Every chunk there is can be kept spare without allocating: once a chunk has been
        // added to the battle, nothing may fail before its battles are counted.
        spare_.reserve(static_cast<std::size_t>(mostOutstanding_));
        crew_.emplace(CWorkerPool::Shared(), threads, [this] { Work(); });
        if (crew_->Size() == 0)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    ~CWorkers()
    {
        Halt();
        crew_.reset();
    }
    CWorkers(const CWorkers&) = delete;
    CWorkers& operator=(const CWorkers&) = delete;

    // Adds the next chunk of the batch to the battle, waiting for it until the deadline
    // (for ever without one); the number of battles it held, 0 when it did not come in time.
    // When a worker failed (out of memory), the chunks finished before its battles are
    // added first, and its exception is thrown here.
    int AddNext(CBattle& battle, std::optional<Clock::time_point> deadline)
    {
        std::unique_ptr<CChunk> chunk = Take(recorded_, deadline);
        if (chunk == nullptr && Failed()) {
            // The workers are halted: once they are gone, every chunk that follows the
            // battles added has been handed over.
            crew_.reset();
            const std::lock_guard<std::mutex> lock(mutex_);
            chunk = TakeFinishedStartingAt(recorded_);
            if (chunk == nullptr)
                std::rethrow_exception(failure_);
        }
        if (chunk == nullptr)
            return 0;
        battle.AddStatistics(chunk->statistics);
        if (!seeded_)
            battle.Random().state = chunk->classicAfter;
        const int count = chunk->count;
        recorded_ += count;
        Recycle(std::move(chunk));
        return count;
    }

    // Calls ready once the next battles to add have been handed over, at once when they
    // already are or the workers have halted.
    void CallReadyForNext()
    {
        bool ready = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            awaited_.store(recorded_, std::memory_order_relaxed);
            ready = halted_.load(std::memory_order_relaxed) || finished_.count(recorded_) != 0;
        }
        if (ready && ready_)
            ready_();
    }

    void Halt()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            halted_.store(true, std::memory_order_relaxed);
        }
        room_.notify_all();
        done_.notify_all();
    }

private:
    bool Failed()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return failure_ != nullptr;
    }

    std::unique_ptr<CChunk> Take(int first, std::optional<Clock::time_point> deadline)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        awaited_.store(first, std::memory_order_relaxed);
        const auto ready = [&] {
            return halted_.load(std::memory_order_relaxed) || finished_.count(first) != 0;
        };
        if (deadline.has_value())
            done_.wait_until(lock, *deadline, ready);
        else
            done_.wait(lock, ready);
        return TakeFinishedStartingAt(first);
    }

    void Recycle(std::unique_ptr<CChunk> chunk)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            --outstanding_;
            spare_.push_back(std::move(chunk));
        }
        room_.notify_one();
    }

    // Takes a chunk of the battles not yet taken; null when there are none or the
    // batch is halted.
    std::unique_ptr<CChunk> Claim(int size)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] {
            return halted_.load(std::memory_order_relaxed) || next_ >= battles_ ||
                   outstanding_ < mostOutstanding_;
        });
        if (halted_.load(std::memory_order_relaxed) || next_ >= battles_)
            return nullptr;
        std::unique_ptr<CChunk> chunk;
        if (spare_.empty()) {
            chunk = std::make_unique<CChunk>();
        } else {
            chunk = std::move(spare_.back());
            spare_.pop_back();
        }
        chunk->first = next_;
        chunk->count = std::min(size, battles_ - next_);
        next_ += chunk->count;
        ++outstanding_;
        return chunk;
    }

    // A worker's exception (out of memory, in its set-up, a battle or a join) halts the
    // batch and goes to the calling thread, which the thread of the pool cannot carry.
    void Work()
    {
        try {
            FightChunks();
        } catch (...) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (failure_ == nullptr)
                    failure_ = std::current_exception();
            }
            Halt();
            // The calling thread learns of the failure when it adds the next battles.
            if (ready_)
                ready_();
        }
    }

    void FightChunks()
    {
        CCombatEngine engine;
        engine.StopWhen(&halted_);
        CClassicStream classic{classicStart_};
        int size = 1;
        while (std::unique_ptr<CChunk> chunk = Claim(size)) {
            const Clock::time_point start = Clock::now();
            chunk->statistics.Restart(blank_);
            for (int i = 0; i < chunk->count; ++i) {
                // Only the chunk the calling thread waits for shows its pace: a line that
                // every worker wrote at every shot would cost them more than their battles.
                engine.ShowPaceTo(awaited_.load(std::memory_order_relaxed) == chunk->first ? paceShown_
                                                                                           : nullptr);
                const CBattleOutcome* outcome = nullptr;
                if (seeded_) {
                    CSeededStream stream(seed_, firstBattle_ + static_cast<std::uint64_t>(chunk->first + i));
                    outcome = &engine.Fight(setup_, stream);
                } else {
                    outcome = &engine.Fight(setup_, classic);
                }
                // A battle that the stop ended is no battle.
                if (halted_.load(std::memory_order_relaxed))
                    return;
                chunk->statistics.Record(setup_.groupSlots, outcome->length, outcome->left.data(),
                                         outcome->counts.data());
            }
            chunk->classicAfter = classic.state;
            const Clock::duration spent = Clock::now() - start;
            if (spent < kChunkTime / 2)
                size = std::min(size * 2, kMostInChunk);
            else if (spent > kChunkTime * 2)
                size = std::max(size / 2, 1);
            Hand(std::move(chunk));
        }
    }

    // Hands a chunk fought to the calling thread. The finished chunks just before and
    // after it that the calling thread has not taken yet are joined with it first: the
    // statistics add exactly in any grouping, and while the calling thread is busy (a
    // window painting its progress box) the workers' chunks of a few battles each would
    // otherwise fill the outstanding chunks allowed and leave the workers idle. Chunks
    // are joined outside the lock and looked at again before the one left is handed
    // over, so that no two neighbours wait apart, whoever finished them.
    void Hand(std::unique_ptr<CChunk> chunk)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        int joined = 0;
        for (;;) {
            std::unique_ptr<CChunk> before = TakeFinishedEndingAt(chunk->first);
            std::unique_ptr<CChunk> after = TakeFinishedStartingAt(chunk->first + chunk->count);
            if (before == nullptr && after == nullptr)
                break;
            lock.unlock();
            if (before != nullptr) {
                Join(*before, *chunk);
                std::swap(before, chunk);
            }
            if (after != nullptr)
                Join(*chunk, *after);
            lock.lock();
            for (std::unique_ptr<CChunk>* spare : {&before, &after})
                if (*spare != nullptr) {
                    spare_.push_back(std::move(*spare));
                    --outstanding_;
                    ++joined;
                }
        }
        const bool awaited = chunk->first == awaited_.load(std::memory_order_relaxed);
        finished_[chunk->first] = std::move(chunk);
        lock.unlock();
        if (joined > 0)
            room_.notify_all();
        // Only the chunk the calling thread waits for wakes it: every other wake-up
        // would take a core from a worker for nothing.
        if (awaited) {
            done_.notify_one();
            if (ready_)
                ready_();
        }
    }

    // The finished chunk whose battles end at (start at) the battle, taken from those
    // waiting; null when none does. Under the lock.
    std::unique_ptr<CChunk> TakeFinishedEndingAt(int battle)
    {
        const auto next = finished_.lower_bound(battle);
        if (next == finished_.begin())
            return nullptr;
        const auto previous = std::prev(next);
        if (previous->first + previous->second->count != battle)
            return nullptr;
        std::unique_ptr<CChunk> chunk = std::move(previous->second);
        finished_.erase(previous);
        return chunk;
    }
    std::unique_ptr<CChunk> TakeFinishedStartingAt(int battle)
    {
        const auto found = finished_.find(battle);
        if (found == finished_.end())
            return nullptr;
        std::unique_ptr<CChunk> chunk = std::move(found->second);
        finished_.erase(found);
        return chunk;
    }

    // The battles of the later chunk, which directly follow the earlier's, join the earlier.
    static void Join(CChunk& earlier, const CChunk& later)
    {
        earlier.statistics.Merge(later.statistics);
        earlier.count += later.count;
        earlier.classicAfter = later.classicAfter;
    }

    const CCombatSetup& setup_;
    CBattlePace* const paceShown_;
    const Ready ready_;
    const int battles_;
    const bool seeded_;
    const std::uint64_t seed_;
    const std::uint64_t firstBattle_;  // the number in the seed's sequence of the batch's first battle
    const std::uint32_t classicStart_; // of a classic batch: the generator before its first battle
    const int mostOutstanding_;
    CBattleStatistics blank_; // of the forces before any battle

    // Read before every battle by every worker: kept off the lines that locking writes.
    alignas(64) std::atomic<bool> halted_{false};
    // The first battle of the chunk the calling thread waits for: written under the
    // lock once a chunk, read without it.
    alignas(64) std::atomic<int> awaited_{0};
    alignas(64) std::mutex mutex_;
    std::condition_variable done_;                    // the chunk the calling thread waits for was fought
    std::condition_variable room_;                    // a chunk was recorded
    std::map<int, std::unique_ptr<CChunk>> finished_; // by their first battle
    std::vector<std::unique_ptr<CChunk>> spare_;
    int next_ = 0;               // the first battle no worker has taken
    int outstanding_ = 0;        // chunks taken and not yet recorded
    std::exception_ptr failure_; // the first exception of a worker, set under the lock
    // The battles added to the battle, on the thread that runs the batch.
    int recorded_ = 0;

    // Last: the workers read everything above until they are gone.
    std::optional<CWorkerPool::CCrew> crew_;
};

CBatchRunner::CBatchRunner(CBattle& battle, int battles) : battle_(battle), battles_(battles) {}

CBatchRunner::CBatchRunner(CBattle& battle, int battles, std::uint64_t seed, int threads)
    : CBatchRunner(battle, battles, CSeededDraws{seed, threads})
{
}

CBatchRunner::CBatchRunner(CBattle& battle, int battles, const std::optional<CSeededDraws>& draws,
                           FightOn fightOn, CBattlePace* pace, Ready ready)
    : battle_(battle), battles_(battles), draws_(draws), pace_(pace), ready_(std::move(ready))
{
    int threads = 1;
    if (draws_) {
        threads = draws->threads;
        if (threads <= 0)
            threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    threads = std::min(threads, battles);
    if (portable::kThreads && threads >= 1 && (threads > 1 || fightOn == FightOn::Workers)) {
        try {
            workers_ = std::make_unique<CWorkers>(battle, battles, draws, threads, pace, ready_);
        } catch (const std::system_error&) {
            // No threads to be had: the calling thread fights the same battles alone.
        }
    }
    if (workers_ == nullptr && !Finished() && ready_)
        ready_();
}

CBatchRunner::~CBatchRunner() = default;

void CBatchRunner::Stop()
{
    stopped_.store(true, std::memory_order_relaxed);
    if (workers_ != nullptr)
        workers_->Halt();
}

void CBatchRunner::Run(const Progress& progress)
{
    Fight(std::nullopt, progress);
}

int CBatchRunner::RunFor(std::chrono::steady_clock::duration slice, const Progress& progress)
{
    return Fight(Clock::now() + slice, progress);
}

int CBatchRunner::Fight(std::optional<std::chrono::steady_clock::time_point> end, const Progress& progress)
{
    int fought = 0;
    while (!Finished()) {
        int added = 1;
        try {
            if (workers_ != nullptr) {
                added = workers_->AddNext(battle_, end);
                if (added == 0)
                    break;
            } else if (draws_) {
                battle_.FightSeeded(draws_->seed, draws_->firstBattle, nullptr, pace_);
            } else {
                battle_.Fight(nullptr, pace_);
            }
        } catch (...) {
            // Out of memory: the batch ends with the battles added, as a stop ends it.
            Stop();
            throw;
        }
        fought_ += added;
        fought += added;
        if (progress)
            progress(fought_);
        if (end.has_value() && Clock::now() >= *end)
            break;
    }
    if (!Finished() && ready_) {
        if (workers_ != nullptr)
            workers_->CallReadyForNext();
        else
            ready_();
    }
    return fought;
}
