#include "data/player_store_records.h"

#include "data/player_store_fields.h"

namespace data {

using nlohmann::json;

namespace {

template <class Record>
Result<Record> fromJson(const json& j, const std::string& path)
{
    Record r;
    if (auto e = detail::readRecord(j, path, r)) {
        return fail(*e);
    }
    return r;
}

} // namespace

Result<PlayerInfo> playerInfoFromJson(const json& j, const std::string& path)
{
    return fromJson<PlayerInfo>(j, path);
}
Result<HeldCard> heldCardFromJson(const json& j, const std::string& path)
{
    return fromJson<HeldCard>(j, path);
}
Result<LineupCard> lineupCardFromJson(const json& j, const std::string& path)
{
    return fromJson<LineupCard>(j, path);
}
Result<LineupPlacement> lineupPlacementFromJson(const json& j, const std::string& path)
{
    return fromJson<LineupPlacement>(j, path);
}
Result<HeldItem> heldItemFromJson(const json& j, const std::string& path)
{
    return fromJson<HeldItem>(j, path);
}
Result<HeldEquip> heldEquipFromJson(const json& j, const std::string& path)
{
    return fromJson<HeldEquip>(j, path);
}
Result<HeldStone> heldStoneFromJson(const json& j, const std::string& path)
{
    return fromJson<HeldStone>(j, path);
}
Result<AreaRecord> areaRecordFromJson(const json& j, const std::string& path)
{
    return fromJson<AreaRecord>(j, path);
}

Result<std::vector<AreaRecord>> areaListFromJson(const json& j, const std::string& path)
{
    std::vector<AreaRecord> list;
    if (auto e = detail::readRecordList(j, path, list)) {
        return fail(*e);
    }
    return list;
}

json toJson(const PlayerInfo& r)
{
    return detail::writeRecord(r);
}
json toJson(const HeldCard& r)
{
    return detail::writeRecord(r);
}
json toJson(const LineupCard& r)
{
    return detail::writeRecord(r);
}
json toJson(const LineupPlacement& r)
{
    return detail::writeRecord(r);
}
json toJson(const HeldItem& r)
{
    return detail::writeRecord(r);
}
json toJson(const HeldEquip& r)
{
    return detail::writeRecord(r);
}
json toJson(const HeldStone& r)
{
    return detail::writeRecord(r);
}
json toJson(const AreaRecord& r)
{
    return detail::writeRecord(r);
}

std::optional<std::string> mergePlayerMiniInfo(PlayerInfo& info, const json& mini)
{
    if (!mini.is_object()) {
        return "playerMiniInfo: expected a record, got " + detail::quote(mini);
    }
    json copied = json::object();
    for (const char* name : kPlayerMiniInfoFields) {
        auto it = mini.find(name);
        if (it == mini.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) {
            continue;
        }
        copied[name] = *it;
    }
    PlayerInfo merged = info;
    detail::FieldReader reader(copied, "playerMiniInfo", /*keepExtra=*/false);
    PlayerInfo::visit(merged, reader);
    if (reader.failed()) {
        return reader.error();
    }
    info = std::move(merged);
    return std::nullopt;
}

} // namespace data
