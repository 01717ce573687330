#pragma once
// The two cells of a data row that name where something is won: `missionid`, a JSON array of
// stage codes, and `missionesc`, the stage names in the same order between two brackets, cut at
// every one-byte comma. The evolution screen's item sources and the card-piece pop-up read them.

#include <optional>
#include <string>
#include <vector>

namespace data {

// `missionesc` cut into texts: first and last characters dropped, split at every comma, untrimmed;
// no texts for an absent cell or one shorter than its two brackets.
std::vector<std::string> sourceTexts(const std::optional<std::string>& missionesc);
// `missionid` as a JSON array of whole numbers; nothing when the cell is anything else.
std::optional<std::vector<long long>> sourceIds(const std::string& missionid);

} // namespace data
