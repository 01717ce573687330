#pragma once
// The legacy card manager `cardMgr`: the player's cards as units keyed by `UId` (UId, DataId,
// Level, Exp, IsLocked), the card requests of the first-design card screens as byte-stream
// packets, and the world's answers turned into the notice slots of card_callbacks.h. The card
// module registers it at start-up; nothing in the shipped game sends or receives its packets
// (there is no client object), so the senders stop at the hand-over with a trace.

#include <cstdint>
#include <string>
#include <vector>

#include "legacy/net/net_unit.h"

namespace app {
class App;
}

namespace legacy {

struct CardMgrState {
    NetMultiUnit cardMgr;
};

// The card module's legacy part: fields, notifications, packet handlers and notice slots.
void cardModule(app::App& app);
NetMultiUnit& cardMgr(app::App& app);

// The senders; each clears the shared send packet, writes its body and hands it to the client
// object's world-send. False when nothing was sent (no client object, or a count the body's
// 8-bit field cannot carry).
bool sendGenCardAndArmyRequest(app::App& app, std::int32_t number);
bool sendExtractCardRequest(app::App& app, const std::string& text);
bool sendCardLockRequest(app::App& app, double cardId, int flag);
bool sendCardSellRequest(app::App& app, const std::vector<double>& cardIds);
bool sendCardLevelupRequest(app::App& app, double cardId, const std::vector<double>& materials);
bool sendCardAdvenceRequest(app::App& app, double cardId, int mode, const std::vector<double>& materials);
bool sendCardStrengthRequest(app::App& app, double cardId, int levels);
bool sendCardBetterRequest(app::App& app, double cardId, int first, int second);
bool sendCardXiLianRequest(app::App& app, double cardId, int times, int hpLock, int attackLock, int defenceLock);
bool sendCardXiLianSaveRequest(app::App& app, double cardId, int choice);
bool sendCardSwallowRequest(app::App& app, double cardId, double materialId);
bool sendCardSwallowResetRequest(app::App& app, double cardId);
bool sendCardSkillXiLianRequest(app::App& app, double cardId);
bool sendCardSkillXiLianSaveRequest(app::App& app, double cardId, int choice);

// The card fields in code order, for the world peer and the tests.
inline constexpr const char* kCardFields[] = {"UId", "DataId", "Level", "Exp", "IsLocked"};

} // namespace legacy
