#pragma once
// Reading fields that hold a number either as a number or as numeric text.
//
// Data files and server replies are not consistent about numbers: the same column may come as
// 5, as "5" or as " 5 ". Every reader that computes with or compares such a field goes through
// numberOf, so that both forms work everywhere and no reader converts by hand.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "host/native/data_file.h"
#include "host/native/result.h"

namespace data {

// A data-table field as its file holds it: a number or a text.
using Value = host::native::DataValue;
// The same read in place, its text a view into the table (valid while the table is).
using ValueView = host::native::DataValueView;

// Views and owned values of one another.
ValueView viewOf(const Value& value);
Value valueOf(const ValueView& value);

// A value or the reason it could not be had.
template <class T>
using Result = host::native::Result<T, std::string>;
using host::native::fail;

// The number a text stands for: a decimal number (optionally signed, with fraction and exponent),
// with spaces and tabs around it allowed. Nothing for any other text, empty text included.
std::optional<double> numberOf(std::string_view text);
inline std::optional<double> numberOf(const std::string& text)
{
    return numberOf(std::string_view(text));
}
inline std::optional<double> numberOf(const char* text)
{
    return numberOf(std::string_view(text));
}
// A number as is; a text through numberOf(text).
std::optional<double> numberOf(const Value& value);
std::optional<double> numberOf(const ValueView& value);
// A JSON number as is; a JSON string through numberOf(text); nothing for anything else.
std::optional<double> numberOf(const nlohmann::json& value);

// The number `value` stands for, or `fallback` when it stands for none.
template <class V>
double numberOr(const V& value, double fallback)
{
    const auto number = numberOf(value);
    return number ? *number : fallback;
}

// A number written the shortest way that reads back the same, whole numbers below 1e21 in plain
// digits ("12", "100000", "0.5", "1e+21").
std::string formatNumber(double number);
// A text as is; a number through formatNumber.
std::string textOf(const Value& value);
std::string textOf(const ValueView& value);

// The value as a JSON number or string.
nlohmann::json toJson(const Value& value);
nlohmann::json toJson(const ValueView& value);

} // namespace data
