#pragma once
// Records to and from JSON. A record type lists its fields once, in a static `visit`, and names
// itself for error texts:
//
//   struct HeldItem {
//       static constexpr std::string_view kJsonName = "heldItem";
//       long long id = 0;
//       long long num = 0;
//       nlohmann::json extra = nlohmann::json::object(); // optional: unknown fields, kept
//       template <class Self, class V>
//       static void visit(Self& s, V& v) { v.require("id"); v("id", s.id); v("num", s.num); }
//   };
//
//   data::fromJson<HeldItem>(j)   -> Result<HeldItem>, the error naming the field
//   data::toJson(item)            -> the known fields, then the extra ones
//
// The reader converts what is present, leaves what is absent at its default and, when the record
// has an `extra`, keeps every field it does not know there, so a record read and written again
// loses nothing. Numbers may arrive as numeric text. Fields may be whole numbers, numbers, texts,
// flags, open JSON values, other records, and optionals, lists and text-keyed maps of these.
//
// A whole number may declare the span it can take next to its name, `v("gold", s.gold, kCount)`;
// a value outside it is refused as one of the wrong type is, and the whole record with it.

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/value.h"

namespace data {

namespace detail {
class FieldReader;
} // namespace detail

// The largest whole number a reply can carry exactly (2^53).
inline constexpr long long kMaxWholeNumber = 9007199254740992LL;

// The values a whole-number field can take, both ends included.
struct Span {
    long long lo = -kMaxWholeNumber;
    long long hi = kMaxWholeNumber;
};
// Counts and amounts: never below 0.
inline constexpr Span kCount{0, kMaxWholeNumber};
// The values an `int` holds.
inline constexpr Span kIntRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

// A number read outside a record (a reply's double, or one worked out from it) as a whole number
// of `span`: its whole part, toward zero. Nothing for NaN, the infinities and a value outside the
// span, which a bare cast would make undefined.
std::optional<long long> wholeNumberIn(double value, Span span = {});
// The same held at the span's ends, for a figure that is only shown; NaN gives `otherwise`.
long long wholeNumberClamped(double value, Span span = {}, long long otherwise = 0);

// A type with a field list that the reader can walk.
template <class T>
concept JsonRecord = requires(T& t, detail::FieldReader& r)
{
    T::visit(t, r);
    {
        T::kJsonName
        } -> std::convertible_to<std::string_view>;
};

namespace detail {

// Whole numbers: a JSON number or numeric text without a fraction, within ±2^53.
std::optional<long long> wholeNumberOf(const nlohmann::json& value);
// Flags: true/false, a number (not 0 is true), numeric text, "true"/"false"; null is false.
std::optional<bool> flagOf(const nlohmann::json& value);
// Texts: a string as is, a whole number with every digit, another number in its shortest form.
std::optional<std::string> textOfJson(const nlohmann::json& value);
// Short quote of a value for error texts (cut after 40 characters).
std::string quote(const nlohmann::json& value);

// The server writes an empty map as [] and an empty list as {}: both count as empty.
bool isEmptyContainer(const nlohmann::json& value);

// A place in a reply for error texts ("playerHoldCardInfo[3].lvl"), written out only when an
// error names it: reading a reply builds no text for the fields that read well.
class JsonPath {
public:
    explicit JsonPath(const std::string& root) : root_(&root) {}
    // A field or map key under `parent`: ".name".
    JsonPath(const JsonPath& parent, std::string_view name) : parent_(&parent), name_(name) {}
    // A field named by a record's visit: measured only when written out.
    JsonPath(const JsonPath& parent, const char* name) : parent_(&parent), literal_(name) {}
    // A list element under `parent`: "[index]".
    JsonPath(const JsonPath& parent, std::size_t index) : parent_(&parent), index_(index), isIndex_(true) {}

    std::string text() const;

private:
    void appendTo(std::string& out) const;

    const std::string* root_ = nullptr;
    const JsonPath* parent_ = nullptr;
    std::string_view name_;
    const char* literal_ = nullptr;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// One value at `path` into `out`; the error names the path. `out` is left alone on failure.
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, long long& out);
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, double& out);
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, std::string& out);
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, bool& out);
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, nlohmann::json& out);

