#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CBattle;
struct CBattlePace;

// How the battles of a seeded batch draw: the seed of their streams, the threads that
// fight them (0: one per processor core), and the number in the seed's sequence of the
// first battle since Clear Statistics, so that a share of a long run can be fought on
// its own and its results added to the others'.
struct CSeededDraws {
    std::uint64_t seed = 1;
    int threads = 0;
    std::uint64_t firstBattle = 0;
};

// Fights a batch of battles of one battle, each adding to the statistics. The batch can
// be fought whole or in slices of time, so that a window stays responsive between
// slices; a stop asked for from any thread takes effect before the next battle.
//
// A classic batch fights its battles one after the other on the calling thread, drawing
// from the battle's classic generator. A seeded batch gives battle k (counted from the
// battles already fought since Clear Statistics, from the draws' first battle) a stream
// of its own made from the seed and k,
// so that its battles can be fought on worker threads. Each worker fights chunks of
// consecutive battles into statistics of its own, which are added to the battle's in
// the order of the battles on the calling thread: sums, counts and extremes add
// exactly, so the statistics are the same for any number of threads, the same seed
// gives the same ones every run, and a stop keeps a prefix of the battles.
// The workers read the battle's set-up: its forces stay as they are while a batch runs.
class CBatchRunner {
public:
    // Where the battles are fought. A thread that runs a batch and has nothing else to do
    // fights them itself when one thread is all the batch has. A window's thread leaves
    // every battle to workers, the one worker of a classic batch going on with the
    // battle's generator, and only adds their statistics: it is then never held longer
    // than a slice, however long a battle lasts, and a stop ends the battle being fought
    // at once, leaving the generator as after the last battle added.
    enum class FightOn { CallingThread, Workers };

    // Called after every battle, or chunk of battles, with the number of battles fought
    // so far in the batch.
    using Progress = std::function<void(int fought)>;
    // Called, from any thread, when a call of RunFor would find battles to add: once the
    // workers have handed over the next battles, or a worker has failed, and, when the
    // calling thread fights them itself, at the start and after every RunFor that left
    // battles. It must only arrange for that call, not make it.
    using Ready = std::function<void()>;

    // A classic batch.
    CBatchRunner(CBattle& battle, int battles);
    // A seeded batch on that many threads (0: one per processor core).
    CBatchRunner(CBattle& battle, int battles, std::uint64_t seed, int threads);
    // A seeded batch when draws are given, otherwise a classic one. Its battles publish
    // how far they have come to the pace, when given, so that another thread can show
    // that a long battle goes on; ready, when given, says when to go on with RunFor.
    CBatchRunner(CBattle& battle, int battles, const std::optional<CSeededDraws>& draws,
                 FightOn fightOn = FightOn::CallingThread, CBattlePace* pace = nullptr, Ready ready = {});
    ~CBatchRunner();
    CBatchRunner(const CBatchRunner&) = delete;
    CBatchRunner& operator=(const CBatchRunner&) = delete;

    // Fights the battles that remain, unless stopped.
    void Run(const Progress& progress = {});
    // Fights at least one battle if any remains, then more until the slice has passed;
    // the number fought in this call. With worker threads, it waits for the next battle
    // at most as long as the slice.
    int RunFor(std::chrono::steady_clock::duration slice, const Progress& progress = {});

    void Stop();

    int Battles() const { return battles_; }
    int Fought() const { return fought_; }
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }
    // Every battle fought, or stopped.
    bool Finished() const { return fought_ >= battles_ || Stopped(); }

private:
    class CWorkers;
    // Fights until the end (none: until the batch is over).
    int Fight(std::optional<std::chrono::steady_clock::time_point> end, const Progress& progress);

    CBattle& battle_;
    int battles_;
    int fought_ = 0;
    std::optional<CSeededDraws> draws_;
    CBattlePace* pace_ = nullptr;
    Ready ready_;
    std::unique_ptr<CWorkers> workers_; // the threads that fight, unless the calling thread does
    std::atomic<bool> stopped_{false};
};
