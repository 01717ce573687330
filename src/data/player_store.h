#pragma once
// Merging a reply's `result` into the player store.
//
// Replies carry whole collections (the player record, all cards, items, equipment, gems, the five
// line-ups) or deltas (records added or changed, records removed). updateDataCache runs the six
// steps below in order; screens may call single steps. Each step reads only its own fields and
// leaves the store untouched when none of them is present.
//
// A reply is read completely before anything changes: when a field cannot be read (a card
// without an id, a level that is not a number) the store is left as it was and the reason,
// naming the field, is given back. A result that is not an object (an error code a handler passes
// on) is ignored.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/json_record.h"
#include "data/win01b_data.h"

namespace data {

// Line-up letters of the five line-ups.
inline constexpr const char* kLineupLetters[] = {"a", "b", "c", "d", "e"};

struct StoreDelta;

// A reply's store part as a reply record (scene_fuc.h): read and checked whole when the reply
// arrives, so a reply whose store part cannot be read reaches no handler; updateDataCache then
// merges it (all six steps) and cannot fail.
class StoreUpdate {
public:
    static Result<StoreUpdate> fromJsonValue(const nlohmann::json& result, const std::string& path);

private:
    friend void updateDataCache(Win01bData& store, EquipsDataInDb& equips, const StoreUpdate& update);
    std::shared_ptr<const StoreDelta> delta_;
};
void updateDataCache(Win01bData& store, EquipsDataInDb& equips, const StoreUpdate& update);

// The equipment step updates `equipsDataInDb`.
// All six steps, in order: player, cards, items, equipment, gems, equipped cards.
std::optional<std::string> updateDataCache(Win01bData& store, EquipsDataInDb& equips, const nlohmann::json& result);

std::optional<std::string> updatePlayerCache(Win01bData& store, EquipsDataInDb& equips, const nlohmann::json& result);
std::optional<std::string> updateCardCache(Win01bData& store, EquipsDataInDb& equips, const nlohmann::json& result);
std::optional<std::string> updateItemCache(Win01bData& store, EquipsDataInDb& equips, const nlohmann::json& result);
std::optional<std::string> updateEquipCache(Win01bData& store, EquipsDataInDb& equips, const nlohmann::json& result);
std::optional<std::string> updateStoneCache(Win01bData& store, EquipsDataInDb& equips, const nlohmann::json& result);
std::optional<std::string> updateEquipCardInfo(Win01bData& store, EquipsDataInDb& equips, const nlohmann::json& result);

} // namespace data
