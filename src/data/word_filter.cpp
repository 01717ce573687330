/*
 * Copies the filter rows out of the repository and answers from that copy, so the source table may
 * be dropped afterwards. Each entry and its compiled pattern sit at the same index of two lists,
 * which append grows together. Checking and replacing both rely on the first matching entry, so
 * the order of entries decides which replacement is used. Checking lowers the ASCII capitals
 * first, while replacing searches the text as given.
 */
#include "data/word_filter.h"

#include "data/repository.h"
#include "host/native/text_filter.h"

namespace data {

// Only the bytes of A to Z change, so the bytes of multi-byte UTF-8 characters pass through
// untouched, whatever the locale.
std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::optional<std::string> WordFilter::append(WordfilterEntry entry)
{
    auto pattern = TextPattern::compile(entry.bad);
    std::optional<std::string> problem;
    if (pattern) {
        // A bad replacement is reported now; such an entry still counts for checkFilterWord and
        // leaves texts unchanged in replaceFilterWordToStar.
        if (auto checked = pattern->replaceAll("", entry.good); !checked) {
            problem = checked.error();
        }
        // The pattern is moved only after the trial replacement above has used it.
        patterns_.emplace_back(std::move(pattern).value());
    } else {
        // The empty slot keeps both lists the same length; without it, later entries would be
        // paired with the wrong patterns.
        patterns_.emplace_back(std::nullopt);
        problem = pattern.error();
    }
    entries_.push_back(std::move(entry));
    return problem;
}

WordFilter::CopyReport WordFilter::getWordfilterTable(const Repository& repository)
{
    CopyReport report;
    for (const Record* row : repository.walkFromOne(kWordfilterTable)) {
        WordfilterEntry entry{row->textOr("bad", ""), row->textOr("good", "")};
        if (auto problem = append(std::move(entry))) {
            report.problems.push_back(row->describe() + ": " + *problem);
        }
        // Rows with a problem are counted too, since append keeps them.
        ++report.appended;
    }
    return report;
}

std::optional<std::size_t> WordFilter::firstMatching(std::string_view text) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!patterns_[i]) {
            continue;
        }
        auto found = patterns_[i]->find(text);
        // A pattern too complex for this text cannot tell; it is passed over like a miss.
        if (found && found.value() && !found.value()->empty()) {
            return i;
        }
    }
    return std::nullopt;
}

bool WordFilter::checkFilterWord(std::string_view text) const
{
    return firstMatching(lowerAscii(text)).has_value();
}

std::string WordFilter::replaceFilterWordToStar(std::string_view text) const
{
    const auto index = firstMatching(text);
    if (!index) {
        return std::string(text);
    }
    // The pattern is present here, because firstMatching skips empty slots. If the replacement
    // fails, the text is returned unchanged.
    auto replaced = patterns_[*index]->replaceAll(text, entries_[*index].good);
    return replaced ? std::move(replaced).value() : std::string(text);
}

bool WordFilter::checkIllegalCharactor(std::string_view text)
{
    return host::native::checkIllegalCharactor(text);
}

} // namespace data
