#pragma once
// The one reader of numbers written as text (command-line values, table keys, tag paths, font
// files): the whole text must be the number, nothing before or after it.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace host {

// The number `text` spells, or nothing when it holds anything else or is out of range.
template <class T>
std::optional<T> parseNumber(std::string_view text)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    T value{};
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

// The number at the start of `text` and what follows it ("32 bold" gives 32 and " bold").
template <class T>
std::optional<T> parseLeadingNumber(std::string_view text, std::string_view* rest = nullptr)
{
    T value{};
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    if (rest != nullptr) {
        *rest = std::string_view(end, static_cast<std::size_t>(last - end));
    }
    return value;
}

} // namespace host
