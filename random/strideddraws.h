#pragma once

#include <cstdint>

#include "random/battlerandom.h"
#include "random/seededstream.h"

// The draws of a stream, made on two states a step apart, each moved on two steps at a
// time: a loop that makes little else than draws then waits for one multiplication every
// other draw instead of every draw. The draws are the stream's own, in its order; End
// leaves the stream where making them one by one would have. Of any other stream, its
// draws one by one.
template <class Stream> class CStridedDraws {
public:
    explicit CStridedDraws(Stream& stream) : stream_(stream) {}
    int Next() { return stream_.Next(); }
    void End() {}

private:
    Stream& stream_;
};

// A classic draw is taken from the state after its step.
template <> class CStridedDraws<CClassicStream> {
public:
    explicit CStridedDraws(CClassicStream& stream)
        : stream_(stream), now_(stream.state), next_(now_ * CBattleRandom::kMultiplier + CBattleRandom::kIncrement)
    {
    }
    int Next()
    {
        const std::uint32_t drawn = next_;
        next_ = now_ * kTwoSteps + kTwoStepsIncrement;
        now_ = drawn;
        return static_cast<int>((drawn >> 16) & 0x7fffu);
    }
    void End() { stream_.state = now_; }

private:
    static constexpr std::uint32_t kTwoSteps = CBattleRandom::kMultiplier * CBattleRandom::kMultiplier;
    static constexpr std::uint32_t kTwoStepsIncrement = CBattleRandom::kIncrement * (CBattleRandom::kMultiplier + 1);
    CClassicStream& stream_;
    std::uint32_t now_;  // the stream's state
    std::uint32_t next_; // one step on
};

// A seeded draw is taken from the state before its step.
template <> class CStridedDraws<CSeededStream> {
public:
    explicit CStridedDraws(CSeededStream& stream)
        : stream_(stream), now_(stream.state), next_(now_ * CSeededStream::kMultiplier + stream.increment),
          twoStepsIncrement_(stream.increment * (CSeededStream::kMultiplier + 1))
    {
    }
    int Next()
    {
        const std::uint64_t drawn = now_;
        now_ = next_;
        next_ = drawn * kTwoSteps + twoStepsIncrement_;
        return static_cast<int>(CSeededStream::Permuted(drawn) >> 17);
    }
    void End() { stream_.state = now_; }

private:
    static constexpr std::uint64_t kTwoSteps = CSeededStream::kMultiplier * CSeededStream::kMultiplier;
    CSeededStream& stream_;
    std::uint64_t now_;
    std::uint64_t next_;
    std::uint64_t twoStepsIncrement_;
};
