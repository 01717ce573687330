/*
 * Parses and writes JSON and reads whole numbers out of loosely typed values without throwing on a
 * wrong type. Request parameters may be numbers or digit strings and report a bad value as empty;
 * `whole` reads bare numbers and falls back to 0. Both paths share one number check.
 */
#include "devserver/json_util.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "host/util/json_parse.h"

namespace devserver {

Result<nlohmann::json> parseJson(std::string_view text, std::string_view what, int maxDepth)
{
    nlohmann::json value;
    if (auto error = host::parseJsonLimited(text, value, maxDepth)) {
        return Failure{std::string(what) + ": " + *error};
    }
    return value;
}

std::string dumpJson(const nlohmann::json& value)
{
    // Invalid UTF-8 is replaced, where the default handler would throw; other non-ASCII text goes
    // out unescaped.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// A bare number within a double's exact whole numbers, where casting it is defined.
std::optional<long long> bareWhole(const nlohmann::json& value)
{
    constexpr long long kExact = 9007199254740992LL; // 2^53
    // Tested first because is_number_integer() is true for unsigned values too, and a huge one
    // would turn negative in the cast.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(kExact) ? std::optional<long long>(static_cast<long long>(n))
                                                       : std::nullopt;
    }
    if (value.is_number_integer()) {
        return value.get<long long>();
    }
    // 3.0 gives 3; 3.5, NaN and infinities give nothing.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && std::floor(d) == d && std::abs(d) <= static_cast<double>(kExact)) {
            return static_cast<long long>(d);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<long long> wholeValue(const nlohmann::json& value)
{
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Eighteen digits always fit a long long, so stoll cannot overflow. Signs and spaces are
        // refused.
        if (text.empty() || text.size() > 18 ||
            !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            return std::nullopt;
        }
        return std::stoll(text);
    }
    return bareWhole(value);
}

std::optional<long long> wholeParam(const nlohmann::json& params, const char* name)
{
    if (!params.is_object()) {
        return std::nullopt;
    }
    const auto it = params.find(name);
    return it != params.end() ? wholeValue(*it) : std::nullopt;
}

// Unlike wholeParam, a string does not count: "5" gives 0.
long long whole(const nlohmann::json& object, const char* key)
{
    if (!object.is_object()) {
        return 0;
    }
    const auto it = object.find(key);
    return it != object.end() ? bareWhole(*it).value_or(0) : 0;
}

const nlohmann::json* entryWithId(const nlohmann::json& list, long long id)
{
    if (!list.is_array()) {
        return nullptr;
    }
    for (const auto& entry : list) {
        // An entry without an id matches id 0.
        if (entry.is_object() && entry.value("id", 0LL) == id) {
            return &entry;
        }
    }
    return nullptr;
}

nlohmann::json* entryWithId(nlohmann::json& list, long long id)
{
    // as_const selects the const overload; without it this would call itself forever. Casting back
    // is allowed because `list` is not const here.
    return const_cast<nlohmann::json*>(entryWithId(std::as_const(list), id));
}

} // namespace devserver
