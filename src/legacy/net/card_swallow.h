#pragma once
// The swallow packets of ours beside the legacy card manager (their forms stand beside the packet
// table, packet_names.h): the batch swallow and its save, the trials' answer and the swallow
// state that carries the inherited aptitudes and the swallow count, which the card unit's
// registered fields do not.

#include <array>
#include <string_view>

namespace app {
class App;
}

namespace legacy {

// The swallow state's values in their order on the stream; the card unit keeps them under these
// names.
inline constexpr std::array<std::string_view, 6> kSwallowStateFields = {"TunShiShengMingZiZhi", "TunShiWuGongZiZhi",
                                                                        "TunShiWuFangZiZhi",    "TunShiFaGongZiZhi",
                                                                        "TunShiFaFangZiZhi",    "TunShiCiShu"};

// The readers of the trials' answer and the swallow state, and the two hooks declared empty; run
// by the card module.
void cardSwallowPackets(app::App& app);

// The batch swallow request: the main card, the trial count, the mode and the cost card. False
// when nothing was sent (no client object, or a count the 8-bit field cannot carry).
bool sendCardSwallowBatchRequest(app::App& app, double cardId, int count, int mode, double costId);
// `sendCardSwallowSaveRequest`: the main card and the choice (1 keep, 0 give up).
bool sendCardSwallowSaveRequest(app::App& app, double cardId, int choice);

} // namespace legacy