// A type that reads itself: `static Result<T> fromJsonValue(const json&, const std::string& path)`.
template <class T>
concept SelfReading = requires(const nlohmann::json& j, const std::string& path)
{
    {
        T::fromJsonValue(j, path)
        } -> std::same_as<Result<T>>;
};

template <JsonRecord R>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, R& out);
template <SelfReading T>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, T& out);
template <class T>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, std::optional<T>& out);
template <class T>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, std::vector<T>& out);
template <class T>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, std::map<std::string, T>& out);

// The same with the path given as text.
template <class T>
std::optional<std::string> readValue(const nlohmann::json& v, const std::string& path, T& out)
{
    return readAt(v, JsonPath(path), out);
}

// The names a record type's visit asks for, in visit order and sorted, worked out once per type:
// a reader with the table walks an object's members once, beside the sorted names, instead of
// looking each field up by name.
class FieldTable {
public:
    template <class R>
    static const FieldTable& of()
    {
        static const FieldTable table = [] {
            FieldTable made;
            R scratch{};
            Collector collect{made.literals_};
            R::visit(scratch, collect);
            made.sortNames();
            return made;
        }();
        return table;
    }

    std::size_t size() const { return literals_.size(); }
    const char* literal(std::size_t index) const { return literals_[index]; }
    // The visit index of `name`, trying `hint` (where the visit is expected to be) first.
    std::optional<std::size_t> indexOf(const char* name, std::size_t hint) const;
    // The member of `object` (an object) for each name, by visit index, into `slots` (size() of them).
    void match(const nlohmann::json& object, const nlohmann::json** slots) const;

private:
    struct Collector {
        std::vector<const char*>& names;
        template <class T>
        void operator()(const char* name, const T&)
        {
            names.push_back(name);
        }
        template <class T>
        void operator()(const char* name, const T&, Span /*span*/)
        {
            names.push_back(name);
        }
        void require(const char*) {}
    };
    void sortNames();

    std::vector<const char*> literals_;   // as the visit passed them, in visit order
    std::vector<std::string_view> names_; // the same, in visit order
    std::vector<std::size_t> sorted_;     // visit indices in the order of their names
    std::vector<bool> sameAsNext_;        // by place in sorted_: the next name is the same one
};

// Reads fields of one JSON object into a record. The first field that cannot be converted stops
// the reading; error() then names it ("playerInfo.gold: expected a whole number, got \"x\"").
class FieldReader {
public:
    // `path` names the object in error texts. With `keepExtra` false the record's `extra` is left
    // alone (merging a part record over a whole one).
    FieldReader(const nlohmann::json& object, std::string path, bool keepExtra = true);
    FieldReader(const nlohmann::json& object, const JsonPath& path, bool keepExtra = true);
    // The same for a record of the type whose names `table` holds; the fields are found in one
    // walk over the object's members. A name the table lacks is looked up as without it.
    FieldReader(const nlohmann::json& object, const JsonPath& path, const FieldTable& table);
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    bool failed() const { return error_.has_value(); }
    const std::optional<std::string>& error() const { return error_; }

    // A required field: absent is an error.
    void require(const char* name);

    template <class T>
    void operator()(const char* name, T& out)
    {
        if (const nlohmann::json* v = take(name)) {
            if (auto e = readAt(*v, JsonPath(path_, name), out)) {
                error_ = std::move(e);
            }
        }
    }
    // A whole number (or an optional one) that must lie within `span`.
    template <class T>
    requires std::same_as<T, long long> || std::same_as<T, std::optional<long long>>
    void operator()(const char* name, T& out, Span span)
    {
        if (const nlohmann::json* v = take(name)) {
            T read = out;
            const JsonPath at(path_, name);
            if (auto e = readAt(*v, at, read)) {
                error_ = std::move(e);
            } else if (auto outside = outsideSpan(read, span, at)) {
                error_ = std::move(outside);
            } else {
                out = std::move(read);
            }
        }
    }

