#pragma once
// The word filter of the nickname screen: the filtered words (a copy of the `Wordfilter` table
// taken while that table is still loaded) and the host's illegal-character check.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_pattern.h"

namespace data {

class Repository;

struct WordfilterEntry {
    std::string bad;  // a search pattern (data/text_pattern.h)
    std::string good; // its replacement
};

class WordFilter {
public:
    // What one getWordfilterTable call did: rows appended, and the rows whose pattern is malformed
    // (kept in the table, never matching).
    struct CopyReport {
        std::size_t appended = 0;
        std::vector<std::string> problems;
    };

    // Appends {bad, good} of every `Wordfilter` row, keys 1 up to the first gap. The nickname screen
    // calls it each time it opens, before the home screen drops that table; nothing is appended
    // once the table is gone.
    CopyReport getWordfilterTable(const Repository& repository);
    // Appends one entry (what getWordfilterTable does per row).
    std::optional<std::string> append(WordfilterEntry entry);

    // True when the text, its ASCII capitals made small, holds a filtered word: an entry whose
    // pattern's first match is not empty.
    bool checkFilterWord(std::string_view text) const;
    // The text (case kept) with every match of the first matching entry replaced by its `good`;
    // later entries are not applied. Unchanged when no entry matches.
    std::string replaceFilterWordToStar(std::string_view text) const;
    // True when the host's text filter finds an illegal character (or malformed UTF-8).
    static bool checkIllegalCharactor(std::string_view text);

    const std::vector<WordfilterEntry>& WordfilterTable() const { return entries_; }

private:
    // The first entry whose first match in `text` is not empty.
    std::optional<std::size_t> firstMatching(std::string_view text) const;

    std::vector<WordfilterEntry> entries_;
    std::vector<std::optional<TextPattern>> patterns_; // parallel to entries_; nothing when malformed
};

// Small letters for the ASCII capitals of a text; other characters unchanged.
std::string lowerAscii(std::string_view text);

} // namespace data
