#pragma once

// The result of an operation that can fail: its value, or why it failed. The standard's
// std::expected is C++23, beyond every library the program is built with.

#include <optional>
#include <string>
#include <utility>
#include <variant>

// Why an operation failed: the system's reason as an errno value (0 when it has none to
// give) and what it failed on, such as the file's path.
struct CFailure {
    int error = 0;
    std::string what;
};

// A value of type T, or the failure that left none. True when it holds a value; it
// compares equal to a value only when it holds that value.
template <class T> class COutcome {
public:
    COutcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    COutcome(CFailure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    explicit operator bool() const { return state_.index() == 0; }
    // The value; only when there is one.
    const T& operator*() const { return std::get<0>(state_); }
    T& operator*() { return std::get<0>(state_); }
    // The failure; only when there is no value.
    const CFailure& Failure() const { return std::get<1>(state_); }

    friend bool operator==(const COutcome& outcome, const T& value) { return outcome && *outcome == value; }

private:
    std::variant<T, CFailure> state_;
};

// Done, or the failure that stopped it.
template <> class COutcome<void> {
public:
    COutcome() = default;
    COutcome(CFailure failure) : failure_(std::move(failure)) {}

    explicit operator bool() const { return !failure_.has_value(); }
    // The failure; only when it failed.
    const CFailure& Failure() const { return *failure_; }

private:
    std::optional<CFailure> failure_;
};
