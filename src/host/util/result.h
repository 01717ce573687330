#pragma once
// A value or the reason it could not be had, and a plain success-or-reason status
// (std::expected is not in our C++20 library).

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace host {

template <class E>
struct Unexpected {
    E error;
};

inline Unexpected<std::string> fail(std::string reason)
{
    return {std::move(reason)};
}

template <class T, class E = std::string>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Unexpected<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    // Moves the value out: bind it to a variable before iterating over it.
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T* operator->() const { return &value(); }
    const T& operator*() const& { return value(); }

    const E& error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

// Success, or the reason of a failure. Default-constructed means success.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Unexpected<std::string> failure) : error_(std::move(failure.error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return *error_; }

private:
    std::optional<std::string> error_;
};

} // namespace host
