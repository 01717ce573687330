/*
 * Turns two table cells into lists: one is cut as plain text and yields whatever pieces it finds,
 * the other is parsed as JSON and refused whole at the first element that does not fit.
 */
#include "data/mission_sources.h"

#include <nlohmann/json.hpp>

#include "host/util/json_parse.h"

namespace data {

std::vector<std::string> sourceTexts(const std::optional<std::string>& missionesc)
{
    std::vector<std::string> out;
    if (!missionesc || missionesc->size() < 2) {
        return out;
    }
    // The brackets are single characters of the cell; a multi-byte one would be cut, so drop whole
    // UTF-8 sequences at both ends.
    const std::string& cell = *missionesc;
    std::size_t first = 1;
    while (first < cell.size() && (static_cast<unsigned char>(cell[first]) & 0xC0) == 0x80) {
        ++first;
    }
    // Steps back to the lead byte of the last character, which substr then leaves out.
    std::size_t last = cell.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(cell[last]) & 0xC0) == 0x80) {
        --last;
    }
    if (last < first) {
        return out;
    }
    // "[a, b]" gives "a" and " b"; "[]" gives one empty text, not an empty list.
    const std::string rest = cell.substr(first, last - first);
    std::size_t from = 0;
    while (true) {
        const auto comma = rest.find(',', from);
        out.push_back(rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    return out;
}

std::optional<std::vector<long long>> sourceIds(const std::string& missionid)
{
    nlohmann::json doc;
    if (host::parseJsonLimited(missionid, doc) || !doc.is_array()) {
        return std::nullopt;
    }
    std::vector<long long> out;
    for (const auto& v : doc) {
        // A number written as 2.0 is floating point to the parser, so it voids the list.
        if (!v.is_number_integer()) {
            return std::nullopt;
        }
        out.push_back(v.get<long long>());
    }
    return out;
}

} // namespace data
