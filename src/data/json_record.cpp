#include "data/json_record.h"

#include <algorithm>
#include <cmath>

#include "data/value.h"

namespace data {

namespace {

// A span's ends as doubles, never past 2^53, where a double still holds every whole number and a
// cast back is defined.
double lowEnd(Span span)
{
    return static_cast<double>(std::max(span.lo, -kMaxWholeNumber));
}
double highEnd(Span span)
{
    return static_cast<double>(std::min(span.hi, kMaxWholeNumber));
}

} // namespace

std::optional<long long> wholeNumberIn(double value, Span span)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double whole = std::trunc(value);
    if (whole < lowEnd(span) || whole > highEnd(span)) {
        return std::nullopt;
    }
    return static_cast<long long>(whole);
}

long long wholeNumberClamped(double value, Span span, long long otherwise)
{
    if (std::isnan(value)) {
        return otherwise;
    }
    const double whole = std::clamp(std::trunc(value), lowEnd(span), highEnd(span));
    return static_cast<long long>(whole);
}

} // namespace data

namespace data::detail {

using nlohmann::json;

std::optional<long long> wholeNumberOf(const json& value)
{
    const auto number = numberOf(value);
    if (!number || std::trunc(*number) != *number) {
        return std::nullopt;
    }
    return wholeNumberIn(*number);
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

std::string JsonPath::text() const
{
    std::string out;
    appendTo(out);
    return out;
}

void JsonPath::appendTo(std::string& out) const
{
    if (root_ != nullptr) {
        out += *root_;
        return;
    }
    parent_->appendTo(out);
    if (isIndex_) {
        out += "[" + std::to_string(index_) + "]";
    } else {
        out += ".";
        out += name_;
    }
}

std::optional<std::string> readAt(const json& v, const JsonPath& path, long long& out)
{
    auto n = wholeNumberOf(v);
    if (!n) {
        return path.text() + ": expected a whole number, got " + quote(v);
    }
    out = *n;
    return std::nullopt;
}

std::optional<std::string> readAt(const json& v, const JsonPath& path, double& out)
{
    const auto n = numberOf(v);
    if (!n || !std::isfinite(*n)) {
        return path.text() + ": expected a number, got " + quote(v);
    }
    out = *n;
    return std::nullopt;
}

std::optional<std::string> readAt(const json& v, const JsonPath& path, std::string& out)
{
    if (v.is_string()) {
        out = v.get_ref<const std::string&>();
        return std::nullopt;
    }
    auto t = textOfJson(v);
    if (!t) {
        return path.text() + ": expected a text, got " + quote(v);
    }
    out = std::move(*t);
    return std::nullopt;
}

std::optional<std::string> readAt(const json& v, const JsonPath& path, bool& out)
{
    auto f = flagOf(v);
    if (!f) {
        return path.text() + ": expected a flag, got " + quote(v);
    }
    out = *f;
    return std::nullopt;
}

std::optional<std::string> readAt(const json& v, const JsonPath& /*path*/, json& out)
{
    out = v;
    return std::nullopt;
}

FieldReader::FieldReader(const json& object, std::string path, bool keepExtra)
    : object_(object), root_(std::move(path)), path_(root_), keepExtra_(keepExtra)
{}

FieldReader::FieldReader(const json& object, const JsonPath& path, bool keepExtra)
    : object_(object), path_(path), keepExtra_(keepExtra)
{}

const json* FieldReader::take(const char* name)
{
    if (knownCount_ < known_.size()) {
        known_[knownCount_++] = name;
    } else {
        moreKnown_.push_back(name);
    }
    if (failed() || !object_.is_object()) {
        return nullptr;
    }
    auto it = object_.find(name);
    if (it == object_.end()) {
        return nullptr;
    }
    ++present_;
    return &*it;
}

std::optional<std::string> FieldReader::outsideSpan(long long value, Span span, const JsonPath& path)
{
    if (value >= span.lo && value <= span.hi) {
        return std::nullopt;
    }
    std::string want = span.hi == kMaxWholeNumber
                           ? "of at least " + std::to_string(span.lo)
                           : "from " + std::to_string(span.lo) + " to " + std::to_string(span.hi);
    return path.text() + ": expected a whole number " + want + ", got " + std::to_string(value);
}

void FieldReader::require(const char* name)
{
    if (!failed() && (!object_.is_object() || !object_.contains(name))) {
        error_ = path_.text() + "." + name + ": missing";
    }
}

void FieldReader::finish(json& extra)
{
    if (!keepExtra_ || !object_.is_object()) {
        return;
    }
    extra = json::object();
    if (present_ == object_.size()) {
        return; // every field was a known one
    }
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (!isKnown(it.key())) {
            extra[it.key()] = it.value();
        }
    }
}

bool FieldReader::isKnown(const std::string& key) const
{
    const auto same = [&](const char* name) { return key == name; };
    return std::any_of(known_.begin(), known_.begin() + static_cast<std::ptrdiff_t>(knownCount_), same) ||
           std::any_of(moreKnown_.begin(), moreKnown_.end(), same);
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
