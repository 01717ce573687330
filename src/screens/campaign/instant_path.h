#pragma once
// The instant mission path of the stage list: enter a campaign stage, have the server fight and
// finish it, and show the result, without a battle on the phone (22002, 22003, 22004). It starts
// from the handler `TTmenuhomepageSelector03_003`, which no layout binds.

#include <string_view>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/player_store.h"
#include "data/value.h"
#include "screens/campaign/stage_list.h"

namespace app {
class App;
}
namespace host {
class MenuItem;
}

namespace campaign {

// 22002: the entry of the instant path.
struct InstantEnter {
    static constexpr app::RequestCode code{22, 2};
    using Reply = MissionEnterReply;
    long long missionCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "enter", app::Params().number("missionCode", missionCode));
    }
};
// 22003: the server fights the mission; its reply carries the player's fields.
struct InstantFight {
    static constexpr app::RequestCode code{22, 3};
    using Reply = data::PlayerUpdate;
    long long missionCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "fight", app::Params().number("missionCode", missionCode));
    }
};

struct InstantFinishResult {
    static constexpr std::string_view kJsonName = "finish";
    app::FlatRewards missionEndBonusInfo;
    std::optional<long long> missionInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionEndBonusInfo", s.missionEndBonusInfo);
        v("missionInfo", s.missionInfo);
    }
};
struct InstantFinishReply {
    InstantFinishResult fields;
    data::StoreUpdate update;
    static data::Result<InstantFinishReply> fromJsonValue(const nlohmann::json& v, const std::string& path);
};
// 22004: "c=Mission&m=finish&params={missionCode:..,friendId:0}".
struct InstantFinish {
    static constexpr app::RequestCode code{22, 4};
    using Reply = InstantFinishReply;
    // A reply without its result names no rewards: the server applied some all the same.
    static constexpr bool kResultRequired = true;
    long long missionCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "finish",
                                 app::Params().number("missionCode", missionCode).number("friendId", 0LL));
    }
};

// The start: the stage is the tag of the button's parent.
void TTmenuhomepageSelector03_003(app::App& app, host::MenuItem* button);

void instantPathModule(app::App& app);

} // namespace campaign
