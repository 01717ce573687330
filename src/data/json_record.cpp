#include "data/json_record.h"

#include <cmath>

#include "data/value.h"

namespace data::detail {

using nlohmann::json;

namespace {

constexpr double kMaxExact = 9007199254740992.0; // 2^53

} // namespace

std::optional<long long> wholeNumberOf(const json& value)
{
    const auto number = numberOf(value);
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || std::fabs(*number) > kMaxExact) {
        return std::nullopt;
    }
    return static_cast<long long>(*number);
}

std::optional<bool> flagOf(const json& value)
{
    if (value.is_null()) {
        return false;
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        if (s == "true") {
            return true;
        }
        if (s == "false") {
            return false;
        }
    }
    const auto number = numberOf(value);
    if (!number || std::isnan(*number)) {
        return std::nullopt;
    }
    return *number != 0.0;
}

std::optional<std::string> textOfJson(const json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_integer()) {
        return value.dump(); // every digit, also beyond what a double holds
    }
    if (value.is_number()) {
        return formatNumber(value.get<double>());
    }
    return std::nullopt;
}

std::string quote(const json& value)
{
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) {
        text = text.substr(0, 40) + "...";
    }
    return text;
}

bool isEmptyContainer(const json& value)
{
    return (value.is_array() || value.is_object()) && value.empty();
}

std::optional<std::string> readValue(const json& v, const std::string& path, long long& out)
{
    auto n = wholeNumberOf(v);
    if (!n) {
        return path + ": expected a whole number, got " + quote(v);
    }
    out = *n;
    return std::nullopt;
}

std::optional<std::string> readValue(const json& v, const std::string& path, double& out)
{
    const auto n = numberOf(v);
    if (!n || !std::isfinite(*n)) {
        return path + ": expected a number, got " + quote(v);
    }
    out = *n;
    return std::nullopt;
}

std::optional<std::string> readValue(const json& v, const std::string& path, std::string& out)
{
    auto t = textOfJson(v);
    if (!t) {
        return path + ": expected a text, got " + quote(v);
    }
    out = std::move(*t);
    return std::nullopt;
}

std::optional<std::string> readValue(const json& v, const std::string& path, bool& out)
{
    auto f = flagOf(v);
    if (!f) {
        return path + ": expected a flag, got " + quote(v);
    }
    out = *f;
    return std::nullopt;
}

std::optional<std::string> readValue(const json& v, const std::string& /*path*/, json& out)
{
    out = v;
    return std::nullopt;
}

FieldReader::FieldReader(const json& object, std::string path, bool keepExtra)
    : object_(object), path_(std::move(path)), keepExtra_(keepExtra)
{}

const json* FieldReader::take(const char* name)
{
    known_.insert(name);
    if (failed() || !object_.is_object()) {
        return nullptr;
    }
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

void FieldReader::require(const char* name)
{
    if (!failed() && (!object_.is_object() || !object_.contains(name))) {
        error_ = path_ + "." + name + ": missing";
    }
}

void FieldReader::finish(json& extra)
{
    if (!keepExtra_ || !object_.is_object()) {
        return;
    }
    extra = json::object();
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (known_.count(it.key()) == 0) {
            extra[it.key()] = it.value();
        }
    }
}

void FieldWriter::finish(const json& extra)
{
    if (!extra.is_object()) {
        return;
    }
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (!out_.contains(it.key())) {
            out_[it.key()] = it.value();
        }
    }
}

} // namespace data::detail
