/*
 * Converts single JSON values to C++ ones and carries a record's fields in and out of JSON
 * objects. The converters return nothing on failure, and the readAt overloads turn that into an
 * error text with the path. FieldTable sorts a record type's names once and pairs them with an
 * object's members in one walk; FieldReader serves the visit from those slots, or looks a name up
 * when it has no table. The visit must run before either finish: the reader's treats as extra
 * whatever the visit did not name, and the writer's adds only keys not yet written.
 */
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

// The fraction is cut before the range test, so it never decides: 5.9 fits a span of 0 to 5, and
// -0.5 fits kCount as 0.
std::optional<long long> wholeNumberIn(double value, Span span)
{
    // NaN would pass both comparisons below, since each is false for it, and reach the cast.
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
    // Clamping would hand NaN back unchanged. The infinities need no such case, as they end at the
    // span's ends.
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
    // Most arrive as JSON integers; one within ±2^53 is itself (what the double below gives too).
    if (const auto* u = value.get_ptr<const json::number_unsigned_t*>()) {
        // Compared while still unsigned: the largest 64-bit value cast first would become -1 and
        // look in range.
        if (*u <= static_cast<json::number_unsigned_t>(kMaxWholeNumber)) {
            return static_cast<long long>(*u);
        }
    } else if (const auto* i = value.get_ptr<const json::number_integer_t*>()) {
        if (*i >= -kMaxWholeNumber && *i <= kMaxWholeNumber) {
            return static_cast<long long>(*i);
        }
    }
    const auto number = numberOf(value);
    // 3.0 is taken as 3 and 3.5 is refused. NaN differs from itself and stops here too; an
    // infinity equals its own trunc and is left to wholeNumberIn.
    if (!number || std::trunc(*number) != *number) {
        return std::nullopt;
    }
    return wholeNumberIn(*number);
}

std::optional<bool> flagOf(const json& value)
{
    // An optional flag doesn't get here with null: its readAt resets the target before converting
    // anything.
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
    // Any other string falls through to here, so "0" gives false and "2" gives true.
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
    // Has to be asked before is_number, which is true for integers as well; 9007199254740993 would
    // lose its last digit as a double.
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
    // With the default handler, dump throws on text that is not valid UTF-8; replacing the bad
    // bytes lets the error text still be built.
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

// Climbs to the root first and adds each step on the way back, so root "player", field "cards",
// index 3 and field "lvl" read "player.cards[3].lvl". The parents are borrowed pointers and must
// outlive this path.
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
        out += literal_ != nullptr ? std::string_view(literal_) : name_;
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
    // Fractions are fine here, but NaN and the infinities are refused.
    const auto n = numberOf(v);
    if (!n || !std::isfinite(*n)) {
        return path.text() + ": expected a number, got " + quote(v);
    }
    out = *n;
    return std::nullopt;
}

std::optional<std::string> readAt(const json& v, const JsonPath& path, std::string& out)
{
    // Copies straight from the JSON string; textOfJson would give the same text through a
    // temporary.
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

void FieldTable::sortNames()
{
    // The views point at the literals' own characters, so the names passed by a visit must stay
    // alive as long as the table. For a visit of id, num, code, `sorted_` becomes 2, 0, 1.
    names_.assign(literals_.begin(), literals_.end());
    sorted_.resize(names_.size());
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
        sorted_[i] = i;
    }
    // The object's own order: its keys compare as std::string does, byte by byte.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [&](std::size_t a, std::size_t b) { return names_[a] < names_[b]; });
    // The last place stays false, as no name follows it.
    sameAsNext_.assign(sorted_.size(), false);
    for (std::size_t k = 0; k + 1 < sorted_.size(); ++k) {
        sameAsNext_[k] = names_[sorted_[k]] == names_[sorted_[k + 1]];
    }
}

std::optional<std::size_t> FieldTable::indexOf(const char* name, std::size_t hint) const
{
    // A visit passes the same literals each time, in the same order.
    if (hint < literals_.size() && (literals_[hint] == name || names_[hint] == name)) {
        return hint;
    }
    // Reached when the visit is out of step with the table. Text is compared as well as addresses,
    // because equal literals need not share one address.
    for (std::size_t i = 0; i < literals_.size(); ++i) {
        if (literals_[i] == name || names_[i] == name) {
            return i;
        }
    }
    return std::nullopt;
}

namespace {

// std::string's order of two names (bytes as unsigned, then the length), compared in place:
// names are short and part within their first bytes.
int compareNames(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
        }
    }
    // With equal beginnings the shorter name comes first: "num" before "number".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

