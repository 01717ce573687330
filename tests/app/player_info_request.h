#pragma once
// The player-information request (code 4098) as the home screen will declare it: its reply
// merges into the player store. Sent by the loopback tests and the reply-path fuzz target.

#include "app/request.h"
#include "data/player_store.h"

namespace apptest {

struct GetPlayerInfo {
    static constexpr app::RequestCode code{4, 98};
    using Reply = data::StoreUpdate;
    app::GameCall call() const { return app::GameCall::of("Player", "getInfo"); }
};

} // namespace apptest
