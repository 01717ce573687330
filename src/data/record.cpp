#include "data/record.h"

#include <variant>

#include "host/engine/json_util.h"

namespace data {

Record::Record(Columns columns, std::shared_ptr<const std::string> table)
    : columns_(std::move(columns)), table_(std::move(table))
{}

const Value* Record::find(std::string_view column) const
{
    const auto it = columns_.find(column);
    return it == columns_.end() ? nullptr : &it->second;
}

std::string Record::describe() const
{
    std::string out(tableName());
    if (!out.empty()) {
        out += ' ';
    }
    out += "row";
    for (const std::string_view key : {std::string_view("ID"), std::string_view("Level")}) {
        if (const Value* value = find(key)) {
            out += ' ';
            out += key;
            out += ' ';
            out += textOf(*value);
            break;
        }
    }
    return out;
}

std::string Record::missing(std::string_view column) const
{
    return describe() + ": no column \"" + std::string(column) + "\"";
}

Result<double> Record::number(std::string_view column) const
{
    const Value* value = find(column);
    if (value == nullptr) {
        return fail(missing(column));
    }
    if (auto number = numberOf(*value)) {
        return *number;
    }
    return fail(describe() + ": column \"" + std::string(column) + "\" holds \"" + textOf(*value) + "\", not a number");
}

double Record::numberOr(std::string_view column, double fallback) const
{
    const auto number = optionalNumber(column);
    return number ? *number : fallback;
}

std::optional<double> Record::optionalNumber(std::string_view column) const
{
    const Value* value = find(column);
    return value == nullptr ? std::nullopt : numberOf(*value);
}

Result<std::string> Record::text(std::string_view column) const
{
    const Value* value = find(column);
    if (value == nullptr) {
        return fail(missing(column));
    }
    return textOf(*value);
}

std::string Record::textOr(std::string_view column, std::string_view fallback) const
{
    const Value* value = find(column);
    return value == nullptr ? std::string(fallback) : textOf(*value);
}

Result<nlohmann::json> Record::json(std::string_view column) const
{
    const Value* value = find(column);
    if (value == nullptr) {
        return fail(missing(column));
    }
    if (const double* number = std::get_if<double>(value)) {
        return data::toJson(*number);
    }
    auto parsed = host::parseJson(std::get<std::string>(*value));
    if (const auto* error = std::get_if<host::JsonError>(&parsed)) {
        return fail(describe() + ": column \"" + std::string(column) + "\" is not JSON: " + error->message);
    }
    return std::get<nlohmann::json>(std::move(parsed));
}

nlohmann::json Record::toJson() const
{
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, value] : columns_) {
        out[name] = data::toJson(value);
    }
    return out;
}

} // namespace data
