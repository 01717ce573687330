#pragma once
// The legacy item manager `itemMgr`: the player's equipment pieces as units keyed by `UId`, the
// item requests of the first-design item screens as byte-stream packets, and the world's answers
// turned into the item notice slots. The item module registers it at start-up; nothing in the
// shipped game calls its senders.

#include <cstdint>
#include <string_view>
#include <vector>

#include "legacy/net/net_unit.h"

namespace app {
class App;
}

namespace legacy {

struct ItemMgrState {
    NetMultiUnit itemMgr;
};

struct LockItemCallback {
    static constexpr std::string_view name = "lockItemCallback";
    static constexpr std::string_view module = "item";
    using Signature = void(const Unit& unit, const OldView& old);
};
struct SellItemCallback {
    static constexpr std::string_view name = "sellItemCallback";
    static constexpr std::string_view module = "item";
    using Signature = void(const Unit& unit);
};
struct StrengthItemCallback {
    static constexpr std::string_view name = "strengthItemCallback";
    static constexpr std::string_view module = "item";
    using Signature = void(const Unit& unit, const OldView& old);
};
struct AdvanceItemCallback {
    static constexpr std::string_view name = "advanceItemCallback";
    static constexpr std::string_view module = "item";
    using Signature = void(const Unit& unit);
};
struct CullingItemCallback {
    static constexpr std::string_view name = "cullingItemCallback";
    static constexpr std::string_view module = "item";
    using Signature = void(const Unit& unit, const OldView& old);
};

void itemModule(app::App& app);
NetMultiUnit& itemMgr(app::App& app);

bool sendItemLockRequest(app::App& app, double itemId, int flag);
bool sendItemSellRequest(app::App& app, const std::vector<double>& itemIds);
bool sendItemStrengthRequest(app::App& app, double itemId, const std::vector<double>& materials);
bool sendItemAdvenceRequest(app::App& app, double firstId, double secondId);
bool sendItemCullingRequest(app::App& app, double itemId, int index);

// `GetItemMgr` (player id) and `GetItemMgrByAccount` (account): the item manager of the client
// object's player when the id or account is that player's; null otherwise (the game keeps no
// other player records).
NetMultiUnit* GetItemMgr(app::App& app, std::int64_t playerId);
NetMultiUnit* GetItemMgrByAccount(app::App& app, std::int64_t account);

} // namespace legacy
