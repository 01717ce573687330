/*
 * Turns table fields, views of them and JSON values into numbers, text or JSON under one set of
 * rules. Parsing happens in the text overload of numberOf, and the owned, view and JSON overloads
 * end there when they hold text. Text that is not a number yields an empty optional, so a caller
 * must check the result or supply a fallback.
 */
#include "data/value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace data {

namespace {

// The result points into the caller's characters and copies nothing. Text made only of blanks
// gives an empty view; line breaks are not blanks here and stay.
std::string_view trimBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<double> numberOf(std::string_view text)
{
    // A leading '+' is accepted as well, as the server writes some figures with one.
    std::string_view body = trimBlanks(text);
    // "+5" is parsed as "5", but "+-5" keeps its plus, since dropping it would turn a malformed
    // text into -5. A lone "+" is left as it is.
    if (body.size() > 1 && body.front() == '+' && body[1] != '-') {
        body.remove_prefix(1);
    }
    return host::native::parseDecimalNumber(body);
}

ValueView viewOf(const Value& value)
{
    if (const double* number = std::get_if<double>(&value)) {
        return *number;
    }
    // The view borrows the characters of `value`, so it must not outlive that value or a change to
    // its text.
    return std::string_view(std::get<std::string>(value));
}

Value valueOf(const ValueView& value)
{
    if (const double* number = std::get_if<double>(&value)) {
        return *number;
    }
    return std::string(std::get<std::string_view>(value));
}

std::optional<double> numberOf(const Value& value)
{
    return numberOf(viewOf(value));
}

std::optional<double> numberOf(const ValueView& value)
{
    if (const double* number = std::get_if<double>(&value)) {
        return *number;
    }
    return numberOf(std::get<std::string_view>(value));
}

std::optional<double> numberOf(const nlohmann::json& value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        // The finite check applies to JSON numbers; a double held in a Value or ValueView is
        // returned unchecked by the overloads above.
        if (std::isfinite(number)) {
            return number;
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        return numberOf(std::string_view(value.get_ref<const std::string&>()));
    }
    return std::nullopt;
}

std::string formatNumber(double number)
{
    std::array<char, 32> buffer{};
    // Whole numbers keep all their digits ("100000", not "1e+05": ids and amounts end in zeros).
    constexpr double kFixedLimit = 1e21;
    // NaN fails the first comparison and infinity the second, so both take the shortest form. In
    // fixed form a number below the limit has at most 21 digits and a sign, which fits the buffer.
    const bool whole = std::trunc(number) == number && std::fabs(number) < kFixedLimit;
    const auto [end, ec] =
        whole ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::fixed)
              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    if (ec != std::errc{}) {
        return "nan";
    }
    return std::string(buffer.data(), end);
}

std::string textOf(const Value& value)
{
    if (const double* number = std::get_if<double>(&value)) {
        return formatNumber(*number);
    }
    return std::get<std::string>(value);
}

std::string textOf(const ValueView& value)
{
    if (const double* number = std::get_if<double>(&value)) {
        return formatNumber(*number);
    }
    return std::string(std::get<std::string_view>(value));
}

nlohmann::json toJson(const Value& value)
{
    return toJson(viewOf(value));
}

nlohmann::json toJson(const ValueView& value)
{
    if (const double* number = std::get_if<double>(&value)) {
        // Whole numbers stay integers, so that codes and counts read back as they were written.
        constexpr double kExactLimit = 9007199254740992.0; // 2^53
        // The bound keeps the cast in range and exact: 5.0 becomes the integer 5, while 2.5 stays
        // a double. NaN and infinity fail the test and never reach the cast.
        if (std::trunc(*number) == *number && std::fabs(*number) <= kExactLimit) {
            return static_cast<std::int64_t>(*number);
        }
        return *number;
    }
    return std::string(std::get<std::string_view>(value));
}

} // namespace data
