#pragma once
// A value or the reason it could not be had.

#include <string>
#include <utility>
#include <variant>

namespace devserver {

struct Failure {
    std::string reason;
};

// A refusal the servers answer with: an error code of the reply envelope and a text for the log.
struct Refusal {
    int code = 0;
    std::string reason;
};

template <class T, class E = Failure>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(E failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<T>(state_); }
    T& value() & { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    const T& operator*() const { return value(); }

    const E& failure() const { return std::get<E>(state_); }
    const std::string& error() const { return failure().reason; }

private:
    std::variant<T, E> state_;
};

} // namespace devserver
