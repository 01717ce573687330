/*
 * Turns loosely typed JSON values into whole numbers, flags, texts and maps, and walks a record's
 * fields with them. A record's visit calls the reader once for each field; each call looks the
 * field up through take, converts it, and either assigns the result or stores an error. The
 * reader's calls share the set of names asked for and the first error, which turns later lookups
 * into no-ops. Both finish methods belong after the visit, since they sort out extra fields by
 * what it has named or written.
 */
#include "data/player_store_fields.h"

#include <cmath>

#include "data/value.h"

namespace data::detail {

using nlohmann::json;

namespace {

// Up to this magnitude a double holds each whole number exactly, and the value fits a long long.
constexpr double kMaxExact = 9007199254740992.0; // 2^53

} // namespace

std::optional<long long> wholeNumberOf(const json& value)
{
    const auto number = numberOf(value);
    // These tests must come before the cast, which is undefined for NaN, infinity or a value out
    // of range. 12.0 passes as 12, while 12.5 is refused because trunc gives 12.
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
    // The two words are matched exactly, so "True" falls through to the number test below, as does
    // a text such as "1".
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
    // NaN compares unequal to 0.0 and would otherwise count as true.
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
    // Null, booleans, lists and objects have no text form here, so a plain string field given null
    // fails, while an optional one is cleared before it gets this far.
    return std::nullopt;
}

std::string quote(const json& value)
{
    // With the replace handler, invalid UTF-8 in a reply cannot make dump throw while an error
    // text is being built.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) {
        text = text.substr(0, 40) + "...";
    }
    return text;
}

bool isEmptyContainer(const json& value)
{
    // The type test is needed because empty() is also true for null, which callers handle
    // separately.
    return (value.is_array() || value.is_object()) && value.empty();
}

// Only a reference to the object is kept, so it must outlive the reader.
FieldReader::FieldReader(const json& object, std::string path, bool keepExtra)
    : object_(object), path_(std::move(path)), keepExtra_(keepExtra)
{}

const json* FieldReader::take(const char* name)
{
    // The name is noted even when the field is absent or reading has failed; finish relies on this
    // to tell known fields from extra ones.
    known_.insert(name);
    if (failed() || !object_.is_object()) {
        return nullptr;
    }
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

void FieldReader::fail(const std::string& field, const std::string& what, const json& got)
{
    if (!error_) {
        error_ = path_ + "." + field + ": expected " + what + ", got " + quote(got);
    }
}

// A null value counts as present. The name isn't noted as known here; that is left to the read
// that follows.
void FieldReader::require(const char* name)
{
    if (!failed() && (!object_.is_object() || !object_.contains(name))) {
        error_ = path_ + "." + name + ": missing";
    }
}

void FieldReader::operator()(const char* name, long long& out)
{
    if (const json* v = take(name)) {
        if (auto n = wholeNumberOf(*v)) {
            out = *n;
        } else {
            fail(name, "a whole number", *v);
        }
    }
}

void FieldReader::operator()(const char* name, double& out)
{
    if (const json* v = take(name)) {
        const auto n = numberOf(*v);
        if (n && std::isfinite(*n)) {
            out = *n;
        } else {
            fail(name, "a number", *v);
        }
    }
}

void FieldReader::operator()(const char* name, std::string& out)
{
    if (const json* v = take(name)) {
        if (auto t = textOfJson(*v)) {
            out = std::move(*t);
        } else {
            fail(name, "a text", *v);
        }
    }
}

void FieldReader::operator()(const char* name, bool& out)
{
    if (const json* v = take(name)) {
        if (auto f = flagOf(*v)) {
            out = *f;
        } else {
            fail(name, "a flag", *v);
        }
    }
}

// Null clears the value, whereas an absent field leaves what was there, which matters when merging
// over a filled record.
void FieldReader::operator()(const char* name, std::optional<long long>& out)
{
    if (const json* v = take(name)) {
        if (v->is_null()) {
            out.reset();
        } else if (auto n = wholeNumberOf(*v)) {
            out = *n;
        } else {
            fail(name, "a whole number", *v);
        }
    }
}

void FieldReader::operator()(const char* name, std::optional<std::string>& out)
{
    if (const json* v = take(name)) {
        if (v->is_null()) {
            out.reset();
        } else if (auto t = textOfJson(*v)) {
            out = std::move(*t);
        } else {
            fail(name, "a text", *v);
        }
    }
}

void FieldReader::operator()(const char* name, std::map<std::string, long long>& out)
{
    const json* v = take(name);
    if (v == nullptr) {
        return;
    }
    // Entries gather in a local map, so a bad one leaves the target untouched. Success replaces
    // the whole map instead of merging; null or [] therefore empties it.
    std::map<std::string, long long> made;
    if (v->is_object()) {
        for (auto it = v->begin(); it != v->end(); ++it) {
            auto n = wholeNumberOf(it.value());
            if (!n) {
                fail(std::string(name) + "." + it.key(), "a whole number", it.value());
                return;
            }
            made[it.key()] = *n;
        }
    } else if (!v->is_null() && !isEmptyContainer(*v)) {
        fail(name, "a map", *v);
        return;
    }
    out = std::move(made);
}

void FieldReader::operator()(const char* name, std::map<std::string, std::map<std::string, long long>>& out)
{
    const json* v = take(name);
    if (v == nullptr) {
        return;
    }
    std::map<std::string, std::map<std::string, long long>> made;
    if (v->is_object()) {
        for (auto it = v->begin(); it != v->end(); ++it) {
            // The outer key is created before its value is looked at, so {"a":{"b":7},"c":[]}
            // gives a with b = 7 and c with an empty map.
            auto& inner = made[it.key()];
            const json& iv = it.value();
            if (iv.is_object()) {
                for (auto jt = iv.begin(); jt != iv.end(); ++jt) {
                    auto n = wholeNumberOf(jt.value());
                    if (!n) {
                        fail(std::string(name) + "." + it.key() + "." + jt.key(), "a whole number", jt.value());
                        return;
                    }
                    inner[jt.key()] = *n;
                }
            } else if (!iv.is_null() && !isEmptyContainer(iv)) {
                fail(std::string(name) + "." + it.key(), "a map", iv);
                return;
            }
        }
    } else if (!v->is_null() && !isEmptyContainer(*v)) {
        fail(name, "a map", *v);
        return;
    }
    out = std::move(made);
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
        // Known fields are already in the output, so a kept extra never overwrites one.
        if (!out_.contains(it.key())) {
            out_[it.key()] = it.value();
        }
    }
}

} // namespace data::detail
