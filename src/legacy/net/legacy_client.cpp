/*
 * Builds the local player's set of managers from the modules' registered ones and gives the rest
 * of the legacy code its way to the client object. A module that has not loaded leaves an empty
 * manager instead of failing. Lookups go from the app's slot to the client and then to its player,
 * and each step may be null. The formation manager here keeps one waiting callback between a
 * request and its answer.
 */
#include "legacy/net/legacy_client.h"

#include <utility>

#include "app/application.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/combat_mgr.h"
#include "legacy/net/item_mgr.h"
#include "legacy/net/packets.h"

namespace legacy {

namespace {

// The member pointer also picks the state type, so one template serves both the card and the item
// manager.
template <class State>
NetMultiUnit instanceOf(app::App& app, NetMultiUnit State::*member)
{
    if (auto* s = app.findState<State>()) {
        return (s->*member).create();
    }
    return NetMultiUnit{};
}

} // namespace

bool LegacyZhenFaMgr::sendLevelUpRequestEvent(int index, std::function<void()> answer)
{
    return request(false, index, std::move(answer));
}

bool LegacyZhenFaMgr::sendJInJieRequestEvent(int index, std::function<void()> answer)
{
    return request(true, index, std::move(answer));
}

bool LegacyZhenFaMgr::request(bool advance, int index, std::function<void()> answer)
{
    // Indexes 1 to 8 pass; 0 and 9 are refused unsent. The test below 1 comes before the cast,
    // where a negative index would turn into a huge one.
    if (index < 1 || static_cast<std::size_t>(index) > kAttributes || !sendRequest(advance, index)) {
        return false;
    }
    // Set only after a successful send, so a failed request leaves an earlier waiting callback in
    // place. A second successful one replaces it.
    pending_ = std::move(answer);
    return true;
}

void LegacyZhenFaMgr::answered(const Record& ids)
{
    record_ = ids;
    // Taken first: the answer may send the next request.
    if (auto answer = std::exchange(pending_, nullptr)) {
        answer();
    }
}

LegacyPlayer::LegacyPlayer(app::App& app, std::int64_t playerId)
    : playerId_(playerId), mCardMgr_(instanceOf(app, &CardMgrState::cardMgr)),
      mItemMgr_(instanceOf(app, &ItemMgrState::itemMgr))
{
    if (auto* s = app.findState<CombatMgrState>()) {
        // The combat manager gets a pointer back to this player on both paths, which holds because
        // a player cannot be copied.
        mCombatMgr_ = std::make_unique<CombatMgr>(s->combatMgr.create(this));
    } else {
        mCombatMgr_ = std::make_unique<CombatMgr>();
        mCombatMgr_->player = this;
    }
}

// Defined here because `CombatMgr` is only declared in the header, and the `unique_ptr` needs the
// full type to delete it.
LegacyPlayer::~LegacyPlayer() = default;

// `manager` counts only on the first call for a name. The returned reference stays valid when
// others are added, as map nodes do not move.
NetMultiUnit& LegacyPlayer::managerFor(std::string_view name, const NetMultiUnit& manager)
{
    auto it = onDemand_.find(name);
    if (it == onDemand_.end()) {
        it = onDemand_.emplace(std::string(name), manager.create()).first;
    }
    return it->second;
}

void installLegacyClient(app::App& app, std::unique_ptr<LegacyClient> client)
{
    // Replacing the client destroys the former one, so pointers to it or its player must not be
    // kept across this call.
    app.state<LegacyClientSlot>().g_client = std::move(client);
}

// Uses `findState`, so asking before the slot is built gives null.
LegacyClient* legacyClient(app::App& app)
{
    auto* slot = app.findState<LegacyClientSlot>();
    return slot != nullptr ? slot->g_client.get() : nullptr;
}

LegacyPlayer* legacyPlayer(app::App& app, std::string_view user)
{
    LegacyClient* client = legacyClient(app);
    if (client == nullptr) {
        traceStop(app, std::string(user) + ": g_client does not exist in this client; stopped");
        return nullptr;
    }
    LegacyPlayer* player = client->player();
    if (player == nullptr) {
        traceStop(app, std::string(user) + ": g_client has no player; stopped");
    }
    return player;
}

} // namespace legacy
