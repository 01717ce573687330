#pragma once
// A value or the reason it could not be had (std::expected is not in our C++20 library).

#include <string>
#include <utility>
#include <variant>

namespace host::native {

template <class E>
struct Unexpected {
    E error;
};

inline Unexpected<std::string> fail(std::string reason) { return {std::move(reason)}; }

template <class T, class E = std::string>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Unexpected<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T* operator->() const { return &value(); }
    const T& operator*() const& { return value(); }

    const E& error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

} // namespace host::native
