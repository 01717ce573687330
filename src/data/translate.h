#pragma once
// The interface texts by screen section and index (from 1), read from res/texts/translate.json:
//
//   { "login": ["网络无法连接，请检查网络", ...], "gui04": ["体力-", ["日限定", "次"], null, ...] }
//
// An entry is a text, a list of two or more parts that the caller joins around figures it
// computes, or null: a gap that reads as nothing.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/value.h"

namespace data {

using TranslateEntry = std::variant<std::string, std::vector<std::string>>;

class TranslateTable {
public:
    TranslateTable() = default;

    // Errors name the source and the section and index at fault.
    static Result<TranslateTable> fromJson(const nlohmann::json& json, std::string_view sourceName);
    static Result<TranslateTable> loadFile(const std::filesystem::path& file);

    bool hasSection(std::string_view section) const { return sections_.find(section) != sections_.end(); }
    // The number of entries of a section, gaps included; 0 for an absent section.
    std::size_t size(std::string_view section) const;
    std::vector<std::string> sectionNames() const;

    // The entry, or nothing for a gap, an index past the end or an absent section.
    const TranslateEntry* entry(std::string_view section, std::size_t index) const;
    // The entry when it is a text.
    std::optional<std::string> text(std::string_view section, std::size_t index) const;
    // text(), or "" when there is none (for labels that show nothing rather than fail).
    std::string textOrEmpty(std::string_view section, std::size_t index) const;
    // Part `part` (from 1) of an entry that is a list of parts.
    std::optional<std::string> part(std::string_view section, std::size_t index, std::size_t part) const;
    // The parts of an entry joined around the figures: part 1, figure 1, part 2, figure 2 ... A
    // text entry is taken as one part. Nothing when the entry is absent.
    std::optional<std::string> compose(std::string_view section, std::size_t index,
                                       const std::vector<std::string>& figures) const;

private:
    std::map<std::string, std::vector<std::optional<TranslateEntry>>, std::less<>> sections_;
};

// The hints of the data loading screen, read from res/texts/loading_tips.json (a list of texts).
class LoadingTips {
public:
    static constexpr std::size_t kCount = 33;

    LoadingTips() = default;
    // Exactly kCount non-empty texts.
    static Result<LoadingTips> fromJson(const nlohmann::json& json, std::string_view sourceName);
    static Result<LoadingTips> loadFile(const std::filesystem::path& file);

    std::size_t size() const { return tips_.size(); }
    // The tip at `index` (from 1, as the random pick gives it), or nothing past the end.
    std::optional<std::string> tip(std::size_t index) const;
    const std::vector<std::string>& all() const { return tips_; }

private:
    std::vector<std::string> tips_;
};

} // namespace data
