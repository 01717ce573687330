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
#include "data/record_form.h"
#include "data/win01b_data.h"

namespace data {

// Line-up letters of the five line-ups.
inline constexpr const char* kLineupLetters[] = {"a", "b", "c", "d", "e"};

struct StoreDelta;

// The merge steps, as a reply part names the ones it carries.
enum StoreStep : unsigned {
    kPlayerStep = 1u << 0,
    kCardStep = 1u << 1,
    kItemStep = 1u << 2,
    kEquipStep = 1u << 3,
    kStoneStep = 1u << 4,
    kEquipCardStep = 1u << 5,
    kAllSteps = 0x3Fu,
};

namespace detail {
Result<std::shared_ptr<const StoreDelta>> readStorePart(const nlohmann::json& result, unsigned steps);
void applyStorePart(Win01bData& store, EquipsDataInDb& equips, const StoreDelta& delta, unsigned steps);
} // namespace detail

// A reply's store part as a reply record (scene_fuc.h): read and checked whole when the reply
// arrives, so a reply whose store part cannot be read reaches no handler; merging it then cannot
// fail. `Steps` are the merge steps it reads and merges (the others' fields are not looked at).
template <unsigned Steps>
class StorePart {
public:
    static Result<StorePart> fromJsonValue(const nlohmann::json& result, const std::string& /*path*/)
    {
        auto delta = detail::readStorePart(result, Steps);
        if (!delta.ok()) {
            return fail(delta.error());
        }
        StorePart part;
        part.delta_ = std::move(delta.value());
        return part;
    }
    void mergeInto(Win01bData& store, EquipsDataInDb& equips) const
    {
        if (delta_) {
            detail::applyStorePart(store, equips, *delta_, Steps);
        }
    }

private:
    std::shared_ptr<const StoreDelta> delta_;
};
// All six steps (updateDataCache's).
using StoreUpdate = StorePart<kAllSteps>;
// The player record alone (updatePlayerCache's step).
using PlayerUpdate = StorePart<kPlayerStep>;
using EquipUpdate = StorePart<kEquipStep>;
using StoneUpdate = StorePart<kStoneStep>;

inline void updateDataCache(Win01bData& store, EquipsDataInDb& equips, const StoreUpdate& update)
{
    update.mergeInto(store, equips);
}

// A reply with fields of its own besides its store part: both read from the one `result` (none: every
// field at its default).
template <JsonRecord Fields, class Part = StoreUpdate>
struct WithStore {
    Fields fields;
    Part update;
    static Result<WithStore> fromJsonValue(const nlohmann::json& result, const std::string& path)
    {
        auto fields = fromJson<Fields>(result.is_null() ? nlohmann::json::object() : result, path);
        if (!fields) {
            return fail(fields.error());
        }
        auto update = Part::fromJsonValue(result, path);
        if (!update) {
            return fail(update.error());
        }
        return WithStore{std::move(*fields), std::move(*update)};
    }
    static nlohmann::json form() { return replyForm<Fields>(); }
};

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