    // Stores every field not named so far into `extra` (when keeping extras).
    void finish(nlohmann::json& extra);

private:
    const nlohmann::json* take(const char* name)
    {
        if (knownCount_ < known_.size()) {
            known_[knownCount_++] = name;
        } else {
            moreKnown_.push_back(name);
        }
        if (failed()) {
            return nullptr;
        }
        // The visit asks in the order the table was made in (a table means an object).
        if (table_ != nullptr && next_ < table_->size() && table_->literal(next_) == name) {
            const nlohmann::json* found = slots_[next_++];
            present_ += found != nullptr ? 1 : 0;
            return found;
        }
        return takeElsewhere(name);
    }
    const nlohmann::json* takeElsewhere(const char* name);
    // The member called `name`, or nothing; no bookkeeping.
    const nlohmann::json* member(const char* name, bool advance);
    static std::optional<std::string> outsideSpan(long long value, Span span, const JsonPath& path);
    static std::optional<std::string> outsideSpan(const std::optional<long long>& value, Span span,
                                                  const JsonPath& path)
    {
        return value ? outsideSpan(*value, span, path) : std::nullopt;
    }

    const nlohmann::json& object_;
    std::string root_; // the path given as text, when it was
    JsonPath path_;
    bool keepExtra_;
    bool isKnown(const std::string& key) const;

    // The names asked for (a visit names each field once; the first ones kept in place, without
    // an allocation) and how many of them were present.
    std::array<const char*, 48> known_; // the first knownCount_ are set
    std::size_t knownCount_ = 0;
    std::vector<const char*> moreKnown_;
    std::size_t present_ = 0;
    std::optional<std::string> error_;

    // With a table: each name's member by visit index, and where the visit is expected next.
    const FieldTable* table_ = nullptr;
    std::array<const nlohmann::json*, 32> slotsInPlace_; // set by the table's match
    std::vector<const nlohmann::json*> moreSlots_;
    const nlohmann::json** slots_ = nullptr;
    std::size_t next_ = 0;
};

template <class T>
nlohmann::json writeValue(const T& value);

class FieldWriter {
public:
    explicit FieldWriter(nlohmann::json& out) : out_(out) {}

    template <class T>
    void operator()(const char* name, const T& value)
    {
        out_[name] = writeValue(value);
    }
    template <class T>
    void operator()(const char* name, const std::optional<T>& value)
    {
        if (value) {
            out_[name] = writeValue(*value);
        }
    }
    template <class T>
    void operator()(const char* name, const T& value, Span /*span*/)
    {
        (*this)(name, value);
    }
    void require(const char*) {}
    // Writes the extra fields the record kept (known names win).
    void finish(const nlohmann::json& extra);

private:
    nlohmann::json& out_;
};

// Collects the names a record's field list visits, in order.
class FieldNames {
public:
    template <class T>
    void operator()(const char* name, const T&)
    {
        names.emplace_back(name);
    }
    template <class T>
    void operator()(const char* name, const T&, Span /*span*/)
    {
        names.emplace_back(name);
    }
    void require(const char*) {}
    std::vector<std::string_view> names;
};

// A record read into `fresh`, a default one that the caller drops on failure (an element of a
// list or map being read), so that no second record is made and moved over.
template <JsonRecord R>
std::optional<std::string> readFresh(const nlohmann::json& v, const JsonPath& path, R& fresh)
{
    if (!v.is_object()) {
        return path.text() + ": expected a record, got " + quote(v);
    }
    FieldReader reader(v, path, FieldTable::of<R>());
    R::visit(fresh, reader);
    if (reader.failed()) {
        return reader.error();
    }
    if constexpr (requires { fresh.extra; }) {
        reader.finish(fresh.extra);
    }
    return std::nullopt;
}

template <class T>
std::optional<std::string> readFresh(const nlohmann::json& v, const JsonPath& path, T& fresh)
{
    return readAt(v, path, fresh);
}

template <JsonRecord R>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, R& out)
{
    R made;
    if (auto e = readFresh(v, path, made)) {
        return e;
    }
    out = std::move(made);
    return std::nullopt;
}

template <SelfReading T>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, T& out)
{
    auto read = T::fromJsonValue(v, path.text());
    if (!read) {
        return read.error();
    }
    out = std::move(read).value();
    return std::nullopt;
}

