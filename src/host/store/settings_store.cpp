/*
 * Loads a JSON object of settings into memory, answers typed reads from it and writes it back on
 * flush. A number or boolean read goes from find through asScalar, which turns text into the
 * scalar it spells, to integerOf, boolOf or floatOf; an empty result on the way becomes the
 * caller's fallback. getString skips that path and prints the stored scalar instead. The setters
 * meet in assign, which like remove marks the store dirty, and flush writes only a dirty store. A
 * load that could not read its file makes flush refuse to write changes.
 */
#include "host/store/settings_store.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "host/store/atomic_file.h"
#include "host/util/json_parse.h"

namespace host::store {

using nlohmann::json;

namespace {

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(space);
    // For "  12 " first is 2 and last is 3, so two characters are kept. The result is a view into
    // `text` and must not outlive it.
    return text.substr(first, last - first + 1);
}

// The boolean or number a text spells (see the header), or nothing.
std::optional<json> scalarFromText(std::string_view raw)
{
    std::string_view text = trimmed(raw);
    if (text == "true") {
        return json(true);
    }
    if (text == "false") {
        return json(false);
    }
    // from_chars takes no leading '+', but people write one.
    if (text.size() > 1 && text.front() == '+' && text[1] != '+' && text[1] != '-') {
        // "+7" becomes "7". "+-5" keeps its '+', so from_chars refuses it instead of reading -5.
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const char* const end = text.data() + text.size();
    long long integer = 0;
    auto [intEnd, intError] = std::from_chars(text.data(), end, integer);
    // The whole text must be used up. "2.5" stops at the point and an integer too large for long
    // long fails with an error; both go on to the float attempt, so getFloat can still read them.
    if (intError == std::errc() && intEnd == end) {
        return json(integer);
    }
    double number = 0.0;
    auto [floatEnd, floatError] = std::from_chars(text.data(), end, number);
    // "12abc" leaves a rest and "1e999" is out of range, so neither counts as a number.
    if (floatError == std::errc() && floatEnd == end) {
        return json(number);
    }
    return std::nullopt;
}

// A stored value as a boolean or number: text is read as what it spells.
std::optional<json> asScalar(const json& value)
{
    if (value.is_string()) {
        return scalarFromText(value.get_ref<const std::string&>());
    }
    if (value.is_boolean() || value.is_number()) {
        return value;
    }
    return std::nullopt;
}

std::optional<long long> integerOf(const json& scalar)
{
    if (scalar.is_boolean()) {
        return scalar.get<bool>() ? 1 : 0;
    }
    // is_number_integer is true for unsigned values as well, and those need the range check below
    // before they are cast.
    if (scalar.is_number_integer() && !scalar.is_number_unsigned()) {
        return scalar.get<long long>();
    }
    if (scalar.is_number_unsigned()) {
        const auto value = scalar.get<unsigned long long>();
        if (value > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
            return std::nullopt;
        }
        return static_cast<long long>(value);
    }
    if (scalar.is_number_float()) {
        const double value = std::trunc(scalar.get<double>());
        // 2^63 is exact as a double; the range of long long is [-2^63, 2^63).
        constexpr double limit = 9223372036854775808.0;
        // Negated so that NaN, which fails both comparisons, is refused too. The check has to come
        // before the cast, which is undefined for a value out of range. -2.7 arrives here as -2.
        if (!(value >= -limit && value < limit)) {
            return std::nullopt;
        }
        return static_cast<long long>(value);
    }
    return std::nullopt;
}

std::optional<double> floatOf(const json& scalar)
{
    if (scalar.is_boolean()) {
        return scalar.get<bool>() ? 1.0 : 0.0;
    }
    if (scalar.is_number()) {
        return scalar.get<double>();
    }
    return std::nullopt;
}

std::optional<bool> boolOf(const json& scalar)
{
    if (scalar.is_boolean()) {
        return scalar.get<bool>();
    }
    if (scalar.is_number_float()) {
        const double value = scalar.get<double>();
        // NaN != 0.0 is true, so without this test NaN would read as true.
        if (std::isnan(value)) {
            return std::nullopt;
        }
        return value != 0.0;
    }
    if (scalar.is_number()) {
        return scalar != 0;
    }
    return std::nullopt;
}

std::string dumpJson(const json& value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// JSON has no NaN or infinity; such a float is kept as the text from_chars reads back.
json floatValue(double value)
{
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    return value;
}

} // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path file, FileSyscalls* calls) : file_(std::move(file)), calls_(calls)
{
    removeStaleTemporaries(file_);
    std::string bytes;
    if (auto readError = readWholeFile(file_, bytes, kMaxStoreFileBytes, calls_)) {
        // No file yet is the normal first start: the store is empty, with no error, and flush may
        // create the file.
        if (readError->kind == FileReadError::Kind::missing) {
            return;
        }
        if (readError->kind == FileReadError::Kind::failed) {
            loadError_ = "settings not loaded: " + readError->reason;
            // The content may still be good, so it is neither moved aside nor counted as a reset;
            // flush checks this flag.
            keptUnread_ = true;
            return;
        }
        loadError_ = "settings file is corrupt: " + readError->reason;
    } else {
        json parsed;
        if (auto parseError = parseJsonLimited(bytes, parsed)) {
            loadError_ = "settings file is corrupt: " + *parseError;
        } else if (!parsed.is_object()) {
            loadError_ = "settings file is corrupt: the top level is not an object";
        } else {
            values_ = std::move(parsed);
            return;
        }
    }
    // Only the corrupt cases get here, and each has set loadError_, which the append below relies
    // on. dirty_ stays false, so no new file is written until a setting changes.
    wasReset_ = true;
    if (auto moveError = moveAsideCorrupt(file_)) {
        *loadError_ += "; " + *moveError;
    }
}

// Null means the key is absent; a stored JSON null gives a valid pointer, so has reports it as
// present. The pointer leads into values_ and is good only until that entry is changed or removed.
// The lookup relies on values_ being an object, which the constructor checks before it takes over
// a parsed file.
const json* SettingsStore::find(std::string_view key) const
{
    const auto found = values_.find(std::string(key));
    return found == values_.end() ? nullptr : &*found;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const
{
    const json* value = find(key);
    if (value == nullptr) {
        return std::string(fallback);
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_boolean() || value->is_number()) {
        return dumpJson(*value);
    }
    return std::string(fallback);
}

long long SettingsStore::getInteger(std::string_view key, long long fallback) const
{
    const json* value = find(key);
    if (value == nullptr) {
        return fallback;
    }
    const auto scalar = asScalar(*value);
    // The text " 2.9 " becomes the float 2.9 and then 2; "abc" is empty after the first step and
    // gives the fallback.
    const auto integer = scalar ? integerOf(*scalar) : std::nullopt;
    return integer.value_or(fallback);
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const
{
    const json* value = find(key);
    if (value == nullptr) {
        return fallback;
    }
    const auto scalar = asScalar(*value);
    const auto flag = scalar ? boolOf(*scalar) : std::nullopt;
    return flag.value_or(fallback);
}

double SettingsStore::getFloat(std::string_view key, double fallback) const
{
    const json* value = find(key);
    if (value == nullptr) {
        return fallback;
    }
    const auto scalar = asScalar(*value);
    const auto number = scalar ? floatOf(*scalar) : std::nullopt;
    return number.value_or(fallback);
}

bool SettingsStore::has(std::string_view key) const
{
    return find(key) != nullptr;
}

void SettingsStore::assign(std::string_view key, json value)
{
    // A new key gets a null entry here. Its type differs from whatever the setters pass, so the
    // comparison fails and the value is stored.
    auto& slot = values_[std::string(key)];
    // json compares 1 and 1.0 as equal; a change of type is a change all the same.
    if (slot.type() == value.type() && slot == value) {
        return;
    }
    slot = std::move(value);
    dirty_ = true;
}

void SettingsStore::setString(std::string_view key, std::string_view value)
{
    assign(key, json(std::string(value)));
}

void SettingsStore::setInteger(std::string_view key, long long value)
{
    assign(key, json(value));
}

void SettingsStore::setBool(std::string_view key, bool value)
{
    assign(key, json(value));
}

void SettingsStore::setFloat(std::string_view key, double value)
{
    assign(key, floatValue(value));
}

void SettingsStore::remove(std::string_view key)
{
    if (values_.erase(std::string(key)) > 0) {
        dirty_ = true;
    }
}

std::optional<std::string> SettingsStore::flush()
{
    if (!dirty_) {
        return std::nullopt;
    }
    // An in-memory store has no path; its changes count as flushed.
    if (file_.empty()) {
        dirty_ = false;
        return std::nullopt;
    }
    // dirty_ stays set, so each later flush with pending changes reports this again.
    if (keptUnread_) {
        return "settings not saved: " + file_.string() + " could not be read at start-up and is kept as it is";
    }
    // With the replace handler invalid UTF-8 becomes U+FFFD; the default handler would throw out
    // of flush.
    std::string bytes = values_.dump(2, ' ', false, json::error_handler_t::replace);
    bytes += '\n';
    AtomicWriteOptions options;
    options.calls = calls_;
    if (auto error = writeFileAtomically(file_, bytes, options)) {
        return "settings not saved: " + *error;
    }
    // Cleared only after the write succeeded, so that a failed one is tried again by the next
    // flush.
    dirty_ = false;
    return std::nullopt;
}

} // namespace host::store
