#pragma once
// A value or the reason it could not be had, and a plain success-or-reason status
// (std::expected is not in our C++20 library).

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace host::physics {

struct Failure {
    std::string reason;
};

inline Failure fail(std::string reason) { return {std::move(reason)}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.reason)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T* operator->() const { return &value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const { return std::get<1>(state_); }

private:
    std::variant<T, std::string> state_;
};

// Success, or the reason of a failure. Default-constructed means success.
class Status {
public:
    Status() = default;
    Status(Failure failure) : error_(std::move(failure.reason)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return *error_; }

private:
    std::optional<std::string> error_;
};

} // namespace host::physics