template <class T>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, std::optional<T>& out)
{
    if (v.is_null()) {
        out.reset();
        return std::nullopt;
    }
    T made{};
    if (auto e = readAt(v, path, made)) {
        return e;
    }
    out = std::move(made);
    return std::nullopt;
}

template <class T>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, std::vector<T>& out)
{
    if (v.is_null() || isEmptyContainer(v)) {
        out.clear();
        return std::nullopt;
    }
    if (!v.is_array()) {
        return path.text() + ": expected a list, got " + quote(v);
    }
    std::vector<T> made;
    made.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (auto e = readFresh(v[i], JsonPath(path, i), made.emplace_back())) {
            return e;
        }
    }
    out = std::move(made);
    return std::nullopt;
}

template <class T>
std::optional<std::string> readAt(const nlohmann::json& v, const JsonPath& path, std::map<std::string, T>& out)
{
    std::map<std::string, T> made;
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            // The members come in key order: each goes in at the end.
            T& item = made.emplace_hint(made.end(), std::piecewise_construct, std::forward_as_tuple(it.key()),
                                        std::forward_as_tuple())
                          ->second;
            if (auto e = readFresh(it.value(), JsonPath(path, it.key()), item)) {
                return e;
            }
        }
    } else if (!v.is_null() && !isEmptyContainer(v)) {
        return path.text() + ": expected a map, got " + quote(v);
    }
    out = std::move(made);
    return std::nullopt;
}

template <class T>
nlohmann::json writeValue(const T& value)
{
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return value; // an open value as it is (it looks like a container to the branches below)
    } else if constexpr (JsonRecord<T>) {
        nlohmann::json out = nlohmann::json::object();
        FieldWriter writer(out);
        T::visit(value, writer);
        if constexpr (requires { value.extra; }) {
            writer.finish(value.extra);
        }
        return out;
    } else if constexpr (requires {
                             typename T::value_type;
                             typename T::mapped_type;
                         }) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, item] : value) {
            out[key] = writeValue(item);
        }
        return out;
    } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : value) {
            out.push_back(writeValue(item));
        }
        return out;
    } else {
        return nlohmann::json(value);
    }
}

} // namespace detail

// A record from JSON; the error names the record (`path`, by default its kJsonName) and field.
template <JsonRecord R>
Result<R> fromJson(const nlohmann::json& j, const std::string& path = std::string(R::kJsonName))
{
    R out;
    if (auto e = detail::readFresh(j, detail::JsonPath(path), out)) {
        return fail(*e);
    }
    return out;
}

// A list of records (the server's empty {} counts as an empty list).
template <JsonRecord R>
Result<std::vector<R>> listFromJson(const nlohmann::json& j, const std::string& path)
{
    std::vector<R> out;
    if (auto e = detail::readValue(j, path, out)) {
        return fail(*e);
    }
    return out;
}

// A field whose value of another shape is passed over, not refused with the whole reply: `value` is
// nothing then and `error` says why (nothing for an absent or null field).
template <class T>
struct Lenient {
    std::optional<T> value;
    std::optional<std::string> error;
    static Result<Lenient> fromJsonValue(const nlohmann::json& v, const std::string& path)
    {
        Lenient out;
        if (v.is_null()) {
            return out;
        }
        T read{};
        if (auto e = detail::readValue(v, path, read)) {
            out.error = std::move(e);
        } else {
            out.value = std::move(read);
        }
        return out;
    }
};

// A reply or field whose content nothing reads: anything reads as one.
struct Unread {
    static Result<Unread> fromJsonValue(const nlohmann::json& /*value*/, const std::string& /*path*/)
    {
        return Unread{};
    }
};

template <JsonRecord R>
nlohmann::json toJson(const R& record)
{
    return detail::writeValue(record);
}

// The field names of a record's list (or of one of its partial lists), in visit order.
template <class R, class Visit>
std::vector<std::string_view> fieldNamesOf(Visit visit)
{
    R scratch{};
    detail::FieldNames names;
    visit(scratch, names);
    return names.names;
}

} // namespace data
