#pragma once
// What the other screen areas use of the gear screens (equipment, the bag, gems), without their
// screens or state.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/entry_points.h"
#include "app/open_screen.h"
#include "app/request.h"
#include "data/card_view.h"
#include "data/player_store.h"

namespace gear {

inline constexpr int kSlotCount = 6;

// `euipTypeChangTable`: slot number 1 to 6 and its letter, both ways through `letterOf` and
// `numberOfLetter`. `positionChangeTable` is the same read-only table, read for line-up numbers
// 1 to 5 (the bag and the VIP screen name it too).
inline constexpr std::array<std::string_view, kSlotCount> euipTypeChangTable = {"a", "b", "c", "d", "e", "f"};
inline constexpr const auto& positionChangeTable = euipTypeChangTable;

// The letter of 1 to 6, or nothing outside.
inline std::optional<std::string> letterOf(long long number)
{
    if (number < 1 || number > kSlotCount) {
        return std::nullopt;
    }
    return std::string(euipTypeChangTable[static_cast<std::size_t>(number - 1)]);
}

// The number 1 to 6 of a letter "a" to "f", or nothing.
inline std::optional<int> numberOfLetter(std::string_view letter)
{
    const auto* it = std::find(euipTypeChangTable.begin(), euipTypeChangTable.end(), letter);
    if (it == euipTypeChangTable.end()) {
        return std::nullopt;
    }
    return static_cast<int>(it - euipTypeChangTable.begin()) + 1;
}

// A pack's reward entry: its `Item_Pack` row.
struct PackBonus {
    static constexpr std::string_view kJsonName = "packBonus";
    long long id = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id);
    }
};
struct OpenOnePackFields {
    static constexpr std::string_view kJsonName = "openOnePack";
    std::vector<PackBonus> playerPackBonusInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};

// 29001, handler 1 of the item-information slot: one pack of an item code opened, sent by the
// bag's leftover open button and the old item bag. No screen switches to that slot's scene, so its
// reply reaches its handler whatever scene runs; every handler of it merges the store.
inline constexpr int kItemInfoSlot = 29;
struct OpenOnePack {
    static constexpr app::RequestCode code{kItemInfoSlot, 1};
    static constexpr bool kReachesWithoutScene = true;
    using Reply = data::WithStore<OpenOnePackFields>;
    long long itemCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Player", "openPack",
                                 app::Params().text("code", std::to_string(itemCode)).number("nums", 1LL));
    }
};

// `currAllEquips` of `equipsData` rebuilt from the held equipment (home on entering and after its
// equipment replies).
struct RebuildAllEquips {
    static constexpr std::string_view name = "equipsData.currAllEquips";
    static constexpr std::string_view module = "gui_equipment";
    using Signature = void();
};

// The gem inlay screen for a card at its fighting position 1 to 4.
struct StoneMainSceneInit {
    static constexpr std::string_view name = "StoneMainScene_Init";
    static constexpr std::string_view module = "stoneMain";
    using Signature = void(const data::CardView& card, long long position);
};

// The equipment screen, selecting a card again (the gem screen's back).
struct EquipmentSceneArguments {
    data::CardView card;
};
inline constexpr app::ScreenKey<EquipmentSceneArguments> kEquipmentScene{"equipmentScene"};

} // namespace gear