// A merge of two sorted sequences, which works only while both use the same order. With members a,
// id, zz and names id, num, "a" is stepped over, "id" fills its slot, and "zz" sorts after "num",
// whose slot stays null.
void FieldTable::match(const json& object, const json** slots) const
{
    // Needed because the reader's in-place slots start uninitialised, and a null slot is what
    // marks a field as absent.
    std::fill(slots, slots + names_.size(), nullptr);
    const auto& members = object.get_ref<const json::object_t&>();
    auto member = members.begin();
    std::size_t k = 0;
    while (member != members.end() && k < sorted_.size()) {
        const std::size_t index = sorted_[k];
        const int order = compareNames(member->first, names_[index]);
        if (order < 0) {
            ++member;
        } else if (order > 0) {
            ++k;
        } else {
            slots[index] = &member->second;
            if (!sameAsNext_[k]) {
                ++member; // else it stays: a name asked for twice finds it twice
            }
            ++k;
        }
    }
}

// `path_` points at `root_`, so `root_` must be declared, and thereby built, first.
FieldReader::FieldReader(const json& object, std::string path, bool keepExtra)
    : object_(object), root_(std::move(path)), path_(root_), keepExtra_(keepExtra)
{}

// `path_` is a copy, but its parent pointers still lead to the caller's paths, which must outlive
// the reader.
FieldReader::FieldReader(const json& object, const JsonPath& path, bool keepExtra)
    : object_(object), path_(path), keepExtra_(keepExtra)
{}

FieldReader::FieldReader(const json& object, const JsonPath& path, const FieldTable& table)
    : object_(object), path_(path), keepExtra_(true)
{
    // Without a table, each field goes to takeElsewhere, which reports it as absent for a value
    // that is no object.
    if (!object_.is_object()) {
        return;
    }
    table_ = &table;
    // Up to 32 names need no allocation.
    if (table.size() <= slotsInPlace_.size()) {
        slots_ = slotsInPlace_.data();
    } else {
        moreSlots_.resize(table.size());
        slots_ = moreSlots_.data();
    }
    table.match(object_, slots_);
}

const json* FieldReader::member(const char* name, bool advance)
{
    if (table_ != nullptr) {
        if (const auto index = table_->indexOf(name, next_)) {
            // `require` passes false, so checking a field ahead of its reading does not move the
            // expected place past it.
            if (advance) {
                next_ = *index + 1;
            }
            // May be null: a name the table knows but the object lacks is settled without a second
            // lookup.
            return slots_[*index];
        }
    }
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

const json* FieldReader::takeElsewhere(const char* name)
{
    if (!object_.is_object()) {
        return nullptr;
    }
    const json* found = member(name, true);
    if (found != nullptr) {
        // Keeps the tally of present fields that finish compares with the object's size.
        ++present_;
    }
    return found;
}

std::optional<std::string> FieldReader::outsideSpan(long long value, Span span, const JsonPath& path)
{
    if (value >= span.lo && value <= span.hi) {
        return std::nullopt;
    }
    // An upper end of 2^53 counts as no limit, so -1 against kCount reads "of at least 0", while
    // kIntRange names both ends.
    std::string want = span.hi == kMaxWholeNumber
                           ? "of at least " + std::to_string(span.lo)
                           : "from " + std::to_string(span.lo) + " to " + std::to_string(span.hi);
    return path.text() + ": expected a whole number " + want + ", got " + std::to_string(value);
}

void FieldReader::require(const char* name)
{
    // The first error is kept. The name is not recorded as known, so a required field still needs
    // its own visit entry, or finish would put it among the extras.
    if (!failed() && (!object_.is_object() || member(name, false) == nullptr)) {
        error_ = path_.text() + "." + name + ": missing";
    }
}

void FieldReader::finish(json& extra)
{
    if (!keepExtra_ || !object_.is_object()) {
        return;
    }
    // Drops extras left from an earlier reading, so that only this object's fields remain.
    if (!extra.is_object() || !extra.empty()) {
        extra = json::object(); // a fresh record's is an empty one already
    }
    // Relies on a visit naming each field once, since a repeated name would be tallied twice.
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
    // The search ends at `knownCount_` because the places after it in `known_` are never set.
    // Names past the first 48 are in `moreKnown_`.
    return std::any_of(known_.begin(), known_.begin() + static_cast<std::ptrdiff_t>(knownCount_), same) ||
           std::any_of(moreKnown_.begin(), moreKnown_.end(), same);
}

void FieldWriter::finish(const json& extra)
{
    if (!extra.is_object()) {
        return;
    }
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        // An optional field without a value was not written, so an extra under its name does go
        // in.
        if (!out_.contains(it.key())) {
            out_[it.key()] = it.value();
        }
    }
}

} // namespace data::detail
