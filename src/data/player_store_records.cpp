/*
 * Merges a partial player record into a full one by filtering the incoming fields, then reading
 * them over a copy. Both functions take their field list from PlayerInfo::visitMiniInfo.
 */
#include "data/player_store_records.h"

namespace data {

using nlohmann::json;

std::vector<std::string_view> playerMiniInfoFields()
{
    return fieldNamesOf<PlayerInfo>([](auto& r, auto& v) { PlayerInfo::visitMiniInfo(r, v); });
}

std::optional<std::string> mergePlayerMiniInfo(PlayerInfo& info, const json& mini)
{
    if (!mini.is_object()) {
        return "playerMiniInfo: expected a record, got " + detail::quote(mini);
    }
    json copied = json::object();
    for (std::string_view field : playerMiniInfoFields()) {
        const std::string name(field);
        auto it = mini.find(name);
        // With gold 50 and level 7 held, {"gold":0,"level":false} gives gold 0 and keeps level 7.
        if (it == mini.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) {
            continue;
        }
        copied[name] = *it;
    }
    // Fields missing from the filtered object keep the copy's values.
    PlayerInfo merged = info;
    detail::FieldReader reader(copied, "playerMiniInfo", /*keepExtra=*/false);
    PlayerInfo::visitMiniInfo(merged, reader);
    if (reader.failed()) {
        return reader.error();
    }
    info = std::move(merged);
    return std::nullopt;
}

} // namespace data
