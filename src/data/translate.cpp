/*
 * Turns parsed JSON into two read-only lookups, a table of interface texts by section and a
 * fixed-size list of tips, and answers queries on them. Loading runs from file to JSON to a
 * checked object; the first fault ends it with an error, so a half-filled object is never
 * returned. Callers count from 1 while the vectors count from 0, and the lookups do that
 * conversion after a range check. In the table, entry() alone does the section and index check,
 * and the text, part and compose queries build on it.
 */
#include "data/translate.h"

#include <algorithm>

#include "host/engine/json_file.h"

namespace data {

namespace {

// Reduces the host reader's value-and-status pair to a Result, so both loaders pass on a read
// error in the same way.
Result<nlohmann::json> readJson(const std::filesystem::path& file)
{
    host::JsonFile read = host::readJsonFile(file, file.string());
    if (!read.value) {
        return fail(read.status.error());
    }
    return std::move(*read.value);
}

} // namespace

Result<TranslateTable> TranslateTable::fromJson(const nlohmann::json& json, std::string_view sourceName)
{
    const std::string source(sourceName);
    if (!json.is_object()) {
        return fail(source + ": the text table must be an object of sections");
    }
    TranslateTable table;
    for (const auto& [section, entries] : json.items()) {
        const std::string where = source + ": section " + section;
        if (!entries.is_array()) {
            return fail(where + " must be a list of entries");
        }
        // The section is created before its entries are read, so an empty list still leaves a
        // section that hasSection() finds, with size 0.
        auto& list = table.sections_[section];
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const nlohmann::json& item = entries[i];
            const std::string at = where + " entry " + std::to_string(i + 1);
            if (item.is_null()) {
                // A null keeps its slot; dropping it would shift each later index. With ["a",
                // null, "b"], index 3 still gives "b" and index 2 gives nothing.
                list.emplace_back(std::nullopt);
            } else if (item.is_string()) {
                list.emplace_back(TranslateEntry(item.get<std::string>()));
            } else if (item.is_array()) {
                // A lone text has its own form, so a stored list has two parts or more.
                if (item.size() < 2) {
                    return fail(at + ": a list of parts needs at least two parts");
                }
                std::vector<std::string> parts;
                for (const auto& piece : item) {
                    if (!piece.is_string()) {
                        return fail(at + ": every part must be a text");
                    }
                    parts.push_back(piece.get<std::string>());
                }
                list.emplace_back(TranslateEntry(std::move(parts)));
            } else {
                return fail(at + ": must be a text, a list of texts or null");
            }
        }
    }
    return table;
}

Result<TranslateTable> TranslateTable::loadFile(const std::filesystem::path& file)
{
    auto json = readJson(file);
    if (!json) {
        return fail(json.error());
    }
    return fromJson(*json, file.string());
}

std::size_t TranslateTable::size(std::string_view section) const
{
    const auto it = sections_.find(section);
    return it == sections_.end() ? 0 : it->second.size();
}

std::vector<std::string> TranslateTable::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : sections_) {
        names.push_back(entry.first);
    }
    return names;
}

const TranslateEntry* TranslateTable::entry(std::string_view section, std::size_t index) const
{
    const auto it = sections_.find(section);
    // Index 0 must be refused here, because index - 1 below would wrap around to a huge unsigned
    // value.
    if (it == sections_.end() || index == 0 || index > it->second.size()) {
        return nullptr;
    }
    const auto& slot = it->second[index - 1];
    // The pointer refers into the table itself, so it must not outlive the table. A gap gives
    // nullptr, just as an absent section does.
    return slot ? &*slot : nullptr;
}

std::optional<std::string> TranslateTable::text(std::string_view section, std::size_t index) const
{
    const TranslateEntry* found = entry(section, index);
    if (found == nullptr) {
        return std::nullopt;
    }
    // An entry made of parts is not joined here; it yields nothing, and so textOrEmpty() gives ""
    // for it.
    if (const auto* text = std::get_if<std::string>(found)) {
        return *text;
    }
    return std::nullopt;
}

std::string TranslateTable::textOrEmpty(std::string_view section, std::size_t index) const
{
    auto found = text(section, index);
    return found ? std::move(*found) : std::string();
}

std::optional<std::string> TranslateTable::part(std::string_view section, std::size_t index, std::size_t part) const
{
    const TranslateEntry* found = entry(section, index);
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto* parts = std::get_if<std::vector<std::string>>(found);
    if (parts == nullptr || part == 0 || part > parts->size()) {
        return std::nullopt;
    }
    return (*parts)[part - 1];
}

std::optional<std::string> TranslateTable::compose(std::string_view section, std::size_t index,
                                                   const std::vector<std::string>& figures) const
{
    const TranslateEntry* found = entry(section, index);
    if (found == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> parts;
    if (const auto* text = std::get_if<std::string>(found)) {
        parts.push_back(*text);
    } else {
        parts = std::get<std::vector<std::string>>(*found);
    }
    std::string out;
    // The longer list sets the number of rounds, so surplus figures are appended rather than lost.
    // Parts "日限定" and "次" with figure "3" give "日限定3次"; with figures "3" and "4" they give
    // "日限定3次4". The single text "体力-" with "5" gives "体力-5".
    const std::size_t count = std::max(parts.size(), figures.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (i < parts.size()) {
            out += parts[i];
        }
        if (i < figures.size()) {
            out += figures[i];
        }
    }
    return out;
}

Result<LoadingTips> LoadingTips::fromJson(const nlohmann::json& json, std::string_view sourceName)
{
    const std::string source(sourceName);
    if (!json.is_array()) {
        return fail(source + ": the loading tips must be a list of texts");
    }
    if (json.size() != kCount) {
        return fail(source + ": " + std::to_string(json.size()) + " loading tips, expected " + std::to_string(kCount));
    }
    LoadingTips tips;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // The type test has to come first: get_ref throws when the value is not a string.
        if (!json[i].is_string() || json[i].get_ref<const std::string&>().empty()) {
            return fail(source + ": loading tip " + std::to_string(i + 1) + " must be a non-empty text");
        }
        tips.tips_.push_back(json[i].get<std::string>());
    }
    return tips;
}

Result<LoadingTips> LoadingTips::loadFile(const std::filesystem::path& file)
{
    auto json = readJson(file);
    if (!json) {
        return fail(json.error());
    }
    return fromJson(*json, file.string());
}

std::optional<std::string> LoadingTips::tip(std::size_t index) const
{
    // An index outside 1 to size() yields nothing; on a default-constructed object that covers
    // every index.
    if (index == 0 || index > tips_.size()) {
        return std::nullopt;
    }
    return tips_[index - 1];
}

} // namespace data
